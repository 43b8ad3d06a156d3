/*
 * Runs room creation and joining against a live server, with each client working on its own
 * thread. For random joins, a table row lists rooms that are created one after another, each by
 * its own client, and a seeker then asks for a match. The remaining tests cover joining by exact
 * name and creating rooms with a taken or an empty name. Requests are answered later, so the tests
 * wait for a client state or a logged line before they judge the outcome.
 */
#include <gtest/gtest.h>

#include "NetTestSupport.h"

namespace {
struct RoomSpec {
    int mp;
    std::uint8_t maxPlayers;
    // Defaults let most rows give only mp and the player limit. A row that needs a later field has
    // to spell out the ones before it.
    bool visible = true;
    bool open = true;
    const char* version = "1";
    const char* region = "eu";
    bool gmInLobby = true;
};

struct MatchCase {
    const char* name;
    std::vector<RoomSpec> rooms;
    NetProperties expected;
    // 0 puts no condition on the room's limit, so a room for 8 still matches.
    std::uint8_t expectedMaxPlayers;
    int joins;  // index into rooms, or -1 for no match
};

// Room order matters, because the oldest fitting room wins: without a filter, a hidden room
// followed by two visible ones gives index 1. Property values are compared as numbers across
// integer types, so a byte 1 in the filter finds an int 1 in the room.
const MatchCase kMatches[] = {
    {"matchesMapAndSize", {{1, 4}}, {{"mp", std::int32_t{1}}}, 4, 0},
    {"skipsOtherMap", {{0, 4}, {1, 4}}, {{"mp", std::int32_t{1}}}, 4, 1},
    {"skipsOtherPlayerLimit", {{1, 8}, {1, 4}}, {{"mp", std::int32_t{1}}}, 4, 1},
    {"zeroLimitMatchesAnySize", {{1, 8}}, {{"mp", std::int32_t{1}}}, 0, 0},
    {"skipsInvisibleRoom", {{1, 4, false}}, {{"mp", std::int32_t{1}}}, 4, -1},
    {"skipsClosedRoom", {{1, 4, true, false}}, {{"mp", std::int32_t{1}}}, 4, -1},
    {"skipsFullRoom", {{1, 1}}, {{"mp", std::int32_t{1}}}, 1, -1},
    {"unfilteredTakesOldestOpenVisible", {{0, 4, false}, {2, 4}, {1, 4}}, {}, 0, 1},
    {"byteFilterMatchesIntProperty", {{1, 4}}, {{"mp", std::uint8_t{1}}}, 4, 0},
    {"keyNotShownToLobbyNeverMatches",
     {{1, 4, true, true, "1", "eu", false}},
     {{"gm", std::int32_t{1}}},
     0,
     -1},
    {"otherAppVersionIsNotSeen", {{1, 4, true, true, "2"}}, {{"mp", std::int32_t{1}}}, 4, -1},
    {"otherRegionIsNotSeen", {{1, 4, true, true, "1", "us"}}, {{"mp", std::int32_t{1}}}, 4, -1},
};

class MatchmakingTest : public testing::TestWithParam<MatchCase> {};
}  // namespace

