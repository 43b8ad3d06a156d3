/*
 * Tests networked objects and remote calls below the engine components, using only the log lines
 * each client's recorder writes. One client spawns, calls or destroys inside Run, and the test
 * then waits for a line on the others. As everything from one sender arrives in order, a later
 * line often serves as a marker: once it is there, anything sent earlier would have arrived too.
 * View ids are predictable, with the first two objects of player 1 being 1001 and 1002 and the
 * first of player 2 being 2001.
 */
#include <gtest/gtest.h>

#include "NetTestRoom.h"

namespace {
const Quaternion kNoRotation{};

// All tests spawn at the same place, because they look at ids, owners and order, not at positions.
std::shared_ptr<NetView> Spawn(NetworkClient& n, const std::string& name) {
    return n.Instantiate(name, {1, 2, 3}, kNoRotation);
}

// Lines about objects and calls only, in order.
std::vector<std::string> ObjectLines(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& l : log) {
        // `rfind(x, 0) == 0` tests for a prefix. The space in "Create " matters: it keeps "Create
        // 1001 Player owner=1" but drops "CreatedRoom" and "CreateRoomFailed 1".
        if (l.rfind("Create ", 0) == 0 || l.rfind("Rpc", 0) == 0 || l.rfind("Destroy", 0) == 0 ||
            l.rfind("RoomProps", 0) == 0) {
            out.push_back(l);
        }
    }
    return out;
}
}  // namespace

TEST(NetworkObjects, localCreationRunsInsideInstantiateWithNestedOnesInOrder) {
    NetTestRoom room(2);
    const bool createdInside = room[0].Run([](NetworkClient& n, ClientRecorder& r) {
        r.onCreate = [&n](NetView& v) {
            // The hook runs for the nested Player as well. Without the name check, each new player
            // would spawn another one without end.
            if (v.TemplateName() == "Coordinator") Spawn(n, "Player");
        };
        auto view = Spawn(n, "Coordinator");
        // Cleared so that creations after this test step do not nest.
        r.onCreate = nullptr;
        // Still inside the same Run, so the nested creation must already be in the log without a
        // frame having passed.
        return view && view->IsMine() && r.Saw("Create 1002 Player owner=1");
    });
    EXPECT_TRUE(createdInside);
    const std::vector<std::string> expected = {"Create 1001 Coordinator owner=1",
                                               "Create 1002 Player owner=1"};
    EXPECT_EQ(ObjectLines(room[0].Log()), expected);
    // This client has no hook, so its view 1002 can only have come over the network. It is the
    // last one sent, so the log is ready to compare.
    ASSERT_TRUE(room[1].WaitForLog("Create 1002 Player owner=1"));
    EXPECT_EQ(ObjectLines(room[1].Log()), expected);
    EXPECT_FALSE(
        room[1].Run([](NetworkClient& n, ClientRecorder&) { return n.FindView(1001)->IsMine(); }));
}

TEST(NetworkObjects, lateJoinerGetsBufferedCreationsThenBufferedCallsInOrderAndNoOthers) {
    NetTestRoom room(2);
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        auto player = Spawn(n, "Player");
        // The numbers follow the order of sending. Notes 1, 3 and 4 are buffered, while 2 and 5 go
        // only to the players present.
        player->RPC("Note", RpcTarget::AllBuffered, {std::int32_t{1}});
        player->RPC("Note", RpcTarget::Others, {std::int32_t{2}});
        player->RPC("Note", RpcTarget::OthersBuffered, {std::int32_t{3}});
        auto gun = Spawn(n, "Gun");
        gun->RPC("Note", RpcTarget::AllBuffered, {std::int32_t{4}});
        player->RPC("Note", RpcTarget::All, {std::int32_t{5}});
        return 0;
    });
    ASSERT_TRUE(room[1].WaitForLog("Rpc Note view=1001 from=1 5"));
    TestClient& late = room.Join("late");
    // A live call made after the join. Its arrival shows the replay is over, so a wrongly kept 2
    // or 5 would be in the log by now.
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        return n.FindView(1001)->RPC("Note", RpcTarget::Others, {std::int32_t{6}});
    });
    ASSERT_TRUE(late.WaitForLog("Rpc Note view=1001 from=1 6"));
    // Creations and calls are replayed as one sequence: the Gun appears between notes 3 and 4,
    // just where it was made, not grouped with the Player.
    EXPECT_EQ(ObjectLines(late.Log()), (std::vector<std::string>{
                                           "Create 1001 Player owner=1",
                                           "Rpc Note view=1001 from=1 1",
                                           "Rpc Note view=1001 from=1 3",
                                           "Create 1002 Gun owner=1",
                                           "Rpc Note view=1002 from=1 4",
                                           "Rpc Note view=1001 from=1 6",
                                       }));
}

