/*
 * Runs real clients against a loopback server and checks the order of their callbacks and the
 * state each ends up with: players, properties, master and connection. A test acts on a client
 * through Run, then waits for a log line or a condition on the others, because changes reach them
 * later. Client i of a NetTestRoom holds actor number i + 1, so room[0] is the creator and first
 * master. Exact log comparisons also prove that no extra callback came.
 */
#include <gtest/gtest.h>

#include "NetTestRoom.h"

using Room = NetTestRoom;

TEST(RoomCallbacks, createdThenJoinedAndEveryoneSeesTheNewcomer) {
    Room room(2);
    EXPECT_EQ(Lines(room[0].Log(), ""),
              (std::vector<std::string>{"ConnectedToMaster", "CreatedRoom", "JoinedRoom 1",
                                        "PlayerEntered 2"}));
    // The newcomer gets no PlayerEntered, neither for himself nor for the member already there.
    EXPECT_EQ(Lines(room[1].Log(), ""),
              (std::vector<std::string>{"ConnectedToMaster", "JoinedRoom 2"}));
}

TEST(RoomCallbacks, playerListIsInActorOrderWithNicknamesOnEveryClient) {
    Room room(3);
    for (int i = 0; i < 3; ++i) {
        auto list = room[i].Run([](NetworkClient& n, ClientRecorder&) {
            std::vector<std::string> out;
            for (NetPlayer* p : n.PlayerList())
                out.push_back(std::to_string(p->ActorNumber()) + p->NickName());
            return out;
        });
        // Each entry is the actor number followed by the nickname, so "2p2" is actor 2 named p2.
        EXPECT_EQ(list, (std::vector<std::string>{"1p1", "2p2", "3p3"})) << "client " << i;
    }
    EXPECT_TRUE(
        room[2].WaitFor([](NetworkClient& n, ClientRecorder&) { return n.CountOfPlayers() == 3; }));
}

TEST(RoomProperties, updatesReachEveryMemberWithOnlyTheChangedKeys) {
    RoomOptions o;
    o.customRoomProperties = {{"a", std::int32_t{1}}, {"b", std::int32_t{2}}};
    Room room(3, o);
    // The setter's own copy changes at once, before any echo.
    EXPECT_TRUE(room[1].Run([](NetworkClient& n, ClientRecorder&) {
        // Changes `b` and adds `c`; `a` is left alone and so must not appear in the callback text.
        n.SetRoomProperties({{"b", std::int32_t{3}}, {"c", std::string("x")}});
        return GetInt(n.CurrentRoom()->CustomProperties(), "b") == 3;
    }));
    // The setter, client 1, gets the callback as well, although its copy has already changed.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(room[i].WaitForLog("RoomProps {b=3,c=\"x\"}")) << i;
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        // A monostate value deletes the key: the callback reports `a=null`, while the stored
        // properties no longer contain `a`.
        return n.SetRoomProperties({{"a", std::monostate{}}});
    });
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(room[i].WaitForLog("RoomProps {a=null}")) << i;
        EXPECT_EQ(room[i].Run([](NetworkClient& n, ClientRecorder&) {
            return ToText(n.CurrentRoom()->CustomProperties());
        }),
                  "{b=3,c=\"x\"}");
    }
}

TEST(RoomProperties, everyValueTypeRoundTripsExactly) {
    Room room(2);
    // The smallest int32 is written as a subtraction because the literal 2147483648 does not fit a
    // 32-bit int before the minus sign applies.
    const NetProperties values = {{"i", std::int32_t{-2147483647 - 1}},
                                  {"j", std::int32_t{2147483647}},
                                  {"y", std::uint8_t{255}},
                                  {"t", true},
                                  {"f", 0.1f},
                                  {"s", std::string("\xc3\xa9t\xc3\xa9")}};
    room[0].Run([&](NetworkClient& n, ClientRecorder&) { return n.SetRoomProperties(values); });
    EXPECT_TRUE(room[1].WaitFor([&](NetworkClient& n, ClientRecorder&) {
        // Compares types as well as values, so a byte 255 that arrived as an int 255 would fail,
        // as would any rounding of 0.1f.
        return n.CurrentRoom()->CustomProperties() == values;
    }));
}

