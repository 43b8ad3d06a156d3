// The match director's phases as the coordinator drives them: the countdown and the round,
// a late joiner's start, and the end with its team verdict.

#include "online/match/MPGameManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Debug.h"
#include "director/Loader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "online/match/LumoManager.h"
#include "support/EngineFixture.h"

namespace {

class Director : public EngineFixture {
protected:
    void SetUp() override {
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        Step();
    }
    void Seconds(float s) { Step(static_cast<int>(s * 60.f + 0.5f)); }
    LumoManager* lumo = nullptr;
    MPGameManager* gm = nullptr;
};

TEST_F(Director, theCountdownRunsItsTimeThenTheRoundBegins) {
    EXPECT_TRUE(gm->waitingForPlayers);
    gm->StartMatch();
    EXPECT_TRUE(gm->MatchInProgress && gm->startMatchSent);
    EXPECT_FALSE(gm->waitingForPlayers || gm->gameStarted);
    Seconds(gm->countdownTime - 0.1f);
    EXPECT_FALSE(gm->gameStarted);
    Seconds(0.2f);
    EXPECT_TRUE(gm->gameStarted);
}

TEST_F(Director, aSecondStartDuringTheCountdownKeepsTheFirstTime) {
    auto starts = std::make_shared<int>(0);
    Debug::messageReceived().Add([starts](const std::string& text, LogType) { *starts += text == "Starting match"; });
    gm->StartMatch();
    Seconds(3.f);
    gm->StartMatch();
    Seconds(3.1f);
    EXPECT_TRUE(gm->gameStarted);
    EXPECT_EQ(*starts, 1);
    EXPECT_FALSE(gm->IsInvoking("StartGame"));  // no second round start left pending
}

TEST_F(Director, aLateJoinerFightsAtOnceAndAPendingCountdownStartsNothingMore) {
    gm->StartMatch();  // the buffered call came first
    gm->SpawnDuringMatch();
    EXPECT_TRUE(gm->gameStarted && gm->MatchInProgress);
    EXPECT_FALSE(gm->waitingForPlayers);
    EXPECT_FALSE(gm->IsInvoking("StartGame"));
    gm->StartMatch();  // or second: nothing
    EXPECT_FALSE(gm->IsInvoking("StartGame"));
}

TEST_F(Director, theMatchEndsOnceAndAnEndedMatchNeverStartsAgain) {
    gm->StartMatch();
    gm->EndMatch();
    EXPECT_TRUE(gm->gameEnded);
    EXPECT_FALSE(gm->MatchInProgress);
    Seconds(gm->countdownTime + 1.f);
    EXPECT_FALSE(gm->gameStarted);  // the countdown died with the match
    gm->StartMatch();
    gm->SpawnDuringMatch();
    EXPECT_FALSE(gm->MatchInProgress || gm->gameStarted);
}

TEST_F(Director, aSecondEndKeepsTheFirstVerdict) {
    auto verdicts = std::make_shared<int>(0);
    Debug::messageReceived().Add([verdicts](const std::string& text, LogType) {
        if (text.rfind("We won: ", 0) == 0) ++*verdicts;
    });
    lumo->selected_game_mode = LumoManager::kTeamDeathMatch;
    gm->localTeam_Id = 1;
    gm->score_team_1 = 40;
    gm->EndMatch();
    EXPECT_TRUE(gm->we_won);
    gm->score_team_2 = 50;  // a late kill, then the master's "EndMatch" after the early end
    gm->EndMatch();
    EXPECT_TRUE(gm->we_won);
    EXPECT_EQ(*verdicts, 1);
}

// The team verdict at the end: level scores leave `we_won` as it was (false).
struct VerdictCase {
    const char* name;
    int mode, score1, score2, localTeam;
    bool weWon;
};
const VerdictCase kVerdicts[] = {
    {"teamOneAheadAndOursWins", 2, 40, 12, 1, true},
    {"teamOneAheadAndOursLoses", 2, 40, 12, 2, false},
    {"teamTwoAheadAndOursWins", 2, 3, 40, 2, true},
    {"levelScoresLoseForTeamOne", 2, 9, 9, 1, false},
    {"levelScoresLoseForTeamTwo", 2, 9, 9, 2, false},
    {"noTeamYetNeverWins", 2, 40, 0, 0, false},
    {"freeForAllLeavesItAlone", 1, 40, 0, 1, false},
};

class Verdict : public Director, public testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdict, followsTheTeamScores) {
    const VerdictCase v = GetParam();
    lumo->selected_game_mode = v.mode;
    gm->score_team_1 = v.score1;
    gm->score_team_2 = v.score2;
    gm->localTeam_Id = v.localTeam;
    gm->EndMatch();
    EXPECT_EQ(gm->we_won, v.weWon);
}

INSTANTIATE_TEST_SUITE_P(Table, Verdict, testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Where the local player's camera was when his object went: a loading scene needs no
// stand-in view, anything else gets one there.
TEST_F(Director, aLostPlayerLeavesTheDisconnectionCameraWhereHisViewWasUnlessASceneLoads) {
    Loader* loader = GameObject::Create("Loading")->AddComponent<Loader>();
    GameObject* camera = GameObject::Create("Disconnection Camera");
    camera->SetActive(false);
    gm->disconnectionCamera = camera;
    GameObject* view = GameObject::Create("look");
    view->transform()->SetPositionAndRotation({3.f, 1.8f, -2.f}, Quaternion::Euler(0.f, 45.f, 0.f));
    const auto copies = [] {
        int n = 0;
        for (Transform* t : Object::FindObjectsOfType<Transform>(true)) n += t->gameObject()->name() == "Disconnection Camera(Clone)";
        return n;
    };
    loader->IsLoading = true;
    gm->HandleDisconnection(view->transform());
    EXPECT_EQ(copies(), 0);
    loader->IsLoading = false;
    gm->HandleDisconnection(view->transform());
    ASSERT_EQ(copies(), 1);
    for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
        if (t->gameObject()->name() != "Disconnection Camera(Clone)") continue;
        EXPECT_LT(Vector3::Distance(t->position(), {3.f, 1.8f, -2.f}), 1e-4f);
        EXPECT_NEAR(t->eulerAngles().y, 45.f, 1e-2f);
    }
    gm->HandleDisconnection(nullptr);  // nothing to stand in for
    EXPECT_EQ(copies(), 1);
}

// The waiting points in turn by actor number; none without points.
TEST_F(Director, eachPlayerWaitsAtHisOwnPoint) {
    EXPECT_EQ(gm->GetSpawnPoint(), nullptr);
    for (int i = 0; i < 2; ++i) gm->waitSpawnPoints.emplace_back(GameObject::Create("Point")->transform());
    EXPECT_EQ(gm->GetSpawnPoint(), gm->waitSpawnPoints[0].get());  // outside a room: the first
}

}  // namespace
