#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AnimProbe.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

using Type = AnimatorControllerParameterType;

std::shared_ptr<AnimationClip> AlphaClip(const std::string& name, float length, bool loop,
                                         AnimationCurve curve) {
    auto clip = AnimationClip::Create(name, length, loop);
    clip->AddCurve<AnimProbe>("", "alpha", std::move(curve));
    return clip;
}

std::shared_ptr<AnimationClip> HoldAlpha(const std::string& name, float value, bool loop = true) {
    return AlphaClip(name, 1.f, loop, AnimationCurve::Constant(0, 1, value));
}

// An object with an animator and a probe; the controller is built by each test.
class AnimatorTest : public EngineFixture {
protected:
    GameObject* go = nullptr;
    AnimProbe* probe = nullptr;
    Animator* anim = nullptr;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Test");

    void SetUp() override {
        go = GameObject::Create("Body");
        probe = go->AddComponent<AnimProbe>();
        anim = go->AddComponent<Animator>();
    }
    void Use() { anim->SetRuntimeAnimatorController(controller); }
    // Steps of 1/50 s keep clip times away from the event and exit marks.
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 50.f)), 0.02f); }
    // One looping 1 s state whose clip calls `method` halfway.
    void UseLoopWithEvent(const char* method) {
        auto clip = HoldAlpha("loop", 1);
        clip->AddEvent(0.5f, method);
        controller->AddLayer("Base Layer").AddState("Loop", clip);
        Use();
    }
    bool In(const char* state, int layer = 0) const {
        return anim->GetCurrentAnimatorStateInfo(layer).IsName(state);
    }
};

// ---- Triggers, bools and transitions ----