TEST(PlayerProperties, ownPropertiesReachEveryoneAndOthersCannotBeSet) {
    Room room(3);
    room[1].Run([](NetworkClient& n, ClientRecorder&) {
        return n.LocalPlayer().SetCustomProperties(
            {{"Kills", std::int32_t{3}}, {"KS", std::int32_t{1}}});
    });
    // The text lists keys in byte order, not in the order they were set: `KS` precedes `Kills`
    // because 'S' sorts before 'i'. The owner is among the three clients that must see it.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(room[i].WaitForLog("PlayerProps 2 {KS=1,Kills=3}")) << i;
    EXPECT_EQ(room[2].Run([](NetworkClient& n, ClientRecorder&) {
        return GetInt(n.FindPlayer(2)->CustomProperties(), "Kills");
    }),
              3);
    // A remote record is read-only here.
    EXPECT_FALSE(room[0].Run([](NetworkClient& n, ClientRecorder&) {
        // The setter returns false when called on another player's record.
        return n.FindPlayer(2)->SetCustomProperties({{"Kills", std::int32_t{0}}});
    }));
}

TEST(PlayerProperties, propertiesSetOutsideARoomCarryIntoTheNextJoin) {
    TestServer server;
    TestClient host("host", SettingsFor(server)), guest("guest", SettingsFor(server));
    ASSERT_TRUE(host.ConnectAndWait());
    ASSERT_TRUE(guest.ConnectAndWait());
    ASSERT_TRUE(host.CreateAndWait("ROOM", {}));
    // The guest is connected but in no room yet, so these values can reach the host only with the
    // later join.
    guest.Run([](NetworkClient& n, ClientRecorder&) {
        return n.SetLocalPlayerProperties({{"Kills", std::int32_t{0}}, {"_pt", std::uint8_t{2}}});
    });
    ASSERT_TRUE(guest.JoinAndWait("ROOM"));
    EXPECT_TRUE(host.WaitFor([](NetworkClient& n, ClientRecorder&) {
        NetPlayer* g = n.FindPlayer(2);
        // FindPlayer gives null until the guest has arrived, so the pointer is tested first. In
        // the text `b2` is a byte 2, distinct from an int 2.
        return g && ToText(g->CustomProperties()) == "{Kills=0,_pt=b2}" && g->NickName() == "guest";
    }));
}

TEST(MasterClient, whenTheMasterLeavesEveryoneAgreesOnTheLowestActorFirst) {
    Room room(4);
    room[0].Run([](NetworkClient& n, ClientRecorder&) { return n.LeaveRoom(); });
    for (int i = 1; i < 4; ++i) {
        // The recorded line holds the state at the time of the callback: the new master is already
        // in place and the leaver is gone from the player list.
        ASSERT_TRUE(room[i].WaitForLog("PlayerLeft 1 master=2 listed=0")) << i;
        const auto log = room[i].Log();
        const auto switched = std::find(log.begin(), log.end(), "MasterSwitched 2");
        const auto left = std::find(log.begin(), log.end(), "PlayerLeft 1 master=2 listed=0");
        // Also fails if the switch was never logged, since find then returns the end, which is not
        // before `left`.
        EXPECT_LT(switched, left) << i;
    }
    EXPECT_TRUE(room[1].Run([](NetworkClient& n, ClientRecorder&) { return n.IsMasterClient(); }));
    EXPECT_FALSE(room[2].Run([](NetworkClient& n, ClientRecorder&) { return n.IsMasterClient(); }));
    // A later leave of a non-master changes nothing about the master.
    room[2].Run([](NetworkClient& n, ClientRecorder&) { return n.LeaveRoom(); });
    EXPECT_TRUE(room[3].WaitForLog("PlayerLeft 3 master=2 listed=0"));
    // The one switch is from actor 1 to 2; actor 3 leaving must not add another.
    EXPECT_EQ(Lines(room[3].Log(), "MasterSwitched").size(), 1u);
}

TEST(Connection, leavingARoomGivesLeftRoomThenConnectedToMaster) {
    Room room(2);
    // Drops the lines from connecting and joining, so the whole log can be compared below.
    room[1].ClearLog();
    room[1].Run([](NetworkClient& n, ClientRecorder&) { return n.LeaveRoom(); });
    ASSERT_TRUE(room[1].WaitForLog("ConnectedToMaster"));
    EXPECT_EQ(room[1].Log(), (std::vector<std::string>{"LeftRoom", "ConnectedToMaster"}));
    // Outside a room the actor number is -1.
    EXPECT_EQ(room[1].Actor(), -1);
    EXPECT_TRUE(room[0].WaitForLog("PlayerLeft 2 master=1 listed=0"));
}

