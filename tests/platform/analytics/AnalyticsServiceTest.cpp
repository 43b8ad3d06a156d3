/*
 * Checks the local analytics log, the crash reporter and the settings file behind the services.
 * Events are read back from the log file and parsed, so the tests judge what was really written,
 * while crash reports and bad settings show up in the fixture's error list. Settings go through
 * WriteSettings, which reloads them before the service next asks, and the dependency check needs a
 * step before its result can be read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ServicesFixture.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/analytics/ServiceSettings.h"

namespace {

class Analytics : public ServicesFixture {
protected:
    AnalyticsService& analytics = AnalyticsService::Instance();

    // Reads the whole log afresh on each call. A line that is not valid JSON throws and fails the
    // test, and a log that does not exist gives an empty list.
    std::vector<nlohmann::json> Events() {
        std::vector<nlohmann::json> out;
        for (const auto& l : ReadLines(analytics.logPath())) out.push_back(nlohmann::json::parse(l));
        return out;
    }
};

TEST_F(Analytics, theDependencyCheckCompletesInALaterFrameAsAvailable) {
    auto check = analytics.CheckAndFixDependenciesAsync();
    EXPECT_FALSE(check.IsCompleted());
    // Starts as a value the test does not expect, so a continuation that never runs cannot pass
    // unnoticed.
    DependencyStatus seen = DependencyStatus::Unavailable;
    const ServiceApp* app = nullptr;
    // Registered before the check has completed, so it runs during the step below and asks for the
    // default app from inside the callback.
    check.ContinueWithOnMainThread([&](const auto& t) {
        seen = t.Result();
        app = analytics.DefaultInstance();
    });
    Step();
    EXPECT_EQ(seen, DependencyStatus::Available);
    EXPECT_STREQ(DependencyStatusName(seen), "Available");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->name, "[DEFAULT]");
}

TEST_F(Analytics, aSettingMakesTheCheckReportAnUnavailableStatus) {
    // Status 3 reads as Missing, and then there is no default app either.
    WriteSettings(R"({"analytics": {"dependencyStatus": 3}})");
    auto check = analytics.CheckAndFixDependenciesAsync();
    Step();
    EXPECT_EQ(check.Result(), DependencyStatus::Missing);
    EXPECT_STREQ(DependencyStatusName(check.Result()), "Missing");
    EXPECT_EQ(analytics.DefaultInstance(), nullptr);
    // Emptied so that the single error counted below belongs to the value 99 alone.
    errors.clear();

    WriteSettings(R"({"analytics": {"dependencyStatus": 99}})");
    auto bad = analytics.CheckAndFixDependenciesAsync();
    Step();
    // 99 matches no status, so it falls back to Unavailable and logs one error.
    EXPECT_EQ(bad.Result(), DependencyStatus::Unavailable);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Analytics, eventsAreJsonLinesWithATimeStampAndTheirParameters) {
    analytics.LogEvent(AnalyticsService::kEventLogin);
    analytics.LogEvent(AnalyticsService::kEventLevelStart,
                       {{AnalyticsService::kParameterLevel, std::int64_t{2}},
                        {AnalyticsService::kParameterLevelName, std::string("Noob_Town")}});
    // The log holds one event per line, so the quotes and the line break must be escaped. A raw
    // line break would split this event in two and break the parse.
    analytics.LogEvent("shop", "item", "hat \"red\"\n");
    analytics.CustomEvent("fps_low", {{"fps", 21.5}});

    const auto ev = Events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0]["event"], "login");
    EXPECT_TRUE(ev[0]["params"].empty());
    EXPECT_EQ(ev[1]["params"]["level"], 2);
    EXPECT_EQ(ev[1]["params"]["level_name"], "Noob_Town");
    EXPECT_EQ(ev[2]["params"]["item"], "hat \"red\"\n");
    // The source field tells the two entry points apart: LogEvent writes "game" and CustomEvent
    // writes "engine".
    EXPECT_EQ(ev[2]["source"], "game");
    EXPECT_EQ(ev[3]["source"], "engine");
    EXPECT_DOUBLE_EQ(ev[3]["params"]["fps"].get<double>(), 21.5);
    for (const auto& e : ev) {
        const std::string t = e["time"];
        // 24 characters fit a date of 10, a T, a time with milliseconds of 12 and the closing Z.
        EXPECT_EQ(t.size(), 24u) << t;
        EXPECT_EQ(t.back(), 'Z');
    }
}

TEST_F(Analytics, nothingIsWrittenWhileCollectionIsOffAndANamelessEventIsRefused) {
    analytics.SetAnalyticsCollectionEnabled(false);
    // Dropped, not held back: it must not turn up once collection is on again.
    analytics.LogEvent("login");
    analytics.SetAnalyticsCollectionEnabled(true);
    // An empty name writes no line and logs the one error counted below.
    analytics.LogEvent("");
    analytics.LogEvent("level_start");
    const auto ev = Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]["event"], "level_start");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Analytics, theLogLevelHidesServiceLinesBelowIt) {
    std::vector<std::string> lines;
    Debug::messageReceived().Add([&](const std::string& t, LogType) { lines.push_back(t); });
    // Sets the lowest level that gets through, so Info and Warning are dropped and only Error
    // reaches the log.
    analytics.SetLogLevel(ServiceLogLevel::Error);
    analytics.Log(ServiceLogLevel::Info, "fetched");
    analytics.Log(ServiceLogLevel::Warning, "slow");
    analytics.Log(ServiceLogLevel::Error, "broken");
    EXPECT_EQ(lines, std::vector<std::string>{"broken"});
}

TEST_F(Analytics, crashReportsGoToTheLogOnceStarted) {
    CrashReporter& crash = CrashReporter::Instance();
    // Before Start a report is neither logged nor counted, which is why the count at the end is 1
    // and not 2.
    crash.Report("before start");
    EXPECT_TRUE(errors.empty());
    crash.Start();
    crash.Report(std::runtime_error("save failed"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "crash report: save failed");
    EXPECT_EQ(crash.reportCount(), 1);
}

TEST(CrashReporterDeath, anUncaughtErrorIsReportedBeforeTheProcessEnds) {
    // This style runs the test binary again for the child process, so threads already running in
    // the parent do not disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs in a child process with an engine of its own. The expected text is matched
    // against the child's standard error, so the log has to be echoed there.
    EXPECT_DEATH(
        {
            Engine engine;
            Engine::Scope scope(engine);
            Debug::SetEcho(true);
            CrashReporter::Instance().Start();
            try {
                throw std::runtime_error("vehicle table is empty");
            } catch (...) {
                // Called inside the catch block, where the error is still the current exception
                // and a terminate handler can read its message.
                std::terminate();  // what an error escaping a thread's top does
            }
        },
        "crash report: uncaught error: vehicle table is empty");
}

}  // namespace

namespace {

class Settings : public ServicesFixture {};

TEST_F(Settings, aBrokenFileIsLoggedOnceAndReadsAsDefaults) {
    WriteSettings("{ \"ads\": ");
    // The error comes from the reload itself; the reads below must not add another.
    EXPECT_EQ(errors.size(), 1u);
    const auto& ads = ServiceSettings::Section("ads");
    EXPECT_TRUE(ServiceSettings::GetBool(ads, "fill", true));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Settings, aKeyOfTheWrongTypeReadsItsDefaultWithOneError) {
    WriteSettings(R"({"ads": {"fill": "yes", "loadSeconds": 2, "noFill": ["a", 3]},
                      "remoteConfig": 5})");
    const auto& ads = ServiceSettings::Section("ads");
    EXPECT_TRUE(ServiceSettings::GetBool(ads, "fill", true));
    EXPECT_EQ(ServiceSettings::GetNumber(ads, "loadSeconds", 1), 2);
    // One entry of the wrong type makes the whole list read as empty; the valid "a" is not kept.
    EXPECT_TRUE(ServiceSettings::GetStrings(ads, "noFill").empty());
    EXPECT_TRUE(ServiceSettings::Section("remoteConfig").empty());
    // One error each for fill, noFill and remoteConfig; loadSeconds is a proper number and adds
    // none.
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
