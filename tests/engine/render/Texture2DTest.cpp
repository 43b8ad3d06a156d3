/*
 * Exercises a texture's pixel store on the CPU: single and block writes, the record of which rows
 * were applied, encoding and decoding, and filtered reads. Rows run bottom-up throughout, also
 * across a file round trip. Refused input must leave the pixels as they were, and failed loads
 * must add to the fixture's error list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"

namespace {

class Textures : public EngineFixture {};

TEST_F(Textures, pixelsReadBackAndOutsideReadsClampToTheEdge) {
    Texture2D t(3, 2);
    EXPECT_EQ(t.GetPixel(1, 1), Color::white);
    t.SetPixel(2, 0, Color::red);
    EXPECT_EQ(t.GetPixel(2, 0), Color::red);
    // Column 9 clamps to 2 and row -4 to 0, which is the red pixel.
    EXPECT_EQ(t.GetPixel(9, -4), Color::red);
    t.SetPixel(5, 5, Color::blue);  // ignored
    EXPECT_EQ(t.GetPixel32(0, 0), Color32(255, 255, 255, 255));
}

TEST_F(Textures, aBlockLandsAtItsCornerAndOnlyItsRowsAreMarked) {
    Texture2D t(4, 5);
    const std::uint64_t before = t.version();
    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);
    const Color32 block[] = {red, red, blue, blue, red, blue};  // 2 wide, 3 high, bottom row first
    // Entry row * 2 + column lands at (1 + column, 2 + row), so block[3], a blue, ends up at (2,
    // 3).
    t.SetPixels32(1, 2, 2, 3, block);
    t.ApplyRows(2, 3);
    // One step in total: writing the pixels does not raise the version by itself, applying them
    // does.
    EXPECT_EQ(t.version(), before + 1);
    EXPECT_EQ(t.appliedRows().first, 2);
    EXPECT_EQ(t.appliedRows().count, 3);
    EXPECT_EQ(t.GetPixel32(1, 2), red);
    EXPECT_EQ(t.GetPixel32(2, 3), blue);
    EXPECT_EQ(t.GetPixel32(1, 4), red);
    EXPECT_EQ(t.GetPixel32(2, 4), blue);
    for (const auto& [x, y] : {std::pair{0, 2}, {3, 4}, {1, 1}, {2, 0}}) {
        EXPECT_EQ(t.GetPixel32(x, y), white) << x << ", " << y << " lies outside the block";
    }
    // A block that does not fit, or a wrong count, is refused whole.
    t.SetPixels32(3, 3, 2, 3, block);
    t.SetPixels32(0, 0, 2, 2, block);
    EXPECT_EQ(t.GetPixel32(3, 3), white);
    EXPECT_EQ(t.GetPixel32(0, 0), white);
    // A plain Apply marks every row; rows past the edge are cut off.
    t.Apply();
    EXPECT_EQ(t.appliedRows().count, 5);
    // Of rows 4 to 13 only row 4 exists in a texture 5 high.
    t.ApplyRows(4, 10);
    EXPECT_EQ(t.appliedRows().first, 4);
    EXPECT_EQ(t.appliedRows().count, 1);
}

TEST_F(Textures, pngKeepsEveryPixelAndJpegComesClose) {
    Texture2D t(8, 4);
    for (int y = 0; y < 4; ++y) {
        // Red varies along x and green along y, so a mirrored or flipped image would not compare
        // equal.
        for (int x = 0; x < 8; ++x) t.SetPixel(x, y, Color(x / 7.f, y / 3.f, 0.5f, 1));
    }
    auto png = Texture2D::Decode(t.EncodeToPNG());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->GetPixels32(), t.GetPixels32()) << "rows stay bottom-up through the file";
    Texture2D flat(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) flat.SetPixel(x, y, y < 8 ? Color::red : Color::blue);
    }
    auto jpg = Texture2D::Decode(flat.EncodeToJPG(95));
    ASSERT_TRUE(jpg);
    // JPEG is lossy, so only the strong channel is checked, on rows well away from the colour
    // border at row 8.
    EXPECT_GT(jpg->GetPixel32(4, 2).r, 200);
    EXPECT_GT(jpg->GetPixel32(4, 13).b, 200);
}

TEST_F(Textures, aDamagedFileIsLoggedAndLeavesTheTextureAsItWas) {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Color::green);
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(t.LoadImage(junk));
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.GetPixel(0, 0), Color::green);
    EXPECT_EQ(Texture2D::Load("/no/such/file.png"), nullptr);
    // One error from LoadImage and one from Load.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(Textures, loadsAPngFromDisk) {
    Texture2D t(5, 3);
    t.SetPixel(4, 2, Color::red);
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("korvath-tex-" + std::to_string(::getpid()) + ".png");
    const auto bytes = t.EncodeToPNG();
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before Load opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto back = Texture2D::Load(path.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->GetPixel(4, 2), Color::red);
    std::filesystem::remove(path);
}

TEST_F(Textures, bilinearSamplingBlendsNeighboursAndWraps) {
    Texture2D t(2, 1);
    t.SetPixel(0, 0, Color::black);
    t.SetPixel(1, 0, Color::white);
    // Texel centres lie at 0.25 and 0.75, so 0.5 is halfway between black and white.
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-3);
    EXPECT_NEAR(t.GetPixelBilinear(0.f, 0.5f).r, 0.5f, 1e-3) << "repeat wraps to the right edge";
    t.wrapMode = TextureWrapMode::Clamp;
    // At 0 the sample falls halfway between texel 0 and its left neighbour; clamping makes that
    // neighbour texel 0 again, so the blend stays black.
    EXPECT_NEAR(t.GetPixelBilinear(0.f, 0.5f).r, 0.f, 1e-3);
}

}  // namespace
