// What the online game's content sets: the connection client on the boot object with the
// three maps' settings, and the online menu's widgets where its components look for them.

#include <gtest/gtest.h>

#include <filesystem>

#include "content/boot/BootScene.h"
#include "content/menu/MenuScene.h"
#include "content/online/LobbyScene.h"
#include "content/online/OnlineMaps.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/match/LumoManager.h"
#include "online/match/RegionManager.h"
#include "support/EngineFixture.h"

namespace {

// Checks the online content at two levels: the map settings as plain data, and the boot and online
// menu scenes as running objects. The table drives a parameterised test that uses each map's enum
// value as its index into the settings, so the order of the two must agree. The scene tests start
// from an emptied data directory with three scenes registered, load one by build index and step
// the engine before looking at objects. They reach several widgets by child position, so the order
// of children is part of what they pin down.
struct MapCase {
    const char* name;
    MapName map;
    int maxPlayers;
    const char* shown;
};
const MapCase kMaps[] = {
    {"noobTown", MapName::NoobTown, 8, "Noob Town"},
    {"jackStreet", MapName::JackStreet, 12, "Jack's Street"},
    {"parkour", MapName::ParkourPlayGround, 6, "Parkour Playground"},
};

class OnlineMapsTest : public testing::TestWithParam<MapCase> {};

TEST_P(OnlineMapsTest, eachMapHasItsSizeEightMinuteRoundsAndDoubleAmmunition) {
    const auto maps = OnlineMaps::Settings();
    const int id = static_cast<int>(GetParam().map);
    // Stops the test before the index below could run past the end of a shorter settings list.
    ASSERT_LT(id, static_cast<int>(maps.size()));
    const MPMapInfo& m = maps[static_cast<std::size_t>(id)];
    EXPECT_EQ(m.mapName, GetParam().map);
    EXPECT_EQ(m.maxPlayers, GetParam().maxPlayers);
    // In seconds: 8 * 60 = 480.
    EXPECT_EQ(m.matchTime, 480);
    EXPECT_EQ(m.ammoMultiplier, 2);
    EXPECT_GT(m.spawnPointDistance, 0.f);
    EXPECT_EQ(LumoManager::MapDisplayName(id), GetParam().shown);
}

// GoogleTest allows only letters, digits and underscores in these suffixes, so `name` is used
// rather than `shown`, where "Jack's Street" has a space and an apostrophe.
INSTANTIATE_TEST_SUITE_P(Table, OnlineMapsTest, testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineMaps, jackStreetHoldsTheTenClientBench) {
    EXPECT_GE(OnlineMaps::Settings()[static_cast<int>(MapName::JackStreet)].maxPlayers, 10);
}

class OnlineContentTest : public EngineFixture {
protected:
    void SetUp() override {
        dir = TempPath("korvath-online-content-test");
        // Leftovers of an earlier run must go before the path is handed over, or saved preferences
        // could change what the scenes show.
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir);
        BootScene::Register();
        MenuScene::Register();
        LobbyScene::Register();
    }
    std::filesystem::path dir;
};

TEST_F(OnlineContentTest, theConnectionClientWakesWithTheBootObjectBeforeAnyMenu) {
    SceneManager::LoadScene(BootScene::kBuildIndex);
    // A single step, so the client has to exist by the first frame and not only once a menu is up.
    Step();
    LumoManager* lumo = LumoManager::Instance();
    ASSERT_NE(lumo, nullptr);
    EXPECT_EQ(lumo->gameObject()->name(), BootScene::kObjectName);
    EXPECT_EQ(lumo->mapInfos.size(), 3u);
    EXPECT_EQ(lumo->selectedMapId, 0);
    EXPECT_EQ(lumo->selected_game_mode, 1);
    Step(200);  // on to the main menu, which registers itself
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), MenuScene::kBuildIndex);
    EXPECT_NE(lumo->menuUi.get(), nullptr);
    EXPECT_NE(GameObject::Find("Online"), nullptr);
}

TEST_F(OnlineContentTest, theOnlineMenuPutsThePingPanelAndRegionWidgetWhereTheirCodeLooks) {
    SceneManager::LoadScene(LobbyScene::kBuildIndex);
    Step(2);
    GameObject* menuObject = GameObject::Find("Online Menu");
    ASSERT_NE(menuObject, nullptr);
    MPMenuUI* menu = menuObject->GetComponent<MPMenuUI>();
    RegionManager* regions = menuObject->GetComponent<RegionManager>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(regions, nullptr);
    // The ping text's parent is the panel: the dot first, the room code third.
    Transform* panel = menu->pingTxt->transform()->parent();
    ASSERT_GE(panel->childCount(), 3);
    EXPECT_NE(panel->GetChild(0)->gameObject()->GetComponent<Image>(), nullptr);
    EXPECT_NE(panel->GetChild(2)->gameObject()->GetComponent<Text>(), nullptr);
    // The region widget: the label first, the list second with an entry per region name.
    Transform* drop = regions->dropDown.get();
    ASSERT_GE(drop->childCount(), 2);
    EXPECT_NE(drop->GetChild(0)->gameObject()->GetComponent<Text>(), nullptr);
    Transform* list = drop->GetChild(1);
    // Fatal on a mismatch, because the loop below uses one index for both the list's children and
    // the region names.
    ASSERT_EQ(list->childCount(), static_cast<int>(regions->regions.size()));
    for (int i = 0; i < list->childCount(); ++i) {
        EXPECT_EQ(list->GetChild(i)->GetChild(0)->gameObject()->GetComponent<Text>()->text(),
                  regions->regions[static_cast<std::size_t>(i)]);
    }
    // Off-line: no label, entry 0 marked, and the windows a first frame shows.
    EXPECT_TRUE(menu->disconnectWIndow->activeSelf());
    EXPECT_FALSE(menu->joinProg->activeSelf());
    EXPECT_FALSE(menu->errorWindow->activeSelf());
    EXPECT_FALSE(menu->serverLoadingBar->activeSelf());
    // rfind from position 0 can match only at the very start, so this demands a name beginning
    // with "Vrel": "Vrel7" gives 0 and passes, "Lazy Vrel" gives npos and fails.
    EXPECT_NE(menu->namefield->text().rfind("Vrel", 0), std::string::npos);
}

}  // namespace
