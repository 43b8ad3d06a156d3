/*
 * Builds the animator controller that moves and fades the parts of the HUD. Create registers the
 * parameters first, then adds one layer after another, each holding small clips that write to HUD
 * objects by path and transitions that fire on a trigger or a bool. Triggers start one-shot
 * effects that return to rest on their own, while bools hold a screen open until they are cleared.
 * Layer order matters: the game-over layer overrides what the base layer writes to the same
 * controls, and the notification is meant to sit at index 11. Transitions written here have zero
 * duration, so the visible motion comes from the clips and not from blending.
 */
#include "content/hud/HudAnimator.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "content/common/PanelClips.h"
#include "content/hud/HudScreens.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace HudAnimator {
namespace {

using Clip = std::shared_ptr<AnimationClip>;
using P = AnimatorControllerParameterType;

// A smooth curve through (time, value) keys.
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    for (auto [t, v] : keys) c.AddKey(t, v);
    return c;
}

using PanelClips::BoolScreen;
using PanelClips::Panel;

// A one-shot effect started by a trigger from any state; it plays once and rests.
void TriggerEffect(AnimatorController& c, const char* layer, const char* trigger, Clip rest, Clip play) {
    auto& l = c.AddLayer(layer);
    l.AddState("Rest", std::move(rest));
    // Exit time is a fraction of the clip, so 1 means the whole effect plays before the layer
    // leaves: 2.8 seconds for the banner, 0.18 for the crosshair hit. No condition is needed to
    // come back to rest.
    l.AddState("Play", std::move(play)).AddExitTransition().ExitTime(1.f).Duration(0);
    l.AddAnyStateTransition("Play").If(trigger).Duration(0);
}

// Makes a clip that writes nothing but a CanvasGroup's alpha. Keep the length equal to the time of
// the curve's last key, because exit times are measured against the clip's length: a shorter clip
// would cut the fade off and a longer one would delay the return to rest.
Clip Alpha(const std::string& name, const char* path, AnimationCurve curve, float length) {
    Clip c = AnimationClip::Create(name, length, false);
    c->AddCurve<CanvasGroup>(path, "alpha", std::move(curve));
    return c;
}

// Fades the on-foot controls and the crosshairs together over a quarter of a second, following
// ShowFps. The two states differ only in the direction of the fade.
void FootControls(AnimatorController& c) {
    auto& l = c.AddLayer("Base Layer");
    auto group = [](const std::string& name, float from, float to) {
        Clip clip = AnimationClip::Create(name, 0.25f, false);
        clip->AddCurve<CanvasGroup>(HudPaths::kFootControls, "alpha", AnimationCurve::EaseInOut(0, from, 0.25f, to));
        // Held at the target value for the whole clip and not eased, so touches are accepted or
        // refused from the first frame while the alpha is still moving. Controls that are fading
        // out therefore can't catch a touch.
        clip->AddCurve<CanvasGroup>(HudPaths::kFootControls, "blocksRaycasts", AnimationCurve::Constant(0, 0.25f, to));
        clip->AddCurve<CanvasGroup>(HudPaths::kCrosshairs, "alpha", AnimationCurve::EaseInOut(0, from, 0.25f, to));
        return clip;
    };
    l.AddState("Shown", group("Controls Shown", 0, 1)).AddTransition("Hidden").IfNot("ShowFps").Duration(0);
    l.AddState("Hidden", group("Controls Hidden", 1, 0)).AddTransition("Shown").If("ShowFps").Duration(0);
}

// The banner fades in by 0.18 seconds while shrinking from 1.25 to its normal size, holds until
// 2.4 and is gone at 2.8. The rest clip writes only alpha, as the scale doesn't matter while the
// banner is invisible.
void Banner(AnimatorController& c) {
    Clip rest = Alpha("Banner Rest", HudPaths::kBanner, AnimationCurve::Constant(0, 0.1f, 0), 0.1f);
    Clip show = AnimationClip::Create("Banner Show", 2.8f, false);
    show->AddCurve<CanvasGroup>(HudPaths::kBanner, "alpha", Keys({{0, 0}, {0.18f, 1}, {2.4f, 1}, {2.8f, 0}}));
    show->AddCurve<Transform>(HudPaths::kBanner, "localScale.x", Keys({{0, 1.25f}, {0.18f, 1}, {2.8f, 1}}));
    show->AddCurve<Transform>(HudPaths::kBanner, "localScale.y", Keys({{0, 1.25f}, {0.18f, 1}, {2.8f, 1}}));
    TriggerEffect(c, "Message", "ShowMsg", rest, show);
}

