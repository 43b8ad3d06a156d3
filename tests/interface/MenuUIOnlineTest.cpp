// The main menu's way online: the version gate read from remote configuration, the
// connection window with its dots and its failure text, and the online menu straight away
// for a client that is still connected.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/SceneManager.h"
#include "interface/MenuUIFixture.h"
#include "platform/multiplayer/NetworkClient.h"
#include "support/OnlineTestSupport.h"

namespace {

using namespace menu_test;

class MenuOnline : public MenuFixture {
protected:
    // A server that never answers (nothing listens on the discard port): the connection
    // stays under way for `timeoutMs`, then fails.
    void NoServer(unsigned timeoutMs = 60000) {
        WriteConnectionSettings(data, "127.0.0.1:9", "eu", {{"eu", ""}, {"us", ""}}, timeoutMs);
    }
    // Steps frames, letting real time pass for the network, until `done` or `seconds` of
    // real time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    static int ActiveScene() { return SceneManager::GetActiveScene().buildIndex(); }
};

// ---- the version gate -------------------------------------------------------------------

struct GateRow {
    const char* name;
    bool force;
    const char* current;
    const char* previous;
    bool admitted;
    const char* verdict;
};
const GateRow kGate[] = {
    {"forcedAndLatest", true, "version_3", "version_2", true, "Latest"},
    {"forcedAndOnlyPrevious", true, "version_4", "version_3", false, "Not Latest"},
    {"forcedAndNeither", true, "version_5", "version_4", false, "Not Latest"},
    {"freeAndLatest", false, "version_3", "version_2", true, "latest"},
    {"freeAndPrevious", false, "version_4", "version_3", true, "previous"},
    {"freeAndNeither", false, "version_5", "version_4", false, "Old"},
};

class MenuVersionGate : public MenuOnline, public testing::WithParamInterface<GateRow> {};

TEST_P(MenuVersionGate, admitsOnlyTheVersionsTheRemoteValuesAllow) {
    const GateRow& row = GetParam();
    SetRemote(std::string(R"({"values": {"force_update": )") + (row.force ? "true" : "false") +
              R"(, "current_version": ")" + row.current + R"(", "previous_version": ")" + row.previous + "\"}}");
    NoServer();
    ASSERT_NE(OpenMenu(), nullptr);
    menu->ConnectToLumo();

    EXPECT_EQ(Logged(row.verdict), 1);
    EXPECT_EQ(Logged(std::string(row.force ? "True" : "False") + " my version_3 c " + row.current + " p " +
                     row.previous),
              1);
    EXPECT_EQ(connectionWindow->activeSelf(), row.admitted);
    EXPECT_EQ(updateWindow->activeSelf(), !row.admitted);
    EXPECT_EQ(NetworkClient::Get().State(), row.admitted ? ClientState::Connecting : ClientState::Disconnected);
    EXPECT_EQ(updateText->text(), row.admitted ? "" : "Please update to the latest version to play multiplayer");
}

INSTANTIATE_TEST_SUITE_P(Table, MenuVersionGate, testing::ValuesIn(kGate),
                         [](const auto& info) { return std::string(info.param.name); });

// A second press while the first connection is being made asks for nothing more.
TEST_F(MenuOnline, aSecondPressWhileConnectingDoesNothing) {
    NoServer();
    ASSERT_NE(OpenMenu(), nullptr);
    menu->ConnectToLumo();
    ASSERT_EQ(NetworkClient::Get().State(), ClientState::Connecting);
    menu->ConnectToLumo();
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) {  // two thirds of a second: two dot steps
        Step();
        if (texts.empty() || texts.back() != connectingTxt->text()) texts.push_back(connectingTxt->text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Connecting To Server", "Connecting To Server.",
                                               "Connecting To Server.."}));
}

// ---- the connection window --------------------------------------------------------------

TEST_F(MenuFixture, theConnectingTextCyclesOneTwoAndThreeDots) {
    ASSERT_NE(OpenMenu(), nullptr);
    menu->ShowConnectionProgress();
    EXPECT_TRUE(connectionWindow->activeSelf());
    std::vector<std::string> texts{connectingTxt->text()};
    for (int i = 0; i < 96; ++i) {  // 1.6 s: five steps of 0.3 s
        Step();
        if (texts.back() != connectingTxt->text()) texts.push_back(connectingTxt->text());
    }
    const std::string base = MenuUI::kConnectingText;
    EXPECT_EQ(texts, (std::vector<std::string>{base, base + ".", base + "..", base + "...", base + ".", base + ".."}));
}

