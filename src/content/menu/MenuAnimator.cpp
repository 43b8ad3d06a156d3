/*
 * Builds a controller with one layer per screen, each running the same four-state graph on its own
 * bool, so the two screens open and close independently. Still makes the clips for the resting
 * states and Move those for the fades; Screen wires them into a layer, and Create adds the bools
 * before the layers whose transitions name them.
 */
#include "content/menu/MenuAnimator.h"

#include <string>

#include "content/menu/MenuCanvas.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace MenuAnimator {
namespace {

using Clip = std::shared_ptr<AnimationClip>;

constexpr float kIn = 0.25f, kOut = 0.18f;
constexpr float kRise = 40.f;  // the card comes up from this far below its place

Clip Still(const std::string& name, const char* screen, const char* card, bool shown) {
    Clip c = AnimationClip::Create(name, 0.1f, false);
    c->AddCurve<GameObject>(screen, "active", AnimationCurve::Constant(0, 0.1f, shown ? 1.f : 0.f));
    c->AddCurve<CanvasGroup>(screen, "alpha", AnimationCurve::Constant(0, 0.1f, shown ? 1.f : 0.f));
    c->AddCurve<RectTransform>(card, "anchoredPosition.y", AnimationCurve::Constant(0, 0.1f, 0.f));
    return c;
}

Clip Move(const std::string& name, const char* screen, const char* card, bool in) {
    const float length = in ? kIn : kOut;
    Clip c = AnimationClip::Create(name, length, false);
    // Active holds at 1 on the way out too, or the fade would not be seen; the Hidden clip is what
    // switches the screen off.
    c->AddCurve<GameObject>(screen, "active", AnimationCurve::Constant(0, length, 1.f));
    c->AddCurve<CanvasGroup>(screen, "alpha", AnimationCurve::EaseInOut(0, in ? 0.f : 1.f, length, in ? 1.f : 0.f));
    // Drops to 0 from the start of the fade out, so a leaving screen no longer catches touches.
    c->AddCurve<CanvasGroup>(screen, "blocksRaycasts", AnimationCurve::Constant(0, length, in ? 1.f : 0.f));
    // Coming in, y runs from -40 to 0; going out it sinks half as far, from 0 to -20.
    c->AddCurve<RectTransform>(card, "anchoredPosition.y",
                               AnimationCurve::EaseInOut(0, in ? -kRise : 0.f, length, in ? 0.f : -kRise * 0.5f));
    return c;
}

// Hidden -> Showing -> Shown while the bool holds; Hiding -> Hidden when it drops.
void Screen(AnimatorController& c, const char* layer, const char* param, const char* screen, const char* card) {
    const std::string n(layer);
    auto& l = c.AddLayer(layer);
    l.AddState("Hidden", Still(n + " Hidden", screen, card, false)).AddTransition("Showing").If(param).Duration(0);
    auto& showing = l.AddState("Showing", Move(n + " Showing", screen, card, true));
    showing.AddTransition("Hiding").IfNot(param).Duration(0);
    // Shown takes over at the clip's end with the values the fade finished on (alpha 1, y 0), so
    // the cut without a blend does not show.
    showing.AddTransition("Shown").ExitTime(1.f).Duration(0);
    l.AddState("Shown", Still(n + " Shown", screen, card, true)).AddTransition("Hiding").IfNot(param).Duration(0);
    auto& hiding = l.AddState("Hiding", Move(n + " Hiding", screen, card, false));
    // Lets a screen asked for again in mid-fade turn back without passing through Hidden.
    hiding.AddTransition("Showing").If(param).Duration(0);
    hiding.AddTransition("Hidden").ExitTime(1.f).Duration(0);
}

}  // namespace

std::shared_ptr<AnimatorController> Create() {
    auto c = std::make_shared<AnimatorController>("Main Menu");
    c->AddBool("showConsent");
    c->AddBool("ShowSettings");
    Screen(*c, "Settings", "ShowSettings", MenuCanvas::kSettings, MenuCanvas::kSettingsCard);
    Screen(*c, "Consent", "showConsent", MenuCanvas::kConsent, MenuCanvas::kConsentCard);
    return c;
}

}  // namespace MenuAnimator
