// The match director on the lockstep test bed with the real match scene: the match clock on
// the server time (the wait, the countdown, the round, the last minute, the end and the
// room closing), whole matches across three clients (also over a lossy link), the master
// leaving, a player cut off, the team win at 40 kills and the private room's controls.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetRoom.h"

using namespace match_bed;

namespace {

constexpr int kMap = 1;  // Jack's Street: twelve players, the waiting area where the scene puts it

MPGameManager& Director() { return *MPGameManager::Instance(); }
MPUIManager& Hud() { return *MPUIManager::Instance(); }

// The order of the checks matters: gameEnded wins over whatever the other flags still say, and
// waitingForPlayers wins over MatchInProgress. A state that fits none of the four gives "?", which
// fails any comparison with a named phase instead of passing as one.
std::string Phase() {
    const MPGameManager& gm = Director();
    if (gm.gameEnded) return "ended";
    if (gm.waitingForPlayers) return "waiting";
    if (gm.MatchInProgress && !gm.gameStarted) return "countdown";
    if (gm.MatchInProgress && gm.gameStarted) return "round";
    return "?";
}
// A missing text object reads as an empty string, so callers can poll this each frame; they cannot
// tell an absent line from an empty one.
std::string Status() {
    const Text* t = Hud().matchStatusTxt.get();
    return t ? t->text() : "";
}
// The number after the status text's line break, or -100 without one.
int StatusSeconds(const std::string& s) {
    // For "Starting in\n5" the break is at index 11 and atoi reads from index 12, giving 5. atoi
    // gives 0 when no digits follow the break, so -100 stays distinct from a countdown that has
    // reached zero.
    const auto nl = s.find('\n');
    return nl == std::string::npos ? -100 : std::atoi(s.c_str() + nl + 1);
}
// Matches the exact name of the instantiated camera and requires it to be active in the hierarchy,
// so one that exists but is switched off, itself or through a parent, does not count as a view.
bool HasDisconnectionCamera() {
    for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
        if (t->gameObject()->name() == "Disconnection Camera(Clone)" && t->gameObject()->activeInHierarchy()) {
            return true;
        }
    }
    return false;
}
// Number of one-shot voices the bank's source holds at this moment, zero while there is no bank or
// source. It is a level and not a running total, so the countdown test looks for rises between
// frames.
std::size_t OneShots() {
    const MPAudioManager* bank = MPAudioManager::Instance();
    AudioSource* s = bank ? bank->aud.get() : nullptr;
    return s ? s->voices().oneShots.size() : 0;
}

class MatchDirectorRoad : public testing::Test {
protected:
    // The frame length fixes how loop limits convert to time: at the default 0.05 s there are 20
    // frames a second, so a limit written n * 20 lasts n seconds. Fixtures that pass 0.1f use n *
    // 10 instead.
    explicit MatchDirectorRoad(float frameSeconds = 0.05f) : bed(kNearWrap, frameSeconds) {}
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    // A client in the online menu with map, mode, room size and round length picked.
    GameThread* Player(const std::string& name, int mode = LumoManager::kFreeForAll, std::uint8_t roomSize = 0,
                       int matchTime = 480) {
        GameThread* g = bed.Connect(name);
        EXPECT_TRUE(g) << name;
        // The EXPECT above records the failure but does not stop, and a gtest ASSERT cannot be
        // used in a function that returns a value, so a failed connection is handed back as null.
        if (!g) return nullptr;
        MatchBed::Pick(*g, kMap, mode, roomSize);
        // The round length goes into this client's own map table, so a test that wants a short
        // round has to pass the same matchTime for each player it creates.
        g->Run([matchTime] {
            Lumo().mapInfos[kMap].matchTime = matchTime;
            return 0;
        });
        return g;
    }
    static void Join(GameThread& g) { ASSERT_TRUE(MatchBed::Join(g)) << g.name(); }
    static void StartNow(GameThread& master) {
        master.Run([] {
            Own<LumoPlayerManager>()->StartMatchEverywhere();
            return 0;
        });
    }
    // The limit is counted in frames, so the default 20000 is 1000 s of bed time at 0.05 s a frame
    // and 2000 s at 0.1 s. A timeout comes back as false for the caller to assert on.
    static bool WaitForPhase(GameThread& g, const std::string& phase, int maxFrames = 20000) {
        return g.WaitFor([&] { return Phase() == phase; }, maxFrames);
    }
    // Seconds on the bed's clock, which all clients share, so moments noted for different clients
    // can be subtracted from each other.
    double Now() const { return static_cast<double>(bed.ElapsedMs()) / 1000.0; }

