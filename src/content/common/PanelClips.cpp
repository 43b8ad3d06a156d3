/*
 * Builds the animation clips and the two-state layer that switch a panel by a bool. The fade lives
 * in the shown clip's alpha curve, since both transitions last zero seconds; hiding is therefore
 * immediate.
 */
#include "content/common/PanelClips.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace PanelClips {

std::shared_ptr<AnimationClip> Panel(const std::string& name, const char* path, bool shown, float fade) {
    std::shared_ptr<AnimationClip> c = AnimationClip::Create(name, fade, false);
    c->AddCurve<GameObject>(path, "active", AnimationCurve::Constant(0, fade, shown ? 1.f : 0.f));
    // With the default fade of 0.2, alpha climbs from 0 to 1 in 0.2 seconds while the active flag
    // is already 1, so the rise can be seen.
    c->AddCurve<CanvasGroup>(path, "alpha",
                             shown ? AnimationCurve::EaseInOut(0, 0, fade, 1) : AnimationCurve::Constant(0, fade, 0));
    return c;
}

void BoolScreen(AnimatorController& c, const char* layer, const char* param, const char* path) {
    auto& l = c.AddLayer(layer);
    l.AddState("Hidden", Panel(std::string(layer) + " Hidden", path, false)).AddTransition("Shown").If(param).Duration(0);
    l.AddState("Shown", Panel(std::string(layer) + " Shown", path, true)).AddTransition("Hidden").IfNot(param).Duration(0);
}

}  // namespace PanelClips
