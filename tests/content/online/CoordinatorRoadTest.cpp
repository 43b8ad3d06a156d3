// The room coordinator across four clients of one room: the wait's start mark, greetings,
// the master's start for everybody, a late joiner, a forged start, and the master's steps
// passing on when the master leaves; join and leave chimes, every scoreboard re-ranked as
// scores change and the results' order; the developer panel inside a room.

#include "online/match/LumoPlayerManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "director/Loader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Text.h"
#include "online/match/DevTools.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MatchBed.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkView.h"

using namespace match_bed;

namespace {

constexpr int kMap = 2;  // six players

LumoPlayerManager* OwnCoordinator() { return Own<LumoPlayerManager>(); }
int Coordinators() { return Copies<LumoPlayerManager>(); }

// A sound bank with only the join and leave clips, each long enough to sound through the
// test, so Sounding() counts every one played.
void MakeBank() {
    auto clip = [](const char* name) {
        return AudioClip::Create(name, std::vector<float>(8000 * 60, 0.1f), 1, 8000);
    };
    GameObject* go = GameObject::Create("Audio Manager");
    go->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
    go->AddComponent<MPAudioManager>([&](MPAudioManager& b) {
        b.join = clip("join");
        b.leave = clip("leave");
    });
}
// One-shots sounding on the bank's shared source.
int Sounding() { return static_cast<int>(MPAudioManager::Instance()->aud->voices().oneShots.size()); }

// The scoreboard as this client's own coordinator last wrote it: "name kills ks" per rank.
std::vector<std::string> Board() {
    std::vector<std::string> out;
    const LumoPlayerManager* own = OwnCoordinator();
    if (!own) return out;
    for (const ScoreLine& l : own->shownRanking()) {
        out.push_back(l.nickname + " " + std::to_string(l.kills) + " " + std::to_string(l.killStreak));
    }
    return out;
}
using BoardRows = std::vector<std::string>;

class CoordinatorRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    // `roomSize`: the map's player limit on this client, 0 for the map's own.
    GameThread* Player(const std::string& name, std::uint8_t roomSize = 0) {
        GameThread* g = bed.Connect(name);
        EXPECT_TRUE(g) << name;
        if (g) MatchBed::Pick(*g, kMap, LumoManager::kFreeForAll, roomSize);
        return g;
    }
    static void Join(GameThread& g) { ASSERT_TRUE(MatchBed::Join(g)) << g.name(); }
    static bool InMatch(GameThread& g) { return MatchBed::WaitForMatch(g); }

    // The server clock starts just short of its wrap, so the room's marks straddle it. The
    // room runs in lockstep: every wait below steps all four clients and the server clock.
    MatchBed bed;
};