void ActionText(AnimatorController& c) {
    Clip rest = Alpha("Action Rest", HudPaths::kAction, AnimationCurve::Constant(0, 0.1f, 0), 0.1f);
    Clip pop = AnimationClip::Create("Action Pop", 1.5f, false);
    pop->AddCurve<CanvasGroup>(HudPaths::kAction, "alpha", Keys({{0, 0}, {0.1f, 1}, {1.1f, 1}, {1.5f, 0}}));
    // The text rises quickly from 90 to 110 while it pops in, then drifts on slowly to 130, still
    // moving as the alpha falls from 1.1 seconds onwards.
    pop->AddCurve<RectTransform>(HudPaths::kAction, "anchoredPosition.y", Keys({{0, 90}, {0.15f, 110}, {1.5f, 130}}));
    pop->AddCurve<Transform>(HudPaths::kAction, "localScale.x", Keys({{0, 1.6f}, {0.15f, 1}, {1.5f, 1}}));
    pop->AddCurve<Transform>(HudPaths::kAction, "localScale.y", Keys({{0, 1.6f}, {0.15f, 1}, {1.5f, 1}}));
    TriggerEffect(c, "Action", "AT", rest, pop);
}

void ScreenEffects(AnimatorController& c) {
    // The flash has no fade-in: it starts at 0.9 and decays. The hurt effect below rises from 0 to
    // full in 0.06 seconds and then takes until 0.7 to clear.
    TriggerEffect(c, "Flash", "Flash", Alpha("Flash Rest", HudPaths::kFlash, AnimationCurve::Constant(0, 0.1f, 0), 0.1f),
                  Alpha("Flash", HudPaths::kFlash, Keys({{0, 0.9f}, {0.45f, 0}}), 0.45f));
    TriggerEffect(c, "Hurt", "Hurt", Alpha("Hurt Rest", HudPaths::kHurt, AnimationCurve::Constant(0, 0.1f, 0), 0.1f),
                  Alpha("Hurt", HudPaths::kHurt, Keys({{0, 0}, {0.06f, 1}, {0.7f, 0}}), 0.7f));

    // The crosshair hit writes scale only. The crosshairs' alpha belongs to the base and game-over
    // layers, and a curve for it here, on a later layer, would compete with them.
    Clip still = AnimationClip::Create("Crosshair Still", 0.1f, false);
    still->AddCurve<Transform>(HudPaths::kCrosshairs, "localScale.x", AnimationCurve::Constant(0, 0.1f, 1));
    still->AddCurve<Transform>(HudPaths::kCrosshairs, "localScale.y", AnimationCurve::Constant(0, 0.1f, 1));
    Clip hit = AnimationClip::Create("Crosshair Hit", 0.18f, false);
    hit->AddCurve<Transform>(HudPaths::kCrosshairs, "localScale.x", Keys({{0, 1.4f}, {0.18f, 1}}));
    hit->AddCurve<Transform>(HudPaths::kCrosshairs, "localScale.y", Keys({{0, 1.4f}, {0.18f, 1}}));
    TriggerEffect(c, "Cross Hit", "CrossHit", still, hit);
}

