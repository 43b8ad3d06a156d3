// The room coordinator driving the match director, the match HUD and the networked players
// across clients of one room: score rows on every client, a late joiner's start, a room
// filled after the round began, the walk-over end in team deathmatch and the team a
// newcomer gets from the director's counts and scores.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"

using namespace match_bed;

namespace {

constexpr int kMap = 2;  // six players

LumoPlayerManager* OwnCoordinator() { return Own<LumoPlayerManager>(); }
MPGameManager& Director() { return *MPGameManager::Instance(); }
MPUIManager& Hud() { return *MPUIManager::Instance(); }

int RowsUnderContainer() { return Hud().scoreBoardContainer->childCount(); }
std::string Notice() { return Hud().notifText->text(); }
std::string Banner() { return Hud().taskCompleteTxt->text(); }

// Every player's copy on this client carries `teams[nickname]`; the local team is the
// director's.
bool SetTeams(const std::map<std::string, int>& teams) {
    for (NetPlayer* p : NetworkClient::Get().PlayerList()) {
        MPPlayerController* c = MPPlayerController::Of(*p);
        if (!c) return false;
        c->myteamId = teams.at(p->NickName());
        if (p->IsLocal()) Director().localTeam_Id = c->myteamId;
    }
    return true;
}

class MatchCoreRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    GameThread* Player(const std::string& name, int mode = LumoManager::kFreeForAll, std::uint8_t roomSize = 0) {
        GameThread* g = bed.Connect(name);
        EXPECT_TRUE(g) << name;
        if (g) MatchBed::Pick(*g, kMap, mode, roomSize);
        return g;
    }
    static void Join(GameThread& g) { ASSERT_TRUE(MatchBed::Join(g)) << g.name(); }
    // The master starts the match and every client's round begins after the countdown.
    void StartAndFight(GameThread& master, std::initializer_list<GameThread*> all) {
        master.Run([] {
            OwnCoordinator()->StartMatchEverywhere();
            return 0;
        });
        for (GameThread* g : all) {
            EXPECT_TRUE(g->WaitFor([] { return Director().gameStarted; })) << g->name();
        }
    }

    MatchBed bed;
};

