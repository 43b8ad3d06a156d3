// The room coordinator across four clients of one room: the wait's start mark, greetings,
// the master's start for everybody, a late joiner, a forged start, and the master's steps
// passing on when the master leaves.

#include "online/match/LumoPlayerManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "online/match/MatchBed.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkView.h"

using namespace match_bed;

namespace {

constexpr int kMap = 2;  // six players

LumoPlayerManager* OwnCoordinator() { return Own<LumoPlayerManager>(); }
int Coordinators() { return Copies<LumoPlayerManager>(); }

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
    b->Run([] {
        OwnCoordinator()->EndMatchEveryWhere();
        return 0;
    });
    for (GameThread* g : {b, c, d}) EXPECT_TRUE(g->WaitForLog("EndMatch received")) << g->name();
    EXPECT_TRUE(c->WaitFor([] { return !NetworkClient::Get().CurrentRoom()->IsOpen(); }));
    for (GameThread* g : {c, d}) EXPECT_FALSE(g->Logged("only the master client")) << g->name();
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

}  // namespace