// The notification slides in from the right edge, waits with its countdown bar running
// ("NTimer") and slides out; playing "NTimer" near its end closes it early.
void Notification(AnimatorController& c) {
    using namespace HudPaths;
    // Each moving clip also holds the object active, since the idle clip switches it off; without
    // that curve the slide would run on a hidden object.
    auto slide = [](const std::string& name, float from, float to, float length) {
        Clip clip = AnimationClip::Create(name, length, false);
        clip->AddCurve<GameObject>(kNotification, "active", AnimationCurve::Constant(0, length, 1));
        clip->AddCurve<RectTransform>(kNotification, "anchoredPosition.x", AnimationCurve::EaseInOut(0, from, length, to));
        return clip;
    };
    Clip idle = AnimationClip::Create("Notification Idle", 0.1f, false);
    idle->AddCurve<GameObject>(kNotification, "active", AnimationCurve::Constant(0, 0.1f, 0));
    idle->AddCurve<RectTransform>(kNotification, "anchoredPosition.x", AnimationCurve::Constant(0, 0.1f, kNotificationOut));
    Clip timer = AnimationClip::Create("Notification Timer", 5.f, false);
    timer->AddCurve<GameObject>(kNotification, "active", AnimationCurve::Constant(0, 5.f, 1));
    timer->AddCurve<RectTransform>(kNotification, "anchoredPosition.x", AnimationCurve::Constant(0, 5.f, kNotificationIn));
    // Linear, so the bar shows the true share of time left: half full at 2.5 seconds. This clip's
    // length is also how long the notification waits, so change the 5 seconds in all its curves
    // together.
    timer->AddCurve<Image>(kNotificationTimer, "fillAmount", AnimationCurve::Linear(0, 1, 5.f, 0));

    // Any layer index below 11 is a screen of its own; the notification sits at 11.
    while (c.layers.size() < 11) c.AddLayer("Spare " + std::to_string(c.layers.size()));
    auto& l = c.AddLayer("Notification");
    l.AddState("Idle", idle);
    l.AddState("In", slide("Notification In", kNotificationOut, kNotificationIn, 0.35f))
        .AddTransition("NTimer").ExitTime(1.f).Duration(0);
    l.AddState("NTimer", timer).AddTransition("Out").ExitTime(1.f).Duration(0);
    l.AddState("Out", slide("Notification Out", kNotificationIn, kNotificationOut, 0.3f)).AddTransition("Idle").ExitTime(1.f).Duration(0);
    // Starts from whichever state the layer is in, so a new notification can begin its slide while
    // an earlier one is waiting. Undisturbed, one takes 0.35 + 5 + 0.3 = 5.65 seconds from trigger
    // to idle.
    l.AddAnyStateTransition("In").If("Notif").Duration(0);
}

// A panel that slides along y between `out` and `in` as it shows (a bool holds it in) and
// back out before it switches off. States: "Hidden" (off), "Shown", "Hiding".
void SlidingScreen(AnimatorController& c, const char* layer, const char* param, const char* path, float out, float in,
                   float length) {
    using PanelClips::Panel;
    const std::string name(layer);
    Clip hidden = Panel(name + " Hidden", path, false);
    hidden->AddCurve<RectTransform>(path, "anchoredPosition.y", AnimationCurve::Constant(0, 0.2f, out));
    Clip shown = AnimationClip::Create(name + " Shown", length, false);
    shown->AddCurve<GameObject>(path, "active", AnimationCurve::Constant(0, length, 1));
    // Fully opaque at 60 percent of the slide: with a length of 0.3 the alpha reaches 1 at 0.18
    // seconds, and the panel travels on until 0.3.
    shown->AddCurve<CanvasGroup>(path, "alpha", AnimationCurve::EaseInOut(0, 0, length * 0.6f, 1));
    shown->AddCurve<RectTransform>(path, "anchoredPosition.y", AnimationCurve::EaseInOut(0, out, length, in));
    Clip hiding = AnimationClip::Create(name + " Hiding", length, false);
    hiding->AddCurve<GameObject>(path, "active", AnimationCurve::Constant(0, length, 1));
    hiding->AddCurve<CanvasGroup>(path, "alpha", AnimationCurve::EaseInOut(0, 1, length, 0));
    hiding->AddCurve<RectTransform>(path, "anchoredPosition.y", AnimationCurve::EaseInOut(0, in, length, out));

    auto& l = c.AddLayer(layer);
    l.AddState("Hidden", hidden).AddTransition("Shown").If(param).Duration(0);
    l.AddState("Shown", shown).AddTransition("Hiding").IfNot(param).Duration(0);
    // Hiding exists because the Hidden clip switches the object off, which would cut the slide
    // short. It keeps the panel active until its clip ends, and setting the bool again before then
    // sends the panel back to Shown.
    auto& h = l.AddState("Hiding", hiding);
    h.AddTransition("Shown").If(param).Duration(0);
    h.AddTransition("Hidden").ExitTime(1.f).Duration(0);
}