    MatchBed bed;
};

// ---- the clock ---------------------------------------------------------------------------

TEST_F(MatchDirectorRoad, aLonePlayersWaitRunsDownToSixAndThenBeginsAgain) {
    auto a = Player("Ann");
    ASSERT_TRUE(MatchBed::Create(*a));
    std::vector<int> shown;
    std::vector<double> left;  // the director's seconds left at each shown text
    std::string last;
    // 130 s of frames. A wait falls from about a minute to below six in some 54 s, so two renewals
    // fit, near 54 s and 108 s, while a third would need over 160 s.
    for (int i = 0; i < 130 * 20; ++i) {
        ASSERT_TRUE(bed.Frame());
        // Text and timer are read in one call so that both belong to the same frame.
        const auto [s, t] = a->Run([] { return std::pair{Status(), Director().decTimer}; });
        // Records a text when it changes, so shown has one entry a tick rather than one a frame.
        // The two vectors grow together and share their index, which the checks below rely on.
        if (s != last && !s.empty()) {
            ASSERT_EQ(s.rfind("Waiting for players\n", 0), 0u) << s;
            shown.push_back(StatusSeconds(s));
            left.push_back(t);
        }
        last = s;
    }
    ASSERT_GT(shown.size(), 100u);
    int restarts = 0;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        // A number that rises marks a renewed wait. The entry before it was the last tick of the
        // old wait, and its timer must lie above 5 and at most 6.
        if (shown[i] > shown[i - 1]) {
            // A lone master's start only renews the wait: from six or less back to the top.
            EXPECT_LE(left[i - 1], 6.0);
            EXPECT_GT(left[i - 1], 5.0);
            EXPECT_GE(shown[i], 58);
            ++restarts;
        } else {
            // Outside a renewal the number must fall by exactly one, so a skipped tick fails here
            // just as a wrong number would.
            EXPECT_EQ(shown[i], shown[i - 1] - 1) << "tick " << i;
        }
    }
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(a->Run([] { return Phase(); }), "waiting");
    EXPECT_EQ(a->CountLogged("Starting match"), 0);
}

TEST_F(MatchDirectorRoad, aFullRoomStartsItsCountdownAtOnce) {
    auto a = Player("Ann", LumoManager::kFreeForAll, 2);
    auto b = Player("Bob", LumoManager::kFreeForAll, 2);
    ASSERT_TRUE(MatchBed::Create(*a));
    // Ten seconds alone in a room for two must change nothing, which ties the countdown below to
    // the second player's arrival.
    ASSERT_TRUE(bed.Seconds(10));
    EXPECT_EQ(a->Run([] { return Phase(); }), "waiting");
    Join(*b);
    // Three frames are 0.15 s, far less than what is left of the wait, so the wait running out
    // cannot be what starts the countdown.
    ASSERT_TRUE(bed.Frames(3));
    for (GameThread* g : {a, b}) EXPECT_EQ(g->Run([] { return Phase(); }), "countdown") << g->name();
}