TEST_F(MenuFixture, aFailedConnectionShowsWhyForTwoSecondsAndCloses) {
    ASSERT_NE(OpenMenu(), nullptr);
    menu->ShowConnectionProgress();
    Step(20);
    menu->FailedToConnect();
    EXPECT_EQ(Logged("hmmmmmmmm"), 1);
    EXPECT_EQ(connectingTxt->text(), "Could not Connect to server.\nMake sure you are connected to the internet!");
    Step(100);  // the dots have stopped
    EXPECT_EQ(connectingTxt->text(), "Could not Connect to server.\nMake sure you are connected to the internet!");
    EXPECT_TRUE(connectionWindow->activeSelf());
    Step(30);
    EXPECT_FALSE(connectionWindow->activeSelf());
    EXPECT_EQ(connectingTxt->text(), "Connecting To Server");
}

// Pressing online again within the failure's two seconds keeps the new attempt's window.
TEST_F(MenuFixture, aNewAttemptKeepsItsWindowPastTheLastFailure) {
    ASSERT_NE(OpenMenu(), nullptr);
    menu->ShowConnectionProgress();
    menu->FailedToConnect();
    Step(60);
    menu->ShowConnectionProgress();
    Step(120);
    EXPECT_TRUE(connectionWindow->activeSelf());
    EXPECT_NE(connectingTxt->text().find("Connecting To Server."), std::string::npos);
}

// The whole road with the connection client: no answer from the server, the failure text,
// the window gone.
TEST_F(MenuOnline, aServerThatNeverAnswersEndsInTheFailureText) {
    NoServer(500);
    ASSERT_NE(OpenMenu(), nullptr);
    menu->ConnectToLumo();
    EXPECT_TRUE(connectionWindow->activeSelf());
    ASSERT_TRUE(StepUntil([this] { return Logged("hmmmmmmmm") == 1; })) << LogText();
    EXPECT_EQ(connectingTxt->text(), "Could not Connect to server.\nMake sure you are connected to the internet!");
    Step(130);
    EXPECT_FALSE(connectionWindow->activeSelf());
    EXPECT_EQ(ActiveScene(), kMenuScene);
}

// A server address the client cannot use fails at once, and says so.
TEST_F(MenuOnline, anUnusableServerAddressFailsAtOnce) {
    WriteConnectionSettings(data, "127.0.0.1:99999", "eu");
    ASSERT_NE(OpenMenu(), nullptr);
    menu->ConnectToLumo();
    EXPECT_EQ(Logged("hmmmmmmmm"), 1);
    EXPECT_EQ(connectingTxt->text(), "Could not Connect to server.\nMake sure you are connected to the internet!");
    Step(130);
    EXPECT_FALSE(connectionWindow->activeSelf());
}

// A client still connected (back from the online menu) goes to the online menu at once.
TEST_F(MenuOnline, aConnectedClientLoadsTheOnlineMenuStraightAway) {
    LoopbackServer server;
    ASSERT_TRUE(server.started());
    WriteConnectionSettings(data, server.address(), "eu");
    ASSERT_NE(OpenMenu(), nullptr);
    menu->ConnectToLumo();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == kOnlineMenuScene; }));
    ASSERT_TRUE(lumo->IsConnected());

    ASSERT_NE(OpenMenu(), nullptr);  // back to the main menu, still connected
    ASSERT_EQ(ActiveScene(), kMenuScene);
    ASSERT_FALSE(loader->IsLoading);
    menu->ConnectToLumo();
    EXPECT_TRUE(loader->IsLoading);
    EXPECT_FALSE(connectionWindow->activeSelf());
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == kOnlineMenuScene; }, 2.0));
    NetworkClient::Get().Disconnect();
    StepUntil([] { return NetworkClient::Get().State() == ClientState::Disconnected; }, 2.0);
}

}  // namespace
