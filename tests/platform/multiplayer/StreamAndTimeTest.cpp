/*
 * Checks what depends on frames, clocks and arrival order between clients in one room: state
 * streams, the shared server time, ping, and events held during a level load. Values put in a
 * recorder's streamOut leave through the owner's view and show up as Stream lines in the others'
 * logs. Work on a client goes through Run or WaitFor, and the tests compare logs or captured state
 * afterwards. Handlers and values to send are set before the object is created, so its first
 * update already uses them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "NetTestRoom.h"
#include "engine/core/Time.h"
#include "platform/multiplayer/TransformSync.h"

TEST(StateStream, theOwnersValuesReachTheOthersInOrderAtTheSendRate) {
    NetTestRoom room(3);
    // The owner is player 2, so the values have to reach both the master and another ordinary
    // player.
    room[1].Run([](NetworkClient& n, ClientRecorder& r) {
        r.streamOut = {0.5f, -1.f, 12.f, 100.f, 270.f};
        return n.Instantiate("MP_Player_Controller", {}, {}) != nullptr;
    });
    for (int i : {0, 2})
        EXPECT_TRUE(room[i].WaitForLog("Stream view=2001 from=2 0.5f -1f 12f 100f 270f")) << i;
    // The owner never reads its own stream.
    EXPECT_TRUE(Lines(room[1].Log(), "Stream").empty());
}

TEST(StateStream, sendRateSetsHowManyUpdatesGoOutPerSecond) {
    NetTestRoom room(2);
    // Counts the updates player 2 logs while player 1 runs 60 frames at the given rate. At 10 a
    // second that is about one update every 6 frames, at 30 one every 2.
    auto updatesOver = [&](int rate) {
        room[1].ClearLog();
        // Exactly 60 of the owner's frames (one second at the tests' fixed step) with a
        // value to send, counted on its own thread: a slow test thread adds no frames.
        const int start = room[0].Run([rate](NetworkClient& n, ClientRecorder& r) {
            n.SetSendRate(rate);
            r.streamOut = {1.f};
            return Time::frameCount();
        });
        room[0].WaitFor(
            [start](NetworkClient&, ClientRecorder& r) {
                if (Time::frameCount() - start < 60) return false;
                // Clearing the values in the same call that sees the 60th frame stops the sending
                // there, however late the test thread notices.
                r.streamOut.clear();
                return true;
            },
            1000);
        // The predicate never holds, so this waits out its full limit and lets updates still under
        // way arrive before the count.
        room[1].WaitFor([](NetworkClient&, ClientRecorder&) { return false; }, 100);
        return Lines(room[1].Log(), "Stream").size();
    };
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        return n.Instantiate("Player", {}, {}) != nullptr;
    });
    ASSERT_TRUE(room[1].WaitForLog("Create 1001 Player owner=1"));
    const std::size_t ten = updatesOver(10);
    const std::size_t thirty = updatesOver(30);
    // The bounds leave room for where the first send falls within the window and for updates at
    // its edges.
    EXPECT_GE(ten, 8u);
    EXPECT_LE(ten, 12u);
    EXPECT_GE(thirty, 25u);
    EXPECT_LE(thirty, 32u);
}

TEST(ServerTime, clientsAgreeWithinHalfARoundTripAcrossTheSignWrap) {
    TestServerOptions nearWrap;
    nearWrap.clockStart = INT_MAX - 1500;  // wraps 1.5 s in
    NetTestRoom room(2, {}, nearWrap);
    // Let the quick first pings settle the clocks.
    room[0].WaitFor([](NetworkClient&, ClientRecorder&) { return false; }, 300);
    auto stamp = [&](int i) {
        return room[i].Run([](NetworkClient& n, ClientRecorder&) { return n.ServerTimestamp(); });
    };
    // Reads client 0, client 1, client 0 again and then the server. Time only moves forward
    // between the reads, so each later stamp may fall behind the one before it by no more than the
    // tolerance.
    auto agree = [&] {
        const std::int32_t a1 = stamp(0);
        const std::int32_t b = stamp(1);
        const std::int32_t a2 = stamp(0);
        const std::int32_t server = room.server.server().ServerTime();
        const int tolerance = 15;  // ms; loopback round trips are a few ms plus a frame
        EXPECT_GE(NetworkClient::TimestampDiff(b, a1), -tolerance);
        EXPECT_GE(NetworkClient::TimestampDiff(a2, b), -tolerance);
        EXPECT_LE(std::abs(NetworkClient::TimestampDiff(server, a2)), 3 * tolerance);
        return a1;
    };
    const std::int32_t before = agree();
    // The first comparison has to finish before the wrap, within 1.5 s of the clock's start, or it
    // would not test the positive side.
    EXPECT_GT(before, 0);
    ASSERT_TRUE(room[0].WaitFor(
        [](NetworkClient& n, ClientRecorder&) { return n.ServerTimestamp() < 0; }, 10000));
    const std::int32_t after = agree();
    EXPECT_LT(after, 0);
    // Differences taken with wrapping stay small and positive over the wrap.
    EXPECT_GT(NetworkClient::TimestampDiff(after, before), 0);
    EXPECT_LT(NetworkClient::TimestampDiff(after, before), 20000);
    // The time in seconds does not turn negative with the stamp: the wrap falls at about
    // 2147483.648, and the value goes on rising from there.
    EXPECT_GT(room[0].Run([](NetworkClient& n, ClientRecorder&) { return n.ServerTime(); }),
              2147483.0);
}

TEST(ServerTime, pingIsMeasuredOnLoopback) {
    NetTestRoom room(1);
    // A ping below zero counts as not measured yet, so the limit is checked only once a real value
    // is there.
    EXPECT_TRUE(
        room[0].WaitFor([](NetworkClient& n, ClientRecorder&) { return n.GetPing() >= 0; }));
    EXPECT_LT(room[0].Run([](NetworkClient& n, ClientRecorder&) { return n.GetPing(); }), 100);
}

TEST(LevelLoad, eventsArrivingDuringTheLoadAreHeldThenDeliveredInOrder) {
    NetTestRoom room(2);
    std::function<void()> started;
    room[1].Run([&](NetworkClient& n, ClientRecorder&) {
        // The loader keeps the completion callback instead of calling it, so the load stays open
        // until the test ends it.
        n.SetLevelLoader([&started](int scene, std::function<void()> done) {
            EXPECT_EQ(scene, 9);
            started = std::move(done);
        });
        n.LoadLevel(9);
        return n.IsMessageQueueRunning();
    });
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        n.SetRoomProperties({{"MatchStartTime", std::int32_t{5}}});
        auto v = n.Instantiate("Player", {}, {});
        v->RPC("Note", RpcTarget::Others, {std::int32_t{1}});
        return 0;
    });
    // Three events are due: the room property, the new object and its call. Waiting for all of
    // them shows they arrived and were held, not that they were merely late.
    ASSERT_TRUE(
        room[1].WaitFor([](NetworkClient& n, ClientRecorder&) { return n.HeldEventCount() == 3; }));
    EXPECT_TRUE(Lines(room[1].Log(), "RoomProps").empty());
    EXPECT_TRUE(Lines(room[1].Log(), "Create ").empty());
    // The new scene's objects have started: the held events follow, in their order.
    room[1].Run([&](NetworkClient&, ClientRecorder&) {
        started();
        return 0;
    });
    ASSERT_TRUE(room[1].WaitForLog("Rpc Note view=1001 from=1 1"));
    const auto log = room[1].Log();
    // Only the last three entries are compared, because the log may already hold entries from
    // joining the room.
    const std::vector<std::string> tail(log.end() - 3, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"RoomProps {MatchStartTime=5}",
                                              "Create 1001 Player owner=1",
                                              "Rpc Note view=1001 from=1 1"}));
}

TEST(StateStream, severalObservedPartsShareOneUpdateInOrder) {
    NetTestRoom room(2);
    // The other copy reads the same two parts back, each from where the last stopped
    // (its handlers are in place before the owner makes the object).
    auto sync = std::make_shared<TransformSync>();
    // Shared pointers are captured by value, so the handlers and the test look at the same
    // objects.
    auto health = std::make_shared<float>(0.f);
    room[1].Run([sync, health](NetworkClient&, ClientRecorder& r) {
        r.onCreate = [sync, health](NetView& v) {
            v.SetStreamHandler([sync](NetStream& s, NetPlayer*) { sync->Read(s); });
            v.AddStreamHandler([health](NetStream& s, NetPlayer*) {
                float skip;
                // Skips 0.5, -0.5 and 10 to reach the fourth of the player's values, 100.
                for (int i = 0; i < 3; ++i) s.ReceiveNext(skip);
                s.ReceiveNext(*health);
            });
        };
        return 0;
    });
    // Owner: position sync first, then the player's five values.
    room[0].Run([](NetworkClient& n, ClientRecorder& r) {
        r.onCreate = [](NetView& v) {
            // Values carry no names in the stream, so the owner must register its parts in the
            // same order as the reader.
            v.SetStreamHandler([](NetStream& s, NetPlayer*) {
                TransformSync::Write(s, {3, 0, 4}, 30);
            });
            v.AddStreamHandler([](NetStream& s, NetPlayer*) {
                for (float f : {0.5f, -0.5f, 10.f, 100.f, 30.f}) s.SendNext(f);
            });
        };
        n.Instantiate("MP_Player_Controller", {}, {});
        // The hook has done its work once Instantiate returns. Clearing it keeps these handlers
        // off later objects.
        r.onCreate = nullptr;
        return 0;
    });
    // Health is read after the position in the same update, so once it is 100 the position has
    // been read too.
    ASSERT_TRUE(room[1].WaitFor([&](NetworkClient&, ClientRecorder&) { return *health == 100.f; }));
    room[1].Run([&](NetworkClient&, ClientRecorder&) {
        EXPECT_EQ(sync->position(), (Vector3{3, 0, 4}));
        EXPECT_FLOAT_EQ(sync->yaw(), 30.f);
        return 0;
    });
}