TEST_F(MatchDirectorRoad, theCountdownShowsTheSecondsLeftInRedWithABlipEachAndTheRoundFollowsSixSecondsOn) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    ASSERT_TRUE(bed.Seconds(5));
    for (GameThread* g : {a, b}) {
        g->Run([] {
            // The button is switched on first because the check at the end expects it off; had it
            // been off from the start, that check would prove nothing.
            Hud().switchBtn->SetActive(true);  // as a team room would show it
            return 0;
        });
    }
    StartNow(*a);
    // What one client showed over the run. The times stay at -1 until their phase is first seen,
    // and red starts true because each countdown frame is and-ed into it.
    struct Seen {
        std::vector<int> seconds;
        int blips = 0;
        double began = -1, fought = -1;
        bool red = true;
        std::size_t shots = 0;
        std::string last;
    };
    Seen seen[2];
    GameThread* clients[2] = {a, b};
    // 160 frames are 8 s, enough for the six-second countdown and the first frames of the round.
    for (int i = 0; i < 8 * 20; ++i) {
        ASSERT_TRUE(bed.Frame());
        for (int c = 0; c < 2; ++c) {
            Seen& s = seen[c];
            // Phase, text, voices and colour come from a single call, so they describe the same
            // frame and can be judged against each other.
            const auto [phase, status, shots, colour] = clients[c]->Run([] {
                const Text* t = Hud().matchStatusTxt.get();
                return std::tuple{Phase(), Status(), OneShots(), t ? t->color() : Color()};
            });
            if (phase == "countdown" && s.began < 0) s.began = Now();
            if (phase == "round" && s.fought < 0) s.fought = Now();
            if (phase == "countdown") {
                // A blip is a rise over the previous frame's voice count; a voice that finishes
                // lowers the count and adds nothing. The baseline is updated in all phases, so
                // voices still sounding from the wait are not taken for a countdown blip.
                if (shots > s.shots) ++s.blips;
                // The wait's last text stays until the countdown's first tick.
                if (status != s.last && status.rfind("Starting in\n", 0) == 0) s.seconds.push_back(StatusSeconds(status));
                // Judged on all countdown frames, also those still showing the wait's last text,
                // so the line has to be red from the first of them.
                s.red = s.red && colour == Color(1.f, 0.f, 0.f, 1.f);
            }
            s.shots = shots;
            s.last = status;
        }
    }
    for (int c = 0; c < 2; ++c) {
        const Seen& s = seen[c];
        const std::string who = clients[c]->name();
        ASSERT_GE(s.seconds.size(), 4u) << who;
        // Consecutive numbers must differ by one; with the bounds below, the sequence is a run
        // such as 5, 4, 3, 2, 1, 0 or at least four numbers of it.
        for (std::size_t i = 1; i < s.seconds.size(); ++i) EXPECT_EQ(s.seconds[i], s.seconds[i - 1] - 1) << who;
        EXPECT_LE(s.seconds.front(), 5) << who;
        EXPECT_GE(s.seconds.back(), 0) << who;
        EXPECT_EQ(s.blips, static_cast<int>(s.seconds.size())) << who;  // one blip a tick
        EXPECT_TRUE(s.red) << who;
        // Both moments are noted at frame ends, so the measured length may be off by one 0.05 s
        // frame; the extra 0.001 absorbs rounding.
        EXPECT_NEAR(s.fought - s.began, 6.0, 0.051) << who;
        EXPECT_EQ(clients[c]->CountLogged("Starting match"), 1) << who;
        EXPECT_FALSE(clients[c]->Run([] { return Hud().switchBtn->activeSelf(); })) << who;  // no switching once it starts
    }
    // The round's start empties the status line and shows the clock.
    for (GameThread* g : {a, b}) {
        EXPECT_TRUE(g->Run([] { return Status().empty() && Hud().stats->activeSelf(); })) << g->name();
    }
}

// A round of eight minutes at ten frames a second, with B never hearing "EndMatch".
class MatchDirectorRound : public MatchDirectorRoad {
protected:
    // Longer frames halve the number of steps for these long rounds. Loop limits in tests on this
    // fixture count ten frames to the second.
    MatchDirectorRound() : MatchDirectorRoad(0.1f) {}
};