TEST_F(MatchCoreRoad, everyClientShowsARowPerPlayerAndTheRankingReachesThem) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    auto c = Player("Cid");
    ASSERT_TRUE(MatchBed::Create(*a));
    EXPECT_EQ(a->Run([] { return ScoreRows(); }), (Rows{"1 Ann 0"}));
    Join(*b);
    Join(*c);
    for (GameThread* g : {a, b, c}) {
        EXPECT_TRUE(g->WaitFor([] { return ScoreRows().size() == 3; })) << g->name();
        EXPECT_EQ(g->Run([] { return RowsUnderContainer(); }), 3) << g->name();
    }
    EXPECT_EQ(a->Run([] { return ScoreRows(); }), (Rows{"1 Ann 0", "2 Bob 0", "3 Cid 0"}));
    EXPECT_EQ(a->Run([] { return Notice(); }), "Cid has joined the game.");
    EXPECT_EQ(b->Run([] { return Notice(); }), "Cid has joined the game.");
    // Every client already in the room hands its gun in hand to each newcomer, 2 s later.
    const std::string toBob = "Gun in hand goes to actor " + std::to_string(MatchBed::ActorOf(*b));
    const std::string toCid = "Gun in hand goes to actor " + std::to_string(MatchBed::ActorOf(*c));
    ASSERT_TRUE(bed.Seconds(2.5));
    EXPECT_EQ(a->CountLogged(toBob), 1);
    EXPECT_EQ(a->CountLogged(toCid), 1);
    EXPECT_EQ(b->CountLogged(toCid), 1);
    EXPECT_EQ(c->CountLogged("Gun in hand goes to actor"), 0);
    // Only the local player's row is marked as his side.
    const std::int32_t bob = MatchBed::ActorOf(*b);
    EXPECT_TRUE(b->Run([bob] { return Hud().playerColors.size() == 1 && Hud().playerColors.at(bob); }));

    // B scores on a streak: every board re-ranks, rows renamed to the actors they now show.
    b->Run([] {
        return NetworkClient::Get().SetLocalPlayerProperties({{"Kills", std::int32_t{5}}, {"KS", std::int32_t{5}}});
    });
    const Rows bobFirst{"1 Bob 5", "2 Ann 0", "3 Cid 0"};
    for (GameThread* g : {a, b, c}) EXPECT_TRUE(g->WaitFor([&] { return ScoreRows() == bobFirst; })) << g->name();
    EXPECT_TRUE(c->Run([bob] {
        Transform* top = Hud().scoreBlocks[0].get();
        // The streak shows its number and, past four, the fire mark.
        return top->gameObject()->name() == std::to_string(bob) && top->GetChild(4)->gameObject()->activeSelf() &&
               RowText(*top->GetChild(4), 0) == "5" && top->GetChild(0)->GetChild(0)->gameObject()->activeSelf();
    }));
    // The own rank and kills follow the local row only.
    EXPECT_EQ(b->Run([] { return Hud().rankTxt->text() + " " + Hud().scoreTxt->text(); }), "1 5");
    EXPECT_EQ(a->Run([] { return Hud().rankTxt->text() + " " + Hud().scoreTxt->text(); }), "2 0");

    // C leaves: his row goes from the boards that saw him leave, and the next pass fits.
    c->Run([] {
        NetworkClient::Get().LeaveRoom();
        return 0;
    });
    for (GameThread* g : {a, b}) {
        EXPECT_TRUE(g->WaitFor([] { return ScoreRows().size() == 2; })) << g->name();
        EXPECT_EQ(g->Run([] { return Notice(); }), "Cid has left the game.") << g->name();
    }
    a->Run([] { return NetworkClient::Get().SetLocalPlayerProperties({{"Kills", std::int32_t{7}}}); });
    for (GameThread* g : {a, b}) {
        EXPECT_TRUE(g->WaitFor([] { return ScoreRows() == Rows{"1 Ann 7", "2 Bob 5"}; })) << g->name();
        EXPECT_EQ(g->Run([] { return RowsUnderContainer(); }), 2) << g->name();
    }
}

TEST_F(MatchCoreRoad, aLateJoinerFightsAtOnceAndAFullRoomAfterTheStartSendsNothing) {
    auto a = Player("Ann", LumoManager::kFreeForAll, 3);
    auto b = Player("Bob", LumoManager::kFreeForAll, 3);
    auto c = Player("Cid", LumoManager::kFreeForAll, 3);
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    a->Run([] {
        OwnCoordinator()->StartMatchEverywhere();
        return 0;
    });
    // The countdown on both, then the round after the director's countdown time.
    for (GameThread* g : {a, b}) {
        EXPECT_TRUE(g->WaitFor([] { return Director().MatchInProgress; })) << g->name();
        EXPECT_FALSE(g->Run([] { return Director().gameStarted || Director().waitingForPlayers; })) << g->name();
    }
    ASSERT_TRUE(bed.Seconds(6.5));
    for (GameThread* g : {a, b}) EXPECT_TRUE(g->Run([] { return Director().gameStarted; })) << g->name();
    // The round's start respawns each player, and the other sees it.
    EXPECT_EQ(b->CountLogged("respawn of Ann"), 1);
    EXPECT_EQ(a->CountLogged("respawn of Bob"), 1);
    const std::int32_t mark = a->Run([] { return RoomInt("MatchStartTime").value_or(0); });

    // C fills the room after the round began: the master starts nothing again.
    Join(*c);
    EXPECT_TRUE(c->Logged("Joined a running match"));
    EXPECT_TRUE(c->Run([] { return Director().gameStarted && Director().MatchInProgress; }));
    EXPECT_TRUE(c->WaitForLog("StartMatch received"));  // the buffered call, which starts nothing more
    ASSERT_TRUE(bed.Seconds(8));
    EXPECT_EQ(c->CountLogged("Starting match"), 0);
    EXPECT_FALSE(c->Run([] { return Director().IsInvoking("StartGame"); }));
    EXPECT_EQ(a->Run([] { return RoomInt("MatchStartTime").value_or(0); }), mark);
    for (GameThread* g : {a, b}) {
        EXPECT_EQ(g->CountLogged("StartMatch received"), 1) << g->name();
        EXPECT_EQ(g->CountLogged("Starting match"), 1) << g->name();
    }
}

