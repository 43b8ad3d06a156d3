/*
 * Drives UI fields with animation curves through an Animator and reads the result back from the
 * components. A table feeds one parameterized test: a row adds its component to a fresh object,
 * binds a constant curve to one property of it, and the field is compared with the curve's value
 * after two frames. The second test runs a two-state controller that switches a panel on, fades it
 * and slides it while the time scale is zero. Curves find their target by object name below the
 * Animator on the fixture's canvas, so the names given to MakeRect and AddCurve must agree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "UiFixture.h"

namespace {

// One curve on one UI field, held at `value` by a clip; `read` gives the field back.
struct FieldCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(GameObject&)> add;  // the component the curve drives
    // Takes the value as an argument, so the curve and the expectation are fed from the same
    // number.
    std::function<void(AnimationClip&, float)> curve;
    float value;
    std::function<float(GameObject&)> read;
};

// Captures the pointer, not the characters, so the property name must outlive the row; the string
// literals in the table do. The curve spans 0 to 1 s, the whole length of the clip the test makes.
template <class T>
std::function<void(AnimationClip&, float)> Curve(const char* property) {
    return [property](AnimationClip& clip, float v) {
        clip.AddCurve<T>("Widget", property, AnimationCurve::Constant(0, 1, v));
    };
}

// Curves carry floats, so booleans go in as 0 or 1 and `read` turns them back into the same
// numbers; one comparison then serves every row. The RectTransform rows add nothing because
// MakeRect already gives the object one.
const FieldCase kFields[] = {
    {"canvasGroupAlpha", [](GameObject& g) { g.AddComponent<CanvasGroup>(); },
     Curve<CanvasGroup>("alpha"), 0.25f,
     [](GameObject& g) { return g.GetComponent<CanvasGroup>()->alpha; }},
    {"canvasGroupInteractable", [](GameObject& g) { g.AddComponent<CanvasGroup>(); },
     Curve<CanvasGroup>("interactable"), 0.f,
     [](GameObject& g) { return g.GetComponent<CanvasGroup>()->interactable ? 1.f : 0.f; }},
    {"imageAlphaChannel", [](GameObject& g) { g.AddComponent<Image>(); },
     Curve<Image>("color.a"), 0.4f,
     [](GameObject& g) { return g.GetComponent<Image>()->color().a; }},
    {"imageFill", [](GameObject& g) { g.AddComponent<Image>(); }, Curve<Image>("fillAmount"),
     0.6f, [](GameObject& g) { return g.GetComponent<Image>()->fillAmount(); }},
    {"imageEnabled", [](GameObject& g) { g.AddComponent<Image>(); }, Curve<Image>("enabled"),
     0.f, [](GameObject& g) { return g.GetComponent<Image>()->enabled() ? 1.f : 0.f; }},
    {"rawImageRed", [](GameObject& g) { g.AddComponent<RawImage>(); },
     Curve<RawImage>("color.r"), 0.3f,
     [](GameObject& g) { return g.GetComponent<RawImage>()->color().r; }},
    {"textGreen", [](GameObject& g) { g.AddComponent<Text>(); }, Curve<Text>("color.g"), 0.7f,
     [](GameObject& g) { return g.GetComponent<Text>()->color().g; }},
    {"textSize", [](GameObject& g) { g.AddComponent<Text>(); }, Curve<Text>("fontSize"), 30.f,
     [](GameObject& g) { return static_cast<float>(g.GetComponent<Text>()->fontSize()); }},
    {"slidingPanel", [](GameObject&) {}, Curve<RectTransform>("anchoredPosition.y"), -120.f,
     [](GameObject& g) { return g.GetComponent<RectTransform>()->anchoredPosition().y; }},
    {"growingBar", [](GameObject&) {}, Curve<RectTransform>("sizeDelta.x"), 260.f,
     [](GameObject& g) { return g.GetComponent<RectTransform>()->sizeDelta().x; }},
    {"buttonLocked", [](GameObject& g) { g.AddComponent<Button>(); },
     Curve<Button>("interactable"), 0.f,
     [](GameObject& g) { return g.GetComponent<Button>()->interactable ? 1.f : 0.f; }},
    {"toggleOn", [](GameObject& g) { g.AddComponent<Toggle>(); }, Curve<Toggle>("isOn"), 1.f,
     [](GameObject& g) { return g.GetComponent<Toggle>()->isOn() ? 1.f : 0.f; }},
    {"sliderValue", [](GameObject& g) { g.AddComponent<Slider>(); }, Curve<Slider>("value"),
     0.8f, [](GameObject& g) { return g.GetComponent<Slider>()->value(); }},
};

class UiCurves : public UiFixture, public testing::WithParamInterface<FieldCase> {};

TEST_P(UiCurves, driveTheirFieldThroughTheAnimator) {
    const FieldCase& c = GetParam();
    GameObject* widget = MakeRect("Widget", {.5f, .5f}, {.5f, .5f}, {}, {100, 40});
    c.add(*widget);
    auto clip = AnimationClip::Create("Hold", 1.f, true);
    c.curve(*clip, c.value);
    auto controller = std::make_shared<AnimatorController>("Widget");
    controller->AddLayer("Base Layer").AddState("Hold", clip);
    canvasObject->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
    // The curve is constant, so the exact clip time reached after two frames does not matter.
    Step(2);
    EXPECT_NEAR(c.read(*widget), c.value, 1e-4f);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Table, UiCurves, testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

// The pause screen: the HUD's animator runs on unscaled time, so the panel still fades in
// and slides down when the game stops time in the same frame it sets the bool.
TEST_F(UiFixture, thePausePanelFadesInOnUnscaledTimeWhileTheGameIsStopped) {
    GameObject* panel = MakeRect("Pause", {.5f, .5f}, {.5f, .5f}, {0, 60}, {400, 300});
    panel->AddComponent<Image>();
    auto* group = panel->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
    // The panel starts inactive, so the clip's "active" curve has to switch it on. That works
    // because the Animator sits on the canvas object, which stays active.
    panel->SetActive(false);

    auto hidden = AnimationClip::Create("PauseHidden", 0.2f);
    hidden->AddCurve<GameObject>("Pause", "active", AnimationCurve::Constant(0, 0.2f, 0));
    hidden->AddCurve<CanvasGroup>("Pause", "alpha", AnimationCurve::Constant(0, 0.2f, 0));
    auto shown = AnimationClip::Create("PauseShown", 0.2f);
    shown->AddCurve<GameObject>("Pause", "active", AnimationCurve::Constant(0, 0.2f, 1));
    shown->AddCurve<CanvasGroup>("Pause", "alpha", AnimationCurve::Linear(0, 0, 0.2f, 1));
    shown->AddCurve<RectTransform>("Pause", "anchoredPosition.y",
                                   AnimationCurve::Linear(0, 60, 0.2f, 0));
    auto controller = std::make_shared<AnimatorController>("HUD");
    controller->AddBool("Paused");
    auto& layer = controller->AddLayer("Base Layer");
    // A zero duration switches states without a blend, so the alpha checked below comes from the
    // shown clip alone.
    layer.AddState("Hidden", hidden).AddTransition("Shown").If("Paused").Duration(0);
    layer.AddState("Shown", shown).AddTransition("Hidden").IfNot("Paused").Duration(0);
    auto* anim = canvasObject->AddComponent<Animator>([](Animator& a) {
        a.updateMode = AnimatorUpdateMode::UnscaledTime;
    });
    anim->SetRuntimeAnimatorController(controller);
    Step(3);

    anim->SetBool("Paused", true);
    // Time stops before the next Step, so no frame with running game time helps the fade along.
    Time::SetTimeScale(0.f);
    Step(6);  // 0.1 s of real time
    EXPECT_TRUE(panel->activeSelf());
    // Six frames of 1/60 s make 0.1 s, half of the 0.2 s clip, so alpha stands near 0.5. The
    // tolerance of 0.1 equals 0.02 s of fade, a little more than one frame.
    EXPECT_NEAR(group->alpha, 0.5f, 0.1f);
    Step(12);
    // Eighteen frames make 0.3 s, past the clip's end, so the last values must hold: alpha 1 and y
    // 0.
    EXPECT_NEAR(group->alpha, 1.f, 1e-4f);
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->anchoredPosition().y, 0.f, 1e-3f);
    Tap({640, 360});
    EXPECT_TRUE(events().IsPointerOverGameObject(0)) << "the shown panel takes touches";

    anim->SetBool("Paused", false);
    Time::SetTimeScale(1.f);
    // One frame is enough to hide the panel: the transition has no duration and the hidden clip
    // holds "active" at 0 from its start.
    Step();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