TEST_F(AnimatorTest, aTriggerFiresOneTransitionAndIsConsumed) {
    controller->AddTrigger("Go");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("A", HoldAlpha("a", 0)).AddTransition("B").If("Go").Duration(0);
    layer.AddState("B", HoldAlpha("b", 1)).AddTransition("C").If("Go").Duration(0);
    layer.AddState("C", HoldAlpha("c", 2));
    Use();
    Step();
    ASSERT_TRUE(In("A"));

    anim->SetTrigger("Go");
    EXPECT_TRUE(anim->GetBool("Go"));
    Step();
    EXPECT_TRUE(In("B"));
    EXPECT_FALSE(anim->GetBool("Go"));
    Step(20);
    EXPECT_TRUE(In("B")) << "the used trigger must not fire B -> C as well";

    anim->SetTrigger("Go");
    Step();
    EXPECT_TRUE(In("C"));
    anim->SetTrigger("Go");
    Step(5);
    EXPECT_TRUE(anim->GetBool("Go")) << "a trigger no transition tests stays set";
    anim->ResetTrigger("Go");
    EXPECT_FALSE(anim->GetBool("Go"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, aBoolDrivenPanelShowsAndHidesThroughItsCurve) {
    GameObject* panel = GameObject::Create("Pause");
    panel->transform()->SetParent(go->transform());
    auto* panelProbe = panel->AddComponent<AnimProbe>();
    panelProbe->alpha = 0;
    panel->SetActive(false);

    auto hidden = AnimationClip::Create("PauseHidden", 0.25f);
    hidden->AddCurve<GameObject>("Pause", "active", AnimationCurve::Constant(0, 0.25f, 0));
    hidden->AddCurve<AnimProbe>("Pause", "alpha", AnimationCurve::Constant(0, 0.25f, 0));
    auto shown = AnimationClip::Create("PauseShown", 0.25f);
    shown->AddCurve<GameObject>("Pause", "active", AnimationCurve::Constant(0, 0.25f, 1));
    shown->AddCurve<AnimProbe>("Pause", "alpha", AnimationCurve::Linear(0, 0, 0.25f, 1));
    controller->AddBool("Pause");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Hidden", hidden).AddTransition("Shown").If("Pause").Duration(0);
    layer.AddState("Shown", shown).AddTransition("Hidden").IfNot("Pause").Duration(0);
    Use();

    StepSeconds(0.1f);
    EXPECT_FALSE(panel->activeSelf());

    anim->SetBool("Pause", true);
    StepSeconds(0.02f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NEAR(panelProbe->alpha, 0.f, 0.01f);
    StepSeconds(0.1f);
    EXPECT_NEAR(panelProbe->alpha, 0.4f, 0.01f);
    StepSeconds(0.5f);
    EXPECT_NEAR(panelProbe->alpha, 1.f, 1e-4f) << "a non-looping clip holds its last frame";
    EXPECT_TRUE(panel->activeSelf());

    anim->SetBool("Pause", false);
    StepSeconds(0.02f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panelProbe->alpha, 0.f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, intAndFloatConditionsCompareWithTheirThresholds) {
    controller->AddInt("state").AddFloat("speed");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddAnyStateTransition("Aim").Equals("state", 1).Duration(0).NotToSelf();
    layer.AddAnyStateTransition("Power").Equals("state", 2).Duration(0).NotToSelf();
    layer.AddState("Hidden").AddTransition("Run").Greater("speed", 0.5f).Duration(0);
    layer.AddState("Aim").AddTransition("Hidden").NotEqual("state", 1).Duration(0);
    layer.AddState("Power").AddTransition("Hidden").Less("state", 1).Duration(0);
    layer.AddState("Run");
    Use();

    anim->SetFloat("speed", 0.5f);
    Step();
    EXPECT_TRUE(In("Hidden")) << "Greater is strict";
    anim->SetInteger("state", 1);
    Step();
    EXPECT_TRUE(In("Aim"));
    const float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Step(3);
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, t)
        << "NotToSelf keeps the any-state transition from restarting Aim";
    anim->SetInteger("state", 2);
    Step();
    EXPECT_TRUE(In("Power"));
    anim->SetInteger("state", 0);
    Step();
    EXPECT_TRUE(In("Hidden"));
    anim->SetFloat("speed", 0.6f);
    Step();
    EXPECT_TRUE(In("Run"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, anExitTimeTransitionLeavesWhenTheClipEnds) {
    controller->AddTrigger("Hurt");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Idle", HoldAlpha("idle", 1));
    layer.AddState("Hurt", AlphaClip("hurt", 0.5f, false, AnimationCurve::Constant(0, 0.5f, 0)))
        .AddExitTransition()
        .ExitTime(1.f)
        .Duration(0);
    layer.AddAnyStateTransition("Hurt").If("Hurt").Duration(0);
    Use();
    Step();
    anim->SetTrigger("Hurt");
    StepSeconds(0.02f);
    EXPECT_TRUE(In("Hurt"));
    EXPECT_EQ(probe->alpha, 0.f);
    StepSeconds(0.4f);
    EXPECT_TRUE(In("Hurt"));
    StepSeconds(0.12f);
    EXPECT_TRUE(In("Idle")) << "the exit leads back to the layer's default state";
    EXPECT_EQ(probe->alpha, 1.f);
}

TEST_F(AnimatorTest, anExitTimeBelowOneWaitsForTheNextLoopWhenItsConditionComesLate) {
    controller->AddBool("Done");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Loop", HoldAlpha("loop", 0))
        .AddTransition("Out")
        .If("Done")
        .ExitTime(0.5f)
        .Duration(0);
    layer.AddState("Out");
    Use();
    StepSeconds(0.6f);  // past 0.5 of the first loop
    anim->SetBool("Done", true);
    StepSeconds(0.6f);  // to 1.2: not yet
    EXPECT_TRUE(In("Loop"));
    StepSeconds(0.4f);  // crosses 1.5
    EXPECT_TRUE(In("Out"));
}

TEST_F(AnimatorTest, aTransitionBlendsOverItsDuration) {
    controller->AddBool("On");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Off", HoldAlpha("off", 0)).AddTransition("On").If("On").Duration(0.5f);
    layer.AddState("On", HoldAlpha("on", 1));
    Use();
    Step();
    anim->SetBool("On", true);
    StepSeconds(0.02f);  // the blend starts
    StepSeconds(0.24f);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_TRUE(In("Off"));
    EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsName("On"));
    EXPECT_NEAR(probe->alpha, 0.48f, 0.03f);
    const auto clips = anim->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_NEAR(clips[0].weight, 0.52f, 0.03f);
    StepSeconds(0.3f);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(In("On"));
    EXPECT_EQ(probe->alpha, 1.f);
}

// ---- Damped floats ----

TEST_F(AnimatorTest, dampedSetFloatConvergesLikeACriticallyDampedSpring) {
    controller->AddFloat("walkSpeed");
    controller->AddLayer("Base Layer").AddState("Idle");
    Use();
    // With damp time T the remaining gap after t seconds is (1 + 2t/T) e^(-2t/T).
    const float dampTime = 0.2f, dt = 1.f / 120.f;
    auto expectedGap = [&](float t) {
        const float x = 2.f * t / dampTime;
        return (1.f + x) * std::exp(-x);
    };
    float t = 0;
    for (int i = 0; i < 120; ++i) {
        anim->SetFloat("walkSpeed", 1.f, dampTime, dt);
        t += dt;
        if (i == 23 || i == 47 || i == 95) {
            EXPECT_NEAR(1.f - anim->GetFloat("walkSpeed"), expectedGap(t), 0.01f)
                << "at " << t << " s";
        }
    }
    EXPECT_LT(1.f - anim->GetFloat("walkSpeed"), 0.001f);
}

TEST_F(AnimatorTest, dampedSetFloatWithTheStepEqualToTheDampTimeNeverOvershoots) {
    // The walk blend is set with a 0.2 s damp time and a 0.2 s step every frame.
    controller->AddFloat("walkSpeed");
    controller->AddLayer("Base Layer").AddState("Idle");
    Use();
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        anim->SetFloat("walkSpeed", 1.f, 0.2f, 0.2f);
        const float v = anim->GetFloat("walkSpeed");
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.f);
        last = v;
    }
    EXPECT_GT(last, 0.99f);
    anim->SetFloat("walkSpeed", 0.f);
    EXPECT_EQ(anim->GetFloat("walkSpeed"), 0.f) << "a plain set jumps and drops the damping";
}

// ---- Events ----

TEST_F(AnimatorTest, anEventAtHalfTimeCallsItsMethodOncePerLoop) {
    UseLoopWithEvent("Ping");
    StepSeconds(0.4f);
    EXPECT_EQ(probe->Count("Ping"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(probe->Count("Ping"), 1);
    StepSeconds(0.8f);
    EXPECT_EQ(probe->Count("Ping"), 1);
    StepSeconds(2.f);
    EXPECT_EQ(probe->Count("Ping"), 3);
    EXPECT_TRUE(errors.empty());
}

struct EventArgCase {
    const char* name;
    std::string function;
    AnimationEventArg arg;
    std::string expected;
};

const EventArgCase kEventArgs[] = {
    {"noArgument", "Ping", {}, "Ping"},
    {"intArgument", "TakeInt", 3, "TakeInt:3"},
    {"floatArgument", "TakeFloat", 0.25f, "TakeFloat:0.250000"},
    {"boolArgument", "TakeBool", true, "TakeBool:true"},
    {"stringArgument", "TakeString", std::string("reload"), "TakeString:reload"},
};

class AnimatorEventArgTest : public EngineFixture,
                             public testing::WithParamInterface<EventArgCase> {};

TEST_P(AnimatorEventArgTest, reachesTheMethodWithItsArgument) {
    GameObject* go = GameObject::Create("Rig");
    auto* probe = go->AddComponent<AnimProbe>();
    auto* anim = go->AddComponent<Animator>();
    auto clip = AnimationClip::Create("shot", 1.f);
    clip->AddEvent(0.f, GetParam().function, GetParam().arg);
    auto c = std::make_shared<AnimatorController>("Rig");
    c->AddLayer("Base Layer").AddState("Shoot", clip);
    anim->SetRuntimeAnimatorController(c);
    Step();
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0], GetParam().expected);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, AnimatorEventArgTest, testing::ValuesIn(kEventArgs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, anEventNobodyReceivesIsLoggedOnce) {
    UseLoopWithEvent("NoSuchMethod");
    StepSeconds(3.f);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AnimatorTest, eventsAreOffWhenFireEventsIsCleared) {
    UseLoopWithEvent("Ping");
    anim->fireEvents = false;
    StepSeconds(1.f);
    EXPECT_EQ(probe->Count("Ping"), 0);
}

// ---- Play and CrossFade ----

TEST_F(AnimatorTest, playAtNinetyNinePercentLandsInTheStateNearItsEnd) {
    auto timer = AlphaClip("NTimer", 1.f, false, AnimationCurve::Linear(0, 1, 1, 0));
    timer->AddEvent(0.5f, "TakeInt", 50);
    timer->AddEvent(1.f, "TakeInt", 100);
    controller->AddLayer("Base Layer").AddState("Idle", HoldAlpha("idle", 1));
    auto& notify = controller->AddLayer("Notification", 1.f);
    notify.AddState("Hidden");
    notify.AddState("NTimer", timer).AddExitTransition().ExitTime(1.f).Duration(0);
    Use();
    Step();

    anim->Play("NTimer", 1, 0.99f);
    Step();
    const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(1);
    EXPECT_TRUE(info.IsName("NTimer"));
    EXPECT_TRUE(info.IsName("Notification.NTimer"));
    EXPECT_NEAR(info.normalizedTime, 0.99f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 1.f);
    EXPECT_NEAR(probe->alpha, 0.01f, 1e-4f);
    EXPECT_EQ(probe->Count("TakeInt:50"), 0) << "events before the start are skipped";
    Step();
    EXPECT_EQ(probe->Count("TakeInt:100"), 1);
    EXPECT_TRUE(In("Hidden", 1)) << "the exit time was reached";
}

TEST_F(AnimatorTest, playWithNoTimeLeavesAPlayingStateAlone) {
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Idle", HoldAlpha("idle", 1));
    layer.AddState("Weapon In", HoldAlpha("in", 0));
    Use();
    anim->Play("Weapon In");
    StepSeconds(0.5f);
    const float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    anim->Play("Weapon In");
    StepSeconds(0.02f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, t + 0.02f, 1e-5f);
    anim->Play("Weapon In", -1, 0.f);
    Step();
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f) << "from its beginning";
}

TEST_F(AnimatorTest, playOfAnUnknownStateIsLoggedAndChangesNothing) {
    controller->AddLayer("Base Layer").AddState("Idle");
    Use();
    anim->Play("Nope");
    anim->Play("Idle", 4);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, crossFadeBlendsIntoTheStateOverAShareOfTheCurrentOne) {
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Walk", AlphaClip("walk", 2.f, true, AnimationCurve::Constant(0, 2, 0)));
    layer.AddState("Run", HoldAlpha("run", 1));
    Use();
    Step();
    anim->CrossFade("Run", 0.1f);  // a tenth of the 2 s walk
    StepSeconds(0.1f);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_NEAR(probe->alpha, 0.4f, 0.03f);
    StepSeconds(0.14f);
    EXPECT_TRUE(In("Run"));
    anim->CrossFadeInFixedTime("Walk", 0.f);
    Step();
    EXPECT_TRUE(In("Walk")) << "a zero-length fade is a jump";
}

// ---- Layers ----

TEST_F(AnimatorTest, anUpperLayerBlendsOverTheBaseByItsWeight) {
    controller->AddLayer("Base Layer").AddState("Base", HoldAlpha("base", 0));
    controller->AddLayer("Arms", 0.5f).AddState("Over", HoldAlpha("over", 1));
    Use();
    Step();
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-5f);
    anim->SetLayerWeight(1, 0.f);
    Step();
    EXPECT_EQ(probe->alpha, 0.f);
    anim->SetLayerWeight(1, 3.f);
    EXPECT_EQ(anim->GetLayerWeight(1), 1.f);
    anim->SetLayerWeight(0, 0.f);
    EXPECT_EQ(anim->GetLayerWeight(0), 1.f) << "the base layer always plays fully";
    EXPECT_EQ(anim->GetLayerIndex("Arms"), 1);
    EXPECT_EQ(anim->GetLayerName(1), "Arms");
    EXPECT_EQ(anim->layerCount(), 2);
}

TEST_F(AnimatorTest, aHalfWeightLayerOverAFieldTheBaseLeavesHoldsHalfway) {
    GameObject* arm = GameObject::Create("ArmR");
    arm->transform()->SetParent(go->transform());
    arm->transform()->SetLocalEulerAngles({-10, 0, 0});
    probe->alpha = 0;
    auto raise = AnimationClip::Create("raise", 1.f, true);
    raise->AddCurve<AnimProbe>("", "alpha", AnimationCurve::Constant(0, 1, 1));
    raise->AddCurve<Transform>("ArmR", "localEulerAngles.x", AnimationCurve::Constant(0, 1, 10));
    controller->AddLayer("Base Layer").AddState("Idle");
    controller->AddLayer("Arms", 0.5f).AddState("Raise", raise);
    Use();
    Step(30);
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(arm->transform()->localRotation(), Quaternion::identity), 0.f,
                0.05f)
        << "halfway from -10 to 10 degrees, the short way round";
    probe->alpha = 0.8f;  // the game sets the field itself
    Step();
    EXPECT_NEAR(probe->alpha, 0.9f, 1e-5f);
}

