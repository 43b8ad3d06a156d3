// The main menu and the adverts: the first menu of a run starts the provider with the stored
// consent (a player never asked counts as one who refused), a later menu puts the top
// banner back, and the play button takes it down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "content/boot/BootScene.h"
#include "content/menu/MenuScene.h"
#include "content/menu/PlainMenu.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/ads/AdProvider.h"
#include "services/AdManager.h"
#include "support/EngineFixture.h"

namespace {

class MenuAdverts : public EngineFixture {
protected:
    void SetUp() override {
        dir = TempPath("korvath-menu-adverts");
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir);
        BootScene::Register();
        MenuScene::Register();
        AdSettings cfg;
        cfg.appKey = "ffeeddccbbaa99887766554433221100ffeeddccbbaa9988";
        cfg.loadSeconds = 0.2f;
        ads.Configure(cfg);
        ads.SetPresenter(nullptr);
        listener = Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
    }
    // The engine still logs as it ends, after this fixture's members are gone.
    void TearDown() override {
        EngineFixture::TearDown();
        Debug::messageReceived().Remove(listener);
    }
    // Boots and waits for the menu.
    PlainMenu* Boot() {
        SceneManager::LoadScene(BootScene::kBuildIndex);
        return WaitForMenu();
    }
    PlainMenu* WaitForMenu() {
        for (int i = 0; i < 600; ++i) {
            Step();
            if (PlainMenu* m = GameObject::FindObjectOfType<PlainMenu>(); m && m->hasStarted()) return m;
        }
        return nullptr;
    }
    int Logged(const std::string& text) const { return static_cast<int>(std::count(logs.begin(), logs.end(), text)); }

    AdProvider& ads = AdProvider::Instance();
    std::filesystem::path dir;
    std::vector<std::string> logs;
    std::uint64_t listener = 0;
};

struct ConsentRow {
    const char* name;
    int stored;      // -1: never asked
    bool personalised;
    int storedAfter;
};
const ConsentRow kConsents[] = {
    {"consented", 1, true, 1},
    {"refused", 0, false, 0},
    {"neverAsked", -1, false, 0},
};

class MenuConsent : public MenuAdverts, public testing::WithParamInterface<ConsentRow> {};

TEST_P(MenuConsent, theFirstMenuStartsTheAdvertsWithTheStoredAnswer) {
    if (GetParam().stored >= 0) PlayerPrefs::SetInt(MyPlayerPrefs::Consent, GetParam().stored);
    ASSERT_NE(Boot(), nullptr);
    EXPECT_TRUE(ads.isInitialised());
    EXPECT_EQ(ads.consent(), GetParam().personalised);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Consent, 2), GetParam().storedAfter);
    Step(30);
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));  // not on the first menu
    EXPECT_EQ(Logged("Calling banner top"), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuConsent, testing::ValuesIn(kConsents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuAdverts, aLaterMenuShowsTheTopBannerAndPlayTakesItDown) {
    ASSERT_NE(Boot(), nullptr);
    Step(30);  // the banners load
    ASSERT_EQ(ProgressManager::Instance()->menuLoadedCount, 0);
    SceneManager::LoadScene(MenuScene::kBuildIndex);  // back from the world
    PlainMenu* menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ProgressManager::Instance()->menuLoadedCount, 1);
    EXPECT_EQ(Logged("Calling banner top"), 1);
    EXPECT_TRUE(ads.IsBannerShown(BannerPosition::Top));
    menu->Play();
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));
}

// The boot object carries the wrapper, with the provider's test mode off unless the
// account's setting allows it.
TEST_F(MenuAdverts, theBootObjectCarriesTheWrapperWithTheTestModeOff) {
    ASSERT_NE(Boot(), nullptr);
    AdManager* manager = AdManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->testing);
    EXPECT_FALSE(ads.isTestMode());
}

}  // namespace
