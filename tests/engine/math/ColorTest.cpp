/*
 * Checks conversions between RGB, HSV and byte colors, plus blending and channel arithmetic. Rows
 * of known colors run through one parameterized test that converts each row in both directions.
 * Byte packing is compared with a reference built from clamping and lround. The tests share only
 * constant data, so their order does not matter.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/math/MathExpect.h"

namespace {

struct HsvCase {
    // RowName turns this into the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    Color rgb;
    float h, s, v;
};

// Grays have no hue and expect 0. For rosePastWrap the channel spread is 0.6, so hue is (0.2 -
// 0.5) / 0.6 / 6 = -0.0833, which wraps to 0.9167.
const HsvCase kHsv[] = {
    {"red", Color::red, 0.f, 1.f, 1.f},
    {"green", Color::green, 1.f / 3.f, 1.f, 1.f},
    {"blue", Color::blue, 2.f / 3.f, 1.f, 1.f},
    {"cyan", Color::cyan, 0.5f, 1.f, 1.f},
    {"magenta", Color::magenta, 5.f / 6.f, 1.f, 1.f},
    {"pureYellow", {1, 1, 0}, 1.f / 6.f, 1.f, 1.f},
    {"white", Color::white, 0.f, 0.f, 1.f},
    {"black", Color::black, 0.f, 0.f, 0.f},
    {"gray", Color::gray, 0.f, 0.f, 0.5f},
    {"darkOrange", {0.6f, 0.3f, 0.f}, 1.f / 12.f, 1.f, 0.6f},
    {"pastelViolet", {0.7f, 0.6f, 0.9f}, 0.7222222f, 0.3333333f, 0.9f},
    {"rosePastWrap", {0.8f, 0.2f, 0.5f}, 0.9166667f, 0.75f, 0.8f},
};

class HsvTest : public testing::TestWithParam<HsvCase> {};

TEST_P(HsvTest, convertsBothWays) {
    const HsvCase& c = GetParam();
    float h, s, v;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-4f);
    EXPECT_NEAR(s, c.s, 1e-4f);
    EXPECT_NEAR(v, c.v, 1e-4f);
    const Color back = Color::HSVToRGB(c.h, c.s, c.v);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-4f);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-4f);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-4f);
    // HSV carries no alpha, so the result must come back opaque.
    EXPECT_EQ(back.a, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Table, HsvTest, testing::ValuesIn(kHsv), RowName());

TEST(HSVToRGB, hueOneIsRedAgain) {
    EXPECT_TRUE(Color::HSVToRGB(1.f, 1.f, 1.f) == Color::red);
    EXPECT_TRUE(Color::HSVToRGB(0.f, 1.f, 1.f) == Color::red);
}

TEST(Color, lerpClampsUnlessUnclamped) {
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 2.f) == Color::white);
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::LerpUnclamped(Color::clear, Color::white, 2.f) == Color(2, 2, 2, 2));
}

TEST(Color, arithmeticIsPerChannel) {
    EXPECT_TRUE(Color(0.5f, 1, 0.2f, 1) * Color(0.5f, 0.5f, 1, 0.5f) ==
                Color(0.25f, 0.5f, 0.2f, 0.5f));
    // Alpha adds like the other channels and is not clamped: 1 + 1 = 2.
    EXPECT_TRUE(Color::red + Color::blue == Color(1, 0, 1, 2));
    EXPECT_TRUE(Color::white * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(Color::white.grayscale(), 1.f, 1e-5f);
    EXPECT_NEAR(Color::green.grayscale(), 0.587f, 1e-5f);
}

TEST(Color32, convertsWithRoundingAndClamping) {
    const Color32 c = Color(1.f, 0.5f, -1.f, 2.f);
    // 0.5 * 255 = 127.5 rounds up to 128, while -1 and 2 clamp to 0 and 255.
    EXPECT_EQ(c, Color32(255, 128, 0, 255));
    const Color back = Color32(255, 0, 51, 255);
    EXPECT_TRUE(back == Color(1.f, 0.f, 0.2f, 1.f));
    const Color32 round = Color(Color32(17, 34, 200, 9));
    EXPECT_EQ(round, Color32(17, 34, 200, 9));
}

// Each step's halfway point and the floats just beside it round as the library's lround.
TEST(Color32, roundsHalvesUpExactlyAtEveryStep) {
    for (int k = 0; k < 255; ++k) {
        float v = (k + 0.5f) / 255.f;
        // Backs up four floats so the nine samples below straddle the halfway point, four on each
        // side.
        for (int i = 0; i < 4; ++i) v = std::nextafter(v, 0.f);
        for (int i = 0; i < 9; ++i, v = std::nextafter(v, 1.f)) {
            const auto want = static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f));
            ASSERT_EQ(Color::ToByte(v), want) << "at " << v << " near step " << k;
        }
    }
    // NaN has no meaningful lround result to compare with, so its byte is pinned here.
    EXPECT_EQ(Color::ToByte(std::nanf("")), 0);
    EXPECT_EQ(Color::ToByte(-std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(Color::ToByte(std::numeric_limits<float>::infinity()), 255);
}

}  // namespace