TEST(NetworkObjects, destroyRemovesTheObjectEverywhereAndPurgesItsBufferedCalls) {
    NetTestRoom room(2);
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        auto rocket = Spawn(n, "Rocket");
        rocket->RPC("Note", RpcTarget::AllBuffered, {std::int32_t{1}});
        // Made after the rocket and kept alive as a marker. When a late joiner has received 1002,
        // any leftover of the rocket would have come before it.
        Spawn(n, "Player");
        return n.Destroy(*rocket);
    });
    ASSERT_TRUE(room[1].WaitForLog("Destroy 1001 Rocket"));
    EXPECT_TRUE(
        room[1].Run([](NetworkClient& n, ClientRecorder&) { return n.FindView(1001) == nullptr; }));
    TestClient& late = room.Join("late");
    ASSERT_TRUE(late.WaitForLog("Create 1002 Player owner=1"));
    EXPECT_EQ(ObjectLines(late.Log()), (std::vector<std::string>{"Create 1002 Player owner=1"}));
}

TEST(NetworkObjects, everythingFromOneSenderArrivesInTheOrderSent) {
    NetTestRoom room(2);
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        // Mixes property changes, a creation, calls and a destroy, which must share one order
        // instead of each kind having its own.
        n.SetRoomProperties({{"step", std::int32_t{1}}});
        auto v = Spawn(n, "Player");
        v->RPC("Note", RpcTarget::Others, {std::int32_t{1}});
        n.SetRoomProperties({{"step", std::int32_t{2}}});
        v->RPC("Note", RpcTarget::Others, {std::int32_t{2}});
        n.Destroy(*v);
        return 0;
    });
    // The destroy was sent last, so the five lines before it must be there as well.
    ASSERT_TRUE(room[1].WaitForLog("Destroy 1001 Player"));
    EXPECT_EQ(ObjectLines(room[1].Log()), (std::vector<std::string>{
                                              "RoomProps {step=1}",
                                              "Create 1001 Player owner=1",
                                              "Rpc Note view=1001 from=1 1",
                                              "RoomProps {step=2}",
                                              "Rpc Note view=1001 from=1 2",
                                              "Destroy 1001 Player",
                                          }));
}

TEST(RemoteCalls, allRunsOnTheSenderAtOnceThenOnTheOthers) {
    NetTestRoom room(3);
    EXPECT_TRUE(room[1].Run([](NetworkClient& n, ClientRecorder& r) {
        Spawn(n, "Player")->RPC("Ping", RpcTarget::All);
        // Checked in the same Run as the call, so the sender's own copy must have run it before
        // RPC returned.
        return r.Saw("Rpc Ping view=2001 from=2");
    }));
    EXPECT_TRUE(room[0].WaitForLog("Rpc Ping view=2001 from=2"));
    EXPECT_TRUE(room[2].WaitForLog("Rpc Ping view=2001 from=2"));
    // The sender has run the call once, locally. A second line would mean the server had sent it
    // back as well.
    EXPECT_EQ(Lines(room[1].Log(), "Rpc").size(), 1u);
}

TEST(RemoteCalls, masterCallsGoToWhoeverIsMasterWhenTheyArrive) {
    NetTestRoom room(3);
    room[2].Run([](NetworkClient& n, ClientRecorder&) {
        return Spawn(n, "Player")->RPC("Note", RpcTarget::MasterClient, {std::int32_t{1}});
    });
    ASSERT_TRUE(room[0].WaitForLog("Rpc Note view=3001 from=3 1"));
    room[0].Run([](NetworkClient& n, ClientRecorder&) { return n.LeaveRoom(); });
    // Waits until the caller has seen the switch. The same call that went to player 1 must now go
    // to player 2, with nothing changed in how it is made.
    ASSERT_TRUE(room[2].WaitForLog("MasterSwitched 2"));
    room[2].Run([](NetworkClient& n, ClientRecorder&) {
        return n.FindView(3001)->RPC("Note", RpcTarget::MasterClient, {std::int32_t{2}});
    });
    EXPECT_TRUE(room[1].WaitForLog("Rpc Note view=3001 from=3 2"));
    // The master itself gets its own master call back through the server.
    room[1].Run([](NetworkClient& n, ClientRecorder&) {
        return Spawn(n, "Player")->RPC("Note", RpcTarget::MasterClient, {std::int32_t{3}});
    });
    EXPECT_TRUE(room[1].WaitForLog("Rpc Note view=2001 from=2 3"));
    // Player 3 is in the room but not master, so the call must not have reached it.
    EXPECT_FALSE(room[2].Run(
        [](NetworkClient&, ClientRecorder& r) { return r.Saw("Rpc Note view=2001 from=2 3"); }));
}