TEST_F(MatchCoreRoad, onlyTheMasterEndsATeamMatchWhenTheOtherTeamWalksOut) {
    auto a = Player("Ann", LumoManager::kTeamDeathMatch);
    auto b = Player("Bob", LumoManager::kTeamDeathMatch);
    auto c = Player("Cid", LumoManager::kTeamDeathMatch);
    auto d = Player("Dee", LumoManager::kTeamDeathMatch);
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    Join(*c);
    Join(*d);
    const std::map<std::string, int> teams{{"Ann", 1}, {"Bob", 1}, {"Cid", 2}, {"Dee", 2}};
    for (GameThread* g : {a, b, c, d}) EXPECT_TRUE(g->WaitFor([&] { return SetTeams(teams); })) << g->name();
    StartAndFight(*a, {a, b, c, d});

    // One of team 2 leaves: the other still fights.
    c->Run([] {
        NetworkClient::Get().LeaveRoom();
        return 0;
    });
    EXPECT_TRUE(a->WaitForLog("Enemy is fighting"));
    // The last of team 2 leaves: the master ends the match for everybody and alone says why.
    d->Run([] {
        NetworkClient::Get().LeaveRoom();
        return 0;
    });
    for (GameThread* g : {a, b}) {
        EXPECT_TRUE(g->WaitFor([] { return Director().gameEnded; })) << g->name();
        EXPECT_EQ(g->CountLogged("EndMatch received"), 1) << g->name();
    }
    EXPECT_EQ(a->Run([] { return Banner(); }), "Enemy chickened out lol");
    EXPECT_TRUE(a->Logged("Enemy chickened out"));
    EXPECT_EQ(b->Run([] { return Banner(); }), "");
    EXPECT_FALSE(b->Logged("Enemy chickened out"));
    // A level score: the winners' side never learns it won.
    EXPECT_TRUE(a->Logged("We won: False"));
}

// Members and scores as the director holds them; the newcomer is counted into his team.
struct TeamCase {
    const char* name;
    int members1, members2, score1, score2;
    int team;
};
const TeamCase kTeams[] = {
    {"moreInTeamOneGoesToTwo", 3, 2, 0, 9, 2},
    {"levelMembersTeamOneAheadGoesToTwo", 2, 2, 10, 4, 2},
    {"levelMembersTeamTwoAheadGoesToOne", 2, 2, 4, 10, 1},
    {"allLevelGoesToOne", 2, 2, 7, 7, 1},
};

class MatchCoreTeams : public MatchCoreRoad, public testing::WithParamInterface<TeamCase> {};

TEST_P(MatchCoreTeams, aNewcomersTeamComesFromTheDirectorsCountsAndScores) {
    const TeamCase t = GetParam();
    auto a = Player("Ann", LumoManager::kTeamDeathMatch);
    auto b = Player("Bob", LumoManager::kTeamDeathMatch);
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    const auto [team, m1, m2] = a->Run([t] {
        MPGameManager& gm = Director();
        gm.team_1_player_count = t.members1;
        gm.team_2_player_count = t.members2;
        gm.score_team_1 = t.score1;
        gm.score_team_2 = t.score2;
        const int chosen = OwnCoordinator()->TeamToSelect();
        return std::tuple{chosen, gm.team_1_player_count, gm.team_2_player_count};
    });
    EXPECT_EQ(team, t.team);
    EXPECT_EQ(m1, t.members1 + (t.team == 1 ? 1 : 0));
    EXPECT_EQ(m2, t.members2 + (t.team == 2 ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Table, MatchCoreTeams, testing::ValuesIn(kTeams),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
