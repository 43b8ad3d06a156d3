// Teams across the clients of one team-deathmatch room on the match bed: the master alone
// takes team 1 without a call and balances every newcomer; each client shows its team-mates
// blue on the default layer and its enemies red on the enemy layer; a newcomer whose answer
// is lost asks again after five seconds, and asks the new master when the master leaves
// without answering; a switch moves the player from one member count to the other on every
// client, late joiners included, and the switcher's former mates stay off his list.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MatchBed.h"
#include "online/match/SpawnManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetMessages.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetTeams.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"

using namespace match_bed;

namespace {

constexpr int kParkour = 2;  // six players

MPGameManager& Director() { return *MPGameManager::Instance(); }
MPUIManager& Hud() { return *MPUIManager::Instance(); }
MPPlayerController* Mine() { return Own<MPPlayerController>(); }
MPPlayerController* CopyOf(const std::string& nickname) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        if (c->gameObject()->name() == nickname) return c;
    }
    return nullptr;
}
std::int32_t ActorOfCopy(const MPPlayerController& c) {
    const NetworkView* v = c.networkView();
    return v && v->Owner() ? v->Owner()->ActorNumber() : 0;
}
bool Listed(const MPPlayerController& c) {
    const auto& list = Director().otherPlayers;
    return std::any_of(list.begin(), list.end(), [&c](const Ref<Transform>& t) { return t.get() == c.transform(); });
}
int Team() {
    const MPPlayerController* me = Mine();
    return me ? me->myteamId : -1;
}
using Counts = std::pair<int, int>;
Counts CountsHere() { return {Director().team_1_player_count, Director().team_2_player_count}; }
bool IsCall(const ServerMessage& m, const char* method) {
    const auto* call = std::get_if<Msg::RpcEvent>(&m);
    return call && call->method == method;
}

// How this client shows the copy of `nickname`.
enum class Side { Missing, Mate, Enemy, Mixed };
Side SideOf(const std::string& nickname) {
    const MPPlayerController* c = CopyOf(nickname);
    if (!c) return Side::Missing;
    const MPUIManager& ui = Hud();
    const Image* marker = c->lumoEnemyMarker ? c->lumoEnemyMarker->gameObject()->GetComponent<Image>() : nullptr;
    const int layer = c->avatar->gameObject()->layer();
    const bool blue = c->NameTagText->color() == ui.blue && c->avtarhealthbar->color() == ui.blue && marker &&
                      marker->color() == ui.blue && c->lumoEnemyMarker->gameObject()->activeSelf() && !c->InvisibleOnMap;
    const bool red = c->NameTagText->color() == ui.red && c->avtarhealthbar->color() == ui.red && marker &&
                     marker->color() == ui.red && !c->lumoEnemyMarker->gameObject()->activeSelf();
    const auto colour = ui.playerColors.find(ActorOfCopy(*c));
    const bool rowMate = colour != ui.playerColors.end() && colour->second;
    const bool rowEnemy = colour != ui.playerColors.end() && !colour->second;
    if (blue && layer == MPPlayerController::kMateLayer && !Listed(*c) && rowMate) return Side::Mate;
    if (red && layer == MPPlayerController::kEnemyLayer && Listed(*c) && rowEnemy) return Side::Enemy;
    return Side::Mixed;
}
const char* Name(Side s) {
    switch (s) {
        case Side::Missing: return "missing";
        case Side::Mate: return "mate";
        case Side::Enemy: return "enemy";
        case Side::Mixed: return "mixed";
    }
    return "?";
}

class TeamsRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    // A connected client that picked team deathmatch on the playground, not in a room yet.
    GameThread* Player(const std::string& name) {
        GameThread* g = bed.Connect(name);
        EXPECT_TRUE(g) << name;
        if (g) MatchBed::Pick(*g, kParkour, LumoManager::kTeamDeathMatch);
        names[g] = name;
        return g;
    }
    // Joins (or makes, for the first) and waits until he holds a copy of everyone in.
    void In(GameThread* g) {
        ASSERT_TRUE(g);
        ASSERT_TRUE(everyone.empty() ? MatchBed::Create(*g) : MatchBed::Join(*g)) << g->name();
        everyone.push_back(g);
        for (GameThread* t : everyone) {
            ASSERT_TRUE(t->WaitFor([n = static_cast<int>(everyone.size())] { return Copies<MPPlayerController>() == n; }))
                << t->name();
        }
    }
    // In, and waits for his team.
    int InWithTeam(GameThread* g) {
        In(g);
        EXPECT_TRUE(g->WaitFor([] { return Team() > 0; }, 300)) << g->name() << " got no team";
        EXPECT_TRUE(bed.Seconds(0.3));
        return g->Run([] { return Team(); });
    }
    void Leave(GameThread* g) {
        g->Run([] {
            NetworkClient::Get().LeaveRoom();
            return 0;
        });
        everyone.erase(std::find(everyone.begin(), everyone.end(), g));
    }
    // Every client in the room counts `want`.
    void ExpectCounts(Counts want, const char* when) {
        for (GameThread* g : everyone) {
            EXPECT_EQ(g->Run([] { return CountsHere(); }), want) << g->name() << " " << when;
        }
    }
    // Every client shows every other as a mate when their teams match and an enemy otherwise.
    void ExpectSides(const std::map<std::string, int>& teams) {
        for (GameThread* g : everyone) {
            const std::string me = names[g];
            for (const auto& [other, team] : teams) {
                if (other == me) continue;
                const Side want = team == teams.at(me) ? Side::Mate : Side::Enemy;
                const Side got = g->Run([o = other] { return SideOf(o); });
                EXPECT_EQ(got, want) << g->name() << " sees " << other << " as " << Name(got);
            }
        }
    }

    MatchBed bed;
    std::vector<GameThread*> everyone;
    std::map<GameThread*, std::string> names;
};

