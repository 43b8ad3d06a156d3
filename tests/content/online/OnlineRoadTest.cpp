// The online road end to end: three game clients, each an engine context on its own thread
// with the game's own boot, main menu, online menu and match scenes, against a room server
// in this process. Everything is done through the menus' buttons and fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/boot/BootScene.h"
#include "content/menu/MenuScene.h"
#include "content/online/LobbyScene.h"
#include "content/online/MatchScene.h"
#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "online/interface/MPMenuUI.h"
#include "online/match/LumoManager.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetTeams.h"
#include "platform/multiplayer/NetworkClient.h"
#include "support/OnlineTestSupport.h"
#include "content/online/GameClientsRoad.h"

namespace {

std::string Room() {
    const NetRoom* r = NetworkClient::Get().CurrentRoom();
    return r ? r->Name() : std::string();
}

class OnlineRoadTest : public GameClientsRoad {
protected:
    OnlineRoadTest() : GameClientsRoad("road") {}

    static void Type(GameThread& g, const std::string& field, const std::string& text) {
        g.Run([&] {
            GameObject::Find(field)->GetComponent<InputField>()->SetText(text);
            return 0;
        });
    }
};

TEST_F(OnlineRoadTest, threePlayersFindCreateAndShareRoomsByMapAndByCode) {
    auto a = Boot("A");
    auto b = Boot("B");
    auto c = Boot("C");
    ASSERT_TRUE(GoOnline(*a));
    ASSERT_TRUE(GoOnline(*b));
    ASSERT_TRUE(GoOnline(*c));

    // A: Noob Town, free-for-all, play: nothing open, so a room of its own.
    Press(*a, "Noob Town");
    Press(*a, "Free For All");
    Press(*a, "Play");
    bool loading = false;
    ASSERT_TRUE(EnterMatch(*a, &loading));
    EXPECT_TRUE(loading);
    EXPECT_TRUE(a->Logged("Trying to Join a room"));
    const std::string roomA = a->Run([] {
        EXPECT_TRUE(ProgressManager::Instance()->OnlineMode);
        EXPECT_TRUE(NetworkClient::Get().IsMasterClient());
        return Room();
    });

    // B: Noob Town, team deathmatch: lands in A's room and plays its mode.
    Press(*b, "Noob Town");
    Press(*b, "Team Deathmatch");
    EXPECT_EQ(b->Run([] { return LumoManager::Instance()->selected_game_mode; }), 2);
    Press(*b, "Play");
    ASSERT_TRUE(EnterMatch(*b));
    b->Run([&] {
        EXPECT_EQ(Room(), roomA);
        EXPECT_EQ(std::get<std::int32_t>(NetworkClient::Get().CurrentRoom()->CustomProperties().at("gm")), 1);
        EXPECT_EQ(LumoManager::Instance()->selected_game_mode, 1);
        return 0;
    });
    EXPECT_TRUE(b->Logged("got mode 1"));

    // C: Jack's Street: a room of its own.
    Press(*c, "Jack's Street");
    Press(*c, "Play");
    ASSERT_TRUE(EnterMatch(*c));
    c->Run([&] {
        EXPECT_NE(Room(), roomA);
        EXPECT_TRUE(NetworkClient::Get().IsMasterClient());
        EXPECT_EQ(NetworkClient::Get().CurrentRoom()->MaxPlayers(), 12);
        return 0;
    });

    ASSERT_TRUE(BackInLobby(*a));
    ASSERT_TRUE(BackInLobby(*b));
    ASSERT_TRUE(BackInLobby(*c));

    // A makes a private room; B types its code in lower case and joins it.
    Press(*a, "Create Private");
    ASSERT_TRUE(EnterMatch(*a));
    const std::string code = a->Run([] {
        EXPECT_FALSE(NetworkClient::Get().CurrentRoom()->IsVisible());
        return Room();
    });
    ASSERT_EQ(code.size(), 6u);
    std::string lower = code;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    Type(*b, "Room Code", lower);
    Press(*b, "Join");
    ASSERT_TRUE(EnterMatch(*b));
    EXPECT_EQ(b->Run([] { return Room(); }), code);

    // C's wrong code: logged, the error window, and no room.
    const int attemptsBefore = c->CountLogged("Trying to Join a room");
    Type(*c, "Room Code", code == "ZZZZZZ" ? "YYYYYY" : "zzzzzz");
    Press(*c, "Join");
    ASSERT_TRUE(c->WaitForLog("Could not join private room"));
    c->Frames(60);
    c->Run([] {
        EXPECT_FALSE(NetworkClient::Get().InRoom());
        EXPECT_EQ(ActiveScene(), LobbyScene::kBuildIndex);
        EXPECT_TRUE(GameObject::Find("Error") != nullptr);
        EXPECT_FALSE(LumoManager::Instance()->Join_Private_Room);
        return 0;
    });
    EXPECT_EQ(c->CountLogged("Trying to Join a room"), attemptsBefore);

    // A leaves with a score: its properties reset and the online menu loads again.
    a->Run([] {
        NetworkClient::Get().LocalPlayer().SetCustomProperties(
            {{"Kills", std::int32_t{3}}, {"Deaths", std::int32_t{1}}, {"KS", std::int32_t{2}},
             {NetTeams::kTeamKey, std::uint8_t{2}}});
        return 0;
    });
    ASSERT_TRUE(BackInLobby(*a));
    a->Run([] {
        const NetProperties& p = NetworkClient::Get().LocalPlayer().CustomProperties();
        EXPECT_EQ(std::get<std::int32_t>(p.at("Kills")), 0);
        EXPECT_EQ(std::get<std::int32_t>(p.at("Deaths")), 0);
        EXPECT_EQ(std::get<std::int32_t>(p.at("KS")), 0);
        EXPECT_EQ(p.count(NetTeams::kTeamKey), 0u);
        EXPECT_GE(ProgressManager::Instance()->multiplayerMenuLoaded, 3);
        return 0;
    });
}

}  // namespace
