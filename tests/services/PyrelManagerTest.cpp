/*
 * Runs PyrelManager inside a test engine and checks the remote values it hands out, the work of
 * its first frame and the analytics events it sends. The usual path is to prepare the services,
 * add the component to a new object, step frames by hand, then read back the analytics log, the
 * collected errors or the printed lines. Adding the component and running its first frame are
 * separate steps, so a test that never steps sees just what its direct calls did. The dependency
 * check ends on a worker, so tests of its result go through FinishCheck. The last tests reach the
 * component through a room and a shooter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "online/match/LumoFixture.h"
#include "online/match/LumoManager.h"
#include "online/player/MPShooter.h"
#include "platform/ServicesFixture.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/CloudMessagingService.h"
#include "platform/analytics/RemoteConfigService.h"
#include "services/PyrelManager.h"

namespace {

class PyrelBoot : public ServicesFixture {
protected:
    AnalyticsService& analytics = AnalyticsService::Instance();
    RemoteConfigService& remote = RemoteConfigService::Instance();

    // Reads the log back as one JSON document per line, in the order written. A line that does not
    // parse throws, which fails the calling test.
    std::vector<nlohmann::json> Events() {
        std::vector<nlohmann::json> out;
        for (const auto& l : ReadLines(analytics.logPath())) out.push_back(nlohmann::json::parse(l));
        return out;
    }

    // Runs the boot object's first frames (start, check, worker under way), then removes
    // it, which waits for the dependency check's worker: all the worker does is then done.
    SharedAppHandle FinishCheck(PyrelManager* pyrel) {
        // Copied before the object goes: pyrel dangles after DestroyImmediate, while this handle
        // can still be asked how the check ended.
        SharedAppHandle handle = pyrel->app;
        Step(4);
        Object::DestroyImmediate(pyrel->gameObject());
        return handle;
    }
};

// ---- the remote values it hands out ---------------------------------------------------------

struct PingCase {
    const char* name;
    std::int64_t stored;  // "max_ping_allowed", 64 bits
    int handedOut;
};
// The stored value is cut to its low 32 bits, not clamped. (1 << 32) + 250 is 4294967546, whose
// low half is 250; 1 << 31 is 2147483648, one past INT32_MAX, so its top bit turns it into
// INT32_MIN.
const PingCase kPings[] = {
    {"plain", 250, 250},
    {"zero", 0, 0},
    {"aboveThirtyTwoBitsKeepsTheLowBits", (std::int64_t{1} << 32) + 250, 250},
    {"minusOneStaysMinusOne", -1, -1},
    {"topBitOfTheLowHalfIsTheSign", std::int64_t{1} << 31, INT32_MIN},
    {"largestInt", INT32_MAX, INT32_MAX},
};

class PyrelMaxPing : public PyrelBoot, public testing::WithParamInterface<PingCase> {};

TEST_P(PyrelMaxPing, handsOutTheLowThirtyTwoBitsAsASignedInt) {
    std::filesystem::path file = data / "remote.json";
    WriteFile(file, "{\"values\": {\"max_ping_allowed\": " + std::to_string(GetParam().stored) + "}}");
    remote.Configure({file, false, 0});
    // Fetching and activating are two requests, each given a frame to finish. Fetched values are
    // not what the getters read until they have been activated, so swapping or dropping either
    // half would leave the ping at 0.
    remote.FetchAsync(std::chrono::seconds(0));
    Step();
    remote.ActivateAsync();
    Step();
    // No frame runs after this, so the getter has to work before the component has started.
    PyrelManager* pyrel = GameObject::Create("Boot")->AddComponent<PyrelManager>();
    EXPECT_EQ(pyrel->GetMaxPing(), GetParam().handedOut);
    EXPECT_TRUE(errors.empty());
}

// The table's name becomes the test's suffix. gtest accepts letters, digits and underscores there
// and needs each name to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Table, PyrelMaxPing, testing::ValuesIn(kPings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PyrelBoot, lagCompensationAndPingReadTheActiveValuesAtTheMomentOfAsking) {
    PyrelManager* pyrel = GameObject::Create("Boot")->AddComponent<PyrelManager>();
    // With nothing configured, the missing keys read as false and 0. The same component then gives
    // the new values right after the defaults change, with no frame between, so an answer kept
    // from the first call would fail here.
    EXPECT_FALSE(pyrel->GetLC());
    EXPECT_EQ(pyrel->GetMaxPing(), 0);
    remote.SetDefaultsAsync({{"use_lag_comp", true}, {"max_ping_allowed", std::int64_t{300}}});
    EXPECT_TRUE(pyrel->GetLC());
    EXPECT_EQ(pyrel->GetMaxPing(), 300);
}

// ---- its first frame -----------------------------------------------------------------------

TEST_F(PyrelBoot, firstFrameLogsInRegistersTheTokenAndKeepsTheApp) {
    // Switched off beforehand, so finding it on afterwards proves that the first frame did it.
    CloudMessagingService::Instance().SetTokenRegistrationOnInitEnabled(false);
    PyrelManager* pyrel = GameObject::Create("Boot")->AddComponent<PyrelManager>();
    // The instance is registered by AddComponent itself, before any frame has run.
    ASSERT_EQ(PyrelManager::Instance(), pyrel);
    const SharedAppHandle app = FinishCheck(pyrel);
    // checked() says that the check has ended, while the handle's own truth value says whether it
    // holds an app. A failed check gives true for the first and false for the second.
    ASSERT_TRUE(app.checked());

    EXPECT_TRUE(CloudMessagingService::Instance().tokenRegistrationOnInitEnabled());
    EXPECT_TRUE(analytics.analyticsCollectionEnabled());
    ASSERT_TRUE(app);
    // The handle must hold the service's default app, not another one created beside it.
    EXPECT_EQ(app.get(), analytics.DefaultInstance());
    const auto ev = Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]["event"], AnalyticsService::kEventLogin);
    EXPECT_TRUE(ev[0]["params"].empty());
    EXPECT_TRUE(errors.empty());
}

struct FailedCheck {
    const char* name;
    int status;
    const char* statusName;
};
const FailedCheck kFailed[] = {
    {"disabled", 1, "Disabled"},
    {"missing", 3, "Missing"},
    {"unavailable", 7, "Unavailable"},
};

class PyrelFailedCheck : public PyrelBoot, public testing::WithParamInterface<FailedCheck> {};

// The worker has no engine context: its line prints at once and reaches the context's log
// (the console, the crash lines) at the next frame.
TEST_P(PyrelFailedCheck, logsTheStatusNameKeepsNoAppAndStillSwitchesCollectionOn) {
    WriteSettings("{\"analytics\": {\"dependencyStatus\": " + std::to_string(GetParam().status) + "}}");
    // Off first, as the check is expected to end with collection on even when the dependencies are
    // not usable.
    analytics.SetAnalyticsCollectionEnabled(false);
    PyrelManager* pyrel = GameObject::Create("Boot")->AddComponent<PyrelManager>();
    // Echo makes log lines reach stderr, so it and the capture must both be on before the worker
    // can print.
    Debug::SetEcho(true);
    testing::internal::CaptureStderr();
    const SharedAppHandle app = FinishCheck(pyrel);
    // Capture and echo are both ended before the first ASSERT, which returns from the test on
    // failure and would otherwise leave them on for later tests.
    const std::string printed = testing::internal::GetCapturedStderr();
    Debug::SetEcho(false);

    ASSERT_TRUE(app.checked());
    // Searched for, not compared whole, since other lines may be printed too. The closing newline
    // pins the end of the status name.
    EXPECT_NE(printed.find(std::string("error: Could not resolve all Pyrel dependencies: ") +
                           GetParam().statusName + "\n"),
              std::string::npos)
        << printed;
    EXPECT_TRUE(analytics.analyticsCollectionEnabled());
    EXPECT_FALSE(app);
    Step();
    EXPECT_EQ(errors, std::vector<std::string>{std::string("Could not resolve all Pyrel dependencies: ") +
                                               GetParam().statusName});
}

INSTANTIATE_TEST_SUITE_P(Table, PyrelFailedCheck, testing::ValuesIn(kFailed),
                         [](const auto& info) { return std::string(info.param.name); });

// Going before the check finishes (or while its worker runs) leaves nothing behind: each
// context here ends a frame or so after the boot object starts, its check's continuation
// still queued or its worker just started (and, on a failed check, logging its line).
TEST_F(PyrelBoot, theContextMayEndWhileTheCheckIsUnderWay) {
    for (int status : {0, 3}) {
        WriteFile(data / "services.json",
                  "{\"analytics\": {\"dependencyStatus\": " + std::to_string(status) + "}}");
        // Each count stops the start-up at another point: 0 frames ends the context before the
        // component has started, 4 matches the number FinishCheck uses. With two statuses this
        // makes ten contexts.
        for (int frames = 0; frames < 5; ++frames) {
            Engine inner;
            // Declared after the engine, so it is destroyed first: the outer context is current
            // again by the time the inner engine and its objects go.
            Engine::Scope scope(inner);
            Application::SetPersistentDataPath(data);
            Application::SetHeadless(true);
            GameObject::Create("Boot")->AddComponent<PyrelManager>();
            for (int i = 0; i < frames; ++i) inner.Step(1.f / 60.f);
        }
    }
    EXPECT_EQ(Engine::Current(), &engine());
    // A line wrongly handed to the outer context would show up in its next frame, so one is run
    // before looking at the errors.
    Step();
    EXPECT_TRUE(errors.empty());  // the inner contexts' lines stay theirs
}

// ---- the level-start event -----------------------------------------------------------------

struct LevelCase {
    const char* name;
    int mapId;
    const char* logged;  // the name as logged and sent
};
// Spaces turn into underscores but the apostrophe stays. Id 5 stands for an id with no map: the
// event is still sent, with level 5 and an empty name.
const LevelCase kLevels[] = {
    {"noobTownGetsAnUnderscore", 0, "Noob_Town"},
    {"jackStreet", 1, "Jack's_Street"},
    {"parkourPlayground", 2, "Parkour_Playground"},
    {"unknownMapHasNoName", 5, ""},
};

class PyrelLevelStart : public PyrelBoot, public testing::WithParamInterface<LevelCase> {};

TEST_P(PyrelLevelStart, logsTheSelectedMapWithUnderscoresAndItsId) {
    GameObject* boot = GameObject::Create("Boot");
    LumoManager* lumo = boot->AddComponent<LumoManager>();
    PyrelManager* pyrel = boot->AddComponent<PyrelManager>();
    // Set directly, with no room or connection: the level comes from this field of the LumoManager
    // in the scene.
    lumo->selectedMapId = GetParam().mapId;
    std::vector<std::string> lines;
    Debug::messageReceived().Add([&](const std::string& t, LogType) { lines.push_back(t); });

    pyrel->LogLoadedLevel();

    ASSERT_FALSE(lines.empty());
    // The name is the last line the call logs, so adding a log line after it in LogLoadedLevel
    // breaks this.
    EXPECT_EQ(lines.back(), GetParam().logged);
    const auto ev = Events();
    // No frame has run, so the login event of the first frame is not in the log and the level
    // start stands alone.
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]["event"], AnalyticsService::kEventLevelStart);
    EXPECT_EQ(ev[0]["params"][AnalyticsService::kParameterLevel], GetParam().mapId);
    // The JSON library compares numbers by value, so 0.0 would pass the check above; this one
    // insists that the id was written as an integer.
    EXPECT_TRUE(ev[0]["params"][AnalyticsService::kParameterLevel].is_number_integer());
    EXPECT_EQ(ev[0]["params"][AnalyticsService::kParameterLevelName], GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Table, PyrelLevelStart, testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a LumoManager there is no map to name: the call returns with one error logged and writes
// no event, not even an empty one.
TEST_F(PyrelBoot, withoutTheConnectionClientNoLevelIsLogged) {
    PyrelManager* pyrel = GameObject::Create("Boot")->AddComponent<PyrelManager>();
    pyrel->LogLoadedLevel();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PyrelBoot, aFreeEventCarriesItsOneTextParameter) {
    PyrelManager* pyrel = GameObject::Create("Boot")->AddComponent<PyrelManager>();
    pyrel->LogEvent("share", "kind", "room code");
    const auto ev = Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]["event"], "share");
    // The space is kept: the underscores belong to map names, not to event parameters in general.
    EXPECT_EQ(ev[0]["params"]["kind"], "room code");
}

// The master client that has made a room reports it; the level is the room's map.
TEST(PyrelRoomCreated, theMasterClientsNewRoomLogsTheLevelStartEvent) {
    using namespace lumo_test;
    RegisterScenes();
    LoopbackServer server;
    ASSERT_TRUE(server.started());
    auto maker = StartClient(server, "pyrelMaker");
    maker->Run([] {
        // Added before the client connects, so the component is already there when the room is
        // made.
        GameObject::Find("Boot")->AddComponent<PyrelManager>();
        return 0;
    });
    ASSERT_TRUE(ConnectToLobby(*maker));
    maker->Run([] {
        Lumo().selectedMapId = 0;
        Lumo().CreateRoom();
        return 0;
    });
    ASSERT_TRUE(maker->WaitFor([] { return NetworkClient::Get().InRoom(); }));
    // Checked with no further wait: the level must have been reported by the time the client
    // counts as being in the room.
    EXPECT_TRUE(maker->Logged("Noob_Town"));
    // Asked for inside the client, whose log this is; the file itself is then read from the test.
    const std::string path = maker->Run([] { return AnalyticsService::Instance().logPath().string(); });
    int levelStarts = 0;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) {
        const auto ev = nlohmann::json::parse(l);
        // The client's other events, such as the login of the first frame, share this log and are
        // passed over.
        if (ev["event"] != AnalyticsService::kEventLevelStart) continue;
        ++levelStarts;
        EXPECT_EQ(ev["params"][AnalyticsService::kParameterLevelName], "Noob_Town");
        EXPECT_EQ(ev["params"][AnalyticsService::kParameterLevel], 0);
    }
    // Making a room also enters it, and the two together must give one report, not two.
    EXPECT_EQ(levelStarts, 1);
}

// ---- the online shooter's filter settings --------------------------------------------------

struct ShooterCase {
    const char* name;
    bool withWrapper;
    int maxPing;
    bool lagComp;
};
// The second row expects 0 and false although the service holds 250 and true, which shows that the
// shooter asks the wrapper and does not go to the service itself.
const ShooterCase kShooters[] = {
    {"readsBothValues", true, 250, true},
    {"withoutTheWrapperLagCompensationStaysOff", false, 0, false},
};

class PyrelShooterStart : public PyrelBoot, public testing::WithParamInterface<ShooterCase> {};

TEST_P(PyrelShooterStart, theShooterTakesBothOnceAtItsStart) {
    remote.SetDefaultsAsync({{"use_lag_comp", true}, {"max_ping_allowed", std::int64_t{250}}});
    if (GetParam().withWrapper) GameObject::Create("Boot")->AddComponent<PyrelManager>();
    MPShooter* shooter = GameObject::Create("Player")->AddComponent<MPShooter>();
    // The shooter reads its settings in this first frame, so the defaults and the wrapper have to
    // be in place before it.
    Step();
    EXPECT_EQ(shooter->max_ping, GetParam().maxPing);
    EXPECT_EQ(shooter->use_lag_comp, GetParam().lagComp);
    // Fixed for the match: later values are not taken.
    remote.SetDefaultsAsync({{"use_lag_comp", false}, {"max_ping_allowed", std::int64_t{40}}});
    Step(3);
    EXPECT_EQ(shooter->max_ping, GetParam().maxPing);
    EXPECT_EQ(shooter->use_lag_comp, GetParam().lagComp);
}

INSTANTIATE_TEST_SUITE_P(Table, PyrelShooterStart, testing::ValuesIn(kShooters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