// ---- assignment ----

TEST_F(TeamsRoad, theMasterAloneTakesTeamOneWithoutACallAndBalancesEachNewcomer) {
    GameThread* a = Player("Ann");
    EXPECT_EQ(InWithTeam(a), 1);
    EXPECT_EQ(a->Run([] { return Director().localTeam_Id; }), 1);
    EXPECT_TRUE(a->Logged("I've joined the team Red code 1"));
    EXPECT_FALSE(a->Logged("sending assign request"));
    EXPECT_FALSE(a->Logged("team asked for"));
    ExpectCounts({1, 0}, "with Ann alone");

    GameThread* b = Player("Bob");
    EXPECT_EQ(InWithTeam(b), 2);
    EXPECT_TRUE(b->Logged("I am not the master... sending assign request"));
    EXPECT_TRUE(a->Logged("team asked for by actor " + std::to_string(MatchBed::ActorOf(*b))));
    EXPECT_TRUE(b->Logged("Recieved Assigned Team : 2"));
    GameThread* c = Player("Cid");
    EXPECT_EQ(InWithTeam(c), 1);  // level members, level scores
    GameThread* d = Player("Dee");
    EXPECT_EQ(InWithTeam(d), 2);
    ExpectCounts({2, 2}, "with four in");
    ExpectSides({{"Ann", 1}, {"Bob", 2}, {"Cid", 1}, {"Dee", 2}});
    // The teams utility holds the same teams on every client, in the players' own keys.
    for (GameThread* g : everyone) {
        EXPECT_EQ(g->Run([] {
            std::string teams;
            for (const NetPlayer* p : NetworkClient::Get().PlayerList()) {
                const NetTeam* t = NetTeams::Get().GetTeam(*p);
                teams += p->NickName() + "=" + (t ? std::to_string(t->code) : "none") + " ";
            }
            return teams;
        }),
                  "Ann=1 Bob=2 Cid=1 Dee=2 ")
            << g->name();
    }
}

TEST_F(TeamsRoad, anAnswerLostOnTheWayIsAskedForAgainFiveSecondsLaterAndCountedOnce) {
    GameThread* a = Player("Ann");
    GameThread* b = Player("Bob");
    ASSERT_EQ(InWithTeam(a), 1);
    ASSERT_EQ(InWithTeam(b), 2);
    // The master's first answer to the newcomer never arrives.
    bed.room().SetMessageFilter([](std::int32_t, const ServerMessage& m) { return IsCall(m, "JoinTeam_RPC"); });
    GameThread* c = Player("Cid");
    In(c);
    ASSERT_TRUE(a->WaitForLog("team asked for by actor " + std::to_string(MatchBed::ActorOf(*c))));
    ASSERT_TRUE(bed.Seconds(0.5));
    bed.StopDropping();
    // The others' announcements came before his own team: both show as enemies.
    EXPECT_EQ(c->Run([] { return Team(); }), 0);
    for (const char* other : {"Ann", "Bob"}) {
        EXPECT_EQ(c->Run([other] { return SideOf(other); }), Side::Enemy) << other << " before Cid's team";
    }
    EXPECT_EQ(c->Run([] { return CountsHere(); }), (Counts{1, 1}));
    // Still nothing a little short of five seconds after he asked; then he asks again.
    ASSERT_TRUE(bed.Seconds(MPPlayerController::kTeamAnswerWait - 1.2));
    EXPECT_EQ(c->Run([] { return Team(); }), 0);
    EXPECT_TRUE(c->WaitFor([] { return Team() == 1; }, 90)) << "asked again, answered";
    EXPECT_TRUE(c->Logged("no team yet: asking the master again"));
    EXPECT_TRUE(a->Logged("asked again: team 1"));
    ASSERT_TRUE(bed.Seconds(0.3));
    // The master picked once: his counts are not raised twice.
    ExpectCounts({2, 1}, "after the second answer");
    // His own assignment recoloured everyone still on his list: Ann is a mate now.
    ExpectSides({{"Ann", 1}, {"Bob", 2}, {"Cid", 1}});
    // And he stops asking.
    ASSERT_TRUE(bed.Seconds(MPPlayerController::kTeamAnswerWait + 1));
    EXPECT_EQ(c->CountLogged("no team yet: asking the master again"), 1);
}

