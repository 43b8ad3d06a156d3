/*
 * Checks how Quorvek's first frame lowers the analytics log level and how crash reporting waits
 * for the dependency check to succeed. Each test adds the component, steps frames by hand and
 * destroys the object, which waits for the check's worker; results are read after that. A failed
 * check must leave crash reporting off and log one line with the status name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "platform/ServicesFixture.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/CrashReporter.h"
#include "services/Quorvek.h"

namespace {

class QuorvekBoot : public ServicesFixture {
protected:
    AnalyticsService& analytics = AnalyticsService::Instance();
    CrashReporter& crashes = CrashReporter::Instance();
};

TEST_F(QuorvekBoot, firstFrameKeepsOnlyErrorsAndStartsCrashReportsOnceTheServiceIsUsable) {
    GameObject* boot = GameObject::Create("Boot");
    boot->AddComponent<Quorvek>();
    // Adding the component changes nothing yet; the level moves from Info to Error in the first
    // frame.
    EXPECT_EQ(analytics.logLevel(), ServiceLogLevel::Info);
    Step();
    EXPECT_EQ(analytics.logLevel(), ServiceLogLevel::Error);
    EXPECT_FALSE(crashes.isStarted());  // not before the check has found the service usable
    // Brings the total to four frames, enough for the worker to be under way. Its result is
    // certain after the destruction below, not after these steps.
    Step(3);
    Object::DestroyImmediate(boot);  // waits for the check's worker
    EXPECT_TRUE(crashes.isStarted());
    EXPECT_TRUE(errors.empty());
}

struct FailedCheck {
    const char* name;
    int status;
    const char* statusName;
};
const FailedCheck kFailed[] = {
    {"noPermission", 4, "NoPermission"},
    {"updating", 6, "Updating"},
};

class QuorvekFailedCheck : public QuorvekBoot, public testing::WithParamInterface<FailedCheck> {};

// The worker has no engine context: its line prints at once and reaches the context's log
// at the next frame.
TEST_P(QuorvekFailedCheck, logsTheStatusNameAndStartsNoCrashReports) {
    // Written before the component exists, so that the check finds this status when it runs.
    WriteSettings("{\"analytics\": {\"dependencyStatus\": " + std::to_string(GetParam().status) + "}}");
    GameObject* boot = GameObject::Create("Boot");
    boot->AddComponent<Quorvek>();
    // The printed form has the "error: " prefix and a newline; the line collected in errors
    // further down is the bare text.
    const std::string expected =
        std::string("error: Could not resolve all Pyrel dependencies: ") + GetParam().statusName + "\n";
    Debug::SetEcho(true);
    testing::internal::CaptureStderr();
    Step(4);  // started, checked, worker under way
    Object::DestroyImmediate(boot);  // waits for the worker
    const std::string printed = testing::internal::GetCapturedStderr();
    // Echo goes off before the expectations, so that it does not carry over into later tests.
    Debug::SetEcho(false);

    EXPECT_NE(printed.find(expected), std::string::npos) << printed;
    EXPECT_FALSE(crashes.isStarted());
    // This frame delivers the worker's line to the context. The comparison with a one-element list
    // then also rules out a second report of the same failure.
    Step();
    EXPECT_EQ(errors, std::vector<std::string>{std::string("Could not resolve all Pyrel dependencies: ") +
                                               GetParam().statusName});
}

INSTANTIATE_TEST_SUITE_P(Table, QuorvekFailedCheck, testing::ValuesIn(kFailed),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