TEST_F(AnimatorTest, aColourChannelCurveLeavesTheOtherChannels) {
    probe->tint = Color(0.2f, 0.4f, 0.6f, 1.f);
    auto clip = AnimationClip::Create("fade", 1.f);
    clip->AddCurve<AnimProbe>("", "tint.a", AnimationCurve::Linear(0, 1, 1, 0));
    controller->AddLayer("Base Layer").AddState("Fade", clip);
    Use();
    Step();  // the first step shows the state's start
    StepSeconds(0.5f);
    EXPECT_NEAR(probe->tint.a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(probe->tint.r, 0.2f);
    EXPECT_FLOAT_EQ(probe->tint.b, 0.6f);
}

// ---- Enabled, active, clocks ----

TEST_F(AnimatorTest, aDisabledAnimatorKeepsItsState) {
    controller->AddBool("Run");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Walk", AlphaClip("walk", 1.f, true, AnimationCurve::Linear(0, 0, 1, 1)))
        .AddTransition("Run")
        .If("Run")
        .Duration(0);
    layer.AddState("Run", HoldAlpha("run", 5));
    Use();
    StepSeconds(0.5f);
    const float at = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;

    anim->SetEnabled(false);
    probe->alpha = -1;
    StepSeconds(1.f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, at);
    EXPECT_EQ(probe->alpha, -1.f) << "a disabled animator writes nothing";
    anim->SetBool("Run", true);
    StepSeconds(0.5f);
    EXPECT_TRUE(In("Walk"));

    anim->SetEnabled(true);
    StepSeconds(0.02f);
    EXPECT_TRUE(In("Run")) << "it carries on with the parameters set meanwhile";
}

TEST_F(AnimatorTest, anInactiveObjectKeepsItsAnimatorState) {
    controller->AddLayer("Base Layer").AddState("Walk", HoldAlpha("walk", 1));
    Use();
    Step();
    StepSeconds(0.3f);
    go->SetActive(false);
    StepSeconds(1.f);
    go->SetActive(true);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);
    StepSeconds(0.1f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, unscaledModeRunsAtTimeScaleZero) {
    controller->AddLayer("Base Layer").AddState("Loop", HoldAlpha("loop", 1));
    Use();
    GameObject* world = GameObject::Create("World");
    auto* worldAnim = world->AddComponent<Animator>();
    worldAnim->SetRuntimeAnimatorController(controller);
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    Step();
    Time::SetTimeScale(0);
    StepSeconds(0.5f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(worldAnim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
}

TEST_F(AnimatorTest, physicsModeStepsWithTheFixedSteps) {
    controller->AddLayer("Base Layer").AddState("Loop", HoldAlpha("loop", 1));
    Use();
    anim->updateMode = AnimatorUpdateMode::AnimatePhysics;
    Time::SetFixedDeltaTime(0.02f);
    Step();          // the first evaluation sits at the start
    Step(6, 0.05f);  // 0.3 s: fifteen fixed steps
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f - 0.02f, 0.021f);
    Time::SetTimeScale(0);
    const float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Step(10);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
}

TEST_F(AnimatorTest, speedScalesPlaybackAndZeroFreezesIt) {
    controller->AddFloat("mult", 2.f);
    controller->AddLayer("Base Layer")
        .AddState("Loop", HoldAlpha("loop", 1))
        .SpeedParameter("mult");
    Use();
    anim->speed = 0.5f;
    StepSeconds(0.02f);
    StepSeconds(0.4f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).speedMultiplier, 2.f);
    anim->speed = 0;
    StepSeconds(0.4f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
}

// ---- Controller ----

TEST_F(AnimatorTest, swappingTheControllerResetsParametersAndStates) {
    controller->AddBool("Walk", true);
    controller->AddLayer("Base Layer").AddState("Idle");
    Use();
    anim->SetBool("Walk", false);
    auto police = std::make_shared<AnimatorController>("Police");
    police->AddBool("Walk", true).AddTrigger("Attack");
    police->AddLayer("Base Layer").AddState("Chase");
    anim->SetRuntimeAnimatorController(police);
    EXPECT_EQ(anim->runtimeAnimatorController(), police);
    EXPECT_TRUE(In("Chase"));
    EXPECT_TRUE(anim->GetBool("Walk"));
    anim->SetTrigger("Attack");
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, theControllerListsItsClipsWithNamesAndLengths) {
    auto reload = HoldAlpha("Rifle Reload", 1);
    reload->length = 2.5f;
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Idle", HoldAlpha("Rifle Idle", 1));
    layer.AddState("Reload", reload);
    layer.AddState("Reload Again", reload);
    Use();
    const auto clips = anim->runtimeAnimatorController()->animationClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[1]->name, "Rifle Reload");
    EXPECT_FLOAT_EQ(clips[1]->length, 2.5f);
    const auto playing = anim->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].clip->name, "Rifle Idle");
    EXPECT_EQ(playing[0].weight, 1.f);
}