TEST(RemoteCalls, aCallToOnePlayerReachesOnlyThatPlayerWithTheTrueSender) {
    NetTestRoom room(3);
    room[0].Run([](NetworkClient& n, ClientRecorder&) { return Spawn(n, "Player") != nullptr; });
    ASSERT_TRUE(room[2].WaitForLog("Create 1001 Player owner=1"));
    // Player 3 hits player 1's object, telling only player 2.
    room[2].Run([](NetworkClient& n, ClientRecorder&) {
        // This form takes a player instead of a target group. The view belongs to player 1, the
        // receiver is player 2, and the logged sender must still be 3.
        return n.FindView(1001)->RPC("Hit", *n.FindPlayer(2), {std::int32_t{40}});
    });
    EXPECT_TRUE(room[1].WaitForLog("Rpc Hit view=1001 from=3 40"));
    // A second hit that does reach player 1. Once 41 has arrived, a misdirected 40 would have come
    // before it.
    room[2].Run([](NetworkClient& n, ClientRecorder&) {
        return n.FindView(1001)->RPC("Hit", RpcTarget::Others, {std::int32_t{41}});
    });
    EXPECT_TRUE(room[0].WaitForLog("Rpc Hit view=1001 from=3 41"));
    EXPECT_TRUE(Lines(room[0].Log(), "Rpc Hit view=1001 from=3 40").empty());
}

TEST(NetworkObjects, aDroppedPlayersObjectsVanishOnTheOthers) {
    TestServerOptions fastTimeout;
    // Shortens the default of 10 seconds, since the test has to sit through the whole timeout.
    fastTimeout.peerTimeoutMs = 400;
    NetTestRoom room(3, {}, fastTimeout);
    room[1].Run([](NetworkClient& n, ClientRecorder&) { return Spawn(n, "Player") != nullptr; });
    ASSERT_TRUE(room[0].WaitForLog("Create 2001 Player owner=2"));
    ASSERT_TRUE(room[2].WaitForLog("Create 2001 Player owner=2"));
    room[1].Run([](NetworkClient& n, ClientRecorder&) {
        // Drops out without leaving the room, so the server learns of it only when the peer times
        // out.
        n.AbandonConnection();
        return 0;
    });
    for (int i : {0, 2}) {
        ASSERT_TRUE(room[i].WaitForLog("PlayerLeft 2 master=1 listed=0", 20000)) << i;
        const auto log = room[i].Log();
        // The objects must go before the leave callback, so that code run there no longer finds
        // them. A missing Destroy line fails too: the search then gives the end of the log, which
        // is not before the PlayerLeft line.
        EXPECT_LT(std::find(log.begin(), log.end(), "Destroy 2001 Player"),
                  std::find(log.begin(), log.end(), "PlayerLeft 2 master=1 listed=0"));
        EXPECT_TRUE(room[i].Run(
            [](NetworkClient& n, ClientRecorder&) { return n.FindView(2001) == nullptr; }));
    }
    // The one who dropped tears down its own copies too.
    EXPECT_TRUE(room[1].WaitForLog("Disconnected ConnectionLost"));
    EXPECT_TRUE(room[1].Run([](NetworkClient& n, ClientRecorder& r) {
        return r.Saw("Destroy 2001 Player") && n.Views().empty();
    }));
}

TEST(NetworkObjects, roomObjectsOutliveTheMasterWhoMadeThem) {
    NetTestRoom room(2);
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        return n.InstantiateRoomObject("Ammo Pick Up", {}, kNoRotation) != nullptr;
    });
    // Owner 0 marks an object of the room. The id still comes from the range of player 1, who made
    // it.
    ASSERT_TRUE(room[1].WaitForLog("Create 1001 Ammo Pick Up owner=0"));
    EXPECT_FALSE(
        room[1].Run([](NetworkClient& n, ClientRecorder&) { return n.FindView(1001)->IsMine(); }));
    // A non-master may not make room objects.
    EXPECT_FALSE(room[1].Run([](NetworkClient& n, ClientRecorder&) {
        return n.InstantiateRoomObject("X", {}, kNoRotation) != nullptr;
    }));
    room[0].Run([](NetworkClient& n, ClientRecorder&) { return n.LeaveRoom(); });
    ASSERT_TRUE(room[1].WaitForLog("MasterSwitched 2"));
    // The view is the same one, still owned by the room. IsMine, false on this client before,
    // turns true because it is now master.
    EXPECT_TRUE(room[1].Run([](NetworkClient& n, ClientRecorder&) {
        auto v = n.FindView(1001);
        return v && v->IsMine() && v->IsRoomObject();
    }));
    // The leaver cleared its local copies, room objects included.
    EXPECT_TRUE(room[0].WaitForLog("Destroy 1001 Ammo Pick Up"));
    // The new master may destroy the room object, and a joiner no longer gets it.
    room[1].Run([](NetworkClient& n, ClientRecorder&) { return n.Destroy(*n.FindView(1001)); });
    TestClient& late = room.Join("late");
    // There is no line to wait for when nothing should arrive, so 50 frames are run before the log
    // is checked to be empty.
    late.WaitFor([](NetworkClient&, ClientRecorder&) { return false; }, 50);
    EXPECT_TRUE(ObjectLines(late.Log()).empty());
}