TEST_F(CoordinatorRoad, theMasterStartsTheMatchForEverybodyAndHandsOverWhenItLeaves) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    auto c = Player("Cid");
    auto d = Player("Dee");

    // A alone: the wait's start mark is written and read back by its own copy.
    ASSERT_TRUE(MatchBed::Create(*a));
    const std::int32_t waitMark = a->Run([] { return RoomInt("RoomStartTime").value_or(0); });
    EXPECT_EQ(a->Run([] { return OwnCoordinator()->roomStartTime; }), waitMark);
    EXPECT_EQ(a->Run([] { return Coordinators(); }), 1);

    // Alone, a start only restarts the wait: a later "RoomStartTime", read back by its own copy.
    a->Frames(20);
    a->Run([] {
        OwnCoordinator()->StartMatchEverywhere();
        return 0;
    });
    const std::int32_t renewed = a->Run([] { return RoomInt("RoomStartTime").value_or(0); });
    EXPECT_GT(LumoPlayerManager::SecondsBetween(renewed, waitMark), 0.0);
    EXPECT_TRUE(a->WaitFor([renewed] { return OwnCoordinator()->roomStartTime == renewed; }));
    EXPECT_FALSE(a->Run([] { return RoomInt("MatchStartTime").has_value(); }));
    EXPECT_FALSE(a->Logged("StartMatch received"));

    // B and C join: the master's own copy greets each once; every client holds three copies.
    Join(*b);
    Join(*c);
    for (GameThread* g : {a, b, c}) {
        EXPECT_TRUE(g->WaitFor([] { return Coordinators() == 3; })) << g->name();
    }
    EXPECT_TRUE(a->WaitForLog("Bob has joined the game."));
    EXPECT_TRUE(a->WaitForLog("Cid has joined the game."));
    EXPECT_EQ(a->CountLogged("Bob has joined the game."), 1);
    EXPECT_TRUE(b->WaitForLog("Cid has joined the game."));
    // Only the master marks the wait: the newcomers' own copies leave it as A renewed it.
    for (GameThread* g : {a, b, c}) {
        EXPECT_EQ(g->Run([] { return RoomInt("RoomStartTime").value_or(0); }), renewed) << g->name();
    }
    // A non-master's copy neither starts nor ends anything.
    c->Run([] {
        OwnCoordinator()->EndMatchEveryWhere();
        return 0;
    });
    b->Frames(30);
    for (GameThread* g : {a, b, c}) EXPECT_FALSE(g->Logged("EndMatch received")) << g->name();

    // A starts the match once the server clock has wrapped: the mark for everybody, and
    // "StartMatch" on every client once.
    ASSERT_TRUE(a->WaitFor([] { return NetworkClient::Get().ServerTimestamp() < 0; }, 20000));
    a->Run([] {
        OwnCoordinator()->StartMatchEverywhere();
        return 0;
    });
    const std::int32_t matchMark = a->Run([] { return RoomInt("MatchStartTime").value_or(0); });
    ASSERT_NE(matchMark, 0);
    // The clock wrapped between the two marks; the wait still lasted a short, positive time.
    EXPECT_GT(waitMark, 0);
    EXPECT_LT(matchMark, 0);
    EXPECT_GT(LumoPlayerManager::SecondsBetween(matchMark, waitMark), 0.0);
    EXPECT_LT(LumoPlayerManager::SecondsBetween(matchMark, waitMark), 60.0);
    EXPECT_TRUE(a->Logged("StartMatch received"));  // on the sender at once
    for (GameThread* g : {b, c}) {
        EXPECT_TRUE(g->WaitForLog("StartMatch received")) << g->name();
        EXPECT_TRUE(g->WaitFor([matchMark] { return OwnCoordinator()->matchStartTime == matchMark; })) << g->name();
    }

    // D joins late: it reads the running match's mark and gets the buffered call once.
    Join(*d);
    EXPECT_TRUE(d->Logged("Joined a running match"));
    EXPECT_EQ(d->Run([] { return OwnCoordinator()->matchStartTime; }), matchMark);
    EXPECT_TRUE(d->WaitForLog("StartMatch received"));

    // C forges a start on its own copy: the server refuses it and nobody else runs it again
    // (the forger's own client runs its "all" call at once, as for any call).
    const auto refusedBefore = bed.server().server().stats().refused.load();
    c->Run([] {
        OwnCoordinator()->pv->RPC("StartMatch", RpcTarget::AllBuffered);
        return 0;
    });
    d->Frames(60);
    EXPECT_GT(bed.server().server().stats().refused.load(), refusedBefore);
    for (GameThread* g : {a, b, d}) {
        EXPECT_EQ(g->CountLogged("StartMatch received"), 1) << g->name();
    }

    // A leaves: B is master now, and B's own copy ends the match for everybody and closes the room.
    a->Run([] {
        NetworkClient::Get().LeaveRoom();
        return 0;
    });
    ASSERT_TRUE(b->WaitFor([] { return NetworkClient::Get().IsMasterClient(); }));
    EXPECT_TRUE(c->WaitForLog("Ann has left the game."));
    // D never hears that the room closed, so the call finds it open there: still only the
    // master closes it, and nobody tries what the server would refuse.
    bed.DropTo(MatchBed::ActorOf(*d), [](const ServerMessage& m) { return std::holds_alternative<Msg::RoomFlagsChanged>(m); });
    const auto refusedBeforeEnd = bed.server().server().stats().refused.load();
    b->Run([] {
        OwnCoordinator()->EndMatchEveryWhere();
        return 0;
    });
    for (GameThread* g : {b, c, d}) EXPECT_TRUE(g->WaitForLog("EndMatch received")) << g->name();
    EXPECT_TRUE(c->WaitFor([] { return !NetworkClient::Get().CurrentRoom()->IsOpen(); }));
    d->Frames(30);
    EXPECT_TRUE(d->Run([] { return NetworkClient::Get().CurrentRoom()->IsOpen(); }));
    for (GameThread* g : {c, d}) EXPECT_FALSE(g->Logged("only the master client")) << g->name();
    EXPECT_EQ(bed.server().server().stats().refused.load(), refusedBeforeEnd);
    bed.StopDropping();
}

