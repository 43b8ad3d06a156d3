/*
 * Runs a room server with honest clients beside an actor that writes raw messages, and checks that
 * what a sender may not do is refused, dropped or throttled while honest play goes on. The room
 * tests start alike: player 1 creates view 1001 and player 2 confirms seeing it before anything
 * else is tried. Server counters show how the server judged the traffic, and the recorders' logs
 * show what reached the honest clients. Handling is asynchronous, so the tests wait for something
 * observable before they read counters or logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "NetTestRoom.h"
#include "RawActor.h"

// Player 1 (master) and player 2 are honest; player 3 speaks raw bytes and forges.
namespace {
// One row of the table: how to build the bad message, and two independent proofs that it had no
// effect, one from the logs and one from client state.
struct Forgery {
    const char* name;
    // Called only after the join, because a row may need the actor number the server gave out.
    std::function<std::vector<std::uint8_t>(int rogue)> forge;
    const char* nobodySees;  // a text no honest client may log afterwards
    std::function<bool(NetworkClient&)> stillTrue;
};

using Bytes = std::vector<std::uint8_t>;
template <class M>
Bytes E(const M& m) {
    return MessageCodec::Encode(m);
}

// Fills in the message fields directly, without going through a NetworkClient, so a row can name a
// view, method, argument type or recipient that does not fit. The recipient stays 0 except in the
// row that targets an absent player.
Msg::Rpc Call(std::int32_t view, const char* method, RpcTarget t, std::vector<NetValue> args,
              std::int32_t to = 0) {
    return Msg::Rpc{view, method, static_cast<std::uint8_t>(t), to, std::move(args)};
}

bool Always(NetworkClient&) {
    return true;
}

// A player's view ids start at his number times 1000, so 1001 is player 1's first object and 3001
// would be the rogue's. The value 666 is a marker: honest traffic in this test carries 1 or 777,
// so 666 in a log can only come from a forgery.
const Forgery kForgeries[] = {
    {"streamOnAnothersView",
     [](int) {
         return E(Msg::Stream{1001, 500, {666.f}});
     },
     "666", Always},
    {"destroyOfAnothersPlayerObject", [](int) { return E(Msg::Destroy{1001}); }, "Destroy 1001",
     [](NetworkClient& n) { return n.FindView(1001) != nullptr; }},
    {"roomCloseByNonMaster",
     [](int) {
         // This row and the next differ only in the flag they name, and each then checks that same
         // flag on the honest clients.
         return E(Msg::SetRoomFlags{Msg::SetRoomFlags::kOpen, false, false});
     },
     "", [](NetworkClient& n) { return n.CurrentRoom()->IsOpen(); }},
    {"roomHideByNonMaster",
     [](int) {
         return E(Msg::SetRoomFlags{Msg::SetRoomFlags::kVisible, false, false});
     },
     "", [](NetworkClient& n) { return n.CurrentRoom()->IsVisible(); }},
    {"ownViewCallOnAnothersView",
     [](int) { return E(Call(1001, "Note", RpcTarget::Others, {std::int32_t{666}})); }, "666",
     Always},
    {"bufferedOwnViewCallOnAnothersView",
     [](int) { return E(Call(1001, "Note", RpcTarget::OthersBuffered, {std::int32_t{666}})); },
     "666", Always},
    {"viewIdInAnothersRange",
     [](int) {
         // 1005 is unused but lies in player 1's range, so the refusal cannot be put down to a
         // duplicate id.
         return E(Msg::Instantiate{1005, "Fake", {}, {}, 0, false, {}});
     },
     "Fake", Always},
    {"roomObjectByNonMaster",
     [](int rogue) {
         // For actor 3 this gives 3001, an id in the rogue's own range. That leaves the
         // room-object flag as the reason to refuse.
         return E(Msg::Instantiate{rogue * 1000 + 1, "Fake", {}, {}, 0, true, {}});
     },
     "Fake", Always},
    {"unknownCall", [](int) { return E(Call(1001, "Explode", RpcTarget::Others, {})); }, "Explode",
     Always},
    {"callWithWrongArgumentType",
     [](int) { return E(Call(1001, "Hit", RpcTarget::Others, {std::string("666")})); }, "666",
     Always},
    {"callToAbsentPlayer",
     [](int) { return E(Call(1001, "Hit", RpcTarget::Player, {std::int32_t{666}}, 9)); }, "666",
     Always},
    {"callOnUnknownView",
     [](int) { return E(Call(4242, "Hit", RpcTarget::Others, {std::int32_t{666}})); }, "666",
     Always},
    {"secondHello",
     [](int) {
         // The message is well formed and has the right protocol version. It is wrong only because
         // the rogue has already said hello and joined.
         return E(Msg::Hello{NetLimits::kProtocolVersion, "test", "1", "eu", "again"});
     },
     "", Always},
};

class ServerAuthorityTest : public testing::TestWithParam<Forgery> {};
}  // namespace

TEST_P(ServerAuthorityTest, refusesAForgedMessageAndRelaysNothingOfIt) {
    const Forgery& f = GetParam();
    NetTestRoom room(2);
    room[0].Run([](NetworkClient& n, ClientRecorder& r) {
        // Gives the honest owner a stream of its own, with a value that no row searches for.
        r.streamOut = {1.f};
        return n.Instantiate("Player", {}, {}) != nullptr;
    });
    ASSERT_TRUE(room[1].WaitForLog("Create 1001 Player owner=1"));
    RawActor rogue;
    // The rogue must join after both honest clients, since the expected log text below counts on
    // it being player 3.
    ASSERT_TRUE(rogue.Join(room.server, "ROOM"));
    ASSERT_TRUE(room[1].WaitForLog("PlayerEntered 3"));
    // Taken after all the setup, so that only the forgery can account for the difference.
    const auto refusedBefore = room.server.stats().refused.load();

    rogue.SendBytes(f.forge(rogue.actor()));
    // A call anyone may make, sent after the forgery on the same ordered channel: once it
    // arrives, the forgery has been dealt with.
    rogue.Send(Call(1001, "Hit", RpcTarget::Others, {std::int32_t{777}}));
    for (int i : {0, 1}) {
        ASSERT_TRUE(room[i].WaitFor([&](NetworkClient&, ClientRecorder& r) {
            // Pumping inside the predicate keeps the rogue's connection serviced for as long as
            // the wait lasts.
            rogue.Pump();
            return r.Saw("Rpc Hit view=1001 from=3 777");
        })) << i;
    }
    // Exactly one more: the forgery was counted as refused, and the permitted call after it was
    // not.
    EXPECT_EQ(room.server.stats().refused.load(), refusedBefore + 1);
    for (int i : {0, 1}) {
        for (const std::string& line : room[i].Log()) {
            // An empty text would be found in every line, so such rows skip the log search and
            // rely on the counter and stillTrue.
            if (*f.nobodySees) {
                EXPECT_EQ(line.find(f.nobodySees), std::string::npos) << i << ": " << line;
            }
        }
        EXPECT_TRUE(room[i].Run([&](NetworkClient& n, ClientRecorder&) { return f.stillTrue(n); }))
            << i;
    }
}

// Test names come from the rows, so a new row needs a unique name made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ServerAuthorityTest, testing::ValuesIn(kForgeries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServerAuthority, honestClientsRefuseToActForOthersBeforeSending) {
    NetTestRoom room(2);
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        return n.Instantiate("Player", {}, {}) != nullptr;
    });
    ASSERT_TRUE(room[1].WaitForLog("Create 1001 Player owner=1"));
    EXPECT_FALSE(
        room[1].Run([](NetworkClient& n, ClientRecorder&) { return n.SetRoomOpen(false); }));
    // FindView is dereferenced here, which is why the test first waits for player 2 to have the
    // view.
    EXPECT_FALSE(room[1].Run(
        [](NetworkClient& n, ClientRecorder&) { return n.Destroy(*n.FindView(1001)); }));
    // The same call succeeds for the master and reaches player 2, so the refusal above was about
    // who asked.
    EXPECT_TRUE(
        room[0].Run([](NetworkClient& n, ClientRecorder&) { return n.SetRoomOpen(false); }));
    EXPECT_TRUE(room[1].WaitFor(
        [](NetworkClient& n, ClientRecorder&) { return !n.CurrentRoom()->IsOpen(); }));
}

TEST(ServerAuthority, malformedPacketsAreDroppedAndCountedAndTheRoomGoesOn) {
    NetTestRoom room(2);
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        return n.Instantiate("Player", {}, {}) != nullptr;
    });
    ASSERT_TRUE(room[1].WaitForLog("Create 1001 Player owner=1"));
    RawActor rogue;
    ASSERT_TRUE(rogue.Join(room.server, "ROOM"));
    // A fixed seed makes the junk the same on every run.
    std::mt19937 rng(7);
    const auto malformedBefore = room.server.stats().malformed.load();
    constexpr int kJunk = 40;
    for (int i = 0; i < kJunk; ++i) {
        // Lengths run from 1 to 64. The minimum of 1 matters because the first byte is overwritten
        // below.
        Bytes junk(1 + rng() % 64);
        for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
        junk[0] =
            static_cast<std::uint8_t>(MsgKind::Rpc);  // a real kind, so it gets as far as the parse
        rogue.SendBytes(junk);
    }
    // An empty packet has not even a kind byte. The lower bound below counts only the kJunk
    // packets, so it holds whether or not this one is counted too.
    rogue.SendBytes({});
    rogue.Send(Call(1001, "Hit", RpcTarget::Others, {std::int32_t{777}}));
    ASSERT_TRUE(room[1].WaitFor([&](NetworkClient&, ClientRecorder& r) {
        rogue.Pump();
        return r.Saw("Rpc Hit view=1001 from=3 777");
    }));
    EXPECT_GE(room.server.stats().malformed.load(), malformedBefore + kJunk);
    // Honest traffic must still flow after the junk, here from player 1 to player 2.
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        return n.FindView(1001)->RPC("Note", RpcTarget::Others, {std::int32_t{1}});
    });
    EXPECT_TRUE(room[1].WaitForLog("Rpc Note view=1001 from=1 1"));
}

TEST(ServerAuthority, aFloodingClientIsThrottledWithoutHurtingOthers) {
    TestServerOptions slow;
    // A burst of 100 is small against the 3000 messages sent back to back below, so the greater
    // part has to be throttled.
    slow.floodRate = 50;
    slow.floodBurst = 100;
    NetTestRoom room(2, {}, slow);
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        return n.Instantiate("Player", {}, {}) != nullptr;
    });
    ASSERT_TRUE(room[1].WaitForLog("Create 1001 Player owner=1"));
    RawActor rogue;
    ASSERT_TRUE(rogue.Join(room.server, "ROOM"));
    constexpr int kFlood = 3000;
    for (int i = 0; i < kFlood; ++i) rogue.Send(Msg::SetRoomProps{{{"spam", std::int32_t{i}}}});
    ASSERT_TRUE(room[0].WaitFor([&](NetworkClient&, ClientRecorder&) {
        rogue.Pump();
        return room.server.stats().throttled.load() > kFlood / 2;
    }));
    // Player 1 sends after the flood has been throttled. The call arriving shows that the rogue's
    // spent allowance does not count against him.
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        return n.FindView(1001)->RPC("Note", RpcTarget::Others, {std::int32_t{5}});
    });
    EXPECT_TRUE(room[1].WaitForLog("Rpc Note view=1001 from=1 5"));
    EXPECT_LT(Lines(room[1].Log(), "RoomProps").size(), static_cast<std::size_t>(kFlood / 2));
}

// Private rooms are found by their code only: a client that tries codes one after another
// gets a few tries at once and then so many a second, so the codes cannot be walked.
TEST(ServerAuthority, joinsByNameAreRateLimitedPerClient) {
    TestServerOptions o;
    o.joinByNameRate = 2;
    o.joinByNameBurst = 3;
    TestServer server(o);
    TestClient owner("owner", SettingsFor(server));
    ASSERT_TRUE(owner.ConnectAndWait());
    RoomOptions hidden;
    hidden.isVisible = false;
    ASSERT_TRUE(owner.CreateAndWait("QZXKPA", hidden));

    RawActor walker;
    ASSERT_TRUE(walker.Hello(server));
    // Collects the failure codes afresh from everything received so far, in order of arrival, so
    // the last entry answers the latest attempt.
    auto failures = [&walker] {
        std::vector<int> codes;
        for (const ServerMessage& m : walker.received()) {
            if (auto* f = std::get_if<Msg::OpFailed>(&m)) codes.push_back(f->code);
        }
        return codes;
    };
    // The burst of 3 covers the first three codes. The existing room comes sixth, when the budget
    // is gone, so it fails with the throttling code and not as missing.
    for (const char* code : {"AAAAAA", "AAAAAB", "AAAAAC", "AAAAAD", "AAAAAE", "QZXKPA"}) {
        walker.Send(Msg::JoinRoom{code, {}});
    }
    ASSERT_TRUE(walker.PumpUntil([&] { return failures().size() == 6; }));
    const std::vector<int> codes = failures();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), NetErrorCode::RoomMissing), 3);
    // Even the right code waits its turn once the budget is spent.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), NetErrorCode::TooManyAttempts), 3);
    EXPECT_EQ(codes.back(), NetErrorCode::TooManyAttempts);
    EXPECT_EQ(server.stats().joinsThrottled.load(), 3u);

    // Another client's budget is its own.
    TestClient other("other", SettingsFor(server));
    ASSERT_TRUE(other.ConnectAndWait());
    EXPECT_TRUE(other.JoinAndWait("QZXKPA"));
    // Given time, the walker has a try again.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // At 2 tries a second, the 600 ms pause earns back 1.2 tries, enough for this one.
    walker.Send(Msg::JoinRoom{"QZXKPA", {}});
    EXPECT_TRUE(walker.PumpUntil([&] {
        for (const ServerMessage& m : walker.received()) {
            if (std::holds_alternative<Msg::JoinedRoom>(m)) return true;
        }
        return false;
    }));
}
