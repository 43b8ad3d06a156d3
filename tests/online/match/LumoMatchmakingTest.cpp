// Matchmaking through the connection client: which rooms a random join finds, private room
// codes, join failures, the map settings, and the frame-rate cap of rooms.

#include <gtest/gtest.h>

#include <set>

#include "LumoFixture.h"
#include "engine/app/Application.h"
#include "engine/math/Random.h"
#include "engine/render/QualitySettings.h"
#include "online/match/LowFrameRate.h"
#include "support/EngineFixture.h"

using namespace lumo_test;

namespace {

// Settings the first client applies before it makes its room. A maxPlayers other than 0 is written
// over that client's own entry for the map, while the seeker's entry is left alone, so the two
// sides then disagree about the size of the same map.
struct RoomMaker {
    int map;
    int mode;
    bool isPrivate = false;
    std::uint8_t maxPlayers = 0;  // 0: the map's own
};

struct MatchCase {
    const char* name;
    RoomMaker existing;
    int seekerMap;
    int seekerMode;
    bool joinsIt;
};

// The first two rows differ from the seeker in nothing, then in mode alone, and both end in one
// shared room. The last three each change one thing that must keep the clients apart: the map (1
// against 0), the player limit (10 against the map's own), or the private flag.
const MatchCase kMatches[] = {
    {"sameMapSameModeJoins", {0, 1}, 0, 1, true},
    {"sameMapOtherModeJoins", {0, 2}, 0, 1, true},
    {"otherMapMakesItsOwn", {1, 1}, 0, 1, false},
    {"sameMapOtherPlayerLimitMakesItsOwn", {0, 1, false, 10}, 0, 1, false},
    {"privateRoomIsNeverFound", {0, 1, true}, 0, 1, false},
};

class MatchmakingTest : public testing::TestWithParam<MatchCase> {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no client is started against a
    // server that did not come up.
    void SetUp() override {
        RegisterScenes();
        ASSERT_TRUE(server.started());
    }
    // GoogleTest builds a new fixture for each row, so a room left by one row cannot be found by
    // the next. As a member the server also outlives the clients, which are locals of the test
    // body.
    LoopbackServer server;
};

// Gives an empty string outside a room instead of following a null room pointer. The tests call it
// inside a client's Run, so that it is that client's room which gets named.
std::string RoomName() { return NetworkClient::Get().CurrentRoom() ? NetworkClient::Get().CurrentRoom()->Name() : ""; }

// One client makes a room, the other asks the menu for a random one, and the two room names tell
// whether they met. Both outcomes leave the seeker in some room, so being in a room proves nothing
// by itself.
TEST_P(MatchmakingTest, aRandomJoinFindsOnlyItsMapAtItsSizeOfEitherModeAndNeverAHiddenRoom) {
    const MatchCase& c = GetParam();
    auto maker = StartClient(server, std::string("maker") + c.name);
    auto seeker = StartClient(server, std::string("seeker") + c.name);
    ASSERT_TRUE(ConnectToLobby(*maker));
    ASSERT_TRUE(ConnectToLobby(*seeker));
    const RoomMaker r = c.existing;
    maker->Run([r] {
        Lumo().selectedMapId = r.map;
        Lumo().selected_game_mode = r.mode;
        // The limit has to be in the table before the room is created; changed afterwards, it
        // would come too late for the room that the seeker's search is compared with.
        if (r.maxPlayers) Lumo().mapInfos[static_cast<std::size_t>(r.map)].maxPlayers = r.maxPlayers;
        if (r.isPrivate) Lumo().CreatePrivateRoom();
        else Lumo().CreateRoom();
        return 0;
    });
    // The room must exist before the seeker starts looking. Without this wait a joining row could
    // fail by timing, and a row that expects a separate room could pass merely because there was
    // nothing to find yet.
    ASSERT_TRUE(maker->WaitFor([] { return NetworkClient::Get().InRoom(); }));
    const std::string made = maker->Run([] { return RoomName(); });
    seeker->Run([&c] {
        Menu()->SelectMap(c.seekerMap);
        Menu()->SelectGameMode(c.seekerMode);
        Menu()->JoinRoomRandom();
        return 0;
    });
    ASSERT_TRUE(seeker->WaitFor([] { return NetworkClient::Get().InRoom(); }));
    const std::string found = seeker->Run([] { return RoomName(); });
    if (c.joinsIt) {
        EXPECT_EQ(found, made);
        // The room's mode wins over the menu's choice.
        EXPECT_EQ(seeker->Run([] {
            // Called for its effect, with the result dropped: the field read next must already
            // hold the room's mode. In the second row the menu chose 1 and the room was made with
            // 2, so 2 is expected here.
            Lumo().GetGameMode();
            return Lumo().selected_game_mode;
        }),
                  r.mode);
    } else {
        EXPECT_NE(found, made);
        // Being master shows that the seeker opened this room itself, and the log line checked
        // next shows that it tried to join one as well.
        EXPECT_TRUE(seeker->Run([] { return NetworkClient::Get().IsMasterClient(); }));
        EXPECT_TRUE(seeker->Logged("Trying to Join a room"));
    }
}

// The row's name becomes the test's suffix, so names must be unique within the table and made of
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Table, MatchmakingTest, testing::ValuesIn(kMatches),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- private rooms ---------------------------------------------------------------------

TEST(PrivateRoomCode, isSixLettersFromAToZWithoutW) {
    std::set<char> seen;
    for (int seed = 1; seed <= 40; ++seed) {
        // Fixed seeds make the draws repeat from run to run. Forty seeds with 100 codes of six
        // letters give 24,000 letters, close to a thousand for each of the 25 allowed, so a letter
        // missing from the set means that it cannot be drawn.
        Random::InitState(seed);
        for (int i = 0; i < 100; ++i) {
            const std::string code = LumoManager::MakePrivateRoomCode();
            ASSERT_EQ(code.size(), 6u) << code;
            for (char ch : code) {
                ASSERT_TRUE(ch >= 'A' && ch <= 'Z' && ch != 'W') << code;
                seen.insert(ch);
            }
        }
    }
    EXPECT_EQ(seen.size(), 25u);  // every other letter turns up, A and Z included
}

// The code depends on nothing but the random state, which the taken-code test further down relies
// on to make two clients collide.
TEST(PrivateRoomCode, theSameSeedGivesTheSameCode) {
    Random::InitState(99);
    const std::string first = LumoManager::MakePrivateRoomCode();
    Random::InitState(99);
    EXPECT_EQ(LumoManager::MakePrivateRoomCode(), first);
}

class JoinByNameTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        RegisterScenes();
        ASSERT_TRUE(server.started());
    }
    LoopbackServer server;
};