TEST_F(CoordinatorRoad, aRoomFilledDuringTheWaitStartsItsCountdownAtOnce) {
    auto a = Player("Ann", 3);
    auto b = Player("Bob", 3);
    auto c = Player("Cid", 3);
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    a->Frames(30);
    EXPECT_FALSE(a->Run([] { return RoomInt("MatchStartTime").has_value(); }));  // two of three: still waiting
    Join(*c);
    EXPECT_TRUE(a->WaitFor([] { return RoomInt("MatchStartTime").has_value(); }));
    for (GameThread* g : {a, b, c}) EXPECT_TRUE(g->WaitForLog("StartMatch received")) << g->name();
    // Only the master's copy starts it: one call, seen once on each client.
    c->Frames(30);
    for (GameThread* g : {a, b, c}) EXPECT_EQ(g->CountLogged("StartMatch received"), 1) << g->name();
}

TEST_F(CoordinatorRoad, joinsAndLeavesSoundOnceAndKillsReRankEveryScoreboard) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    auto c = Player("Cid");
    ASSERT_TRUE(MatchBed::Create(*a));
    a->Run([] {
        MakeBank();
        return 0;
    });
    // Each player draws his gun with a sound at his first frames: counted before anyone comes.
    a->Frames(10);
    const int annBefore = a->Run([] { return Sounding(); });
    Join(*b);
    b->Run([] {
        MakeBank();
        return 0;
    });
    b->Frames(10);
    const int bobBefore = b->Run([] { return Sounding(); });
    Join(*c);
    ASSERT_TRUE(a->WaitForLog("Cid has joined the game."));
    ASSERT_TRUE(b->WaitForLog("Cid has joined the game."));
    // One join chime for each newcomer on each client that saw him come; C saw nobody come.
    EXPECT_EQ(a->Run([] { return Sounding(); }) - annBefore, 2);
    EXPECT_EQ(b->Run([] { return Sounding(); }) - bobBefore, 1);

    // B scores: every client's own copy re-ranks, B on top, the others in the list's order.
    b->Run([] { return NetworkClient::Get().SetLocalPlayerProperties({{"Kills", std::int32_t{2}}}); });
    const BoardRows bobFirst{"Bob 2 0", "Ann 0 0", "Cid 0 0"};
    for (GameThread* g : {a, b, c}) EXPECT_TRUE(g->WaitFor([&] { return Board() == bobFirst; })) << g->name();
    // C passes him on a streak; a "KS" the board shows, read 0 where absent.
    c->Run([] {
        return NetworkClient::Get().SetLocalPlayerProperties({{"Kills", std::int32_t{3}}, {"KS", std::int32_t{3}}});
    });
    const BoardRows cidFirst{"Cid 3 3", "Bob 2 0", "Ann 0 0"};
    for (GameThread* g : {a, b, c}) EXPECT_TRUE(g->WaitFor([&] { return Board() == cidFirst; })) << g->name();
    // The results: by kills, then fewer deaths, then the list's order; no teams in free-for-all.
    a->Run([] {
        return NetworkClient::Get().SetLocalPlayerProperties({{"Kills", std::int32_t{2}}, {"Deaths", std::int32_t{2}}});
    });
    const std::vector<PlayerScore> results{{1, "Cid", 3, 0, 0}, {2, "Bob", 2, 0, 0}, {3, "Ann", 2, 2, 0}};
    for (GameThread* g : {a, b, c}) {
        EXPECT_TRUE(g->WaitFor([&] { return OwnCoordinator()->GetSortedPlayerScores() == results; })) << g->name();
    }
    // The board: equal kills keep the list's order whatever the deaths.
    const BoardRows board{"Cid 3 3", "Ann 2 0", "Bob 2 0"};
    for (GameThread* g : {a, b, c}) EXPECT_TRUE(g->WaitFor([&] { return Board() == board; })) << g->name();
    // Lines carry the rank from 0 and each player's actor number.
    const std::int32_t cid = MatchBed::ActorOf(*c);
    EXPECT_TRUE(a->Run([cid] {
        const auto& lines = OwnCoordinator()->shownRanking();
        return lines.size() == 3 && lines[0].actor == cid && lines[0].rank == 0 && lines[2].rank == 2;
    }));

    // C leaves: the leave chime once on A and on B, and the board loses his line.
    c->Run([] {
        NetworkClient::Get().LeaveRoom();
        return 0;
    });
    for (GameThread* g : {a, b}) {
        EXPECT_TRUE(g->WaitForLog("Cid has left the game.")) << g->name();
        EXPECT_EQ(g->CountLogged("Cid has left the game."), 1) << g->name();
    }
    EXPECT_EQ(a->Run([] { return Sounding(); }) - annBefore, 3);
    EXPECT_EQ(b->Run([] { return Sounding(); }) - bobBefore, 2);
    b->Run([] { return NetworkClient::Get().SetLocalPlayerProperties({{"Kills", std::int32_t{4}}}); });
    for (GameThread* g : {a, b}) {
        EXPECT_TRUE(g->WaitFor([] { return Board() == BoardRows{"Bob 4 0", "Ann 2 0"}; })) << g->name();
    }
}

