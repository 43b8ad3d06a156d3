#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AnimProbe.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "support/EngineFixture.h"

namespace {

using Clip = std::shared_ptr<AnimationClip>;

Clip Hold(const std::string& name, const char* property, float value, float length = 0.1f, bool loop = false) {
    auto clip = AnimationClip::Create(name, length, loop);
    clip->AddCurve<AnimProbe>("", property, AnimationCurve::Constant(0, length, value));
    return clip;
}

Clip Ease(const std::string& name, const char* property, float from, float to, float length) {
    auto clip = AnimationClip::Create(name, length, false);
    clip->AddCurve<AnimProbe>("", property, AnimationCurve::EaseInOut(0, from, length, to));
    return clip;
}

// Two animators alike in everything but the shortcut, stepped in the same frames: a step the
// shortcut leaves out must leave every driven field, every layer's time and state and every
// event as the full step does.
struct SettledCase {
    const char* name;
    std::function<void(AnimatorController&)> build;
    std::function<void(int frame, Animator&, AnimProbe&)> during;
    int frames = 90;
};

void Nothing(int, Animator&, AnimProbe&) {}

const SettledCase kSettledCases[] = {
    {"screensAtRestOnThreeLayers",
     [](AnimatorController& c) {
         c.AddLayer("Base Layer").AddState("Rest", Hold("Alpha Rest", "alpha", 0.25f));
         c.AddLayer("Tint").AddState("Rest", Hold("Tint Rest", "tint.r", 0.f));
         auto scale = AnimationClip::Create("Scale Rest", 0.1f, false);
         scale->AddCurve<Transform>("", "localScale.x", AnimationCurve::Constant(0, 0.1f, 2.f));
         c.AddLayer("Scale").AddState("Rest", scale);
     },
     Nothing},
    {"anotherWriterMeanwhile",
     [](AnimatorController& c) {
         c.AddLayer("Base Layer").AddState("Rest", Hold("Alpha Rest", "alpha", 0.25f));
         c.AddLayer("Tint").AddState("Rest", Hold("Tint Rest", "tint.r", 0.f));
         c.AddLayer("Level").AddState("Rest", Hold("Level Rest", "level", 3.f));
     },
     [](int frame, Animator&, AnimProbe& p) {
         if (frame == 20) p.alpha = 0.9f;
         if (frame == 40) p.tint.r = -0.f;  // equal to what was written, other bits
         if (frame == 50) p.level = 7;
         if (frame == 60) p.transform()->SetLocalScale({3.f, 1.f, 1.f});
     }},
    {"aBoolShowsAndHidesAScreen",
     [](AnimatorController& c) {
         c.AddBool("Show");
         auto& l = c.AddLayer("Base Layer");
         l.AddState("Hidden", Hold("Hidden", "alpha", 0.f)).AddTransition("Shown").If("Show").Duration(0);
         l.AddState("Shown", Ease("Shown", "alpha", 0.f, 1.f, 0.3f)).AddTransition("Hidden").IfNot("Show").Duration(0.1f);
     },
     [](int frame, Animator& a, AnimProbe&) {
         if (frame == 10) a.SetBool("Show", true);
         if (frame == 40) a.SetBool("Show", false);
         if (frame == 60) a.SetBool("Show", true);
     }},
    {"aTriggerPlaysAnEffectThatRests",
     [](AnimatorController& c) {
         c.AddParameter("Go", AnimatorControllerParameterType::Trigger);
         auto& l = c.AddLayer("Base Layer");
         l.AddState("Rest", Hold("Rest", "alpha", 0.f));
         auto play = Ease("Play", "alpha", 1.f, 0.f, 0.4f);
         play->AddEvent(0.5f, "Ping");
         l.AddState("Play", play).AddExitTransition().ExitTime(1.f).Duration(0);
         l.AddAnyStateTransition("Play").If("Go").Duration(0);
     },
     [](int frame, Animator& a, AnimProbe&) {
         if (frame == 5 || frame == 50) a.SetTrigger("Go");
     }},
    {"aHalfWeightLayerOverTheBase",
     [](AnimatorController& c) {
         c.AddLayer("Base Layer").AddState("Rest", Hold("Base", "alpha", 1.f));
         auto& upper = c.AddLayer("Upper", 0.5f);
         auto both = Hold("Upper", "alpha", 0.2f);
         both->AddCurve<AnimProbe>("", "tint.g", AnimationCurve::Constant(0, 0.1f, 0.3f));
         upper.AddState("Rest", both);
     },
     [](int frame, Animator& a, AnimProbe& p) {
         if (frame == 30) a.SetLayerWeight(1, 0.25f);
         if (frame == 45) p.tint.g = 0.8f;
         if (frame == 60) a.SetLayerWeight(1, 1.f);
     }},
    {"aFrozenBlendStillCreepsTowardItsTarget",
     [](AnimatorController& c) {
         // Only the state blended in drives alpha: each step takes alpha a share of the way
         // from where the last step left it, so the steps differ though the clock stands.
         auto& l = c.AddLayer("Base Layer");
         l.AddState("A", Hold("A", "tint.r", 0.5f, 1.f, true));
         l.AddState("B", Hold("B", "alpha", 0.f, 1.f, true));
     },
     [](int frame, Animator& a, AnimProbe&) {
         if (frame == 5) a.CrossFade("B", 1.f);
         if (frame == 10) a.speed = 0.f;
     },
     150},
    {"aLoopingClipNeverRests",
     [](AnimatorController& c) {
         auto clip = AnimationClip::Create("Pulse", 0.5f, true);
         clip->AddCurve<AnimProbe>("", "alpha", AnimationCurve::EaseInOut(0, 0, 0.5f, 1));
         c.AddLayer("Base Layer").AddState("Pulse", clip);
         c.AddLayer("Tint").AddState("Rest", Hold("Tint Rest", "tint.b", 0.5f));
     },
     Nothing},
    {"rootMotionSwitchedOffAndOn",
     [](AnimatorController& c) {
         auto clip = AnimationClip::Create("Stand", 0.1f, false);
         clip->AddCurve<Transform>("", "localPosition.x", AnimationCurve::Constant(0, 0.1f, 4.f));
         c.AddLayer("Base Layer").AddState("Stand", clip);
     },
     [](int frame, Animator& a, AnimProbe& p) {
         if (frame == 10) a.applyRootMotion = false;
         if (frame == 20) p.transform()->SetLocalPosition({-2.f, 0.f, 0.f});
         if (frame == 30) a.applyRootMotion = true;
     }},
    {"crossFadesPlaysAndAStoppedClock",
     [](AnimatorController& c) {
         auto& l = c.AddLayer("Base Layer");
         auto a = Hold("A", "alpha", 0.1f, 1.f, true);
         a->AddEvent(0.5f, "Ping");  // events of a state at rest still fire
         l.AddState("A", a);
         l.AddState("B", Hold("B", "alpha", 0.7f));
     },
     [](int frame, Animator& a, AnimProbe&) {
         if (frame == 15) a.CrossFade("B", 0.2f);
         if (frame == 40) a.Play("A");
         if (frame == 50) a.speed = 0.f;
         if (frame == 60) a.speed = 1.f;
         if (frame == 70) a.SetEnabled(false);
         if (frame == 75) a.SetEnabled(true);
     },
     120},
};

class AnimatorShortcutTest : public EngineFixture, public testing::WithParamInterface<SettledCase> {
protected:
    struct Rig {
        AnimProbe* probe = nullptr;
        Animator* anim = nullptr;
    };
    Rig Make(const char* name, const std::shared_ptr<AnimatorController>& controller, bool shortcuts) {
        GameObject* go = GameObject::Create(name);
        Rig r;
        r.probe = go->AddComponent<AnimProbe>();
        r.anim = go->AddComponent<Animator>();
        r.anim->SetShortcuts(shortcuts);
        r.anim->SetRuntimeAnimatorController(controller);
        return r;
    }
};

void ExpectSame(const Animator& quick, const Animator& full, const AnimProbe& q, const AnimProbe& f, int frame) {
    EXPECT_TRUE(SameBits(q.alpha, f.alpha)) << "alpha " << q.alpha << " against " << f.alpha << ", frame " << frame;
    EXPECT_TRUE(SameBits(q.tint, f.tint)) << "tint, frame " << frame;
    EXPECT_EQ(q.level, f.level) << "frame " << frame;
    EXPECT_TRUE(SameBits(q.transform()->localPosition(), f.transform()->localPosition())) << "frame " << frame;
    EXPECT_TRUE(SameBits(q.transform()->localScale(), f.transform()->localScale())) << "frame " << frame;
    EXPECT_EQ(q.calls, f.calls) << "frame " << frame;
    for (int layer = 0; layer < full.layerCount(); ++layer) {
        const AnimatorStateInfo qi = quick.GetCurrentAnimatorStateInfo(layer);
        const AnimatorStateInfo fi = full.GetCurrentAnimatorStateInfo(layer);
        EXPECT_EQ(qi.shortNameHash, fi.shortNameHash) << "layer " << layer << ", frame " << frame;
        EXPECT_TRUE(SameBits(qi.normalizedTime, fi.normalizedTime)) << "layer " << layer << ", frame " << frame;
        EXPECT_EQ(quick.IsInTransition(layer), full.IsInTransition(layer)) << "layer " << layer << ", frame " << frame;
    }
}

TEST_P(AnimatorShortcutTest, leavesFieldsTimesAndEventsAsTheFullStepDoes) {
    const SettledCase& c = GetParam();
    auto controller = std::make_shared<AnimatorController>(c.name);
    c.build(*controller);
    const Rig quick = Make("quick", controller, true);
    const Rig full = Make("full", controller, false);
    const float dts[] = {0.02f, 1.f / 60.f, 0.031f};
    for (int frame = 0; frame < c.frames; ++frame) {
        c.during(frame, *quick.anim, *quick.probe);
        c.during(frame, *full.anim, *full.probe);
        Step(1, dts[frame % 3]);
        ExpectSame(*quick.anim, *full.anim, *quick.probe, *full.probe, frame);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AnimatorShortcutTest, testing::ValuesIn(kSettledCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
