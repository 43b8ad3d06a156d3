#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "UiFixture.h"

namespace {

class GlyphAtlasTest : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        font = Font::Default();
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // Every texel of the texture: white, with the atlas coverage in alpha.
    static void ExpectTextureMatchesCoverage(GlyphAtlas& atlas) {
        const auto texture = atlas.texture();
        const auto& pixels = texture->GetPixels32();
        const auto& coverage = atlas.coverage();
        ASSERT_EQ(pixels.size(), coverage.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_EQ(pixels[i], Color32(255, 255, 255, coverage[i]))
                << "texel " << i % GlyphAtlas::kSize << ", " << i / GlyphAtlas::kSize;
        }
    }
    std::shared_ptr<const Font> font;
};

// New glyphs reach the texture as the rows they were baked into, and nothing else changes.
TEST_F(GlyphAtlasTest, eachNewGlyphUpdatesOnlyItsRowsOfTheTexture) {
    GlyphAtlas& atlas = GlyphAtlas::Get();
    ExpectTextureMatchesCoverage(atlas);
    const std::uint64_t start = atlas.texture()->version();

    const GlyphAtlas::Glyph& a = atlas.Find(*font, U'A', 40);
    const auto texture = atlas.texture();
    EXPECT_EQ(texture->version(), start + 1);
    const int rowA = static_cast<int>(a.uv.y * GlyphAtlas::kSize + 0.5f);
    EXPECT_EQ(texture->appliedRows().first, rowA);
    EXPECT_EQ(texture->appliedRows().count, a.height);
    ExpectTextureMatchesCoverage(atlas);

    // Already baked, or nothing new: no upload.
    atlas.Find(*font, U'A', 40);
    EXPECT_EQ(atlas.texture()->version(), start + 1);

    // Two glyphs between reads, one of them on a new shelf far above: one change spanning both.
    const GlyphAtlas::Glyph& g = atlas.Find(*font, U'g', 12);
    for (char32_t c = U'a'; c <= U'z'; ++c) atlas.Find(*font, c, 90);
    EXPECT_EQ(atlas.texture()->version(), start + 2);
    const int rowG = static_cast<int>(g.uv.y * GlyphAtlas::kSize + 0.5f);
    EXPECT_EQ(atlas.texture()->appliedRows().first, rowG);
    EXPECT_GT(atlas.texture()->appliedRows().count, 90);
    ExpectTextureMatchesCoverage(atlas);
}

// Filling the atlas clears it and starts again: the whole texture follows.
TEST_F(GlyphAtlasTest, aFullAtlasStartsAgainAndTheWholeTextureFollows) {
    GlyphAtlas& atlas = GlyphAtlas::Get();
    atlas.texture();
    const int generation = atlas.generation();
    for (int size = 100; atlas.generation() == generation && size < 400; size += 7) {
        for (char32_t c = U'A'; c <= U'Z' && atlas.generation() == generation; ++c)
            atlas.Find(*font, c, size);
    }
    ASSERT_NE(atlas.generation(), generation);
    EXPECT_EQ(atlas.texture()->appliedRows().first, 0);
    EXPECT_EQ(atlas.texture()->appliedRows().count, GlyphAtlas::kSize);
    ExpectTextureMatchesCoverage(atlas);
}

}  // namespace

namespace {

// Each engine context draws from an atlas of its own, the same one on every call, and a
// context made after another one died starts from an empty atlas rather than the old one.
TEST(GlyphAtlasContexts, eachContextHasItsOwnAtlasAndANewContextAFreshOne) {
    const auto baked = [](GlyphAtlas& atlas) {
        std::size_t n = 0;
        for (const auto c : atlas.coverage()) n += c != 0;
        return n;
    };
    auto a = std::make_unique<Engine>();
    Engine b;
    GlyphAtlas* inA = nullptr;
    {
        Engine::Scope scope(*a);
        const auto& font = Font::Default();
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
        inA = &GlyphAtlas::Get();
        inA->Find(*font, U'A', 32);
        EXPECT_EQ(&GlyphAtlas::Get(), inA) << "the same atlas every call";
        EXPECT_GT(baked(*inA), 0u);
    }
    {
        Engine::Scope scope(b);
        EXPECT_NE(&GlyphAtlas::Get(), inA);
        EXPECT_EQ(baked(GlyphAtlas::Get()), 0u) << "nothing a baked shows in b";
    }
    a.reset();
    Engine c;
    Engine::Scope scope(c);
    EXPECT_EQ(baked(GlyphAtlas::Get()), 0u) << "a context made after a died starts empty";
}

}  // namespace
