// The match HUD animator's graph: one layer per screen or effect, switched by the
// parameters the HUD sets by name. It runs on unscaled time (the canvas's animator).

#include <initializer_list>
#include <string>
#include <utility>

#include "content/common/PanelClips.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchHudParts.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace MatchHudParts {
namespace {

using Clip = std::shared_ptr<AnimationClip>;
using P = AnimatorControllerParameterType;

// Builds a curve from (time, value) pairs given in order. Times are seconds from the clip's start,
// so the last one should match the length passed to Create.
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    for (auto [t, v] : keys) c.AddKey(t, v);
    return c;
}

// A clip that drives only the alpha of the CanvasGroup at `path`. The curve is moved in, and
// `length` has to be given separately because nothing here reads it from the curve.
Clip Alpha(const std::string& name, const char* path, AnimationCurve curve, float length) {
    Clip c = AnimationClip::Create(name, length, false);
    c->AddCurve<CanvasGroup>(path, "alpha", std::move(curve));
    return c;
}
// Holds alpha at 0 for 0.1 s. As the rest state of a layer it keeps the object hidden whenever its
// effect is not playing.
Clip Resting(const std::string& name, const char* path) {
    return Alpha(name, path, AnimationCurve::Constant(0, 0.1f, 0), 0.1f);
}

using PanelClips::BoolScreen;
using PanelClips::Panel;
// A screen the match has no panel for (the phone, mission status, game over): the HUD's
// bool is there for the calls it carries from the city's HUD, and the layer rests.
void RestingScreen(AnimatorController& c, const char* layer) { c.AddLayer(layer).AddState("Hidden"); }

// Adds a two-state layer for a one-shot effect. The trigger jumps to Play from whichever state is
// current, and Play leaves through the exit once its clip has run in full. Both switches have zero
// duration, so nothing is blended: a play clip must end on the values its rest clip holds, or the
// return shows as a jump.
void TriggerEffect(AnimatorController& c, const char* layer, const char* trigger, Clip rest, Clip play) {
    auto& l = c.AddLayer(layer);
    l.AddState("Rest", std::move(rest));
    l.AddState("Play", std::move(play)).AddExitTransition().ExitTime(1.f).Duration(0);
    l.AddAnyStateTransition("Play").If(trigger).Duration(0);
}

// Fades the foot controls and the crosshairs together as ShowFps changes. The transitions have
// zero duration because the quarter-second fade is inside the clips themselves.
void FootControls(AnimatorController& c) {
    auto& l = c.AddLayer("Base Layer");
    auto group = [](const std::string& name, float from, float to) {
        Clip clip = AnimationClip::Create(name, 0.25f, false);
        clip->AddCurve<CanvasGroup>(kFootControls, "alpha", AnimationCurve::EaseInOut(0, from, 0.25f, to));
        // Constant over the whole clip, so touches are let through from the first moment of a
        // fade-out and caught from the first moment of a fade-in, whatever the alpha is by then.
        clip->AddCurve<CanvasGroup>(kFootControls, "blocksRaycasts", AnimationCurve::Constant(0, 0.25f, to));
        clip->AddCurve<CanvasGroup>(kCrosshairs, "alpha", AnimationCurve::EaseInOut(0, from, 0.25f, to));
        return clip;
    };
    // The target is given by name, since Hidden is only added on the next line. No exit time is
    // set, so the switch waits on the bool alone.
    l.AddState("Shown", group("Controls Shown", 0, 1)).AddTransition("Hidden").IfNot("ShowFps").Duration(0);
    l.AddState("Hidden", group("Controls Hidden", 1, 0)).AddTransition("Shown").If("ShowFps").Duration(0);
}