// The parameter is the pending flag. Both rows fail the same join, and the flag alone decides what
// follows: with it the menu shows an error and no room is made, without it the client ends up in a
// room of its own.
TEST_P(JoinByNameTest, aFailedJoinByNameMakesARoomOnlyWhenNoPrivateJoinIsPending) {
    const bool privateJoin = GetParam();
    auto a = StartClient(server, privateJoin ? "wrongcode" : "plainjoin");
    ASSERT_TRUE(ConnectToLobby(*a));
    a->Run([privateJoin] {
        Lumo().Join_Private_Room = privateJoin;
        // The server is new and nobody has made a room on it, so this name is certain to be
        // refused.
        NetworkClient::Get().JoinRoom("NOSUCH");
        return 0;
    });
    ASSERT_TRUE(a->WaitForLog("Join room fail"));
    // Gives the reaction to the failure time to finish. The plain row needs it for the new room
    // and its scene; in the private row it makes the absence of a room mean something.
    a->Frames(60);
    a->Run([privateJoin] {
        EXPECT_EQ(NetworkClient::Get().InRoom(), !privateJoin);
        EXPECT_FALSE(Lumo().Join_Private_Room);  // the menu clears it
        if (privateJoin) {
            EXPECT_TRUE(Menu()->errorWindow->activeSelf());
        } else {
            EXPECT_EQ(gCounts.get().matchBuilds, 1);  // the new room's match scene came
        }
        return 0;
    });
    EXPECT_EQ(a->Logged("Could not join private room"), privateJoin);
}

INSTANTIATE_TEST_SUITE_P(Table, JoinByNameTest, testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "privatePending" : "plain"); });

TEST(PrivateRoom, aTakenCodeIsNotTriedAgainAndTheMenuShowsItsError) {
    RegisterScenes();
    LoopbackServer server;
    auto a = StartClient(server, "codeowner");
    auto b = StartClient(server, "codeclash");
    ASSERT_TRUE(ConnectToLobby(*a));
    ASSERT_TRUE(ConnectToLobby(*b));
    a->Run([] {
        Random::InitState(5);
        Lumo().CreatePrivateRoom();
        return 0;
    });
    // The first client must own the code before the second one asks for it, or the second could
    // take the name and the refusal would fall on the wrong side.
    ASSERT_TRUE(a->WaitFor([] { return NetworkClient::Get().InRoom(); }));
    b->Run([] {
        Random::InitState(5);  // the same draw: the same code
        Menu()->CreatePrivateRoom();
        return 0;
    });
    ASSERT_TRUE(b->WaitForLog("Could not create room"));
    // A retry would draw the next code from the same random state and get a room under it. These
    // frames leave time for that, so still being outside a room shows that there was none.
    b->Frames(60);
    b->Run([] {
        EXPECT_FALSE(NetworkClient::Get().InRoom());
        EXPECT_TRUE(Menu()->errorWindow->activeSelf());
        EXPECT_FALSE(Menu()->joinProg->activeSelf());
        return 0;
    });
}