TEST_F(CoordinatorRoad, theDeveloperPanelCountsThePlayersAndClosesTheRoom) {
    auto a = Player("Ann");
    ASSERT_TRUE(MatchBed::Create(*a));
    a->Run([] {
        GameObject* canvas = DefaultControls::CreateCanvas("Dev", {1280.f, 720.f});
        Text* info = DefaultControls::CreateText(canvas, "Info", "");
        GameObject::Create("Dev Tools")->AddComponent<DevTools>([info](DevTools& d) { d.infoTxt = info; });
        return 0;
    });
    auto line = [] { return DevTools::Instance()->infoTxt->text(); };
    EXPECT_TRUE(a->WaitFor([&] { return line() == "Total Player in server: 1"; }));
    // Everybody connected to the service counts, in a room or not; the panel follows the
    // service's count as it changes.
    auto b = Player("Bob");
    EXPECT_TRUE(a->WaitFor([&] { return line() == "Total Player in server: 2"; }));
    Join(*b);
    EXPECT_TRUE(a->Run([] { return NetworkClient::Get().CurrentRoom()->IsOpen(); }));
    a->Run([] {
        DevTools::Instance()->CloseRoom();
        return 0;
    });
    EXPECT_TRUE(b->WaitFor([] { return !NetworkClient::Get().CurrentRoom()->IsOpen(); }));
    // Closed to newcomers only: those inside stay.
    EXPECT_EQ(b->Run([] { return NetworkClient::Get().CurrentRoom()->PlayerCount(); }), 2);

    // The scores and the room's map, as the developer reads them.
    b->Run([] {
        NetworkClient::Get().SetLocalPlayerProperties({{"Kills", std::int32_t{4}}, {"KS", std::int32_t{2}}});
        return 0;
    });
    b->Frames(5);
    b->Run([] {
        LumoManager::Instance()->DebugProps();
        return 0;
    });
    EXPECT_TRUE(b->Logged("Kills : 4 Deaths : none KS : 2"));
    EXPECT_TRUE(b->Logged("Map : " + std::to_string(kMap)));

    // Loading the match scene from the panel inside a room: the loading screen goes up and
    // the match scene comes again.
    const int scenes = a->CountLogged("Match scene in room");
    EXPECT_TRUE(a->Run([] {
        DevTools::Instance()->ForceLoad();
        return Loader::Instance()->IsLoading;
    }));
    EXPECT_TRUE(a->WaitFor([&] { return a->CountLogged("Match scene in room") > scenes; }));
    EXPECT_TRUE(a->WaitFor([] { return !Loader::Instance()->IsLoading; }));
}

}  // namespace