// Adds five layers in the order notice, message, action, kill, badge. The clips share one shape: a
// quick fade in, a hold, then a fade back to 0 that meets the resting clip without a step.
void Pops(AnimatorController& c) {
    Clip notice = AnimationClip::Create("Notice Show", 3.6f, false);
    notice->AddCurve<CanvasGroup>(MatchHud::kNotice, "alpha", Keys({{0, 0}, {0.2f, 1}, {3.1f, 1}, {3.6f, 0}}));
    // Slides from -40 to 20 in the first 0.25 s and then stays put; the last 0.5 s is a fade in
    // place, not a slide back.
    notice->AddCurve<RectTransform>(MatchHud::kNotice, "anchoredPosition.x", Keys({{0, -40.f}, {0.25f, 20.f}, {3.6f, 20.f}}));
    TriggerEffect(c, "Notice", "ShowNtf", Resting("Notice Rest", MatchHud::kNotice), notice);

    Clip banner = AnimationClip::Create("Banner Show", 2.8f, false);
    banner->AddCurve<CanvasGroup>(MatchHud::kBanner, "alpha", Keys({{0, 0}, {0.18f, 1}, {2.4f, 1}, {2.8f, 0}}));
    // Starts a quarter too large and settles to 1 just as the alpha reaches 1. Each axis needs its
    // own curve with the same keys, or the banner would stretch.
    banner->AddCurve<Transform>(MatchHud::kBanner, "localScale.x", Keys({{0, 1.25f}, {0.18f, 1}, {2.8f, 1}}));
    banner->AddCurve<Transform>(MatchHud::kBanner, "localScale.y", Keys({{0, 1.25f}, {0.18f, 1}, {2.8f, 1}}));
    TriggerEffect(c, "Message", "ShowMsg", Resting("Banner Rest", MatchHud::kBanner), banner);

    Clip action = AnimationClip::Create("Action Pop", 1.5f, false);
    action->AddCurve<CanvasGroup>(kAction, "alpha", Keys({{0, 0}, {0.1f, 1}, {1.1f, 1}, {1.5f, 0}}));
    action->AddCurve<Transform>(kAction, "localScale.x", Keys({{0, 1.6f}, {0.15f, 1}, {1.5f, 1}}));
    action->AddCurve<Transform>(kAction, "localScale.y", Keys({{0, 1.6f}, {0.15f, 1}, {1.5f, 1}}));
    TriggerEffect(c, "Action", "AT", Resting("Action Rest", kAction), action);

    // Alpha only: this one appears in place, with no scale pop.
    Clip kill = AnimationClip::Create("Eliminated Show", 2.5f, false);
    kill->AddCurve<CanvasGroup>(kEliminated, "alpha", Keys({{0, 0}, {0.15f, 1}, {2.1f, 1}, {2.5f, 0}}));
    TriggerEffect(c, "Kill", "Kill", Resting("Eliminated Rest", kEliminated), kill);

    Clip badge = AnimationClip::Create("Badge Show", 1.4f, false);
    badge->AddCurve<CanvasGroup>(kBadges, "alpha", Keys({{0, 0}, {0.1f, 1}, {1.1f, 1}, {1.4f, 0}}));
    badge->AddCurve<Transform>(kBadges, "localScale.x", Keys({{0, 1.8f}, {0.14f, 1}, {1.4f, 1}}));
    badge->AddCurve<Transform>(kBadges, "localScale.y", Keys({{0, 1.8f}, {0.14f, 1}, {1.4f, 1}}));
    TriggerEffect(c, "Badge", "ShowBadge", Resting("Badge Rest", kBadges), badge);

}

// Adds the four layers that follow the notification: dead, flash, hurt and crosshair hit.
void Effects(AnimatorController& c) {
    Clip dead = AnimationClip::Create("Dead Show", 3.f, false);
    dead->AddCurve<CanvasGroup>(kDead, "alpha", Keys({{0, 0}, {0.3f, 1}, {2.6f, 1}, {3.f, 0}}));
    TriggerEffect(c, "Dead", "Dead", Resting("Dead Rest", kDead), dead);
    // The flash starts at 0.9 with no fade in, so it is at its brightest on the first frame and
    // gone after 0.45 s.
    TriggerEffect(c, "Flash", "Flash", Resting("Flash Rest", kFlash),
                  Alpha("Flash", kFlash, Keys({{0, 0.9f}, {0.45f, 0}}), 0.45f));
    TriggerEffect(c, "Hurt", "Hurt", Resting("Hurt Rest", kHurt),
                  Alpha("Hurt", kHurt, Keys({{0, 0}, {0.06f, 1}, {0.7f, 0}}), 0.7f));
    // The crosshairs rest on scale 1 and not on Resting, which would hold their alpha at 0. Their
    // alpha belongs to the base layer, so both clips here touch nothing but scale.
    Clip still = AnimationClip::Create("Crosshair Still", 0.1f, false);
    still->AddCurve<Transform>(kCrosshairs, "localScale.x", AnimationCurve::Constant(0, 0.1f, 1));
    still->AddCurve<Transform>(kCrosshairs, "localScale.y", AnimationCurve::Constant(0, 0.1f, 1));
    Clip hit = AnimationClip::Create("Crosshair Hit", 0.18f, false);
    hit->AddCurve<Transform>(kCrosshairs, "localScale.x", Keys({{0, 1.4f}, {0.18f, 1}}));
    hit->AddCurve<Transform>(kCrosshairs, "localScale.y", Keys({{0, 1.4f}, {0.18f, 1}}));
    TriggerEffect(c, "Cross Hit", "CrossHit", still, hit);
}