// ---- map settings ----------------------------------------------------------------------

struct MapNameCase {
    const char* name;
    int id;
    const char* shown;
};
// Ids 3 and -1 lie just past either end of the named range 0 to 2, and both must give an empty
// name.
const MapNameCase kMapNames[] = {
    {"noobTown", 0, "Noob Town"},
    {"jackStreet", 1, "Jack's Street"},
    {"parkour", 2, "Parkour Playground"},
    {"pastTheLast", 3, ""},
    {"negative", -1, ""},
};

// EngineFixture is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class MapNameTest : public EngineFixture, public testing::WithParamInterface<MapNameCase> {};

TEST_P(MapNameTest, namesOnlyTheThreeMaps) {
    LumoManager* lumo = GameObject::Create("Lumo")->AddComponent<LumoManager>();
    lumo->selectedMapId = GetParam().id;
    EXPECT_EQ(lumo->GetMapName(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, MapNameTest, testing::ValuesIn(kMapNames),
                         [](const auto& info) { return std::string(info.param.name); });

class MapSettingsTest : public EngineFixture {};

TEST_F(MapSettingsTest, gettersReadTheSelectedMapAndAnUnknownMapFallsBackWithOneError) {
    LumoManager* lumo = GameObject::Create("Lumo")->AddComponent<LumoManager>([](LumoManager& l) { l.mapInfos = TestMaps(); });
    lumo->selectedMapId = 1;
    EXPECT_EQ(lumo->GetMaxPlayerInMap(), 12);
    EXPECT_EQ(lumo->GetSelectedMapTime(), 480.f);
    EXPECT_EQ(lumo->GetMapAmmoMultiplier(), 2);
    EXPECT_EQ(lumo->GetMapSpawnDistance(), 15.f);
    lumo->selectedMapId = 7;
    EXPECT_EQ(lumo->GetMaxPlayerInMap(), MPMapInfo{}.maxPlayers);
    // One error in total also proves that the four reads of map 1 logged none. The fallback is
    // compared with a default-built entry, so the expectation follows a change of that default.
    EXPECT_EQ(errors.size(), 1u);
}

// ---- frame-rate cap ----------------------------------------------------------------------

struct CapCase {
    const char* name;
    LowFrameRate::SlowWhat what;
    bool master;
    bool capped;
};
// Both ignores the master flag, Server caps the master alone, and Client caps those who are not
// master. Each choice appears with both values of the flag, which covers the whole rule. The
// joiner table below picks rows by index, so keep their order.
const CapCase kCaps[] = {
    {"bothCapsMaster", LowFrameRate::SlowWhat::Both, true, true},
    {"bothCapsOthers", LowFrameRate::SlowWhat::Both, false, true},
    {"serverCapsMaster", LowFrameRate::SlowWhat::Server, true, true},
    {"serverLeavesOthers", LowFrameRate::SlowWhat::Server, false, false},
    {"clientLeavesMaster", LowFrameRate::SlowWhat::Client, true, false},
    {"clientCapsOthers", LowFrameRate::SlowWhat::Client, false, true},
};

class LowFrameRateTest : public EngineFixture, public testing::WithParamInterface<CapCase> {};

TEST_P(LowFrameRateTest, capsTheChosenClients) {
    EXPECT_EQ(LowFrameRate::Applies(GetParam().what, GetParam().master), GetParam().capped);
}

INSTANTIATE_TEST_SUITE_P(Table, LowFrameRateTest, testing::ValuesIn(kCaps),
                         [](const auto& info) { return std::string(info.param.name); });

// Outside a room this client is no master: what a joiner who is not the master does.
const CapCase kJoinerCaps[] = {kCaps[1], kCaps[3], kCaps[5]};

class LowFrameRateJoinerTest : public EngineFixture, public testing::WithParamInterface<CapCase> {};

TEST_P(LowFrameRateJoinerTest, aJoinerGetsTheCapOrAHundredFramesAndKeepsVerticalSyncWhenUncapped) {
    LowFrameRate* cap = GameObject::Create("Cap")->AddComponent<LowFrameRate>([](LowFrameRate& l) {
        l.slowWhat = GetParam().what;
        l.targetFrameRate = 24;
    });
    // Starts at 1 so that both outcomes can be seen: a capped row must turn it to 0, an uncapped
    // one must leave it. With Client the joiner ends at 24 frames and 0, with Server at 100 and 1.
    QualitySettings::SetVSyncCount(1);
    cap->OnJoinedRoom();
    EXPECT_EQ(Application::targetFrameRate(), GetParam().capped ? 24 : 100);
    EXPECT_EQ(QualitySettings::vSyncCount(), GetParam().capped ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, LowFrameRateJoinerTest, testing::ValuesIn(kJoinerCaps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
