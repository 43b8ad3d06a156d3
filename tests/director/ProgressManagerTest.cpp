/*
 * Checks the settings and run-wide counters that ProgressManager holds, and its decision whether
 * an advert is due when a world starts. Tests create it through Make rather than in SetUp, so that
 * they can store preferences first or look at it before its start has run. The advert tests need a
 * fixed order: make the objects, prepare the provider, listen for shown adverts, then start a
 * scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "platform/ads/AdProvider.h"
#include "services/AdManager.h"
#include "support/EngineFixture.h"

namespace {

class ProgressManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        // Removed once the engine has closed, after the store's last save.
        dir = TempPath(std::string("korvath-progress-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since stored preferences would
        // otherwise change the defaults under test. The directory carries the test's name, so
        // tests do not share one.
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir.string());
    }
    // The advert manager sits on the same object and is kept in ads so that a test can switch
    // AdFree on. Start has not run when this returns; that takes a Step.
    ProgressManager* Make() {
        GameObject* go = GameObject::Create("boot");
        ads = go->AddComponent<AdManager>();
        return go->AddComponent<ProgressManager>();
    }
    // An advert provider with every kind loaded and ready.
    void ReadyAdverts() {
        AdSettings cfg;
        cfg.appKey = "0123456789abcdef0123456789abcdef0123456789abcdef";
        cfg.loadSeconds = 0.1f;
        AdProvider& provider = AdProvider::Instance();
        provider.Configure(cfg);
        EXPECT_TRUE(provider.Init(kAllAdKinds, true));
        // Loading takes 0.1 s, or 6 frames, so 20 frames leave the adverts ready before a test
        // asks for one.
        Step(20);
    }

    std::filesystem::path dir;
    AdManager* ads = nullptr;
};

// No frame is stepped here, so these are the values before start. The gyro sensitivity shows the
// difference: 0.8 now, but 1 after start when nothing is stored.
TEST_F(ProgressManagerTest, startsWithItsDefaultsAndAFreshCostume) {
    ProgressManager* pm = Make();
    EXPECT_EQ(ProgressManager::Instance(), pm);
    EXPECT_EQ(pm->deaths, 0);
    EXPECT_EQ(pm->menuLoadedCount, -1);
    EXPECT_EQ(pm->sensitivity, 500.f);
    EXPECT_FLOAT_EQ(pm->gyro_sensitivity, 0.8f);  // before its start
    EXPECT_EQ(pm->drawDistanceMultiplyer, 1.f);
    EXPECT_TRUE(pm->shadowStatus);
    EXPECT_TRUE(pm->soundOn);
    EXPECT_EQ(pm->primaryWeapon, 1);
    EXPECT_EQ(pm->secondaryWeapon, 6);
    EXPECT_EQ(pm->grenadeWeapon, 2);
    ASSERT_NE(pm->myCostume, nullptr);
    EXPECT_EQ(*pm->myCostume, Costume{});
    // The online flags: offline, no menu advert owed, the online menu not yet opened, no events.
    EXPECT_FALSE(pm->OnlineMode);
    EXPECT_FALSE(pm->show_menu_ad);
    EXPECT_EQ(pm->multiplayerMenuLoaded, 0);
    EXPECT_FALSE(pm->event_april_fools);
    EXPECT_FALSE(pm->event_zuder_gta);
}

// The third case separates a stored 0 from a missing key: 0 must be kept as the player's choice,
// and only an absent value becomes 1.
TEST_F(ProgressManagerTest, atStartTakesTheScreenAsksFor60FpsAndLoadsTheGyroSensitivity) {
    struct Case {
        bool stored;
        float value;
        float expected;
    };
    for (const Case c : {Case{false, 0.f, 1.f}, Case{true, 2.5f, 2.5f}, Case{true, 0.f, 0.f}}) {
        PlayerPrefs::DeleteKey(MyPlayerPrefs::Gyro_Sensitivity);
        if (c.stored) PlayerPrefs::SetFloat(MyPlayerPrefs::Gyro_Sensitivity, c.value);
        ProgressManager* pm = Make();
        Step();
        EXPECT_FLOAT_EQ(pm->gyro_sensitivity, c.expected);
        EXPECT_GT(pm->maxRes.x, 0.f);
        EXPECT_GT(pm->maxRes.y, 0.f);
        EXPECT_EQ(Application::targetFrameRate(), 60);
        // Removes this round's objects so that the next case starts with a new ProgressManager
        // that reads the preferences afresh.
        engine().DestroyAllObjects();
    }
}

TEST_F(ProgressManagerTest, theSensitivitySettersStoreUnderTheirKeys) {
    ProgressManager* pm = Make();
    Step();
    pm->SetTouchSensitivity(750.f);
    pm->SetGyroSensitivity(1.7f);
    EXPECT_EQ(pm->sensitivity, 750.f);
    EXPECT_FLOAT_EQ(pm->gyro_sensitivity, 1.7f);
    // The keys are spelled out instead of taken from the constants, because renaming them would
    // lose the settings players have already saved.
    EXPECT_EQ(PlayerPrefs::GetFloat("SNS", 0.f), 750.f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("G_SNS", 0.f), 1.7f);
    pm->LoadGyro();
    EXPECT_FLOAT_EQ(pm->gyro_sensitivity, 1.7f);
}

// InitScene looks at the death count at the moment it is called. With 0 deaths the provider is
// ready but nothing is shown; with 1 the same call shows exactly one advert.
TEST_F(ProgressManagerTest, theAfterDeathAdvertComesOnlyOnceADeathWasCounted) {
    ProgressManager* pm = Make();
    Step();
    ReadyAdverts();
    std::vector<std::string> placements;
    AdProvider::Instance().shown.Add([&](const AdInfo& a) { placements.push_back(a.placement); });

    pm->InitScene();  // first world of the run
    Step();
    EXPECT_TRUE(placements.empty());
    pm->deaths = 1;
    pm->InitScene();
    Step();
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0], "INT_After_Dying");
}

TEST_F(ProgressManagerTest, anAdFreeGameShowsNoInterstitial) {
    ProgressManager* pm = Make();
    Step();
    ReadyAdverts();
    std::vector<std::string> placements;
    AdProvider::Instance().shown.Add([&](const AdInfo& a) { placements.push_back(a.placement); });
    // Everything else matches the case in which an advert does appear, with a ready provider and a
    // counted death, so the empty list is down to this flag.
    ads->AdFree = true;
    pm->deaths = 2;
    pm->InitScene();
    Step();
    EXPECT_TRUE(placements.empty());
}

// InitScene is not called here; creating the director has to lead to it. Comparing the whole list
// also checks that it happens only once.
TEST_F(ProgressManagerTest, theWorldDirectorRunsTheSceneStartUp) {
    ProgressManager* pm = Make();
    Step();
    ReadyAdverts();
    std::vector<std::string> placements;
    AdProvider::Instance().shown.Add([&](const AdInfo& a) { placements.push_back(a.placement); });
    pm->deaths = 1;
    GameObject::Create("director")->AddComponent<GameManager>();
    Step(2);
    EXPECT_EQ(placements, std::vector<std::string>{"INT_After_Dying"});
}

TEST_F(ProgressManagerTest, setQualityChangesTheEngineLevelAndTheDrawDistance) {
    // Three levels are set up first so that index 1 is a valid choice.
    QualitySettings::SetLevels({QualityLevel{"Low"}, QualityLevel{"Medium"}, QualityLevel{"High"}});
    ProgressManager* pm = Make();
    pm->SetQuality(1, 0.6f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_FLOAT_EQ(pm->drawDistanceMultiplyer, 0.6f);
}

// Only ids above 0 are appended to the key, so 0 and -1 both read and write the same entry. No
// engine is needed, hence the plain TEST.
TEST(MyPlayerPrefsKeys, garagesWithIdsOfZeroAndBelowShareThePlainKey) {
    EXPECT_EQ(MyPlayerPrefs::GarageKey(0), "GC");
    EXPECT_EQ(MyPlayerPrefs::GarageKey(-1), "GC");
    EXPECT_EQ(MyPlayerPrefs::GarageKey(3), "GC3");
    EXPECT_EQ(MyPlayerPrefs::GarageKey(12), "GC12");
}

}  // namespace
