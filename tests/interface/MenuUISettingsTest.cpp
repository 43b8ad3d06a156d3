// The main menu's settings: what a fresh install starts with on phones of each size, the
// stored values read back into the switches and into the cross-scene state, the quality and
// resolution tables, and what each switch and slider stores.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/render/Screen.h"
#include "interface/MenuUIFixture.h"

namespace {

using namespace menu_test;

// ---- fresh install by device memory -------------------------------------------------------

struct FreshRow {
    const char* name;
    int memoryMb;
    int quality;
    float drawDistance;
    bool shadows;
};
// The last two rows share quality 3 and its draw distance but start with different shadows, so the
// shadow default is not tied to the quality level alone.
const FreshRow kFresh[] = {
    {"oneAndAHalfGigabytes", 1536, 1, 0.5f, false},
    {"threeGigabytes", 3072, 2, 1.f, false},
    {"eightGigabytes", 8192, 3, 3.f, false},
    {"sixtyFourGigabytes", 65536, 3, 3.f, true},
};

class MenuFreshInstall : public MenuFixture, public testing::WithParamInterface<FreshRow> {};

TEST_P(MenuFreshInstall, startsFromTheDefaultsOfItsMemory) {
    const FreshRow& row = GetParam();
    // The memory size has to be in place before OpenMenu, because the defaults are picked and
    // stored while the menu opens.
    SystemInfo::OverrideSystemMemorySize(row.memoryMb);
    ASSERT_NE(OpenMenu(), nullptr);

    // The fallback of -1 matches no row, so a pass proves the default was written to the store and
    // not merely used in memory.
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Quality, -1), row.quality);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), row.quality + 5);
    EXPECT_EQ(pm->qualityLevel, row.quality);
    EXPECT_FLOAT_EQ(pm->drawDistanceMultiplyer, row.drawDistance);
    EXPECT_FLOAT_EQ(pm->lodBias, QualitySettings::levels()[row.quality + 5].lodBias);

    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Shadow, -1), row.shadows ? 1 : 0);
    EXPECT_EQ(pm->shadowStatus, row.shadows);
    EXPECT_EQ(QualitySettings::shadows(), row.shadows ? ShadowQuality::HardOnly : ShadowQuality::Disable);
    EXPECT_EQ(toggles[0]->isOn(), row.shadows);

    // The rest does not depend on the phone.
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Resolution, -1), 2);
    EXPECT_EQ(resSlider->value(), 2.f);
    EXPECT_EQ(Screen::width(), 1800);  // three quarters of 2400 x 1080
    EXPECT_EQ(Screen::height(), 810);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(MyPlayerPrefs::Sensitivity, -1.f), 500.f);
    EXPECT_FLOAT_EQ(pm->sensitivity, 500.f);
    EXPECT_FLOAT_EQ(senSlider->value(), 500.f);
    EXPECT_FALSE(pm->ShowFps);
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_TRUE(pm->SMKs);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(pm->enableGyro);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::GYRO, -1), 0);
    EXPECT_FALSE(toggles[4]->isOn());
    EXPECT_TRUE(pm->enableBlood);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Blood, -1), 1);
    EXPECT_TRUE(toggles[5]->isOn());
    // The streamed errors.front() is evaluated only when the check fails, and then the list has an
    // entry, so a passing run never reads the front of an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// GoogleTest builds the test names from this string, so a row name must be unique within its table
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MenuFreshInstall, testing::ValuesIn(kFresh),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- stored sensitivity -------------------------------------------------------------------

struct SensitivityRow {
    const char* name;
    float stored;
    float applied;
};
// The limit is tested on both sides: 50 is below 100 and is replaced by 500, while 100 itself
// stays.
const SensitivityRow kSensitivities[] = {
    {"belowOneHundredReadsAsTheDefault", 50.f, 500.f},
    {"oneHundredIsKept", 100.f, 100.f},
    {"aHighValueIsKept", 750.f, 750.f},
};

class MenuStoredSensitivity : public MenuFixture, public testing::WithParamInterface<SensitivityRow> {};

