// The online menu's panel animator, on the menu object: one layer per panel, each held by
// its bool ("ShowBasic", "ShowCC", "ShowLD", "ShowChest", "ShowPM"). The main canvas (the
// menu's first child, whose being on lets the stage be tapped) is off while the loadout or
// the chest view covers the stage.

#include <string>

#include "content/common/PanelClips.h"
#include "content/online/LobbyParts.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace LobbyScene {
namespace {

using Clip = std::shared_ptr<AnimationClip>;

constexpr float kPop = 0.16f;  // the private options' fold

void StageLayer(AnimatorController& c) {
    auto hold = [](const char* name, bool on) {
        Clip clip = AnimationClip::Create(name, 0.1f, false);
        clip->AddCurve<GameObject>(kMainCanvas, "active", AnimationCurve::Constant(0, 0.1f, on ? 1.f : 0.f));
        return clip;
    };
    auto& l = c.AddLayer("Stage");
    auto& open = l.AddState("Open", hold("Stage Open", true));
    open.AddTransition("Covered").If("ShowLD").Duration(0);
    open.AddTransition("Covered").If("ShowChest").Duration(0);
    l.AddState("Covered", hold("Stage Covered", false)).AddTransition("Open").IfNot("ShowLD").IfNot("ShowChest").Duration(0);
}

// The options stay on: closed they are faded out and let touches through, shrunk a little.
void PrivateOptions(AnimatorController& c) {
    auto fold = [](const char* name, bool open, float length) {
        Clip clip = AnimationClip::Create(name, length, false);
        const float a0 = open ? 0.f : 1.f, a1 = open ? 1.f : 0.f;
        const float s0 = open ? 0.92f : 1.f, s1 = open ? 1.f : 0.92f;
        clip->AddCurve<CanvasGroup>(kPrivateOptions, "alpha", AnimationCurve::EaseInOut(0, a0, length, a1));
        clip->AddCurve<CanvasGroup>(kPrivateOptions, "blocksRaycasts", AnimationCurve::Constant(0, length, open ? 1.f : 0.f));
        clip->AddCurve<Transform>(kPrivateOptions, "localScale.x", AnimationCurve::EaseInOut(0, s0, length, s1));
        clip->AddCurve<Transform>(kPrivateOptions, "localScale.y", AnimationCurve::EaseInOut(0, s0, length, s1));
        return clip;
    };
    Clip rest = AnimationClip::Create("Private Rest", 0.1f, false);
    rest->AddCurve<CanvasGroup>(kPrivateOptions, "alpha", AnimationCurve::Constant(0, 0.1f, 0.f));
    rest->AddCurve<CanvasGroup>(kPrivateOptions, "blocksRaycasts", AnimationCurve::Constant(0, 0.1f, 0.f));
    auto& l = c.AddLayer("Private Match");
    l.AddState("Rest", rest).AddTransition("Open").If("ShowPM").Duration(0);
    l.AddState("Open", fold("Private Open", true, kPop)).AddTransition("Closing").IfNot("ShowPM").Duration(0);
    auto& closing = l.AddState("Closing", fold("Private Closing", false, kPop));
    closing.AddTransition("Open").If("ShowPM").Duration(0);
    closing.AddTransition("Rest").ExitTime(1.f).Duration(0);
}

}  // namespace

std::shared_ptr<AnimatorController> PanelAnimator() {
    auto c = std::make_shared<AnimatorController>("Online Menu");
    c->AddBool("ShowBasic", true);
    for (const char* b : {"ShowCC", "ShowLD", "ShowChest", "ShowPM"}) c->AddBool(b);
    StageLayer(*c);                                                // 0
    PanelClips::BoolScreen(*c, "Basic", "ShowBasic", kBasic);    // 1
    PanelClips::BoolScreen(*c, "Customise", "ShowCC", kCustomise);
    PanelClips::BoolScreen(*c, "Loadout", "ShowLD", kLoadout);
    PanelClips::BoolScreen(*c, "Chest", "ShowChest", kChest);
    PrivateOptions(*c);
    PanelClips::BoolScreen(*c, "Customiser", "ShowCC", kCustomiser);
    return c;
}

}  // namespace LobbyScene