TEST_F(MatchDirectorRound, theClockRunsTheRoundTheMusicTheRoomClosingAndTheEnd) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    // Set before the match starts and for Bob alone: Ann still gets the call, so the two clients
    // show the normal end and the fallback side by side.
    bed.DropCallTo(MatchBed::ActorOf(*b), "EndMatch");
    StartNow(*a);
    ASSERT_TRUE(WaitForPhase(*a, "round"));
    // Fighting begins with the round's clock six seconds in.
    ASSERT_TRUE(bed.Seconds(1.05));
    // 480 s less the six of the countdown is 474. The tolerance covers the second that has just
    // been run.
    EXPECT_NEAR(a->Run([] { return Director().decTimer; }), 474.0, 1.01);
    // 474 s is 7:54, and the prefix accepts 7:50 to 7:59, so a second either way does not matter.
    EXPECT_EQ(a->Run([] { return Hud().timerTxt->text(); }).substr(0, 3), "7:5");

    // -1 means not seen yet; each value is written once, at the first frame that meets its
    // condition.
    double musicAt = -1, musicSince = -1, musicPlayed = -1, closedAt = -1, aEnded = -1, bBelowOne = -1, bEnded = -1;
    // About 473 s of the round are left and Bob ends some 8 s after that, near 481 s, so the 500 s
    // limit leaves a margin. The loop stops as soon as Bob has ended.
    for (int i = 0; i < 500 * 10 && bEnded < 0; ++i) {
        ASSERT_TRUE(bed.Frame());
        const auto [left, music, played, open, ended] = a->Run([] {
            const AudioSource* m = MPAudioManager::Instance()->gangMusic.get();
            return std::tuple{Director().decTimer, m->gameObject()->activeSelf() && m->isPlaying(), m->time(),
                              NetworkClient::Get().CurrentRoom()->IsOpen(), Director().gameEnded};
        });
        if (music && musicAt < 0) {
            musicAt = left;
            musicSince = Now();
        }
        // The musicSince > 0 guard is needed because the -1 marker plus 3 would already lie in the
        // past, and a position would be taken before any music had started.
        if (musicSince > 0 && musicPlayed < 0 && Now() >= musicSince + 3.0) musicPlayed = played;
        if (!open && closedAt < 0) closedAt = left;
        if (ended && aEnded < 0) aEnded = Now();
        const auto [bLeft, bDone] = b->Run([] { return std::pair{Director().decTimer, Director().gameEnded}; });
        // Notes when Bob's own clock first drops below a second while his match still runs; the
        // eight-second fallback is measured from here.
        if (bBelowOne < 0 && bLeft < 1.0 && !bDone) bBelowOne = Now();
        if (bEnded < 0 && bDone) bEnded = Now();
    }
    EXPECT_LE(musicAt, 60.0);
    // With the bound above this allows 1.1 s after the 60 s mark, one second and one 0.1 s frame.
    // The room closing below has the same allowance after 120 s.
    EXPECT_GT(musicAt, 58.9);
    EXPECT_LT(closedAt, 120.0);
    EXPECT_GT(closedAt, 118.9);
    EXPECT_EQ(a->CountLogged("Room closed to newcomers"), 1);
    EXPECT_EQ(a->Run([] { return Director().roomClosingTime; }), MPGameManager::kRoomClosed);
    // The master ends it in the last second; B, who missed the call, ends 8 s after his
    // own clock fell below a second.
    EXPECT_EQ(a->CountLogged("EndMatch received"), 1);
    EXPECT_EQ(b->CountLogged("EndMatch received"), 0);
    ASSERT_GT(aEnded, 0);
    ASSERT_GT(bEnded, 0);
    // Compares two clients whose clocks may cross the last second at different moments, hence the
    // wide tolerance. The next check uses Bob's clock alone and can be held to about a frame.
    EXPECT_NEAR(bEnded - aEnded, 8.0, 1.2);
    EXPECT_NEAR(bEnded - bBelowOne, 8.0, 0.15);
    // Started once: three seconds on it has played three seconds, not restarted each tick.
    EXPECT_GT(musicPlayed, 2.5);
    // The text is a prefix that matches either result, so a count of one shows that the end ran a
    // single time on both clients, by call or by fallback.
    for (GameThread* g : {a, b}) EXPECT_EQ(g->CountLogged("We won: "), 1) << g->name();
    // The music plays out instead of looping.
    EXPECT_FALSE(a->Run([] { return MPAudioManager::Instance()->gangMusic->loop; }));
}

// ---- whole matches -------------------------------------------------------------------------

struct LossCase {
    // The name becomes part of the test's name, where gtest accepts letters, digits and
    // underscores but no spaces. share is a fraction: 0.1 loses one datagram in ten.
    const char* name;
    double share;
};
const LossCase kLosses[] = {{"cleanLink", 0.0}, {"tenPercentLost", 0.1}};

class MatchDirectorWhole : public MatchDirectorRoad, public testing::WithParamInterface<LossCase> {
protected:
    MatchDirectorWhole() : MatchDirectorRoad(0.1f) {}
};

