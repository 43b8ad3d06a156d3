#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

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

    // The check's continuation runs on a worker: step until `done` holds or time is up.
    template <class F>
    bool StepUntil(F done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST_F(QuorvekBoot, firstFrameKeepsOnlyErrorsAndStartsCrashReportsOnceTheServiceIsUsable) {
    GameObject::Create("Boot")->AddComponent<Quorvek>();
    EXPECT_EQ(analytics.logLevel(), ServiceLogLevel::Info);
    Step();
    EXPECT_EQ(analytics.logLevel(), ServiceLogLevel::Error);
    EXPECT_TRUE(StepUntil([&] { return crashes.isStarted(); }));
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

// The worker has no engine context: its line goes only to the printed log.
TEST_P(QuorvekFailedCheck, logsTheStatusNameAndStartsNoCrashReports) {
    WriteSettings("{\"analytics\": {\"dependencyStatus\": " + std::to_string(GetParam().status) + "}}");
    GameObject* boot = GameObject::Create("Boot");
    boot->AddComponent<Quorvek>();
    const std::string expected =
        std::string("error: Could not resolve all Pyrel dependencies: ") + GetParam().statusName + "\n";
    Debug::SetEcho(true);
    testing::internal::CaptureStderr();
    Step(4);  // started, checked, worker under way
    Object::DestroyImmediate(boot);  // waits for the worker
    const std::string printed = testing::internal::GetCapturedStderr();
    Debug::SetEcho(false);

    EXPECT_NE(printed.find(expected), std::string::npos) << printed;
    EXPECT_FALSE(crashes.isStarted());
}

INSTANTIATE_TEST_SUITE_P(Table, QuorvekFailedCheck, testing::ValuesIn(kFailed),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
