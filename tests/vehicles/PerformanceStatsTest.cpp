/*
 * Checks the frame counter through its text, its fields and the scene manager. The fixture builds
 * a canvas, a text and a counter wired to it; the tests then advance time in chosen frame lengths,
 * so the expected number is plain arithmetic. The restart test loads a scene of its own and must
 * look its counter up again there.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "vehicles/PerformanceStats.h"

namespace {

class PerformanceStatsTest : public EngineFixture {
protected:
    void SetUp() override {
        GameObject* canvas = DefaultControls::CreateCanvas("Stats", {1280.f, 720.f});
        text = DefaultControls::CreateText(canvas, "FPS", "", 20);
        stats = GameObject::Create("Stats")->AddComponent<PerformanceStats>([&](PerformanceStats& s) { s.fpsText = text; });
    }
    Text* text = nullptr;
    PerformanceStats* stats = nullptr;
};

TEST_F(PerformanceStatsTest, showsTheFramesOfEachSecondOnceASecond) {
    // 49 frames of 0.02 s make 0.98 s, so the text is still blank; the fiftieth completes the
    // second and puts frames back to 0.
    Step(49, 0.02f);
    EXPECT_EQ(text->text(), "");
    Step(1, 0.02f);
    EXPECT_EQ(text->text(), "FPS: 50");
    EXPECT_EQ(stats->frames, 0);
    Step(99, 0.01f);
    EXPECT_EQ(text->text(), "FPS: 50");
    Step(1, 0.01f);
    EXPECT_EQ(text->text(), "FPS: 100");
}

TEST_F(PerformanceStatsTest, slowMotionDoesNotChangeTheCount) {
    Time::SetTimeScale(0.25f);
    // At scale 0.25 these frames cover only 0.25 s of scaled time, so a reading of 50 means
    // unscaled time is counted.
    Step(50, 0.02f);
    EXPECT_EQ(text->text(), "FPS: 50");
}

TEST_F(PerformanceStatsTest, restartReloadsTheSceneAtNormalSpeed) {
    // Static, so the scene builder can count without a capture; set to 0 below because it outlives
    // one run of the test.
    static int builds = 0;
    builds = 0;
    SceneManager::RegisterScene(971, "Stats Test Scene", [] {
        ++builds;
        GameObject::Create("Stats")->AddComponent<PerformanceStats>();
    });
    SceneManager::LoadScene(971);
    Step(1);
    ASSERT_EQ(builds, 1);
    Time::SetTimeScale(0.2f);
    // The single load took the fixture's own counter away with everything else.
    const auto found = Object::FindObjectsOfType<PerformanceStats>();
    ASSERT_EQ(found.size(), 1u);
    PerformanceStats* inScene = found[0];
    inScene->Restart();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    Step(1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 971);
}

TEST_F(PerformanceStatsTest, theTimePastEachSecondCountsTowardsTheNext) {
    // 0.3 s frames: the fourth reaches 1.2 s, and the 0.2 s over starts the next second.
    Step(4, 0.3f);
    EXPECT_EQ(text->text(), "FPS: 4");
    Step(3, 0.3f);
    EXPECT_EQ(text->text(), "FPS: 3");
}

}  // namespace