TEST_F(AnimatorTest, anUnknownParameterIsLoggedOncePerName) {
    controller->AddFloat("speed");
    controller->AddLayer("Base Layer").AddState("Idle");
    Use();
    for (int i = 0; i < 5; ++i) anim->SetBool("Nope", true);
    anim->SetBool("speed", true);  // a float, not a bool
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(anim->GetBool("Nope"));
    EXPECT_EQ(anim->GetFloat("speed"), 0.f);
}

TEST_F(AnimatorTest, parametersAnswerToTheirHashIds) {
    controller->AddFloat("fwd").AddTrigger("Kick");
    controller->AddLayer("Base Layer").AddState("Idle");
    Use();
    const int fwd = Animator::StringToHash("fwd");
    anim->SetFloat(fwd, 3.f);
    EXPECT_EQ(anim->GetFloat("fwd"), 3.f);
    anim->SetTrigger(Animator::StringToHash("Kick"));
    EXPECT_TRUE(anim->GetBool("Kick"));
    EXPECT_EQ(Animator::StringToHash("fwd"), fwd);
    EXPECT_NE(Animator::StringToHash("Fwd"), fwd);
    EXPECT_TRUE(anim->HasState(0, Animator::StringToHash("Base Layer.Idle")));
}

TEST_F(AnimatorTest, aBadTransitionIsLoggedAndLeftOut) {
    controller->AddBool("On");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("A").AddTransition("Missing").If("On");
    layer.AddState("B").AddTransition("A").If("Off");
    layer.AddState("C").AddTransition("A");  // no condition, no exit time
    layer.AddState("D").AddTransition("A").Greater("On", 1);
    Use();
    EXPECT_EQ(errors.size(), 4u);
    anim->SetBool("On", true);
    Step();
    EXPECT_TRUE(In("A"));
}