TEST_P(MatchDirectorWhole, everyClientPassesWaitingCountdownRoundAndEndInThatOrder) {
    std::vector<GameThread*> room;
    // Nobody calls StartNow here, so the match has to begin by the wait running out. A 20 s round
    // keeps the whole course to roughly 75 s, inside the 100 s limit of the loop.
    for (const char* name : {"Ann", "Bob", "Cid"}) room.push_back(Player(name, LumoManager::kFreeForAll, 0, 20));
    ASSERT_TRUE(MatchBed::Create(*room[0]));
    Join(*room[1]);
    Join(*room[2]);
    // Loss is switched on after all three have joined, so it affects the match and not the way
    // into the room.
    bed.LoseDatagrams(GetParam().share, 77);
    std::vector<std::vector<std::string>> phases(room.size());
    for (int i = 0; i < 100 * 10; ++i) {
        bed.Frame();
        bool allEnded = true;
        for (std::size_t c = 0; c < room.size(); ++c) {
            const std::string p = room[c]->Run([] { return Phase(); });
            // Notes changes of phase only. A client that fell back to an earlier phase would get
            // an extra entry and fail the comparison with the four expected names.
            if (phases[c].empty() || phases[c].back() != p) phases[c].push_back(p);
            allEnded = allEnded && p == "ended";
        }
        if (allEnded) break;
    }
    if (GetParam().share > 0) {
        // Makes sure the lossy case really lost traffic; otherwise it would pass as a second run
        // of the clean one.
        EXPECT_GT(bed.room().datagramsLost(), 100u);
    }
    bed.LoseDatagrams(0, 0);
    const std::vector<std::string> expected = {"waiting", "countdown", "round", "ended"};
    for (std::size_t c = 0; c < room.size(); ++c) {
        EXPECT_EQ(phases[c], expected) << room[c]->name();
        EXPECT_EQ(room[c]->CountLogged("Starting match"), 1) << room[c]->name();
        EXPECT_EQ(room[c]->CountLogged("We won: "), 1) << room[c]->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MatchDirectorWhole, testing::ValuesIn(kLosses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchDirectorRound, whenTheMasterLeavesTheNextMasterClosesTheRoomAndEndsTheMatch) {
    // 140 s puts the start of fighting at about 134, above the 120 s mark where the room closes.
    // After three more seconds some 131 are left, so Ann goes before the closing and it falls to
    // the next master.
    auto a = Player("Ann", LumoManager::kFreeForAll, 0, 140);
    auto b = Player("Bob", LumoManager::kFreeForAll, 0, 140);
    auto c = Player("Cid", LumoManager::kFreeForAll, 0, 140);
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    Join(*c);
    StartNow(*a);
    ASSERT_TRUE(WaitForPhase(*c, "round"));
    ASSERT_TRUE(bed.Seconds(3));
    a->Run([] {
        Hud().GoToMenu();
        return 0;
    });
    ASSERT_TRUE(b->WaitFor([] { return NetworkClient::Get().IsMasterClient(); }));
    // Nobody has closed the room yet: more than 120 s are left.
    EXPECT_TRUE(b->Run([] { return NetworkClient::Get().CurrentRoom()->IsOpen(); }));
    EXPECT_GT(b->Run([] { return Director().decTimer; }), 120.0);
    // 200 frames are 20 s, and the 120 s mark is only about 11 s away.
    ASSERT_TRUE(b->WaitFor([] { return !NetworkClient::Get().CurrentRoom()->IsOpen(); }, 200));
    EXPECT_LT(b->Run([] { return Director().decTimer; }), 120.0);
    EXPECT_EQ(b->CountLogged("Room closed to newcomers"), 1);
    ASSERT_TRUE(WaitForPhase(*c, "ended", 2000));
    EXPECT_EQ(b->Run([] { return Phase(); }), "ended");
    EXPECT_EQ(c->CountLogged("EndMatch received"), 1);  // from B, the new master
    // The clock is in its last second, which shows that time ended the match and not Ann's
    // departure.
    EXPECT_LT(b->Run([] { return Director().decTimer; }), 1.0);
    // A left by the menu: the scene load went first, so no stand-in camera for him.
    EXPECT_FALSE(a->Run([] { return HasDisconnectionCamera(); }));
}

TEST_F(MatchDirectorRoad, aPlayerCutOffByTheServerKeepsAViewAndOneWhoLeavesDoesNot) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    auto c = Player("Cid");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    Join(*c);
    ASSERT_TRUE(bed.Seconds(1));
    // The server drops Cid while his own client asks for nothing. That is the difference from Bob
    // below, who leaves through the menu.
    ASSERT_TRUE(bed.room().CutOff(MatchBed::ActorOf(*c)));
    ASSERT_TRUE(c->WaitFor([] { return !NetworkClient::Get().InRoom(); }, 400));
    // Leaving the room and showing the camera need not fall in the same frame, so two more are run
    // before looking.
    ASSERT_TRUE(bed.Frames(2));
    EXPECT_TRUE(c->Run([] { return HasDisconnectionCamera(); }));
    b->Run([] {
        Hud().GoToMenu();
        return 0;
    });
    ASSERT_TRUE(b->WaitFor([] { return !NetworkClient::Get().InRoom(); }, 400));
    ASSERT_TRUE(bed.Frames(2));
    EXPECT_FALSE(b->Run([] { return HasDisconnectionCamera(); }));
    // Ann is still in the room: other players going, in either way, must not bring up her camera.
    EXPECT_FALSE(a->Run([] { return HasDisconnectionCamera(); }));
}

TEST_F(MatchDirectorRoad, fortyKillsForTeamTwoEndTheMatchEverywhereAndShutTheRoom) {
    std::vector<GameThread*> room;
    for (const char* name : {"Ann", "Bob", "Cid"}) room.push_back(Player(name, LumoManager::kTeamDeathMatch));
    ASSERT_TRUE(MatchBed::Create(*room[0]));
    Join(*room[1]);
    Join(*room[2]);
    // The master put the team scores into the room when his match scene started.
    EXPECT_EQ(room[2]->Run([] { return RoomInt("t1s"); }), 0);
    EXPECT_EQ(room[2]->Run([] { return RoomInt("t2s"); }), 0);
    StartNow(*room[0]);
    for (GameThread* g : room) ASSERT_TRUE(WaitForPhase(*g, "round")) << g->name();
    // Team scores as the kills would leave them; after each team kill every client checks.
    for (int kills : {39, 40}) {
        for (GameThread* g : room) {
            // The scores are written into each client's own director and checked there, so the
            // result does not depend on when room properties arrive.
            g->Run([kills] {
                Director().score_team_1 = 12;
                Director().score_team_2 = kills;
                Director().CheckTDMWinner();
                return 0;
            });
        }
        if (kills == 39) {
            // At 39 all three must still be fighting, which pins the limit to exactly 40.
            for (GameThread* g : room) EXPECT_EQ(g->Run([] { return Phase(); }), "round") << g->name();
        }
    }
    ASSERT_TRUE(bed.Frames(2));
    for (GameThread* g : room) {
        EXPECT_EQ(g->Run([] { return Phase(); }), "ended") << g->name();
        // Teams were dealt by the game and not set here, so the expected result follows from each
        // client's own team: true on team 2, false otherwise.
        EXPECT_EQ(g->Run([] { return Director().we_won == (Director().localTeam_Id == 2); }), true) << g->name();
        EXPECT_FALSE(g->Run([] { return NetworkClient::Get().CurrentRoom()->IsOpen(); })) << g->name();
    }
    // The podium: every player object hidden; the winner (first of the results: Ann, all
    // level) leaves no body behind, the others' bodies stay in the world, off the player.
    const std::int32_t ann = MatchBed::ActorOf(*room[0]);
    for (GameThread* g : room) {
        const auto [hidden, bodyLeft, won] = g->Run([] {
            // This is the client's own player, so bodyLeft comes out false on Ann's client and
            // true on the other two.
            const MPPlayerController* me = Director().playerAvatar.get();
            const Transform* body = me->avatar.get();
            return std::tuple{!me->gameObject()->activeSelf(), body->parent() == nullptr && body->gameObject()->activeSelf(),
                              Director().winner};
        });
        EXPECT_TRUE(hidden) << g->name();
        EXPECT_EQ(won, ann) << g->name();
        EXPECT_EQ(bodyLeft, g != room[0]) << g->name();
        EXPECT_TRUE(g->Run([] { return Director().victoryScene->activeSelf(); })) << g->name();
    }
    // A newcomer no longer finds the room: he makes one of his own.
    auto d = Player("Dee", LumoManager::kTeamDeathMatch);
    Join(*d);
    const std::string roomOfA = room[0]->Run([] { return NetworkClient::Get().CurrentRoom()->Name(); });
    EXPECT_NE(d->Run([] { return NetworkClient::Get().CurrentRoom()->Name(); }), roomOfA);
    // The three stay in the closed room after the end; neither the end of the match nor Dee's
    // search changes who is in it.
    EXPECT_EQ(room[0]->Run([] { return NetworkClient::Get().CurrentRoom()->PlayerCount(); }), 3);
}

TEST_F(MatchDirectorRoad, thePrivateRoomShowsItsCodeToTheMasterStartsOnRequestAndCanGoPublic) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    auto c = Player("Cid");
    a->Run([] {
        Lumo().CreatePrivateRoom();
        return 0;
    });
    ASSERT_TRUE(MatchBed::WaitForMatch(*a));
    const std::string code = a->Run([] { return NetworkClient::Get().CurrentRoom()->Name(); });
    const auto [shown, line] = a->Run([] {
        // The code line is found by position, as the third child of the panel that holds the ping
        // text. Reordering that panel in the scene breaks this lookup and the one for Bob below.
        const Transform* panel = Lumo().ping->transform()->parent();
        const GameObject* codeLine = panel->GetChild(2)->gameObject();
        return std::pair{codeLine->activeInHierarchy(), codeLine->GetComponent<Text>()->text()};
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(line, "Room Code: " + code);
    b->Run([code] {
        // The room's name is its code, so a guest enters by joining that name directly, without
        // the random search.
        NetworkClient::Get().JoinRoom(code);
        return 0;
    });
    ASSERT_TRUE(MatchBed::WaitForMatch(*b));
    ASSERT_TRUE(bed.Frames(2));
    // The cast asks whether the reference is set at all: the master has the settings panel, the
    // guest has none.
    EXPECT_TRUE(a->Run([] { return static_cast<bool>(Hud().privateMatchSettings); }));
    EXPECT_FALSE(b->Run([] { return static_cast<bool>(Hud().privateMatchSettings); }));
    EXPECT_FALSE(b->Run([] { return Lumo().ping->transform()->parent()->GetChild(2)->gameObject()->activeSelf(); }));
    // Nobody random finds a private room.
    c->Run([] {
        Lumo().JoinRandomSelectedMap();
        return 0;
    });
    ASSERT_TRUE(MatchBed::WaitForMatch(*c));
    // Cid did reach a match, so the search worked; it just must not have led him to the private
    // room.
    EXPECT_NE(c->Run([] { return NetworkClient::Get().CurrentRoom()->Name(); }), code);
    c->Run([] {
        Hud().GoToMenu();
        return 0;
    });
    // Being out of the room is not enough: the client has to be connected and ready again before
    // it can search a second time.
    ASSERT_TRUE(c->WaitFor([] { return !NetworkClient::Get().InRoom() && NetworkClient::Get().IsConnectedAndReady(); }));

    a->Run([] {
        // Two players in a room that is not full: the countdown comes from the master's request
        // alone.
        Director().StartPrivateMatch();
        return 0;
    });
    ASSERT_TRUE(bed.Frames(3));
    for (GameThread* g : {a, b}) EXPECT_EQ(g->Run([] { return Phase(); }), "countdown") << g->name();
    a->Run([] {
        Director().MakeRoomPublic();
        return 0;
    });
    ASSERT_TRUE(bed.Frames(3));
    // Cid's return from the match also has to finish loading its scene before he searches again.
    ASSERT_TRUE(c->WaitFor([] { return SceneManager::GetActiveScene().buildIndex() == 10; }));
    c->Run([] {
        Lumo().JoinRandomSelectedMap();
        return 0;
    });
    ASSERT_TRUE(MatchBed::WaitForMatch(*c));
    // The same random search that passed this room by earlier now finds it, although its match has
    // already been started.
    EXPECT_EQ(c->Run([] { return NetworkClient::Get().CurrentRoom()->Name(); }), code);
}

}  // namespace
