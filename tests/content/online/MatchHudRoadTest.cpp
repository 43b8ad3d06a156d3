// The match HUD on the lockstep test bed (real loopback server, real match scene, two
// clients): the ping on both HUDs, a pause that stops nobody's match, going back to the
// online menu with the other player seeing the leave, a saved control layout coming back
// after rejoining, the main menu leaving the room first, and a client cut off by the
// server reaching the main menu through the disconnection screen's button.
//
// Network events are waited for on their condition with generous frame limits, never for
// a fixed number of frames, so a loaded machine only makes the run slower.

#include <gtest/gtest.h>

#include <string>

#include "director/Loader.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/DisconnectionUI.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "platform/multiplayer/NetRoom.h"

using namespace match_bed;

namespace {

constexpr int kMap = 1;
constexpr int kMainMenu = 1;
constexpr int kLong = 4000;  // frames: a limit for network waits, not a schedule

MPUIManager& Hud() { return *MPUIManager::Instance(); }
int Scene() { return SceneManager::GetActiveScene().buildIndex(); }
int RoomPlayers() {
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    return room ? room->PlayerCount() : 0;
}
std::string PingText() {
    const MPUIManager* ui = MPUIManager::Instance();
    const Text* t = ui ? ui->pingtxt.get() : nullptr;
    return t ? t->text() : "";
}

class MatchHudRoad : public testing::Test {
protected:
    MatchHudRoad() : bed(kNearWrap, 0.05f) {}
    void SetUp() override {
        ASSERT_TRUE(bed.started());
        SceneManager::RegisterScene(kMainMenu, "MainMenu", [] {});
        a = Player("Ann");
        b = Player("Bob");
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(MatchBed::Create(*a));
        ASSERT_TRUE(MatchBed::Join(*b));
        ASSERT_TRUE(b->WaitFor([] { return RoomPlayers() == 2; }, kLong));
    }
    GameThread* Player(const std::string& name) {
        GameThread* g = bed.Connect(name);
        if (g) MatchBed::Pick(*g, kMap, LumoManager::kFreeForAll);
        return g;
    }
    template <class F>
    static void Do(GameThread& g, F f) {
        g.Run([f] {
            f();
            return 0;
        });
    }