TEST_P(MatchmakingTest, randomJoinFindsOnlyMatchingOpenVisibleRoomsWithSpace) {
    const MatchCase& c = GetParam();
    TestServer server;
    // Keeps the creators connected until the test ends. Each is the one player in its room, which
    // is also what makes a room with a limit of 1 full.
    std::vector<std::unique_ptr<TestClient>> creators;
    std::vector<std::string> names;
    for (const RoomSpec& r : c.rooms) {
        auto creator =
            std::make_unique<TestClient>("creator", SettingsFor(server, r.region, r.version));
        ASSERT_TRUE(creator->ConnectAndWait());
        RoomOptions o;
        o.isVisible = r.visible;
        o.isOpen = r.open;
        o.maxPlayers = r.maxPlayers;
        // gm is set on every room, and only the lobby list below varies. A filter on gm therefore
        // fails because the key is not listed, not because the room lacks it.
        o.customRoomProperties = {{"mp", std::int32_t{r.mp}}, {"gm", std::int32_t{1}}};
        o.customRoomPropertiesForLobby =
            r.gmInLobby ? std::vector<std::string>{"mp", "gm"} : std::vector<std::string>{"mp"};
        ASSERT_TRUE(creator->CreateAndWait("", o));
        // The empty name was replaced by a generated one, so it has to be read back to compare
        // with the seeker's room later.
        names.push_back(creator->RoomName());
        creators.push_back(std::move(creator));
    }
    // The seeker starts after all rooms exist, so the result cannot depend on a room appearing
    // during the search.
    TestClient seeker("seeker", SettingsFor(server));
    ASSERT_TRUE(seeker.ConnectAndWait());
    seeker.Run([&](NetworkClient& n, ClientRecorder&) {
        return n.JoinRandomRoom(c.expected, c.expectedMaxPlayers);
    });
    // Takes either outcome, in a room or back at ConnectedToMaster, so that a wrong one is
    // reported by the checks below.
    ASSERT_TRUE(seeker.WaitFor([](NetworkClient& n, ClientRecorder&) {
        return n.State() == ClientState::Joined || n.State() == ClientState::ConnectedToMaster;
    }));
    if (c.joins < 0) {
        // The state alone would prove little here, since ConnectedToMaster is also where the
        // seeker stood before it asked.
        EXPECT_TRUE(
            seeker.WaitForLog("JoinRandomFailed " + std::to_string(NetErrorCode::NoMatchFound)));
    } else {
        EXPECT_EQ(seeker.RoomName(), names[static_cast<std::size_t>(c.joins)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MatchmakingTest, testing::ValuesIn(kMatches),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct JoinByNameCase {
    const char* name;
    bool visible, open;
    std::uint8_t maxPlayers;
    const char* joinName;
    int failCode;  // 0: joins
};

// The host's room is named "QWERTY" in each case, and a row varies one property of that room or
// the name asked for. A limit of 1 is already used up by the host.
const JoinByNameCase kJoins[] = {
    {"joinsInvisibleRoomByName", false, true, 4, "QWERTY", 0},
    {"missingRoomFails", true, true, 4, "NOSUCH", NetErrorCode::RoomMissing},
    {"closedRoomFails", true, false, 4, "QWERTY", NetErrorCode::RoomClosed},
    {"fullRoomFails", true, true, 1, "QWERTY", NetErrorCode::RoomFull},
    {"namesAreCaseSensitive", true, true, 4, "qwerty", NetErrorCode::RoomMissing},
};

class JoinByNameTest : public testing::TestWithParam<JoinByNameCase> {};
}  // namespace

TEST_P(JoinByNameTest, joinsOrFailsWithItsCode) {
    const JoinByNameCase& c = GetParam();
    TestServer server;
    TestClient host("host", SettingsFor(server));
    TestClient guest("guest", SettingsFor(server));
    ASSERT_TRUE(host.ConnectAndWait());
    ASSERT_TRUE(guest.ConnectAndWait());
    RoomOptions o;
    o.isVisible = c.visible;
    o.isOpen = c.open;
    o.maxPlayers = c.maxPlayers;
    ASSERT_TRUE(host.CreateAndWait("QWERTY", o));
    guest.Run([&](NetworkClient& n, ClientRecorder&) { return n.JoinRoom(c.joinName); });
    if (c.failCode == 0) {
        // Actor numbers follow the order of joining, so the host is 1 and the guest 2. Both logs
        // are checked because each side learns of the join through its own callback.
        EXPECT_TRUE(guest.WaitForLog("JoinedRoom 2"));
        EXPECT_TRUE(host.WaitForLog("PlayerEntered 2"));
    } else {
        EXPECT_TRUE(guest.WaitForLog("JoinRoomFailed " + std::to_string(c.failCode)));
        // A refused join must leave the guest connected, in the state it can try another room
        // from.
        EXPECT_EQ(guest.Run([](NetworkClient& n, ClientRecorder&) { return n.State(); }),
                  ClientState::ConnectedToMaster);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, JoinByNameTest, testing::ValuesIn(kJoins),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoomCreation, aTakenNameFailsAndAnEmptyNameGetsAUniqueOne) {
    TestServer server;
    TestClient a("a", SettingsFor(server)), b("b", SettingsFor(server)),
        c("c", SettingsFor(server));
    ASSERT_TRUE(a.ConnectAndWait());
    ASSERT_TRUE(b.ConnectAndWait());
    ASSERT_TRUE(c.ConnectAndWait());
    ASSERT_TRUE(a.CreateAndWait("ABCDEF", {}));
    // The return value is not the answer about the name; that arrives later and is read from the
    // log.
    b.Run([](NetworkClient& n, ClientRecorder&) { return n.CreateRoom("ABCDEF", {}); });
    EXPECT_TRUE(b.WaitForLog("CreateRoomFailed " + std::to_string(NetErrorCode::NameTaken)));
    // This also shows that a client whose creation failed can create another room on the same
    // connection.
    ASSERT_TRUE(b.CreateAndWait("", {}));
    ASSERT_TRUE(c.CreateAndWait("", {}));
    EXPECT_FALSE(b.RoomName().empty());
    EXPECT_NE(b.RoomName(), c.RoomName());
    EXPECT_NE(b.RoomName(), "ABCDEF");
}
