// The match HUD's scoreboard in a real room on a room server in this process: with eight
// players it shows eight rows, no hint, and a tap does nothing; the ninth brings the hint,
// and a tap shows all nine rows for 3 s (asking again within them starts the 3 s afresh).
// The HUD's client is stepped by hand at a fixed frame; the others only sit in the room.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/online/MatchHud.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"
#include "support/OnlineTestSupport.h"
#include "support/TempPath.h"

namespace {

constexpr const char* kRoom = "HUD ROOM";

class MatchHudRoom : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.started()); }

    // A client connected to the server, its nickname `name`; the HUD's own is stepped by hand.
    GameThread* Connect(const std::string& name, bool manual) {
        const auto dir = paths.Make("korvath-hud-room-" + name);
        WriteConnectionSettings(dir, server.address(), "eu");
        clients.push_back(std::make_unique<GameThread>(
            name, dir, std::function<void()>{}, manual ? GameThread::Stepping::Manual : GameThread::Stepping::Free));
        GameThread* g = clients.back().get();
        g->Run([name] {
            NetworkClient::Get().SetNickName(name);
            return NetworkClient::Get().ConnectUsingSettings();
        });
        EXPECT_TRUE(g->WaitFor([] { return NetworkClient::Get().State() == ClientState::ConnectedToMaster; }, 5000));
        return g;
    }
    static int Players() {
        const NetRoom* room = NetworkClient::Get().CurrentRoom();
        return room ? room->PlayerCount() : 0;
    }
    // Another player joins; the HUD's client adds his row as the room coordinator would.
    void Join(const std::string& name) {
        GameThread* g = Connect(name, false);
        g->Run([] { return NetworkClient::Get().JoinRoom(kRoom); });
        ASSERT_TRUE(g->WaitFor([] { return NetworkClient::Get().InRoom(); }, 5000)) << name;
        const int expected = static_cast<int>(clients.size());
        ASSERT_TRUE(hud->WaitFor([expected] { return Players() == expected; }, 2000)) << name;
        hud->Run([name, expected] {
            MPUIManager::Instance()->AddScoreBlock(name, 0, expected);
            return 0;
        });
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / GameThread::kFrameSeconds)); i < n; ++i) hud->Step();
    }
    bool HintShown() {
        return hud->Run([] { return MPUIManager::Instance()->tapToShow->activeSelf(); });
    }
    bool Full() {
        return hud->Run([] { return MPUIManager::Instance()->showFullScores; });
    }
    float PanelHeight() {
        return hud->Run([] { return MPUIManager::Instance()->scoreboard->sizeDelta().y; });
    }

    LoopbackServer server;
    TempPaths paths;
    std::vector<std::unique_ptr<GameThread>> clients;
    GameThread* hud = nullptr;
};

TEST_F(MatchHudRoom, eightPlayersShowNoHintNineShowItAndATapShowsEveryRowForThreeSeconds) {
    hud = Connect("Ann", true);
    hud->Run([] {
        RoomOptions options;
        options.maxPlayers = 12;
        return NetworkClient::Get().CreateRoom(kRoom, options);
    });
    ASSERT_TRUE(hud->WaitFor([] { return NetworkClient::Get().InRoom(); }, 2000));
    hud->Run([] {
        LumoManager* lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();
        lumo->selected_game_mode = LumoManager::kFreeForAll;
        MatchHud::Build()->AddScoreBlock("Ann", 0, 1);
        return 0;
    });
    const char* others[] = {"Bob", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal"};
    for (const char* name : others) Join(name);
    Seconds(1.f);
    EXPECT_FALSE(HintShown());
    EXPECT_NEAR(PanelHeight(), 8 * 20.f + 20.f, 1.f);
    hud->Run([] {
        MPUIManager::Instance()->ShowAllScoreBoard();
        return 0;
    });
    EXPECT_FALSE(Full()) << "eight rows are all there is";
    EXPECT_FALSE(hud->Run([] { return MPUIManager::Instance()->IsInvoking("ResetSB"); }));

    Join("Ivy");
    EXPECT_TRUE(HintShown());
    Seconds(1.f);
    EXPECT_NEAR(PanelHeight(), 8 * 20.f + 20.f, 1.f) << "eight rows until asked";
    // The tap: every row for 3 s, the hint gone meanwhile.
    hud->Run([] {
        MPUIManager::Instance()->tapToShow->GetComponent<Button>()->Press();
        return 0;
    });
    EXPECT_TRUE(Full());
    EXPECT_FALSE(HintShown());
    Seconds(1.f);
    EXPECT_NEAR(PanelHeight(), 9 * 20.f + 20.f, 1.f);
    // Asked again 2 s in: the 3 s start again from here.
    Seconds(1.f);
    hud->Run([] {
        MPUIManager::Instance()->ShowAllScoreBoard();
        return 0;
    });
    Seconds(2.9f);
    EXPECT_TRUE(Full()) << "2.9 s after the second tap";
    Seconds(0.2f);
    EXPECT_FALSE(Full());
    EXPECT_TRUE(HintShown());
    Seconds(1.f);
    EXPECT_NEAR(PanelHeight(), 8 * 20.f + 20.f, 1.f);
    clients.clear();  // before the server goes
}

}  // namespace
