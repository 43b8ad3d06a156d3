/*
 * Checks how a frame divides time between Update and FixedUpdate, and that everything an engine
 * holds belongs to one context. Ticker records the delta time it reads in each callback, and the
 * tests compare that and its step count with the clock under normal, stopped, slowed and overlong
 * frames. The last tests run two engines on two threads and hook a counting system into the frame
 * phases.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "support/EngineFixture.h"

namespace {

class Ticker : public Behaviour {
public:
    int fixed = 0;
    float fixedDelta = 0;
    float updateDelta = 0;

protected:
    void FixedUpdate() override {
        ++fixed;
        // The same Time::deltaTime() is read here and in Update. It must give the fixed step here
        // and the frame's time there.
        fixedDelta = Time::deltaTime();
    }
    void Update() override { updateDelta = Time::deltaTime(); }
};

class FrameLoop : public EngineFixture {
protected:
    Ticker* t = nullptr;
    // No frame is run here, so frameCount and time still start from 0 in each test.
    void SetUp() override { t = GameObject::Create("t")->AddComponent<Ticker>(); }
};

TEST_F(FrameLoop, fixedStepsAccumulateAndDeltaTimeReadsTheFixedStepInside) {
    Step(60);  // one second at 50 fixed steps a second
    // One second holds 50 steps of 0.02, but the sixtieths add up with rounding, so the last step
    // may fall just outside.
    EXPECT_NEAR(t->fixed, 50, 1);
    EXPECT_FLOAT_EQ(t->fixedDelta, 0.02f);
    EXPECT_NEAR(t->updateDelta, 1.f / 60.f, 1e-6f);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.f, 1e-4f);
}

TEST_F(FrameLoop, timeScaleZeroRunsNoFixedStepsAndFreezesScaledTime) {
    Time::SetTimeScale(0);
    Step(100);
    EXPECT_EQ(t->fixed, 0);
    EXPECT_EQ(Time::time(), 0.f);
    EXPECT_GT(Time::unscaledTime(), 1.f);
}

TEST_F(FrameLoop, aTinyFixedStepOrAHugeFrameIsCappedPerFrame) {
    // A step of zero could never use up the time that has built up, so the setter has to keep it
    // above zero.
    Time::SetFixedDeltaTime(0);  // clamped, not zero
    EXPECT_GT(Time::fixedDeltaTime(), 0.f);
    Step(1, 5.f);  // a five second hitch
    EXPECT_LE(t->fixed, engine().time().maxFixedStepsPerFrame);
    EXPECT_LE(Time::deltaTime(), Time::maximumDeltaTime());
}

TEST_F(FrameLoop, slowMotionScalesFrameTimeAndFixedSteps) {
    Time::SetTimeScale(0.5f);
    Step(60);
    // 60 frames at half speed are 0.5 seconds of scaled time, which is 25 steps of 0.02.
    EXPECT_NEAR(t->fixed, 25, 1);
    EXPECT_NEAR(t->updateDelta, 0.5f / 60.f, 1e-6f);
}

// Two contexts on two threads run independently: objects, time and per-context values.
struct Counter {
    int value = 0;
};
// One global name, but a separate Counter for each engine context.
ContextLocal<Counter> gCounter;

TEST(EngineContext, twoContextsOnTwoThreadsRunIndependently) {
    auto run = [](int frames, int& objects, int& counter, int& frameCount) {
        Engine e;
        // Makes e the current engine of this thread, which Create, gCounter and Time then use.
        // Declared after e, so it ends before e is destroyed.
        Engine::Scope s(e);
        for (int i = 0; i < frames; ++i) {
            GameObject::Create("o");
            ++gCounter.get().value;
            e.Step(1 / 60.f);
        }
        // Each object brings exactly one Transform, so counting those counts the objects.
        objects = static_cast<int>(Object::FindObjectsOfType<Transform>().size());
        counter = gCounter.get().value;
        frameCount = Time::frameCount();
    };
    int objA = 0, ctrA = 0, framesA = 0, objB = 0, ctrB = 0, framesB = 0;
    // std::thread copies its arguments, so the results need std::ref to reach these variables.
    // They may be read only after both joins.
    std::thread a(run, 30, std::ref(objA), std::ref(ctrA), std::ref(framesA));
    std::thread b(run, 70, std::ref(objB), std::ref(ctrB), std::ref(framesB));
    a.join();
    b.join();
    EXPECT_EQ(objA, 30);
    EXPECT_EQ(ctrA, 30);
    EXPECT_EQ(framesA, 30);
    EXPECT_EQ(objB, 70);
    EXPECT_EQ(ctrB, 70);
    EXPECT_EQ(framesB, 70);
    // The scopes were opened on the other threads, so this one has no current engine.
    EXPECT_EQ(Engine::Current(), nullptr);
}

class CountingSystem : public EngineSystem {
public:
    int begins = 0, fixed = 0, renders = 0;
    void BeginFrame() override { ++begins; }
    void FixedStep(float) override { ++fixed; }
    void Render() override { ++renders; }
};

TEST_F(FrameLoop, servicesAreOnePerContextAndSystemsSeeEveryPhase) {
    // The first request creates the system, so it has to come before the frames for all 60 to be
    // counted.
    auto& sys = engine().Service<CountingSystem>();
    EXPECT_EQ(&sys, &engine().Service<CountingSystem>());
    Step(60);
    EXPECT_EQ(sys.begins, 60);
    EXPECT_EQ(sys.renders, 60);
    EXPECT_EQ(sys.fixed, t->fixed);
}

}  // namespace