    MatchBed bed;
    GameThread* a = nullptr;
    GameThread* b = nullptr;
};

TEST_F(MatchHudRoad, bothHudsShowThePingTheConnectionClientWrites) {
    for (GameThread* g : {a, b}) {
        ASSERT_TRUE(g->WaitFor([] { return PingText().find("ms - eu") != std::string::npos; }, kLong)) << g->name();
        EXPECT_TRUE(g->Run([] { return LumoManager::Instance()->ping.get() == Hud().pingtxt.get(); })) << g->name();
    }
}

TEST_F(MatchHudRoad, annPausesAndBobsMatchGoesOnAsDoesHers) {
    Do(*a, [] { Hud().PauseGame(); });
    const double annBefore = a->Run([] { return MPGameManager::Instance()->incTimer; });
    const double bobBefore = b->Run([] { return MPGameManager::Instance()->incTimer; });
    ASSERT_TRUE(bed.Seconds(3));
    EXPECT_TRUE(a->Run([] { return Hud().anim->GetBool("Pause") && GameObject::Find("Pause") != nullptr; }));
    EXPECT_FALSE(b->Run([] { return Hud().anim->GetBool("Pause"); }));
    EXPECT_GT(a->Run([] { return MPGameManager::Instance()->incTimer; }), annBefore + 2.0);
    EXPECT_GT(b->Run([] { return MPGameManager::Instance()->incTimer; }), bobBefore + 2.0);
    EXPECT_EQ(a->Run([] { return Time::timeScale(); }), 1.f);
}

TEST_F(MatchHudRoad, annsGoToMenuLoadsTheOnlineMenuAndBobSeesHerLeave) {
    const std::int32_t ann = MatchBed::ActorOf(*a);
    ASSERT_TRUE(b->WaitFor([ann] { return Hud().FindScoreBlock(std::to_string(ann)) != nullptr; }, kLong));
    Do(*a, [] { Hud().GoToMenu(); });
    ASSERT_TRUE(a->WaitFor([] { return Scene() == LumoManager::kOnlineMenuScene && !NetworkClient::Get().InRoom(); }, kLong));
    ASSERT_TRUE(b->WaitFor([] { return RoomPlayers() == 1; }, kLong));
    EXPECT_TRUE(b->WaitFor([ann] { return Hud().FindScoreBlock(std::to_string(ann)) == nullptr; }, kLong));
}

TEST_F(MatchHudRoad, aSavedLayoutIsAppliedWhenAnnJoinsAgain) {
    const Vector2 moved{-640.f, 420.f};
    Do(*a, [moved] {
        Hud().EnableControlCustomisation(true);
        Hud().movableControls[1]->SetAnchoredPosition(moved);
        Hud().SaveControlsLayout();
        Hud().EnableControlCustomisation(false);
        Hud().GoToMenu();
    });
    ASSERT_TRUE(a->WaitFor([] { return Scene() == LumoManager::kOnlineMenuScene && NetworkClient::Get().IsConnectedAndReady() &&
                                       !NetworkClient::Get().InRoom(); },
                           kLong));
    ASSERT_TRUE(MatchBed::Join(*a));
    const Vector2 now = a->Run([] { return Hud().movableControls[1]->anchoredPosition(); });
    EXPECT_EQ(now, moved);
    EXPECT_NE(a->Run([] { return Hud().controlsDefaultPositions[1]; }), moved);
}

TEST_F(MatchHudRoad, goToMainMenuInsideARoomLeavesItBeforeTheMainMenuLoads) {
    const bool leftFirst = a->Run([] {
        Hud().GoToMainMenu();
        // At once: the leave is on its way and the load has begun.
        return !NetworkClient::Get().InRoom() && Loader::Instance()->IsLoading;
    });
    EXPECT_TRUE(leftFirst);
    ASSERT_TRUE(a->WaitFor([] { return Scene() == kMainMenu; }, kLong));
    EXPECT_FALSE(a->Run([] { return NetworkClient::Get().InRoom(); }));
    EXPECT_TRUE(b->WaitFor([] { return RoomPlayers() == 1; }, kLong));
}

TEST_F(MatchHudRoad, annCutOffByTheServerReachesTheMainMenuThroughTheDisconnectionButton) {
    ASSERT_TRUE(bed.room().CutOff(MatchBed::ActorOf(*a)));
    ASSERT_TRUE(a->WaitFor([] { return !NetworkClient::Get().InRoom(); }, kLong));
    auto button = [] {
        for (DisconnectionUI* d : Object::FindObjectsOfType<DisconnectionUI>()) {
            if (d->gameObject()->activeInHierarchy()) return d->gameObject()->GetComponent<Button>();
        }
        return static_cast<Button*>(nullptr);
    };
    ASSERT_TRUE(a->WaitFor([&] { return button() != nullptr; }, kLong));
    Do(*a, [&] { button()->Press(); });
    EXPECT_TRUE(a->WaitFor([] { return Scene() == kMainMenu; }, kLong));
    EXPECT_TRUE(b->WaitFor([] { return RoomPlayers() == 1; }, kLong));
}

TEST_F(MatchHudRoad, theScoreboardPanelEasesToItsRowsAndShowsEveryRowOnlyWhenAsked) {
    // Two in the room; one row on show unless the full list is asked for.
    auto height = [](bool full, bool fromZero) {
        return [full, fromZero] {
            Hud().scoresToShow = 1;
            Hud().showFullScores = full;
            if (fromZero) Hud().scoreboard->SetSizeDelta({183.f, 0.f});
            return 0;
        };
    };
    auto size = [] { return Hud().scoreboard->sizeDelta(); };
    a->Run(height(false, true));
    ASSERT_TRUE(bed.Frames(1));
    EXPECT_NEAR(a->Run(size).y, 40.f * 10.f * 0.05f, 0.5f) << "one frame of 0.05 s at factor 10";
    ASSERT_TRUE(bed.Seconds(2));
    EXPECT_NEAR(a->Run(size).x, 183.f, 0.5f);
    EXPECT_NEAR(a->Run(size).y, 40.f, 0.5f);
    a->Run(height(true, false));
    ASSERT_TRUE(bed.Seconds(2));
    EXPECT_NEAR(a->Run(size).y, 60.f, 0.5f);
    EXPECT_FALSE(a->Run([] { return Hud().switchBtn->activeSelf(); })) << "a public room has no team switch";
}

// A private room's HUD shows the team switch button, and takes it away 50 s after it was made.
TEST(MatchHudPrivateRoad, theTeamSwitchButtonStaysFiftySecondsInAPrivateRoom) {
    MatchBed bed(kNearWrap, 0.05f);
    ASSERT_TRUE(bed.started());
    GameThread* a = bed.Connect("Ann");
    ASSERT_TRUE(a);
    MatchBed::Pick(*a, kMap, LumoManager::kTeamDeathMatch);
    a->Run([] {
        LumoManager::Instance()->CreatePrivateRoom();
        return 0;
    });
    ASSERT_TRUE(MatchBed::WaitForMatch(*a));
    auto shown = [] { return Hud().switchBtn && Hud().switchBtn->activeSelf(); };
    EXPECT_TRUE(a->Run(shown));
    ASSERT_TRUE(bed.Seconds(44));  // the room was made a moment before the wait ended
    EXPECT_TRUE(a->Run(shown));
    ASSERT_TRUE(bed.Seconds(7));
    EXPECT_FALSE(a->Run(shown));
}

}  // namespace