TEST_P(MenuStoredSensitivity, isAppliedAndStoredAsRead) {
    PlayerPrefs::SetFloat(MyPlayerPrefs::Sensitivity, GetParam().stored);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_FLOAT_EQ(pm->sensitivity, GetParam().applied);
    // The corrected value also goes back to the store: in the first row the 50 written above must
    // have become 500.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(MyPlayerPrefs::Sensitivity, -1.f), GetParam().applied);
    EXPECT_FLOAT_EQ(senSlider->value(), GetParam().applied);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuStoredSensitivity, testing::ValuesIn(kSensitivities),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- frame-rate readout and slow motion on kills ------------------------------------------

struct StoredSwitchRow {
    const char* name;
    int fps;
    int slowMoKills;
    bool switchesAlreadyShowIt;  // no change listener runs when the menu sets them
};
// Both settings are tried on and off, with switches that already agree and switches that do not. A
// menu that relied on the change listeners to fill the cross-scene state would fail the rows
// marked true, since nothing flips there.
const StoredSwitchRow kStoredSwitches[] = {
    {"bothOffSwitchesOff", 0, 0, true},
    {"bothOnSwitchesOn", 1, 1, true},
    {"bothOnSwitchesOff", 1, 1, false},
    {"fpsOnlySwitchesOn", 1, 0, true},
    {"slowMotionOnlySwitchesOff", 0, 1, false},
};

class MenuStoredSwitches : public MenuFixture, public testing::WithParamInterface<StoredSwitchRow> {};

TEST_P(MenuStoredSwitches, reachTheCrossSceneStateWhetherOrNotASwitchFlips) {
    const StoredSwitchRow& row = GetParam();
    PlayerPrefs::SetInt(MyPlayerPrefs::FPS, row.fps);
    PlayerPrefs::SetInt(MyPlayerPrefs::SMK, row.slowMoKills);
    // The hook is set before OpenMenu so that its starting state is there when the stored values
    // are read.
    buildHook = [this, &row] {
        // With fps stored as 1, the switch starts on if the row says it already shows the value,
        // and off otherwise. The stored value itself is not touched.
        const bool fps = row.switchesAlreadyShowIt ? row.fps == 1 : row.fps != 1;
        const bool smk = row.switchesAlreadyShowIt ? row.slowMoKills == 1 : row.slowMoKills != 1;
        toggles[1]->SetIsOnWithoutNotify(fps);
        toggles[2]->SetIsOnWithoutNotify(smk);
        // Left over from a run where the player chose the other way.
        pm->ShowFps = row.fps != 1;
        pm->SMKs = row.slowMoKills != 1;
    };
    ASSERT_NE(OpenMenu(), nullptr);
    // The hook left both flags at the opposite of the stored values, so these two checks pass only
    // if opening the menu wrote them.
    EXPECT_EQ(pm->ShowFps, row.fps == 1);
    EXPECT_EQ(pm->SMKs, row.slowMoKills == 1);
    EXPECT_EQ(toggles[1]->isOn(), row.fps == 1);
    EXPECT_EQ(toggles[2]->isOn(), row.slowMoKills == 1);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::FPS, -1), row.fps);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::SMK, -1), row.slowMoKills);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuStoredSwitches, testing::ValuesIn(kStoredSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

// The other stored switches come back too.
TEST_F(MenuFixture, storedShadowsGyroAndBloodComeBack) {
    // Gyroscope on, blood off, quality 4 and resolution 1 differ from the defaults in every row of
    // the fresh-install table, so a menu that ignored the store would fail here.
    PlayerPrefs::SetInt(MyPlayerPrefs::Shadow, 1);
    PlayerPrefs::SetInt(MyPlayerPrefs::GYRO, 1);
    PlayerPrefs::SetInt(MyPlayerPrefs::Blood, 0);
    PlayerPrefs::SetInt(MyPlayerPrefs::Quality, 4);
    PlayerPrefs::SetInt(MyPlayerPrefs::Resolution, 1);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_TRUE(pm->shadowStatus);
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_TRUE(pm->enableGyro);
    EXPECT_TRUE(toggles[4]->isOn());
    EXPECT_FALSE(pm->enableBlood);
    EXPECT_FALSE(toggles[5]->isOn());
    EXPECT_EQ(pm->qualityLevel, 4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 9);
    EXPECT_EQ(resSlider->value(), 1.f);
    EXPECT_EQ(Screen::width(), 1200);
    EXPECT_EQ(Screen::height(), 540);
}

// ---- what the player's switches store ----------------------------------------------------

struct SwitchRow {
    const char* name;
    int toggle;       // index into the fixture's toggles
    const char* key;  // empty: not stored
    bool (*state)(const ProgressManager&);
};
// The keys are spelled out instead of taken from MyPlayerPrefs, so changing the text of a key
// fails here. Players' stored choices would otherwise be left behind under the old text.
const SwitchRow kSwitches[] = {
    {"shadows", 0, "SHD", [](const ProgressManager& p) { return p.shadowStatus; }},
    {"frameRate", 1, "FPS", [](const ProgressManager& p) { return p.ShowFps; }},
    {"slowMotionOnKills", 2, "SMK", [](const ProgressManager& p) { return p.SMKs; }},
    {"sound", 3, "", [](const ProgressManager&) { return AudioListener::volume() == 1.f; }},
    {"gyroscope", 4, "GYRO", [](const ProgressManager& p) { return p.enableGyro; }},
    {"blood", 5, "BLD", [](const ProgressManager& p) { return p.enableBlood; }},
};

class MenuSwitch : public MenuFixture, public testing::WithParamInterface<SwitchRow> {};

TEST_P(MenuSwitch, storesAndAppliesEachFlip) {
    const SwitchRow& row = GetParam();
    ASSERT_NE(OpenMenu(), nullptr);
    Toggle* t = toggles[static_cast<std::size_t>(row.toggle)];
    // A switch may already be on, in which case the first step changes nothing. The off and on
    // after it are then real flips in both directions.
    for (const bool on : {true, false, true}) {
        t->SetIsOn(on);
        EXPECT_EQ(row.state(*pm), on) << (on ? "on" : "off");
        if (*row.key) EXPECT_EQ(PlayerPrefs::GetInt(row.key, -1), on ? 1 : 0);
    }
    if (row.toggle == 0) EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuSwitch, testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- quality ----------------------------------------------------------------------------

struct QualityRow {
    const char* name;
    int id;
    int engineLevel;
    float drawDistance;
    float highlightX;
};
// The engine level is the id plus five throughout, so quality 4 runs level 9. Id 0 still maps to
// level 5, but its draw distance and highlight position come out as 0.
const QualityRow kQualities[] = {
    {"zeroIsOffTheTable", 0, 5, 0.f, 0.f},
    {"one", 1, 6, 0.5f, -186.f},
    {"two", 2, 7, 1.f, -34.f},
    {"three", 3, 8, 3.f, 116.f},
    {"four", 4, 9, 4.f, 293.f},
};

class MenuQuality : public MenuFixture, public testing::WithParamInterface<QualityRow> {};

TEST_P(MenuQuality, setsTheEngineLevelDrawDistanceAndHighlight) {
    const QualityRow& row = GetParam();
    ASSERT_NE(OpenMenu(), nullptr);
    // The highlight is first moved to a place no row expects, so all three coordinates must be
    // written, including the zero for z.
    highlight->SetAnchoredPosition3D({7.f, 7.f, 7.f});
    menu->SetQuality(row.id);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), row.engineLevel);
    EXPECT_FLOAT_EQ(pm->drawDistanceMultiplyer, row.drawDistance);
    EXPECT_EQ(pm->qualityLevel, row.id);
    EXPECT_FLOAT_EQ(pm->lodBias, QualitySettings::levels()[row.engineLevel].lodBias);
    EXPECT_EQ(highlight->anchoredPosition3D(), Vector3(row.highlightX, -15.f, 0.f));
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Quality, -1), row.id);
    EXPECT_FLOAT_EQ(MenuUI::DrawDistanceFor(row.id), row.drawDistance);
    EXPECT_FLOAT_EQ(MenuUI::HighlightXFor(row.id), row.highlightX);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuQuality, testing::ValuesIn(kQualities),
                         [](const auto& info) { return std::string(info.param.name); });

