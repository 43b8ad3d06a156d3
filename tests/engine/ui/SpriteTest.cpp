/*
 * Checks loading sprites from PNG files and the version number that tells images when a sprite
 * changed. The file tests write their pictures into a directory of their own, load them back and
 * look at the sprite or at the logged errors. The setter tests run a table of writes against one
 * known sprite and compare its version before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "support/EngineFixture.h"

namespace {

class SpriteFiles : public EngineFixture {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's directory.
        dir = std::filesystem::temp_directory_path() /
              ("korvath-sprites-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The engine is taken down first, while the files it loaded still exist.
        EngineFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return path.string();
    }
    std::filesystem::path dir;
};

TEST_F(SpriteFiles, aPngBecomesASpriteOfItsSizeWithItsPixelsAndBorder) {
    Texture2D picture(6, 4);
    picture.SetPixel(0, 0, Color::red);
    // An alpha of 0.5 is 127.5 in eight bits and is expected back as 128, rounded up.
    picture.SetPixel(5, 3, Color(0, 0, 1, 0.5f));
    const std::string path = Write("badge.png", picture.EncodeToPNG());

    auto sprite = Sprite::Load(path, {2, 1, 2, 1});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "badge");
    EXPECT_EQ(sprite->size(), Vector2(6, 4));
    EXPECT_EQ(sprite->border(), Vector4(2, 1, 2, 1));
    EXPECT_EQ(sprite->texture()->GetPixel32(0, 0), Color32(255, 0, 0, 255)) << "bottom row first";
    EXPECT_EQ(sprite->texture()->GetPixel32(5, 3).a, 128);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteFiles, aMissingOrBrokenFileGivesNoSpriteAndSaysWhich) {
    EXPECT_FALSE(Sprite::Load((dir / "nothing.png").string()));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("nothing.png"), std::string::npos);
    // Cleared so that the next message can only come from the second load.
    errors.clear();
    // The bytes open as a PNG does and then go wrong, so a look at the first four would not reject
    // them.
    EXPECT_FALSE(Sprite::Load(Write("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3})));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("broken.png"), std::string::npos);
}

// Images keep their quads while their sprite's version stands: every setter that changes
// a value counts, the same value again does not, and a rectangle outside the texture is
// refused and leaves the sprite as it was.
struct SpriteSetterCase {
    const char* name;
    void (*write)(Sprite& s);
    bool counts;
};

// Rows that count must write something other than what the test creates the sprite with. The
// refused rectangle reaches x = 40 + 40 = 80 on a texture 64 wide.
const SpriteSetterCase kSpriteSetters[] = {
    {"rectMoved", [](Sprite& s) { s.SetRect({4, 4, 16, 16}); }, true},
    {"rectWrittenAgain", [](Sprite& s) { s.SetRect(s.rect()); }, false},
    {"rectOutsideTheTexture", [](Sprite& s) { s.SetRect({40, 0, 40, 32}); }, false},
    {"borderWidened", [](Sprite& s) { s.SetBorder({6, 6, 6, 6}); }, true},
    {"borderWrittenAgain", [](Sprite& s) { s.SetBorder(s.border()); }, false},
    {"pixelsPerUnitHalved", [](Sprite& s) { s.SetPixelsPerUnit(50.f); }, true},
    {"pixelsPerUnitWrittenAgain", [](Sprite& s) { s.SetPixelsPerUnit(s.pixelsPerUnit()); }, false},
    {"pivotMoved", [](Sprite& s) { s.SetPivot({0.f, 1.f}); }, true},
    {"pivotWrittenAgain", [](Sprite& s) { s.SetPivot(s.pivot()); }, false},
};

class SpriteSetters : public EngineFixture, public testing::WithParamInterface<SpriteSetterCase> {};

TEST_P(SpriteSetters, countAChangeAndNothingElse) {
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(64, 32), {0, 0, 32, 32}, {.5f, .5f}, 100.f, {2, 2, 2, 2});
    ASSERT_TRUE(sprite);
    const Rect rect = sprite->rect();
    const std::uint64_t before = sprite->version();
    GetParam().write(*sprite);
    EXPECT_EQ(sprite->version() != before, GetParam().counts);
    const bool refused = std::string(GetParam().name) == "rectOutsideTheTexture";
    // Only the refused write may log an error; writing the same value again has to stay silent.
    EXPECT_EQ(errors.empty(), !refused);
    if (refused) EXPECT_EQ(sprite->rect(), rect);
}

INSTANTIATE_TEST_SUITE_P(Table, SpriteSetters, testing::ValuesIn(kSpriteSetters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
