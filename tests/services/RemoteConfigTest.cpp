#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "platform/ServicesFixture.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/RemoteConfigService.h"
#include "services/PyrelManager.h"
#include "services/RemoteConfig.h"

namespace {

constexpr const char* kEventsOn = R"({"values": {
  "event_april_fools": true, "event_zuder_gta": true, "max_ping_allowed": 180,
  "use_lag_comp": true, "force_update": true, "current_version": "version_3",
  "previous_version": "version_2", "url_discord": "https://korvath.example/c"}})";

constexpr const char* kEventsOff = R"({"values": {
  "event_april_fools": false, "event_zuder_gta": false, "max_ping_allowed": 90}})";

// The boot object's state and the wrapper, on a remote-configuration file of the test's own.
class RemoteConfigBoot : public ServicesFixture {
protected:
    RemoteConfigService& service = RemoteConfigService::Instance();
    std::filesystem::path file = data / "remote.json";
    ProgressManager* progress = nullptr;
    RemoteConfig* rc = nullptr;
    std::vector<std::string> lines;  // every log line, in order

    void SetUp() override {
        service.Configure({file, false, 0});
        Debug::messageReceived().Add([this](const std::string& t, LogType) { lines.push_back(t); });
        GameObject* boot = GameObject::Create("Boot");
        progress = boot->AddComponent<ProgressManager>();
    }

