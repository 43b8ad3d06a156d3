/*
 * Tests the component that plays clips by name, without a controller. Two clips drive the same
 * alpha field, one as a ramp and one as a constant 5, so its value tells which clip is showing and
 * how far it has run. Time moves in steps of 0.02 s, and the first step after Play shows time 0,
 * so clip time is one step behind.
 */
#include <gtest/gtest.h>

#include "AnimProbe.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// A police driver with a looping "Scream" and a one-shot "Wave".
class AnimationTest : public EngineFixture {
protected:
    GameObject* go = nullptr;
    AnimProbe* probe = nullptr;
    Animation* anim = nullptr;

    void SetUp() override {
        auto scream = AnimationClip::Create("Scream", 1.f, true);
        scream->AddCurve<AnimProbe>("", "alpha", AnimationCurve::Linear(0, 0, 1, 1));
        scream->AddEvent(0.5f, "Ping");
        auto wave = AnimationClip::Create("Wave", 0.5f, false);
        wave->AddCurve<AnimProbe>("", "alpha", AnimationCurve::Constant(0, 0.5f, 5));
        go = GameObject::Create("PopoDriver");
        probe = go->AddComponent<AnimProbe>();
        anim = go->AddComponent<Animation>([&](Animation& a) {
            a.playAutomatically = false;
            a.AddClip(scream);
            a.AddClip(wave);
        });
    }
    // Rounding keeps float error from losing a step: 0.3 s is 15 steps.
    void StepSeconds(float s) { Step(static_cast<int>(std::lround(s * 50.f)), 0.02f); }
};

TEST_F(AnimationTest, playsANamedClipUntilStopped) {
    EXPECT_FALSE(anim->isPlaying());
    ASSERT_TRUE(anim->Play("Scream"));
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(anim->IsPlaying("Scream"));
    StepSeconds(0.3f);
    // 15 steps, the first at time 0, give 14 * 0.02 = 0.28.
    EXPECT_NEAR(probe->alpha, 0.28f, 1e-3f) << "its first step shows the clip's start";
    StepSeconds(2.f);
    EXPECT_TRUE(anim->isPlaying()) << "a looping clip goes on";
    // The clip has run 2.28 s, passing its event at 0.5 and 1.5 but not yet at 2.5.
    EXPECT_EQ(probe->Count("Ping"), 2);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    const float held = probe->alpha;
    StepSeconds(0.5f);
    EXPECT_EQ(probe->alpha, held);
}

TEST_F(AnimationTest, aOneShotClipEndsOnItsOwnAndHoldsItsLastFrame) {
    anim->Play("Wave");
    StepSeconds(0.3f);
    EXPECT_TRUE(anim->IsPlaying("Wave"));
    // From 0.28 s on to 0.58 s, past the clip's end at 0.5.
    StepSeconds(0.3f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(probe->alpha, 5.f);
}

TEST_F(AnimationTest, playingAgainDoesNotRewindAndStopsTheOthers) {
    anim->Play("Scream");
    StepSeconds(0.4f);
    anim->Play("Scream");
    // 19 steps of 0.02 s on a clip of 1 s; a rewind would give about 0.
    EXPECT_NEAR(anim->GetState("Scream")->normalizedTime(), 0.38f, 1e-3f);
    anim->Play("Wave");
    EXPECT_FALSE(anim->IsPlaying("Scream"));
    EXPECT_TRUE(anim->IsPlaying("Wave"));
}

TEST_F(AnimationTest, crossFadeBlendsTheClips) {
    anim->Play("Wave");
    // Stopped in time, the one-shot can't end by itself, so only the fade can remove it.
    anim->GetState("Wave")->speed = 0;  // hold at 5
    Step();
    anim->CrossFade("Scream", 0.2f);
    StepSeconds(0.1f);
    EXPECT_TRUE(anim->IsPlaying("Wave"));
    // Halfway through the fade each clip weighs about a half: 5 * 0.5 plus a little from the ramp.
    EXPECT_GT(probe->alpha, 2.f);
    EXPECT_LT(probe->alpha, 3.f);
    StepSeconds(0.2f);
    EXPECT_FALSE(anim->IsPlaying("Wave"));
    EXPECT_LT(probe->alpha, 1.f);
}

TEST_F(AnimationTest, playsItsDefaultClipAutomaticallyWhenAsked) {
    GameObject* door = GameObject::Create("Door");
    auto* doorProbe = door->AddComponent<AnimProbe>();
    auto* doorAnim = door->AddComponent<Animation>([](Animation& a) {
        // Unlike in SetUp, playAutomatically is left alone and nothing calls Play.
        a.clip = AnimationClip::Create("Open", 1.f);
        a.clip->AddCurve<AnimProbe>("", "lit", AnimationCurve::Constant(0, 1, 1));
    });
    Step();
    EXPECT_TRUE(doorAnim->IsPlaying("Open"));
    EXPECT_TRUE(doorProbe->lit);
}

TEST_F(AnimationTest, anUnknownClipIsLogged) {
    EXPECT_FALSE(anim->Play("Dance"));
    anim->CrossFade("Dance");
    // One error from Play and one from CrossFade.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
