// Who gets a slot on the room server: connections that never say hello, many connections
// from one address, and connections that vanish without a goodbye must not keep players out.
// Scripted raw clients on loopback; every wait is bounded.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "RawActor.h"
#include "platform/multiplayer/EnetLibrary.h"

namespace {

// Services every connection until `pred` holds or `ms` pass.
template <class Pred>
bool PumpAll(std::vector<std::unique_ptr<RawActor>>& actors, Pred pred, int ms = 5000) {
    const std::int64_t until = EnetLibrary::NowMs() + ms;
    while (EnetLibrary::NowMs() < until) {
        for (auto& a : actors) a->Pump(0);
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

bool Connects(RawActor& a, const TestServer& server) {
    return a.connection().Connect(server.address()) &&
           a.PumpUntil([&] { return a.connection().IsConnected(); }, 2000);
}

TEST(Admission, aConnectionThatNeverSaysHelloIsDroppedAfterTheDeadline) {
    TestServerOptions o;
    o.helloDeadlineMs = 300;
    TestServer server(o);
    RawActor silent, player;
    ASSERT_TRUE(Connects(silent, server));
    ASSERT_TRUE(player.Hello(server));
    const std::int64_t start = EnetLibrary::NowMs();
    ASSERT_TRUE(silent.PumpUntil([&] { return silent.connection().IsClosed(); }, 3000));
    EXPECT_GE(EnetLibrary::NowMs() - start, 200);  // not before its time
    EXPECT_EQ(server.stats().silent, 1u);
    // The player who said hello stays well past the deadline.
    player.PumpUntil([] { return false; }, 600);
    EXPECT_FALSE(player.connection().IsClosed());
    EXPECT_EQ(server.stats().clients, 1);
}

TEST(Admission, oneAddressHoldsAtMostItsCapOfConnectionsOutsideARoom) {
    TestServerOptions o;
    o.maxWaitingPerAddress = 3;
    TestServer server(o);
    std::vector<std::unique_ptr<RawActor>> all;
    auto add = [&] {
        all.push_back(std::make_unique<RawActor>());
        return all.back().get();
    };
    auto closed = [](RawActor* a) { return a->connection().IsClosed(); };
    RawActor* first = add();
    ASSERT_TRUE(first->Hello(server));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(add()->connection().Connect(server.address()));
    ASSERT_TRUE(PumpAll(all, [&] { return server.stats().clients == 3; }));
    RawActor* fourth = add();
    ASSERT_TRUE(fourth->connection().Connect(server.address()));
    ASSERT_TRUE(PumpAll(all, [&] { return closed(fourth); }, 3000));
    EXPECT_EQ(server.stats().turnedAway, 1u);

    // One of them goes into a room: the address has a free place again.
    first->Send(Msg::CreateRoom{"R", true, true, 4, {}, {}, {}});
    ASSERT_TRUE(PumpAll(all, [&] {
        for (const auto& m : first->received())
            if (std::holds_alternative<Msg::JoinedRoom>(m)) return true;
        return false;
    }));
    RawActor* fifth = add();
    ASSERT_TRUE(fifth->connection().Connect(server.address()));
    ASSERT_TRUE(PumpAll(all, [&] { return server.stats().clients == 4; }));
    PumpAll(all, [] { return false; }, 200);
    EXPECT_FALSE(closed(fifth));
    EXPECT_EQ(server.stats().turnedAway, 1u);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(closed(all[std::size_t(i)].get()));
}

TEST(Admission, aChurnOfVanishingConnectionsNeverKeepsAFreshPlayerOrTheSeatedOnesOut) {
    TestServerOptions o;
    o.maxClients = 8;
    o.spareSlots = 2;
    o.helloDeadlineMs = 60000;   // the slot rule alone must do it
    o.maxWaitingPerAddress = 100;
    TestServer server(o);
    std::vector<std::unique_ptr<RawActor>> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(std::make_unique<RawActor>());
        ASSERT_TRUE(players.back()->Hello(server));
    }
    // Far more than the server's slots connect and vanish, none saying goodbye or hello; the
    // transport would hold each slot for its 10 s timeout.
    int connected = 0;
    for (int i = 0; i < 40; ++i) {
        auto ghost = std::make_unique<RawActor>();
        ASSERT_TRUE(ghost->connection().Connect(server.address()));
        players.push_back(std::move(ghost));
        const auto before = server.stats().clients + server.stats().turnedAway;
        connected += PumpAll(players, [&] {
            return server.stats().clients + server.stats().turnedAway > before;
        }, 2000);
        players.back()->connection().Vanish();
        players.pop_back();
    }
    EXPECT_GE(connected, 30);  // the door stayed open through the churn
    RawActor fresh;
    ASSERT_TRUE(fresh.Hello(server));
    PumpAll(players, [] { return false; }, 200);
    for (auto& p : players) EXPECT_FALSE(p->connection().IsClosed());
    EXPECT_GE(server.stats().turnedAway, 30u);
    EXPECT_LE(server.stats().clients, 8);
}

TEST(Admission, aServerFullOfPlayersTurnsTheNewcomerAwayAndKeepsThePlayers) {
    TestServerOptions o;
    o.maxClients = 3;
    o.spareSlots = 1;
    TestServer server(o);
    std::vector<std::unique_ptr<RawActor>> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(std::make_unique<RawActor>());
        ASSERT_TRUE(players.back()->Hello(server));
    }
    RawActor late;
    ASSERT_TRUE(late.connection().Connect(server.address()));
    ASSERT_TRUE(late.PumpUntil([&] { return late.connection().IsClosed(); }, 3000));
    PumpAll(players, [] { return false; }, 200);
    for (auto& p : players) EXPECT_FALSE(p->connection().IsClosed());
    EXPECT_EQ(server.stats().clients, 3);
}

TEST(Admission, aGameClientTurnedAwayByAFullServerHearsItIsFullNotSilence) {
    TestServerOptions o;
    o.maxClients = 2;
    o.spareSlots = 1;
    TestServer server(o);
    std::vector<std::unique_ptr<RawActor>> players;
    for (int i = 0; i < 2; ++i) {
        players.push_back(std::make_unique<RawActor>());
        ASSERT_TRUE(players.back()->Hello(server));
    }
    const NetworkSettings settings = SettingsFor(server);
    TestClient late("late", settings);
    late.Run([&](NetworkClient& c, ClientRecorder&) { return c.Connect(settings); });
    EXPECT_TRUE(late.WaitForLog("Disconnected ServerFull", 2000));
    PumpAll(players, [] { return false; }, 200);
    for (auto& p : players) EXPECT_FALSE(p->connection().IsClosed());
    EXPECT_EQ(server.stats().clients, 2);
}

}  // namespace