    // Adds the wrapper (it starts in the next frame) and lets it run to the end.
    RemoteConfig* StartWrapper() {
        rc = progress->gameObject()->AddComponent<RemoteConfig>();
        Step(6);
        return rc;
    }

    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int FirstLine(const std::string& line) const {
        const auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
};

// ---- unreachable service -----------------------------------------------------------------

struct Unreachable {
    const char* name;
    bool offline;      // the service setting
    const char* text;  // the file; null: none at all
};
const Unreachable kUnreachable[] = {
    {"offline", true, R"({"values": {"event_zuder_gta": true, "max_ping_allowed": 250}})"},
    {"noFileYet", false, nullptr},
};

class RemoteConfigUnreachable : public RemoteConfigBoot,
                                public testing::WithParamInterface<Unreachable> {};

TEST_P(RemoteConfigUnreachable, everyKeyReadsItsEmptyValueAndTheSwitchesGoOff) {
    service.Configure({file, GetParam().offline, 0});
    if (GetParam().text) WriteFile(file, GetParam().text);
    // Left over from nothing: this start's (empty) values overwrite them.
    progress->event_april_fools = progress->event_zuder_gta = true;
    PyrelManager* pyrel = progress->gameObject()->AddComponent<PyrelManager>();
    StartWrapper();

    EXPECT_EQ(rc->dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(rc->isPyrelInitialized);
    EXPECT_TRUE(Logged("Fetch encountered an error."));
    EXPECT_FALSE(progress->event_april_fools);
    EXPECT_FALSE(progress->event_zuder_gta);
    EXPECT_EQ(pyrel->GetMaxPing(), 0);
    EXPECT_FALSE(pyrel->GetLC());
    EXPECT_FALSE(service.GetBoolean("force_update"));
    for (const char* key : {"current_version", "previous_version", "url_discord"}) {
        EXPECT_EQ(service.GetString(key), "") << key;
    }
    EXPECT_EQ(errors.size(), 1u);  // the service's one line on why the fetch failed
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteConfigUnreachable, testing::ValuesIn(kUnreachable),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a fetch that works --------------------------------------------------------------------

TEST_F(RemoteConfigBoot, thisStartsFetchedSwitchesReachProgressManagerAfterActivation) {
    WriteFile(file, kEventsOn);
    PyrelManager* pyrel = progress->gameObject()->AddComponent<PyrelManager>();
    StartWrapper();

    EXPECT_TRUE(Logged("Fetch completed successfully!"));
    EXPECT_TRUE(progress->event_april_fools);
    EXPECT_TRUE(progress->event_zuder_gta);
    EXPECT_EQ(pyrel->GetMaxPing(), 180);
    EXPECT_TRUE(pyrel->GetLC());
    EXPECT_TRUE(service.GetBoolean("force_update"));
    EXPECT_EQ(service.GetString("current_version"), "version_3");
    EXPECT_EQ(service.GetString("previous_version"), "version_2");
    EXPECT_EQ(service.GetString("url_discord"), "https://korvath.example/c");
    EXPECT_EQ(service.GetValue("event_zuder_gta").source(), ValueSource::Remote);
    EXPECT_TRUE(errors.empty());
}

// Frame by frame: the defaults are confirmed, then the fetch finishes, then the values are
// active, and the switches are copied in the frame they become active, never before.
TEST_F(RemoteConfigBoot, runsDefaultsThenFetchThenActivationAndShowsTheSwitchesLast) {
    WriteFile(file, kEventsOn);
    service.Configure({file, false, 0.1f});  // the fetch takes a few frames
    rc = progress->gameObject()->AddComponent<RemoteConfig>();
    EXPECT_EQ(rc->dependencyStatus, DependencyStatus::Unavailable);

    std::optional<int> checked, initialised, fetched, active, shown;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        if (!checked && rc->dependencyStatus == DependencyStatus::Available) checked = frame;
        if (!initialised && rc->isPyrelInitialized) initialised = frame;
        if (!fetched && Logged("Fetch completed successfully!")) fetched = frame;
        if (!active && service.GetValue("event_zuder_gta").source() == ValueSource::Remote) active = frame;
        if (!shown && progress->event_zuder_gta) shown = frame;
    }
    ASSERT_TRUE(checked && initialised && fetched && active && shown);
    EXPECT_LT(*checked, *initialised);
    EXPECT_LT(*initialised, *fetched);
    EXPECT_LT(*fetched, *active);
    EXPECT_EQ(*shown, *active);
}

// Each switch lands in its own field.
struct SwitchCase {
    const char* name;
    bool aprilFools;
    bool zuderGta;
};
const SwitchCase kSwitches[] = {
    {"onlyTheMatchEvent", true, false},
    {"onlyTheMenuEvent", false, true},
};

class RemoteConfigSwitches : public RemoteConfigBoot, public testing::WithParamInterface<SwitchCase> {};

TEST_P(RemoteConfigSwitches, eachEventSwitchReachesItsOwnField) {
    WriteFile(file, std::string(R"({"values": {"event_april_fools": )") +
                        (GetParam().aprilFools ? "true" : "false") + R"(, "event_zuder_gta": )" +
                        (GetParam().zuderGta ? "true" : "false") + "}}");
    StartWrapper();
    EXPECT_EQ(progress->event_april_fools, GetParam().aprilFools);
    EXPECT_EQ(progress->event_zuder_gta, GetParam().zuderGta);
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteConfigSwitches, testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed fetch only logs: values an earlier fetch brought and nobody activated stay
// waiting, they are not made active by this start.
TEST_F(RemoteConfigBoot, aFailedFetchActivatesNothingLeftFromAnEarlierOne) {
    WriteFile(file, kEventsOn);
    service.FetchAsync(std::chrono::seconds(0));
    Step();
    ASSERT_EQ(service.info().lastFetchStatus, LastFetchStatus::Success);
    WriteFile(file, "{ broken");
    StartWrapper();

    EXPECT_TRUE(Logged("Fetch encountered an error."));
    EXPECT_EQ(service.GetString("current_version"), "");
    EXPECT_FALSE(progress->event_zuder_gta);
    EXPECT_FALSE(progress->event_april_fools);
}

// ---- a fetch that fails after one that worked ----------------------------------------------

struct Broken {
    const char* name;
    const char* text;  // null: the file is gone
};
const Broken kBroken[] = {
    {"malformedJson", R"({"values": {"event_zuder_gta": false)"},
    {"noValuesObject", R"({"event_zuder_gta": false})"},
    {"fileGone", nullptr},
};

class RemoteConfigBrokenFetch : public RemoteConfigBoot,
                                public testing::WithParamInterface<Broken> {};

TEST_P(RemoteConfigBrokenFetch, logsOneErrorAndTheActiveValuesStayAndAreShown) {
    WriteFile(file, kEventsOn);
    StartWrapper();
    ASSERT_TRUE(progress->event_zuder_gta);
    ASSERT_TRUE(errors.empty());

    std::filesystem::remove(file);
    if (GetParam().text) WriteFile(file, GetParam().text);
    // Another start of the wrapper (the next run keeps the values the service activated).
    progress->event_april_fools = progress->event_zuder_gta = false;
    lines.clear();
    rc->FetchPyrel();
    Step(4);

    EXPECT_TRUE(Logged("Fetch encountered an error."));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(service.GetLong("max_ping_allowed"), 180);
    EXPECT_EQ(service.GetString("current_version"), "version_3");
    // The failed fetch leaves the active switches, and those are what ProgressManager gets.
    EXPECT_TRUE(progress->event_april_fools);
    EXPECT_TRUE(progress->event_zuder_gta);
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteConfigBrokenFetch, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigBoot, aNewFetchReplacesTheSwitchesOfTheLastOne) {
    WriteFile(file, kEventsOn);
    StartWrapper();
    ASSERT_TRUE(progress->event_zuder_gta);
    WriteFile(file, kEventsOff);
    rc->FetchPyrel();
    Step(4);
    EXPECT_FALSE(progress->event_april_fools);
    EXPECT_FALSE(progress->event_zuder_gta);
    EXPECT_EQ(service.GetLong("max_ping_allowed"), 90);
    EXPECT_EQ(service.GetString("current_version"), "");  // not in the new file
}

// ---- how a fetch ends ----------------------------------------------------------------------

enum class FetchEnd { Completed, Faulted, Canceled };
struct EndCase {
    const char* name;
    FetchEnd end;
    const char* line;
};
const EndCase kEnds[] = {
    {"completed", FetchEnd::Completed, "Fetch completed successfully!"},
    {"faulted", FetchEnd::Faulted, "Fetch encountered an error."},
    {"canceled", FetchEnd::Canceled, "Fetch canceled."},
};

class RemoteConfigFetchEnd : public RemoteConfigBoot, public testing::WithParamInterface<EndCase> {};

TEST_P(RemoteConfigFetchEnd, logsExactlyItsOneLineAndShowsTheSwitchesOnce) {
    const FetchEnd end = GetParam().end;
    if (end != FetchEnd::Faulted) WriteFile(file, kEventsOn);
    service.Configure({file, false, end == FetchEnd::Canceled ? 1.f : 0.f});
    rc = progress->gameObject()->AddComponent<RemoteConfig>();
    Step(2);  // checked, fetch under way
    if (end == FetchEnd::Canceled) service.CancelPendingFetches();
    Step(6);

    int fetchLines = 0;
    for (const auto& l : lines) fetchLines += l.rfind("Fetch ", 0) == 0;
    EXPECT_EQ(fetchLines, 1);
    EXPECT_TRUE(Logged(GetParam().line));
    // Only a fetch that completed brings this start's switches; the others show the
    // active (empty) ones.
    EXPECT_EQ(progress->event_zuder_gta, end == FetchEnd::Completed);
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteConfigFetchEnd, testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- dependency problems -------------------------------------------------------------------

TEST_F(RemoteConfigBoot, aFailedDependencyCheckLogsTheStatusNameAndFetchesNothing) {
    WriteSettings(R"({"analytics": {"dependencyStatus": 5}})");
    WriteFile(file, kEventsOn);
    progress->event_zuder_gta = true;  // stays: no switch is written
    StartWrapper();

    EXPECT_EQ(rc->dependencyStatus, DependencyStatus::NeedsUpdate);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Could not resolve all Pyrel dependencies: NeedsUpdate");
    EXPECT_FALSE(rc->isPyrelInitialized);
    EXPECT_EQ(FirstLine("Fetch completed successfully!"), -1);
    EXPECT_EQ(service.info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_TRUE(progress->event_zuder_gta);
    EXPECT_FALSE(progress->event_april_fools);
}

TEST_F(RemoteConfigBoot, withoutProgressManagerTheSwitchesAreDroppedWithOneError) {
    WriteFile(file, kEventsOn);
    Object::DestroyImmediate(progress);
    ASSERT_EQ(ProgressManager::Instance(), nullptr);
    rc = GameObject::Create("Config")->AddComponent<RemoteConfig>();
    Step(6);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(service.GetString("current_version"), "version_3");
}

// The file the game ships with serves every key the game reads, with values that work.
TEST_F(RemoteConfigBoot, theShippedFileServesEveryKey) {
    service.Configure({});  // no file named: the values built into the game
    PyrelManager* pyrel = progress->gameObject()->AddComponent<PyrelManager>();
    StartWrapper();
    ASSERT_TRUE(Logged("Fetch completed successfully!"));
    const std::vector<std::string> keys = service.Keys();
    for (const char* key : {"event_april_fools", "event_zuder_gta", "max_ping_allowed", "use_lag_comp",
                            "force_update", "current_version", "previous_version", "url_discord"}) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    }
    EXPECT_FALSE(service.GetBoolean("force_update"));
    EXPECT_EQ(service.GetString("current_version"), "version_3");
    EXPECT_EQ(service.GetString("previous_version"), "version_2");
    EXPECT_EQ(service.GetString("url_discord").rfind("https://", 0), 0u);
    EXPECT_FALSE(progress->event_april_fools);
    EXPECT_FALSE(progress->event_zuder_gta);
    // With lag compensation on, the limit must let ordinary connections' hits through.
    EXPECT_TRUE(pyrel->GetLC());
    EXPECT_GE(pyrel->GetMaxPing(), 150);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