TEST(Connection, disconnectReportsLaterNeverFromInsideTheCall) {
    TestServer server;
    TestClient c("c", SettingsFor(server));
    ASSERT_TRUE(c.ConnectAndWait());
    EXPECT_TRUE(c.Run([](NetworkClient& n, ClientRecorder& r) {
        n.Disconnect();
        // Looks at the log within the same Run as Disconnect, so a callback made from inside that
        // call would be caught here.
        return !r.Saw("Disconnected DisconnectByClientLogic");
    }));
    EXPECT_TRUE(c.WaitForLog("Disconnected DisconnectByClientLogic"));
    EXPECT_FALSE(c.Run([](NetworkClient& n, ClientRecorder&) { return n.IsConnected(); }));
}

TEST(Connection, aRegionConnectRightAfterADisconnectWaitsForIt) {
    TestServer server;
    TestClient c("c", SettingsFor(server));
    ASSERT_TRUE(c.ConnectAndWait());
    EXPECT_EQ(c.Run([](NetworkClient& n, ClientRecorder&) { return n.CloudRegion(); }), "eu");
    // Both calls share one Run, so the new connect is requested before the disconnect has been
    // reported.
    c.Run([](NetworkClient& n, ClientRecorder&) {
        n.Disconnect();
        return n.ConnectToRegion("us");
    });
    ASSERT_TRUE(c.WaitFor([](NetworkClient& n, ClientRecorder& r) {
        // Waits for the second ConnectedToMaster; the first belongs to the connection made at the
        // start.
        return Lines(r.log, "ConnectedToMaster").size() == 2 && n.IsConnected();
    }));
    EXPECT_EQ(c.Log(),
              (std::vector<std::string>{"ConnectedToMaster", "Disconnected DisconnectByClientLogic",
                                        "ConnectedToMaster"}));
    EXPECT_EQ(c.Run([](NetworkClient& n, ClientRecorder&) { return n.CloudRegion(); }), "us");
}

TEST(Connection, aRegionTheServerDoesNotHostIsRefused) {
    TestServer server;
    TestClient c("c", SettingsFor(server, "mars"));
    // Calls Connect directly and does not wait for success, because the refusal is the expected
    // outcome.
    c.Run(
        [&](NetworkClient& n, ClientRecorder&) { return n.Connect(SettingsFor(server, "mars")); });
    EXPECT_TRUE(c.WaitForLog("Disconnected InvalidRegion"));
    EXPECT_TRUE(Lines(c.Log(), "ConnectedToMaster").empty());
}

TEST(Connection, noServerThereReportsUnreachable) {
    TestServer server;
    NetworkSettings s = SettingsFor(server);
    // The settings were taken while the server was up, so they name an address where nothing
    // answers any more.
    server.server().Stop();
    s.timeoutMs = 500;
    TestClient c("c", s);
    c.Run([&](NetworkClient& n, ClientRecorder&) { return n.Connect(s); });
    // The wait is far longer than the 500 ms connect timeout, leaving room for the failure to be
    // reported.
    EXPECT_TRUE(c.WaitForLog("Disconnected ServerUnreachable", 20000));
}

namespace {
// Registered second; removes the recorder-independent third listener during a callback.
struct OrderListener : NetworkCallbacks {
    std::vector<std::string>* out;
    std::string name;
    // Null means remove nobody. When it is set, `client` must be set before the room is joined,
    // since OnJoinedRoom dereferences it.
    NetworkCallbacks* removeOnJoin = nullptr;
    NetworkClient* client = nullptr;
    void OnJoinedRoom() override {
        out->push_back(name);
        if (removeOnJoin) client->RemoveCallbackTarget(removeOnJoin);
    }
};
}  // namespace

TEST(Callbacks, reachListenersInRegistrationOrderAndSkipOnesRemovedMeanwhile) {
    TestServer server;
    TestClient c("c", SettingsFor(server));
    ASSERT_TRUE(c.ConnectAndWait());
    std::vector<std::string> order;
    OrderListener first, second, third;
    first.out = second.out = third.out = &order;
    first.name = "first";
    second.name = "second";
    third.name = "third";
    // The second listener removes the third during the very callback that the third is due to
    // receive next.
    second.removeOnJoin = &third;
    c.Run([&](NetworkClient& n, ClientRecorder&) {
        second.client = &n;
        n.AddCallbackTarget(&first);
        n.AddCallbackTarget(&second);
        n.AddCallbackTarget(&third);
        return n.CreateRoom("", {});
    });
    ASSERT_TRUE(c.WaitFor([](NetworkClient& n, ClientRecorder&) { return n.InRoom(); }));
    // The client holds plain pointers to these locals, which are destroyed before it, so they must
    // be unregistered first. The third was already removed during the callback.
    c.Run([&](NetworkClient& n, ClientRecorder&) {
        n.RemoveCallbackTarget(&first);
        n.RemoveCallbackTarget(&second);
        return 0;
    });
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}
