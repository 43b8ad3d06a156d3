/*
 * Hands log lines from worker threads to the engine context that made the handoff. A worker's line
 * prints to stderr at once when echo is on, but the listeners hear it only when that context next
 * steps, on the stepping thread. The tests therefore follow one order: take the handoff, run and
 * join the worker, check that nothing was heard, step, then check what arrived.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/Debug.h"
#include "support/EngineFixture.h"

namespace {

// A worker thread's lines, handed into the context that started it.
class LogHandoffTest : public EngineFixture {
protected:
    struct Heard {
        std::string text;
        LogType type;
        // The thread the listener ran on, which need not be the one that logged.
        std::thread::id thread;
    };
    std::vector<Heard> heard;

    void SetUp() override {
        Debug::messageReceived().Add([this](const std::string& t, LogType type) {
            heard.push_back({t, type, std::this_thread::get_id()});
        });
    }

    // Joins before returning, so the worker has finished when a test looks at heard. A list that
    // is still empty then means the lines are waiting for a frame, not that the worker is slow.
    static void OnWorker(std::function<void()> work) { std::thread(std::move(work)).join(); }
};

TEST_F(LogHandoffTest, aWorkersLinesReachTheContextAtItsNextFrameInOrderOnItsThread) {
    const LogHandoff log = Debug::Handoff();
    OnWorker([log] {
        log.LogErrorF("could not resolve: ", "Missing");
        log.Log("second");
    });
    EXPECT_TRUE(heard.empty());  // not inside the worker, nor before the frame

    Step();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].text, "could not resolve: Missing");
    EXPECT_EQ(heard[0].type, LogType::Error);
    EXPECT_EQ(heard[1].text, "second");
    EXPECT_EQ(heard[1].type, LogType::Log);
    EXPECT_EQ(heard[0].thread, std::this_thread::get_id());
    // The fixture's own error list gets the error line but not the plain one.
    EXPECT_EQ(errors, std::vector<std::string>{"could not resolve: Missing"});

    Step();
    EXPECT_EQ(heard.size(), 2u);  // each line once
}

TEST_F(LogHandoffTest, theLinePrintsAtOnceOnTheWorker) {
    const LogHandoff log = Debug::Handoff();
    Debug::SetEcho(true);
    testing::internal::CaptureStderr();
    OnWorker([log] { log.LogError("worker trouble"); });
    const std::string printed = testing::internal::GetCapturedStderr();
    Debug::SetEcho(false);
    EXPECT_EQ(printed, "error: worker trouble\n");
    Step();
    EXPECT_EQ(heard.size(), 1u);  // heard once more by the listeners, not printed twice
}

// Lines stay with the context they were handed to; a context that has ended only prints.
TEST_F(LogHandoffTest, eachContextHearsItsOwnAndAnEndedOneNone) {
    // Declared outside the block so that it outlives the engine it belongs to, which the second
    // half of the test needs.
    LogHandoff otherLog;
    std::vector<std::string> otherHeard;
    {
        Engine other;
        // While this scope lasts, the listener and the handoff below belong to the other engine
        // and not to the fixture's.
        Engine::Scope scope(other);
        Debug::messageReceived().Add([&](const std::string& t, LogType) { otherHeard.push_back(t); });
        otherLog = Debug::Handoff();
        OnWorker([otherLog] { otherLog.Log("for the other"); });
        other.Step(1.f / 60.f);
    }
    EXPECT_EQ(otherHeard, std::vector<std::string>{"for the other"});
    // Steps the fixture's engine, where a line delivered to the wrong context would turn up.
    Step();
    EXPECT_TRUE(heard.empty());

    Debug::SetEcho(true);
    testing::internal::CaptureStderr();
    OnWorker([otherLog] { otherLog.LogError("after the end"); });
    const std::string printed = testing::internal::GetCapturedStderr();
    Debug::SetEcho(false);
    EXPECT_EQ(printed, "error: after the end\n");
    Step();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(otherHeard.size(), 1u);
}

TEST_F(LogHandoffTest, manyWorkersAtOnceLoseNoLine) {
    const LogHandoff log = Debug::Handoff();
    constexpr int kWorkers = 4, kLines = 200;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([log] {
            for (int i = 0; i < kLines; ++i) log.Log("line");
        });
    }
    // Every worker must be done before the step, since one frame is expected to deliver the full 4
    // x 200 = 800 lines.
    for (auto& t : workers) t.join();
    Step();
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(kWorkers * kLines));
}

}  // namespace