// A level brings its own shadows; the stored switch is put back over them, and a missing
// key counts as on.
TEST_F(MenuFixture, qualityPutsTheStoredShadowsBackOverTheLevels) {
    ASSERT_NE(OpenMenu(), nullptr);
    // The key is changed without going through the menu, so SetQuality has to read the store
    // afresh when it is called.
    PlayerPrefs::SetInt(MyPlayerPrefs::Shadow, 0);
    menu->SetQuality(4);  // a level with shadows
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    PlayerPrefs::DeleteKey(MyPlayerPrefs::Shadow);
    menu->SetQuality(1);  // a level without
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    // Counting the missing key as on must not create it; SetQuality leaves the store without a
    // shadow entry.
    EXPECT_FALSE(PlayerPrefs::HasKey(MyPlayerPrefs::Shadow));
}

// ---- resolution -------------------------------------------------------------------------

struct ResolutionRow {
    const char* name;
    Vector2 screen;
    int opt;
    Vector2 size;
};
// Screens taller than 1080 are first brought down to that height in proportion: 2560 x 1440
// becomes 1920 x 1080, and three quarters of that is 1440 x 810. Option 0 gives 384 x 216 for both
// shapes tried. Fractions are dropped, so 1366 x 0.75 = 1024.5 becomes 1024.
const ResolutionRow kResolutions[] = {
    {"wideHalf", {2400.f, 1080.f}, 1, {1200.f, 540.f}},
    {"wideThreeQuarters", {2400.f, 1080.f}, 2, {1800.f, 810.f}},
    {"wideFull", {2400.f, 1080.f}, 3, {2400.f, 1080.f}},
    {"wideSmallest", {2400.f, 1080.f}, 0, {384.f, 216.f}},
    {"tallSixteenByNineThreeQuarters", {2560.f, 1440.f}, 2, {1440.f, 810.f}},
    {"tallSixteenByNineHalf", {2560.f, 1440.f}, 1, {960.f, 540.f}},
    {"tallWideKeepsItsShape", {3200.f, 1440.f}, 3, {2400.f, 1080.f}},
    {"tallWideSmallest", {3200.f, 1440.f}, 0, {384.f, 216.f}},
    {"anyOtherOptionIsFull", {1280.f, 720.f}, 7, {1280.f, 720.f}},
    {"oddSizesAreCutToWholePixels", {1366.f, 768.f}, 2, {1024.f, 576.f}},
    {"oddHalfIsCut", {1366.f, 767.f}, 1, {683.f, 383.f}},
};

