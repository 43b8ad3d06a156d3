// The connection client against a room server in this process: the ping panel, the region
// label and the switch to Europe, and the properties a room leaves behind.

#include "online/match/LumoManager.h"

#include <gtest/gtest.h>

#include <regex>

#include "LumoFixture.h"
#include "engine/core/Engine.h"
#include "director/MyPlayerPrefs.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetTeams.h"

using namespace lumo_test;

namespace {

// Checks the connection client in two ways: tables of inputs for the ping colour and the region
// label, and whole clients run against a room server in this process. A connected test starts a
// client on its own game thread, waits until the lobby stands, and then touches game state inside
// callbacks given to Run or WaitFor. The build counters tell a scene load from none, and the menu
// probe counts the failures shown. Colours are compared channel by channel with no tolerance, so
// an expected colour must be the very same value.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// ---- ping colour ---------------------------------------------------------------------

struct PingCase {
    const char* name;
    int pingMs;
    Color dot;
};

// Both sides of each limit are listed, because the limits are inclusive: 120 ms is still good and
// 121 fair, 300 is still fair and 301 bad.
const PingCase kPings[] = {
    {"nothingIsGreen", 0, LumoManager::kPingGood},
    {"limitOfGreen", 120, LumoManager::kPingGood},
    {"justPastGreenIsYellow", 121, LumoManager::kPingFair},
    {"limitOfYellow", 300, LumoManager::kPingFair},
    {"justPastYellowIsRed", 301, LumoManager::kPingBad},
    {"farPastIsRed", 5000, LumoManager::kPingBad},
};

class PingColourTest : public testing::TestWithParam<PingCase> {};

TEST_P(PingColourTest, dotColourFollowsTheRoundTrip) {
    EXPECT_TRUE(Same(LumoManager::PingColor(GetParam().pingMs), GetParam().dot));
}

INSTANTIATE_TEST_SUITE_P(Table, PingColourTest, testing::ValuesIn(kPings),
                         [](const auto& info) { return std::string(info.param.name); });

// The table above compares with the constants themselves, so a changed yellow would pass there;
// this test pins its four channels.
TEST(PingColour, yellowIsTheGameYellow) {
    EXPECT_TRUE(Same(LumoManager::kPingFair, Color(1.f, 0.9215686f, 0.0156863f, 1.f)));
}

// ---- region label --------------------------------------------------------------------

struct RegionCase {
    const char* name;
    const char* region;
    const char* label;
    // Zero is also the entry when no code matches, so the empty label alone tells an unknown
    // region from USA.
    int entry;
};

// In test order: the first code the region contains wins.
const RegionCase kRegions[] = {
    {"usa", "us", "USA", 0},
    {"europe", "eu", "Europe", 1},
    {"asia", "asia", "ASIA", 2},
    {"russia", "ru", "Russia", 3},
    {"india", "in", "India", 4},
    {"usBeforeRu", "ru-us", "USA", 0},
    {"euBeforeIn", "eu-in", "Europe", 1},
    {"unknownIsEmptyAtEntryZero", "sa", "", 0},
    {"noneIsEmptyAtEntryZero", "", "", 0},
};

class RegionLabelTest : public testing::TestWithParam<RegionCase> {};

// The row "ru-us" shows that the order of the tests decides and not the place in the text: "ru"
// stands first, yet the result is USA with entry 0.
TEST_P(RegionLabelTest, labelsTheFirstCodeTheRegionHolds) {
    const RegionManager::Label got = RegionManager::LabelFor(GetParam().region);
    EXPECT_STREQ(got.label, GetParam().label);
    EXPECT_EQ(got.entry, GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(Table, RegionLabelTest, testing::ValuesIn(kRegions),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- connected ---------------------------------------------------------------------------

class LumoConnected : public testing::Test {
protected:
    void SetUp() override {
        // The scenes must be known before a client starts, since booting loads the boot scene and
        // connecting later loads the lobby.
        RegisterScenes();
        ASSERT_TRUE(server.started());
    }
    // One server for each test. As a fixture member it outlives the clients, which are locals of
    // the test body.
    LoopbackServer server;
};

TEST_F(LumoConnected, thePingPanelShowsRoundTripAndRegionWithItsDot) {
    auto a = StartClient(server, "ping");
    ASSERT_TRUE(ConnectToLobby(*a));
    EXPECT_EQ(a->Run([] { return Probe().progressShown; }), 1);
    a->Frames(120);  // past the first refresh at 1 s
    a->Run([] {
        Text* ping = Lumo().ping.get();
        const std::string text = ping->text();
        std::smatch m;
        EXPECT_TRUE(std::regex_match(text, m, std::regex("([0-9]+)ms - eu"))) << text;
        // A failed EXPECT does not end the test, and with no match the number would be empty and
        // std::stoi would throw.
        if (!m.empty()) {
            // The real round trip can't be foreseen, so the expected colour is worked out from the
            // number the panel shows.
            EXPECT_TRUE(Same(Lumo().pingImg->color(), LumoManager::PingColor(std::stoi(m[1].str()))));
        }
        // The dot is taken from the first child of the text's parent. The lobby creates it before
        // the texts, and that order has to stay.
        EXPECT_EQ(Lumo().pingImg.get(), ping->transform()->parent()->GetChild(0)->gameObject()->GetComponent<Image>());
        EXPECT_TRUE(ping->transform()->parent()->gameObject()->activeSelf());
        return 0;
    });
}

TEST_F(LumoConnected, aSecondPingTextReplacesTheFirstAndTakesItsOwnDot) {
    auto a = StartClient(server, "pingtwice");
    ASSERT_TRUE(ConnectToLobby(*a));
    a->Run([] {
        // Builds a panel like the lobby's, dot first and text after it, so that the dot is child
        // 0.
        auto make = [](const char* name) {
            GameObject* panel = DefaultControls::CreateUIObject(name, nullptr);
            Image* dot = DefaultControls::CreateImage(panel, "Dot", Color::white);
            Text* t = DefaultControls::CreateText(panel, "Text", "untouched");
            return std::pair{dot, t};
        };
        auto [dotA, textA] = make("A");
        auto [dotB, textB] = make("B");
        Lumo().SetPingText(textA);
        Lumo().SetPingText(textB);
        // Called by hand, so the test need not wait for the timer. Both texts have been set by
        // now, and only the second panel may change.
        Lumo().UpdatePing();
        EXPECT_EQ(textA->text(), "untouched");
        EXPECT_NE(textB->text().find("ms - eu"), std::string::npos) << textB->text();
        EXPECT_EQ(Lumo().pingImg.get(), dotB);
        EXPECT_TRUE(Same(dotA->color(), Color::white));
        return 0;
    });
}

TEST_F(LumoConnected, theLobbyNamesThePlayerAndStoresOnlyWhatThePlayerSet) {
    auto a = StartClient(server, "names");
    ASSERT_TRUE(ConnectToLobby(*a));
    a->Run([] {
        const std::string made = NetworkClient::Get().NickName();
        EXPECT_TRUE(std::regex_match(made, std::regex("Vrel[0-9]{1,3}"))) << made;
        // "unset" is the fallback, so getting it back means that no name is stored under the key.
        EXPECT_EQ(PlayerPrefs::GetString(MyPlayerPrefs::myName, "unset"), "unset");  // not stored
        struct Row {
            const char* typed;
            const char* name;
        };
        // Blank and empty input both give the fallback name, and "jack" becomes "JACK". Unlike the
        // generated name, these results are stored.
        for (const Row r : {Row{"   ", "Lazy Vrel"}, Row{"", "Lazy Vrel"}, Row{"jack", "JACK"}}) {
            Menu()->namefield->SetText(r.typed);
            Menu()->SetLumoName();
            EXPECT_EQ(NetworkClient::Get().NickName(), r.name) << '"' << r.typed << '"';
            EXPECT_EQ(PlayerPrefs::GetString(MyPlayerPrefs::myName), r.name);
            EXPECT_EQ(Menu()->namefield->text(), r.typed);  // the field keeps what was typed
        }
        return 0;
    });
}

TEST_F(LumoConnected, onEuropeTheOnlineMenuChangesNothing) {
    auto a = StartClient(server, "oneu");
    ASSERT_TRUE(ConnectToLobby(*a));
    a->Frames(90);  // past the switch's half second
    a->Run([] {
        EXPECT_EQ(Lumo().GetRegion(), "eu");
        EXPECT_TRUE(Lumo().IsConnected());
        EXPECT_FALSE(Lumo().changingServer);
        // Still the first build: a second one would mean that the menu had been loaded again.
        EXPECT_EQ(gCounts.get().lobbyBuilds, 1);
        EXPECT_EQ(GameObject::Find("Region Text")->GetComponent<Text>()->text(), "Europe");
        return 0;
    });
    EXPECT_FALSE(a->Logged("Disconnected"));
}

TEST_F(LumoConnected, fromAnotherRegionTheOnlineMenuMovesToEuropeWithoutAFailureOrReload) {
    ClientOptions o;
    o.region = "us";
    auto a = StartClient(server, "fromus", o);
    ASSERT_TRUE(ConnectToLobby(*a));
    // Read straight after the lobby appears, while the switch is still waiting out its half
    // second.
    EXPECT_EQ(a->Run([] { return Lumo().GetRegion(); }), "us");
    // The bar and the flag are up only during the switch, so each look by WaitFor adds to these
    // two; reading them afterwards would find both down.
    bool barShown = false, flagSeen = false;
    ASSERT_TRUE(a->WaitFor([&] {
        barShown |= Menu()->serverLoadingBar->activeSelf();
        flagSeen |= Lumo().changingServer;
        // Region and connection alone are not enough: the wait also lasts until the loading bar is
        // hidden again.
        return Lumo().GetRegion() == "eu" && NetworkClient::Get().IsConnectedAndReady() &&
               !Menu()->serverLoadingBar->activeSelf();
    }));
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(flagSeen);
    a->Frames(10);
    a->Run([] {
        EXPECT_FALSE(Lumo().changingServer);
        // The switch disconnects on purpose, and that must not reach the main menu as a failed
        // connection.
        EXPECT_EQ(Probe().failuresShown, 0);
        EXPECT_EQ(gCounts.get().lobbyBuilds, 1);
        EXPECT_FALSE(Menu()->disconnectWIndow->activeSelf());
        EXPECT_EQ(GameObject::Find("Region Text")->GetComponent<Text>()->text(), "Europe");
        // Child 0 of the drop-down is the label and child 1 the list. In the list, entry 0 is USA
        // and entry 1 Europe, and the current region's entry is painted red.
        Transform* list = Menu()->GetComponent<RegionManager>()->dropDown->GetChild(1);
        EXPECT_TRUE(Same(list->GetChild(1)->gameObject()->GetComponent<Image>()->color(), Color(1.f, 0.f, 0.f, 1.f)));
        EXPECT_FALSE(Same(list->GetChild(0)->gameObject()->GetComponent<Image>()->color(), Color(1.f, 0.f, 0.f, 1.f)));
        EXPECT_EQ(list->GetChild(1)->GetChild(0)->gameObject()->GetComponent<Text>()->text(), "Europe");
        return 0;
    });
    EXPECT_TRUE(a->Logged("Changing server"));
    EXPECT_TRUE(a->Logged("same scene"));  // the reconnection asked for scene 10 and was refused
}

TEST_F(LumoConnected, aFailedReconnectionAfterTheSwitchClearsTheFlagSoLaterDisconnectionsShow) {
    ClientOptions o;
    o.region = "us";
    o.regions = {{"us", ""}, {"eu", "127.0.0.1:9"}};  // nobody answers there
    // A short timeout, so that the hopeless attempt ends well within the 8000 ms allowed for the
    // log line.
    o.timeoutMs = 500;
    auto a = StartClient(server, "badeu", o);
    ASSERT_TRUE(ConnectToLobby(*a));
    ASSERT_TRUE(a->WaitForLog("Changing server failed", 8000));
    a->Run([] {
        // The failed attempt must undo the whole switch: flag down, bar hidden, the disconnected
        // window open and one failure reported.
        EXPECT_FALSE(Lumo().changingServer);
        EXPECT_EQ(Probe().failuresShown, 1);
        EXPECT_TRUE(Menu()->disconnectWIndow->activeSelf());
        EXPECT_FALSE(Menu()->serverLoadingBar->activeSelf());
        // Back on a region that answers, and then a plain disconnection: it shows.
        Menu()->TryReconnecting();
        return 0;
    });
    // The client has to be connected again first, or the disconnection below would have nothing to
    // end.
    ASSERT_TRUE(a->WaitFor([] { return NetworkClient::Get().IsConnectedAndReady(); }));
    a->Run([] {
        Lumo().DisconnectFromLumo();
        return 0;
    });
    // The count goes from 1 to 2 only if the plain disconnection is reported, which a flag left
    // standing would prevent.
    ASSERT_TRUE(a->WaitFor([] { return Probe().failuresShown == 2; }));
}

struct SwitchIndexCase {
    const char* name;
    int index;
};
// The entries of the label table except 1, Europe, which is the one index that switches.
const SwitchIndexCase kOtherIndices[] = {{"usa", 0}, {"asia", 2}, {"russia", 3}, {"india", 4}};

// Takes the parameter interface alone, because TestWithParam would bring in a second testing::Test
// beside the one from LumoConnected.
class RegionIndexTest : public LumoConnected, public testing::WithParamInterface<SwitchIndexCase> {};

TEST_P(RegionIndexTest, onlyIndexOneSwitches) {
    ClientOptions o;
    o.region = "us";
    o.lobbyHasRegions = false;  // no switch of its own
    // The case name goes into the client's name and so into its data folder, which keeps the cases
    // apart.
    auto a = StartClient(server, std::string("index") + GetParam().name, o);
    ASSERT_TRUE(ConnectToLobby(*a));
    const int index = GetParam().index;
    a->Run([index] {
        GameObject* holder = GameObject::Create("Regions");
        holder->SetActive(false);  // never starts: only the call under test runs
        holder->AddComponent<RegionManager>()->ConnectToRegion(index);
        return 0;
    });
    // Nothing is expected to happen, so there is no event to wait for; these frames give an
    // unwanted switch time to show.
    a->Frames(60);
    a->Run([] {
        EXPECT_EQ(Lumo().GetRegion(), "us");
        EXPECT_TRUE(NetworkClient::Get().IsConnectedAndReady());
        EXPECT_FALSE(Lumo().changingServer);
        return 0;
    });
    EXPECT_FALSE(a->Logged("Disconnected"));
}

INSTANTIATE_TEST_SUITE_P(Table, RegionIndexTest, testing::ValuesIn(kOtherIndices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LumoConnected, leavingARoomResetsScoresAndTeamAndKeepsOnePingTimer) {
    auto a = StartClient(server, "leaver");
    ASSERT_TRUE(ConnectToLobby(*a));
    a->Run([] {
        Menu()->JoinRoomRandom();  // nothing open: a room of its own
        return 0;
    });
    // Being in the room and having the match scene built are separate conditions, and the test
    // goes on only when both hold.
    ASSERT_TRUE(a->WaitFor([] { return NetworkClient::Get().InRoom() && gCounts.get().matchBuilds == 1; }));
    a->Run([] {
        // Values that differ from the reset state, so that the zeros and the missing team found
        // later can only come from the reset. The scores are std::int32_t, the type read back
        // below.
        NetworkClient::Get().LocalPlayer().SetCustomProperties(
            {{"Kills", std::int32_t{4}}, {"Deaths", std::int32_t{2}}, {"KS", std::int32_t{3}},
             {NetTeams::kTeamKey, std::uint8_t{1}}});
        NetworkClient::Get().LeaveRoom();
        return 0;
    });
    // The first lobby was build 1, so build 2 proves that the client has come back from the match.
    ASSERT_TRUE(a->WaitFor([] { return InLobby() && gCounts.get().lobbyBuilds == 2; }));
    a->Frames(5);
    a->Run([] {
        const NetProperties& p = NetworkClient::Get().LocalPlayer().CustomProperties();
        for (const char* key : {"Kills", "Deaths", "KS"}) {
            auto it = p.find(key);
            // Reports the missing key and moves on, since reading through the end iterator would
            // be undefined.
            if (it == p.end()) {
                ADD_FAILURE() << key << " is missing";
                continue;
            }
            EXPECT_EQ(std::get<std::int32_t>(it->second), 0) << key;
        }
        // The scores stay as keys with the value 0, whereas the team key is removed altogether.
        EXPECT_EQ(p.count(NetTeams::kTeamKey), 0u);
        // Two arrivals on the master server, one ping timer.
        EXPECT_EQ(Engine::Get().invokes().PendingCount(Lumo(), "UpdatePing"), 1);
        return 0;
    });
}

// The reset that follows every arrival on the master server comes 2 s later: a player who
// has joined a room by then keeps his team and score there (the podium finds the winning
// team's members by that team).
TEST_F(LumoConnected, theLobbyResetLeavesAPlayerInARoomHisTeamAndScore) {
    auto a = StartClient(server, "quick");
    ASSERT_TRUE(ConnectToLobby(*a));
    a->Run([] {
        Menu()->JoinRoomRandom();
        return 0;
    });
    ASSERT_TRUE(a->WaitFor([] { return NetworkClient::Get().InRoom() && gCounts.get().matchBuilds == 1; }));
    const bool kept = a->Run([] {
        NetworkClient::Get().LocalPlayer().SetCustomProperties(
            {{"Kills", std::int32_t{4}}, {NetTeams::kTeamKey, std::uint8_t{2}}});
        // Runs the reset directly while the player is in the room, instead of waiting for the
        // delayed call.
        Lumo().InitializeMyPlayerProperties();
        const NetProperties& p = NetworkClient::Get().LocalPlayer().CustomProperties();
        const auto kills = p.find("Kills");
        // Both must survive: the team key is still there and Kills is still 4, not 0. The end
        // check comes before the iterator is read.
        return p.count(NetTeams::kTeamKey) == 1 && kills != p.end() && std::get<std::int32_t>(kills->second) == 4;
    });
    EXPECT_TRUE(kept);
}

}  // namespace
