/*
 * Checks the static state behind quality levels and the screen. The quality tests pick levels from
 * a table installed in SetUp and read the values back, with and without overrides. The screen
 * tests cover two modes: with no handler a resolution request changes the size itself, while with
 * one it is passed on and the size waits for ReportSize.
 */
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {

class Quality : public EngineFixture {
protected:
    void SetUp() override {
        std::vector<QualityLevel> levels;
        for (int i = 0; i < 10; ++i) {
            // The bias grows by 0.25 a level, so level 7 has 0.5 + 7 * 0.25 = 2.25. Shadows are
            // off for levels 0 to 4 and HardOnly from 5 up.
            levels.push_back({"L" + std::to_string(i), 0.5f + i * 0.25f,
                              i < 5 ? ShadowQuality::Disable : ShadowQuality::HardOnly, 40.f, 2, 1.f});
        }
        QualitySettings::SetLevels(levels);
    }
};

TEST_F(Quality, theLevelSetsLodBiasAndShadowsAndOverridesLastUntilTheNextChange) {
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 7);
    EXPECT_FLOAT_EQ(QualitySettings::lodBias(), 2.25f);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    QualitySettings::SetShadows(ShadowQuality::Disable);
    QualitySettings::SetLodBias(3);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    // Choosing the level already in force must still reload its values; a shortcut for an equal
    // index would leave the overrides standing.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly) << "the level's own values again";
    EXPECT_FLOAT_EQ(QualitySettings::lodBias(), 2.25f);
    EXPECT_EQ(QualitySettings::names().size(), 10u);
    EXPECT_EQ(QualitySettings::names()[9], "L9");
}

TEST_F(Quality, anUnknownLevelIsClampedAndLogged) {
    // Levels run from 0 to 9, so 14 lands on 9 and -3 on 0, with one logged error for each.
    QualitySettings::SetQualityLevel(14);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 9);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(errors.size(), 2u);
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

class ScreenState : public EngineFixture {};

TEST_F(ScreenState, headlessSetResolutionTakesEffectAtOnceAndRefusesNonsense) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Screen::SetResolution(960, 540, true);
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_TRUE(Screen::fullScreen());
    // A zero width is refused with one logged error, and the earlier width stays.
    Screen::SetResolution(0, 540, false);
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ScreenState, orientationAndItsAutoRotationFlagsAreKeptAndReported) {
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(Screen::autorotateToLandscapeRight());
    EXPECT_FALSE(Screen::autorotateToPortrait());
    int told = 0;
    // Counts the calls: the flag and the orientation each report once, giving 2.
    Screen::SetOrientationHandler([&] { ++told; });
    Screen::SetAutorotateToPortrait(true);
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_TRUE(Screen::autorotateToPortrait());
    EXPECT_EQ(static_cast<int>(Screen::orientation()), 5);
    EXPECT_EQ(told, 2) << "the back end hears every change";
}

TEST_F(ScreenState, theRenderResolutionFollowsTheScreenUntilABackEndSetsOne) {
    EXPECT_EQ(Screen::renderWidth(), 1280);
    Screen::SetResolution(960, 540, true);
    EXPECT_EQ(Screen::renderWidth(), 960) << "headless, like a phone, the screen itself changed";
    EXPECT_EQ(Screen::renderHeight(), 540);
    // For example, 1920 x 540 shrinks by 960 / 1920 = 0.5 on both sides to 960 x 270, while 0 x 0
    // gives the screen's own size.
    struct Case {
        int w, h, wantW, wantH;
    };
    // On a 960 x 540 screen: lower sizes kept, larger ones fitted keeping their shape.
    for (const Case c : {Case{384, 216, 384, 216}, Case{1920, 1080, 960, 540}, Case{1920, 540, 960, 270},
                         Case{0, 0, 960, 540}}) {
        Screen::SetRenderResolution(c.w, c.h);
        EXPECT_EQ(Screen::renderWidth(), c.wantW) << c.w << " x " << c.h;
        EXPECT_EQ(Screen::renderHeight(), c.wantH) << c.w << " x " << c.h;
    }
    Screen::SetRenderResolution(480, 270);
    Screen::ReportSize(1920, 1080);
    EXPECT_EQ(Screen::renderWidth(), 480) << "a window grown larger keeps the chosen size";
}

TEST_F(ScreenState, fullScreenGoesToItsOwnHandler) {
    bool asked = false;
    Screen::SetFullScreenHandler([&](bool full) { asked = full; });
    Screen::SetFullScreen(true);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::width(), 1280) << "the size is not touched";
    // The handler refers to a local variable, so it is removed before that variable goes out of
    // scope.
    Screen::SetFullScreenHandler(nullptr);
}

TEST_F(ScreenState, aBackEndHandlesResolutionRequests) {
    int w = 0, h = 0;
    // This handler only records the request, so the width still reads 1280 until ReportSize is
    // called.
    Screen::SetResolutionHandler([&](int a, int b, bool) {
        w = a;
        h = b;
    });
    Screen::SetResolution(384, 216, true);
    EXPECT_EQ(w, 384);
    EXPECT_EQ(h, 216);
    EXPECT_EQ(Screen::width(), 1280) << "until the back end reports the new size";
    Screen::ReportSize(384, 216);
    EXPECT_EQ(Screen::width(), 384);
}

}  // namespace