TEST_F(AnimatorTest, anInstantiatedCopyCarriesOnFromTheOriginalsState) {
    controller->AddBool("Dance", false);
    controller->AddLayer("Base Layer").AddState("Walk", HoldAlpha("walk", 1));
    Use();
    Step();
    StepSeconds(0.2f);
    anim->SetBool("Dance", true);
    GameObject* copy = Object::Instantiate(go);
    auto* copyAnim = copy->GetComponent<Animator>();
    ASSERT_NE(copyAnim, nullptr);
    EXPECT_TRUE(copyAnim->GetBool("Dance"));
    EXPECT_NEAR(copyAnim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
    auto* copyProbe = copy->GetComponent<AnimProbe>();
    copyProbe->alpha = 0;
    probe->alpha = 0;
    StepSeconds(0.02f);
    EXPECT_EQ(copyProbe->alpha, 1.f) << "the copy drives its own object";
}

// ---- Transforms: limbs and root ----

TEST_F(AnimatorTest, limbCurvesPoseChildTransformsAndRootCurvesNeedRootMotion) {
    GameObject* arm = GameObject::Create("ArmL");
    arm->transform()->SetParent(go->transform());
    auto swing = AnimationClip::Create("swing", 1.f, true);
    swing->AddCurve<Transform>("ArmL", "localEulerAngles.x", AnimationCurve::Linear(0, 0, 1, 60));
    swing->AddCurve<Transform>("", "localPosition.z", AnimationCurve::Linear(0, 0, 1, 2));
    controller->AddLayer("Base Layer").AddState("Walk", swing);
    Use();
    Step();
    StepSeconds(0.5f);
    EXPECT_NEAR(Quaternion::Angle(arm->transform()->localRotation(), Quaternion::Euler(30, 0, 0)),
                0.f, 0.1f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3::zero);

    anim->applyRootMotion = true;
    StepSeconds(0.2f);
    EXPECT_NEAR(go->transform()->localPosition().z, 1.4f, 1e-3f);
}

TEST_F(AnimatorTest, aCurveWithNoTargetIsLoggedOnceAndTheRestStillPlays) {
    auto clip = HoldAlpha("clip", 0.5f);
    clip->AddCurve<GameObject>("Missing/Panel", "active", AnimationCurve::Constant(0, 1, 0));
    controller->AddLayer("Base Layer").AddState("S", clip);
    Use();
    StepSeconds(1.f);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(probe->alpha, 0.5f);
}

// ---- IK ----

TEST_F(AnimatorTest, theIKPassReachesEnabledComponentsAndRecordsTheirGoals) {
    controller->AddLayer("Base Layer").AddState("Idle");
    controller->AddLayer("Arms").IKPass().AddState("Hold");
    Use();
    probe->onIK = [](Animator& a, int) {
        a.SetLookAtPosition({0, 1.6f, 10});
        a.SetLookAtWeight(1, 0.25f, 1, 0, 0);
        a.SetIKPosition(AvatarIKGoal::LeftHand, {0.2f, 1.2f, 0.4f});
        a.SetIKRotation(AvatarIKGoal::LeftHand, Quaternion::Euler(0, 90, 0));
        a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 2.f);
        a.SetIKRotationWeight(AvatarIKGoal::LeftHand, 0.5f);
    };
    Step(3);
    EXPECT_EQ(probe->ikLayers, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(anim->lookAt().position, Vector3(0, 1.6f, 10));
    EXPECT_EQ(anim->lookAt().bodyWeight, 0.25f);
    EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0.2f, 1.2f, 0.4f));
    EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.f) << "clamped";
    EXPECT_EQ(anim->GetIKRotationWeight(AvatarIKGoal::LeftHand), 0.5f);
    EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.f);

    probe->SetEnabled(false);
    Step(3);
    EXPECT_EQ(probe->ikLayers.size(), 3u) << "disabled components get no IK pass";
}

// Declares other methods but no IK one: the IK pass must pass it by.
class IKBystander final : public Behaviour {
public:
    int waves = 0;
    void Wave() { ++waves; }
    static void Declare(Declarations<IKBystander>& d) { d.Method("Wave", &IKBystander::Wave); }
};

TEST_F(AnimatorTest, theIKPassReachesEveryComponentThatDeclaresItAndNoOther) {
    controller->AddLayer("Base Layer").AddState("Idle");
    controller->AddLayer("Arms").IKPass().AddState("Hold");
    auto* bystander = go->AddComponent<IKBystander>();
    Use();
    Step(2);
    // Types met after the first frames are looked up then; each of two of a type is reached.
    auto* second = go->AddComponent<AnimProbe>();
    go->AddComponent<IKBystander>();
    Step(2);
    EXPECT_EQ(probe->ikLayers, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(second->ikLayers, (std::vector<int>{1, 1}));
    EXPECT_EQ(bystander->waves, 0);
    go->SendMessage("Wave");
    EXPECT_EQ(bystander->waves, 1) << "its own method still answers by name";
}

}  // namespace