TEST_F(TeamsRoad, aNewcomerWhoseMasterLeavesWithoutAnsweringAsksTheNewMaster) {
    GameThread* a = Player("Ann");
    GameThread* b = Player("Bob");
    ASSERT_EQ(InWithTeam(a), 1);
    ASSERT_EQ(InWithTeam(b), 2);
    const std::int32_t ann = MatchBed::ActorOf(*a);
    // Ann never hears the request.
    bed.DropCallTo(ann, "GetTeamFromMaster");
    GameThread* c = Player("Cid");
    In(c);
    ASSERT_TRUE(c->WaitForLog("I am not the master... sending assign request"));
    ASSERT_TRUE(bed.Seconds(0.5));
    Leave(a);
    // Bob is master now and is asked at once, well before the five seconds are up.
    EXPECT_TRUE(c->WaitFor([] { return Team() > 0; }, 30)) << "the new master answered";
    EXPECT_TRUE(c->Logged("the master changed to actor " + std::to_string(MatchBed::ActorOf(*b))));
    EXPECT_TRUE(b->Logged("team asked for by actor " + std::to_string(MatchBed::ActorOf(*c))));
    EXPECT_FALSE(a->Logged("team asked for by actor " + std::to_string(MatchBed::ActorOf(*c))));
    bed.StopDropping();
    ASSERT_TRUE(bed.Seconds(0.5));
    // Ann's team 1 went with her, so Cid balances it.
    EXPECT_EQ(c->Run([] { return Team(); }), 1);
    ExpectCounts({1, 1}, "after Ann left and Cid joined");
    ExpectSides({{"Bob", 2}, {"Cid", 1}});
}

TEST_F(TeamsRoad, aTeamlessPlayerWhoBecomesMasterPicksHisOwnTeamAndRecoloursEveryoneHeListed) {
    GameThread* a = Player("Ann");
    ASSERT_EQ(InWithTeam(a), 1);
    // Bob's answers never reach him: he stays teamless while Cid and Dee get theirs.
    bed.room().SetMessageFilter([](std::int32_t, const ServerMessage& m) { return IsCall(m, "JoinTeam_RPC"); });
    GameThread* b = Player("Bob");
    In(b);
    const std::int32_t bob = MatchBed::ActorOf(*b);
    ASSERT_TRUE(a->WaitForLog("team asked for by actor " + std::to_string(bob)));
    bed.DropCallTo(bob, "JoinTeam_RPC");
    GameThread* c = Player("Cid");
    ASSERT_EQ(InWithTeam(c), 1);  // Ann counted Bob in team 2
    GameThread* d = Player("Dee");
    ASSERT_EQ(InWithTeam(d), 2);
    ASSERT_EQ(b->Run([] { return Team(); }), 0);
    for (const char* other : {"Ann", "Cid", "Dee"}) {
        ASSERT_EQ(b->Run([other] { return SideOf(other); }), Side::Enemy) << other << " before Bob's team";
    }
    // Ann leaves without Bob's team: Bob, master now, picks his own on the counts he holds
    // (Cid in 1, Dee in 2, level), and Cid, on his list as an enemy so far, is his mate.
    Leave(a);
    EXPECT_TRUE(b->WaitFor([] { return Team() > 0; }, 30)) << "the new master picked his own team";
    EXPECT_TRUE(b->Logged("no team yet and now the master: picking my own"));
    bed.StopDropping();
    ASSERT_TRUE(bed.Seconds(0.5));
    EXPECT_EQ(b->Run([] { return Team(); }), 1);
    ExpectCounts({2, 1}, "after Bob picked");
    ExpectSides({{"Bob", 1}, {"Cid", 1}, {"Dee", 2}});
}