class MenuResolution : public MenuFixture, public testing::WithParamInterface<ResolutionRow> {};

TEST_P(MenuResolution, runsTheScreenAtItsOptionsSize) {
    const ResolutionRow& row = GetParam();
    EXPECT_EQ(MenuUI::ResolutionFor(row.opt, row.screen), row.size);
    Boot(row.screen);
    ASSERT_NE(OpenMenu(), nullptr);
    // Opening on a fresh install has already applied option 2, so the new size must be worked out
    // from the full screen and not from the current one. In wideFull, 1800 x 810 has to go back up
    // to 2400 x 1080.
    menu->ApplyResolution(row.opt);
    EXPECT_EQ(Screen::width(), static_cast<int>(row.size.x));
    EXPECT_EQ(Screen::height(), static_cast<int>(row.size.y));
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Resolution, -1), row.opt);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuResolution, testing::ValuesIn(kResolutions),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the settings screen -----------------------------------------------------------------

TEST_F(MenuFixture, closingTheSettingsAppliesTheSliders) {
    ASSERT_NE(OpenMenu(), nullptr);
    Step(30);  // the banners load
    manager->Initiallize(true);
    Step(30);
    manager->ShowBannerTop();
    // Without a banner on screen at this point, the later check that it is gone would pass without
    // proving anything.
    ASSERT_TRUE(ads.IsBannerShown(BannerPosition::Top));

    menu->ShowSettings(true);
    EXPECT_TRUE(animator->GetBool("ShowSettings"));
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));

    resSlider->SetValue(1.f);
    senSlider->SetValue(320.f);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Resolution, -1), 2);  // nothing applied while open
    menu->ShowSettings(false);
    EXPECT_FALSE(animator->GetBool("ShowSettings"));
    // Closing is what reads the sliders: resolution 1 is stored and halves the 2400-wide screen to
    // 1200, and 320 becomes the sensitivity.
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Resolution, -1), 1);
    EXPECT_EQ(Screen::width(), 1200);
    EXPECT_FLOAT_EQ(pm->sensitivity, 320.f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(MyPlayerPrefs::Sensitivity, -1.f), 320.f);
}

}  // namespace