// The game-over screen stands over the play controls: while it shows, the on-foot controls,
// the crosshairs and the vehicle panels are faded out and take no touches, so the only way
// on is the screen's own buttons. Hidden, it gives the vehicle panels back (the on-foot
// controls and crosshairs are the base layer's, which holds them again by itself).
void GameOverScreen(AnimatorController& c) {
    using namespace HudPaths;
    constexpr float kFade = 0.6f;
    Clip hidden = PanelClips::Panel("Game Over Hidden", kGameOver, false);
    Clip shown = AnimationClip::Create("Game Over Shown", kFade, false);
    shown->AddCurve<GameObject>(kGameOver, "active", AnimationCurve::Constant(0, kFade, 1));
    shown->AddCurve<CanvasGroup>(kGameOver, "alpha", AnimationCurve::EaseInOut(0, 0, kFade, 1));
    // The line drops from 1.6 to slightly under its normal size at 0.25 seconds and settles at 1
    // by 0.4, before the screen's own fade ends at 0.6.
    shown->AddCurve<Transform>(kGameOverLine, "localScale.x", Keys({{0, 1.6f}, {0.25f, 0.95f}, {0.4f, 1.f}}));
    shown->AddCurve<Transform>(kGameOverLine, "localScale.y", Keys({{0, 1.6f}, {0.25f, 0.95f}, {0.4f, 1.f}}));
    // Constant zeros, so these go dark and stop taking touches on the first frame, not gradually.
    // They override the base layer, which may still be holding the same controls at 1, because
    // this layer comes after it.
    for (const char* covered : {kFootControls, kCrosshairs}) {
        shown->AddCurve<CanvasGroup>(covered, "alpha", AnimationCurve::Constant(0, kFade, 0));
        shown->AddCurve<CanvasGroup>(covered, "blocksRaycasts", AnimationCurve::Constant(0, kFade, 0));
    }
    // The death's slow motion names itself at the top; the game over's line says it all.
    shown->AddCurve<CanvasGroup>(kPowerLabel, "alpha", AnimationCurve::Constant(0, kFade, 0));
    // No other layer here writes the label's or the vehicle panels' alpha, so the Hidden clip has
    // to put back what Shown took away. Hidden is also the resting state, so these values are
    // written during normal play too.
    hidden->AddCurve<CanvasGroup>(kPowerLabel, "alpha", AnimationCurve::Constant(0, 0.2f, 1));
    for (const char* panel : kVehiclePanels) {
        shown->AddCurve<CanvasGroup>(panel, "alpha", AnimationCurve::Constant(0, kFade, 0));
        shown->AddCurve<CanvasGroup>(panel, "blocksRaycasts", AnimationCurve::Constant(0, kFade, 0));
        hidden->AddCurve<CanvasGroup>(panel, "alpha", AnimationCurve::Constant(0, 0.2f, 1));
        hidden->AddCurve<CanvasGroup>(panel, "blocksRaycasts", AnimationCurve::Constant(0, 0.2f, 1));
    }
    auto& l = c.AddLayer("Game Over");
    l.AddState("Hidden", hidden).AddTransition("Shown").If("GameOver").Duration(0);
    l.AddState("Shown", shown).AddTransition("Hidden").IfNot("GameOver").Duration(0);
}

}  // namespace

// The parameter names are plain strings that must match both the conditions in the layers and the
// code that sets them. The numbers beside the calls are layer indices, so inserting or reordering
// a call shifts the layers after it.
std::shared_ptr<AnimatorController> Create() {
    auto c = std::make_shared<AnimatorController>("HUD");
    for (const char* t : {"CrossHit", "AT", "ShowMsg", "Flash", "Hurt", "Notif"}) c->AddParameter(t, P::Trigger);
    // Starts true so that the base layer stays in Shown; with false its IfNot transition would
    // hide the controls as soon as the HUD runs. The bools below are added without a value.
    c->AddBool("ShowFps", true);
    for (const char* b : {"Pause", "ShowDLG", "MS", "GameOver", "ShowMob"}) c->AddBool(b);

    FootControls(*c);                                              // 0
    BoolScreen(*c, "Pause", "Pause", HudPaths::kPause);            // 1
    GameOverScreen(*c);                                            // 2
    SlidingScreen(*c, "Dialogue", "ShowDLG", HudPaths::kDialogue, HudPaths::kDialogueOut, HudPaths::kDialogueIn,
                  0.3f);                                           // 3
    SlidingScreen(*c, "Mission", "MS", HudPaths::kMission, HudPaths::kMissionOut, HudPaths::kMissionIn,
                  0.3f);                                           // 4
    SlidingScreen(*c, "Phone", "ShowMob", HudScreens::kPhone, HudScreens::kPhoneOut, HudScreens::kPhoneIn,
                  0.35f);                                          // 5
    Banner(*c);                                                    // 6
    ActionText(*c);                                                // 7
    ScreenEffects(*c);                                             // 8, 9, 10
    Notification(*c);                                              // 11
    return c;
}

}  // namespace HudAnimator