TEST_F(TeamsRoad, aPlayerWhoJoinsARunningMatchIsRespawnedInHisTeamsBaseOnceHisTeamComes) {
    GameThread* a = Player("Ann");
    GameThread* b = Player("Bob");
    ASSERT_EQ(InWithTeam(a), 1);
    ASSERT_EQ(InWithTeam(b), 2);
    a->Run([] {
        Own<LumoPlayerManager>()->StartMatchEverywhere();
        return 0;
    });
    ASSERT_TRUE(a->WaitFor([] { return Director().gameStarted; }, 600));
    GameThread* c = Player("Cid");
    EXPECT_EQ(InWithTeam(c), 1);
    ASSERT_TRUE(bed.Seconds(0.5));
    // The last respawn came with his team, not before it.
    const std::vector<std::string> lines = c->LogLines();
    const auto assigned = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Recieved Assigned Team : 1") != std::string::npos;
    });
    const auto respawned = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
        return l.find("aND RESPAWNED") != std::string::npos;
    });
    ASSERT_NE(assigned, lines.end());
    ASSERT_NE(respawned, lines.rend());
    EXPECT_GT(respawned.base() - 1 - lines.begin(), assigned - lines.begin());
    // He stands on a point of team 1's base on the map being played (a mate on the same point
    // does not keep him off it: only enemies make a point taken, so the two bodies push apart).
    EXPECT_TRUE(c->Run([] {
        const SpawnManager* s = Director().Spawner.get();
        const Vector3 at = Mine()->transform()->position();
        const auto& base = s->mapPoints[static_cast<std::size_t>(kParkour)].teamOnePoints;
        return std::any_of(base.begin(), base.end(), [at](const Ref<Transform>& p) {
            return p && Vector3::Distance(p->position(), at) < 1.5f;
        });
    }));
    for (GameThread* g : {a, b}) EXPECT_TRUE(g->Logged("respawn of Cid")) << g->name();
}

// ---- switching ----

struct SwitchCase {
    const char* name;
    int switcher;           // index of the player who switches: 0 is the master
    Counts afterSwitch;     // on every client
    int latecomersTeam;     // the master balances on the true counts
    Counts afterLatecomer;
};
const SwitchCase kSwitches[] = {
    {"theMasterSwitches", 0, {1, 3}, 1, {2, 3}},
    {"aNewcomerSwitches", 1, {3, 1}, 2, {3, 2}},
};

class TeamSwitches : public TeamsRoad, public testing::WithParamInterface<SwitchCase> {};

TEST_P(TeamSwitches, moveThePlayerBetweenTheCountsOnEveryClientAndLateJoinersCountAlike) {
    const SwitchCase& s = GetParam();
    const std::vector<std::string> nicks{"Ann", "Bob", "Cid", "Dee"};
    std::map<std::string, int> teams;
    std::vector<GameThread*> players;
    for (const std::string& n : nicks) {
        players.push_back(Player(n));
        teams[n] = InWithTeam(players.back());
    }
    ASSERT_EQ(teams, (std::map<std::string, int>{{"Ann", 1}, {"Bob", 2}, {"Cid", 1}, {"Dee", 2}}));
    GameThread* switcher = players[static_cast<std::size_t>(s.switcher)];
    const std::string who = nicks[static_cast<std::size_t>(s.switcher)];
    const int from = teams[who], to = 3 - from;
    // His team-mate of before, on his own list no more.
    const std::string formerMate = who == "Ann" ? "Cid" : "Dee";

    switcher->Run([] {
        Hud().Switchteam();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.5));
    EXPECT_TRUE(switcher->Logged("I've switched to the team " + std::string(to == 1 ? "Red" : "Blue") + " code " +
                                 std::to_string(to)));
    ExpectCounts(s.afterSwitch, "after the switch");
    for (GameThread* g : players) {
        if (g == switcher) continue;
        EXPECT_EQ(g->Run([w = who] { return CopyOf(w)->myteamId; }), to) << g->name();
    }
    // On his own client the colours follow his new team; the former mate stays off his list.
    switcher->Run([&] {
        for (const auto& [other, team] : teams) {
            if (other == who) continue;
            const MPPlayerController* c = CopyOf(other);
            EXPECT_EQ(c->NameTagText->color() == Hud().blue, team == to) << other;
            EXPECT_EQ(c->lumoEnemyMarker->gameObject()->activeSelf(), team == to) << other;
        }
        EXPECT_FALSE(Listed(*CopyOf(formerMate))) << formerMate;
        return 0;
    });
    // Everyone else shows him on his new side.
    teams[who] = to;
    for (GameThread* g : players) {
        if (g == switcher) continue;
        const Side got = g->Run([w = who] { return SideOf(w); });
        const bool mate = teams[names[g]] == to;
        EXPECT_EQ(got == Side::Mate, mate) << g->name() << " sees " << who << " as " << Name(got);
        if (!mate) {
            EXPECT_EQ(g->Run([w = who] { return CopyOf(w)->avatar->gameObject()->layer(); }),
                      MPPlayerController::kEnemyLayer)
                << g->name();
        }
    }

    // A late joiner hears the join and the switch from the buffer and counts him once.
    GameThread* e = Player("Eve");
    EXPECT_EQ(InWithTeam(e), s.latecomersTeam);
    ExpectCounts(s.afterLatecomer, "after the late joiner");
}

INSTANTIATE_TEST_SUITE_P(Table, TeamSwitches, testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