// The notification slides in, waits ("NTimer") and slides out; playing "NTimer" near its
// end closes it early. It sits on layer 11.
void Notification(AnimatorController& c) {
    while (c.layers.size() < 11) c.AddLayer("Spare " + std::to_string(c.layers.size()));
    // Alpha is held at 1 through each moving clip because the idle clip holds it at 0. With `from`
    // equal to `to`, the same helper makes the clip that waits in place.
    auto slide = [](const std::string& name, float from, float to, float length) {
        Clip clip = AnimationClip::Create(name, length, false);
        clip->AddCurve<CanvasGroup>(kNotification, "alpha", AnimationCurve::Constant(0, length, 1));
        clip->AddCurve<RectTransform>(kNotification, "anchoredPosition.x", AnimationCurve::EaseInOut(0, from, length, to));
        return clip;
    };
    auto& l = c.AddLayer("Notification");
    l.AddState("Idle", Resting("Notification Idle", kNotification));
    // In, NTimer and Out each run to their end before moving on: 0.35 + 4 + 0.3 = 4.65 s from
    // trigger to idle. Each clip starts at the x where the previous one ended, so the zero-length
    // transitions do not show.
    l.AddState("In", slide("Notification In", -340.f, 20.f, 0.35f)).AddTransition("NTimer").ExitTime(1.f).Duration(0);
    l.AddState("NTimer", slide("Notification Timer", 20.f, 20.f, 4.f)).AddTransition("Out").ExitTime(1.f).Duration(0);
    l.AddState("Out", slide("Notification Out", 20.f, -340.f, 0.3f)).AddTransition("Idle").ExitTime(1.f).Duration(0);
    l.AddAnyStateTransition("In").If("Notif").Duration(0);
}

}  // namespace

// Assembles the controller: parameters first, then the layers. A layer's index is its place in
// this sequence, so adding, removing or moving a call shifts the numbers noted beside those after
// it.
std::shared_ptr<AnimatorController> Animator() {
    auto c = std::make_shared<AnimatorController>("Match HUD");
    for (const char* t : {"Hurt", "CrossHit", "Dead", "Kill", "ShowBadge", "ShowMsg", "ShowNtf", "AT", "Flash", "Notif"}) {
        c->AddParameter(t, P::Trigger);
    }
    // True from the start, so the base layer stays in Shown until the HUD clears it.
    c->AddBool("ShowFps", true);
    for (const char* b : {"Pause", "MatchOver", "ShowMob", "MS", "GameOver"}) c->AddBool(b);

    FootControls(*c);                                        // 0
    BoolScreen(*c, "Pause", "Pause", kPause);                // 1
    BoolScreen(*c, "Match Over", "MatchOver", kFinalScores); // 2
    RestingScreen(*c, "Phone");                              // 3: "ShowMob", with the phone panel
    RestingScreen(*c, "Mission");                            // 4: "MS"
    RestingScreen(*c, "Game Over");                          // 5: "GameOver"
    Pops(*c);                                                // 6-10: notice, message, action, kill, badge
    Notification(*c);                                        // 11
    Effects(*c);                                             // 12-15: dead, flash, hurt, crosshair hit
    return c;
}

}  // namespace MatchHudParts
