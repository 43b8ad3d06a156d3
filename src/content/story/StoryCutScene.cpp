#include "content/story/StoryCutScene.h"

// Sections: the camera work; the shots; building the intro (camera, stand-in, canvas).

#include <algorithm>
#include <cmath>

#include "activities/MissionControl.h"
#include "content/hud/HudScreensKit.h"
#include "content/story/StoryDialogues.h"
#include "content/story/StoryGiver.h"
#include "content/world/Props.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

using DC = DefaultControls;

// ---- the camera work ---------------------------------------------------------------------------

void IntroCamera::Declare(Declarations<IntroCamera>&) {}

float IntroCamera::Length() const {
    float total = 0.f;
    for (const Shot& s : shots) total += s.seconds;
    return total;
}

namespace {

// Inside a shot the camera drifts with a gentle ease; the last shot settles fully.
float Ease(float u, bool settle) {
    const float smooth = Mathf::SmoothStep(0.f, 1.f, u);
    return settle ? smooth : Mathf::Lerp(u, smooth, 0.5f);
}

}  // namespace

IntroCamera::Pose IntroCamera::PoseAt(float t) const {
    if (shots.empty()) return {Vector3::zero, Quaternion::identity};
    float start = 0.f;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        const bool last = i + 1 == shots.size();
        if (t < start + s.seconds || last) {
            const float u = s.seconds > 0.f ? Mathf::Clamp01((t - start) / s.seconds) : 1.f;
            const float e = Ease(u, last);
            const Vector3 at = Vector3::Lerp(s.from, s.to, e);
            const Vector3 look = Vector3::Lerp(s.lookFrom, s.lookTo, e);
            return {at, Quaternion::LookRotation(look - at)};
        }
        start += s.seconds;
    }
    return {Vector3::zero, Quaternion::identity};
}

int IntroCamera::CaptionAt(float t) const {
    float start = 0.f;
    for (const Shot& s : shots) {
        if (t < start + s.seconds) return s.caption;
        start += s.seconds;
    }
    return shots.empty() ? -1 : shots.back().caption;
}

void IntroCamera::OnEnable() {
    // Every replay (the intro trigger re-arms it until the first visit) starts from the top.
    time = 0.f;
    ended = false;
    Apply();
    // The HUD's readouts and first-launch help wait until the city has been shown.
    if (UIManager* ui = UIManager::Instance()) {
        if (Canvas* c = ui->GetComponent<Canvas>(); c && c->enabled()) {
            c->SetEnabled(false);
            hiddenHud_ = c;
        }
    }
}

void IntroCamera::OnDisable() {
    if (Canvas* c = hiddenHud_.get()) c->SetEnabled(true);
    hiddenHud_ = {};
}

void IntroCamera::LateUpdate() {
    if (ended) return;
    time += Time::deltaTime();
    Apply();
    if (time < Length()) return;
    // The last shot has played: the cut scene ends itself before the story's own timer.
    ended = true;
    if (MissionControl* story = MissionControl::Control()) story->EndCutScene();
}

void IntroCamera::Apply() {
    if (Transform* c = cam.get()) {
        const Pose p = PoseAt(time);
        c->SetPositionAndRotation(p.position, p.rotation);
    }
    if (Text* line = caption.get()) {
        const int k = CaptionAt(time);
        line->SetText(k >= 0 && k < static_cast<int>(captions.size()) ? captions[static_cast<std::size_t>(k)] : "");
    }
    if (Image* black = fade.get()) {
        // Up from black at the start, so the first frame is never a half-drawn city.
        const float a = 1.f - Mathf::Clamp01(time / StoryCutScene::kFadeSeconds);
        Color c = black->color();
        c.a = a;
        black->SetColor(c);
    }
}

namespace StoryCutScene {
namespace {

using namespace HudScreensKit;

// ---- the shots ---------------------------------------------------------------------------------

}  // namespace

std::vector<IntroCamera::Shot> IntroShots(Vector3 giver, float giverYaw) {
    // In front of Kiril at head height, a little to his left, looking at his face.
    const Quaternion facing = Quaternion::Euler(0.f, giverYaw, 0.f);
    const Vector3 face = giver + Vector3(0.f, 1.45f, 0.f);
    const Vector3 close = giver + facing * Vector3(1.3f, 1.75f, 4.2f);
    const Vector3 above = giver + facing * Vector3(14.f, 14.f, 24.f);
    // Only the city and the harbour are streamed in round a new game's spawn: the shots stay
    // over them.
    return {
        // High over the north-west, the downtown towers ahead.
        {{-260.f, 170.f, 160.f}, {-150.f, 150.f, 70.f}, {0.f, 40.f, -175.f}, {10.f, 60.f, -200.f}, 10.f, 0},
        // Threading between the towers by the avenues' crossing.
        {{-70.f, 72.f, -60.f}, {55.f, 82.f, -118.f}, {0.f, 55.f, -175.f}, {90.f, 40.f, -265.f}, 10.f, 1},
        // Low over the park and the first hero's corner, down the avenue to the south.
        {{70.f, 32.f, -112.f}, {-30.f, 24.f, -225.f}, {8.f, 2.f, -160.f}, {-20.f, 4.f, -345.f}, 10.f, 2},
        // The container terminal and its red cranes.
        {{300.f, 62.f, -540.f}, {170.f, 42.f, -615.f}, {230.f, 16.f, -690.f}, {110.f, 6.f, -700.f}, 11.f, 3},
        // Over the water by the west piers, turning towards the harbour office.
        {{-215.f, 18.f, -770.f}, {-95.f, 13.f, -735.f}, {-160.f, 2.f, -700.f}, {-5.f, 4.f, -655.f}, 10.f, 4},
        // Down into Kiril's yard.
        {above, close, giver + Vector3(0.f, 0.8f, 0.f), face, 9.f, 5},
        // A last look at him.
        {close, close + facing * Vector3(-0.2f, -0.05f, -0.5f), face, face, 4.f, 5},
    };
}

GameObject* SceneCamera(GameObject* parent, const std::string& name, float fieldOfView) {
    GameObject* camObj = GameObject::Create(name);
    camObj->transform()->SetParent(parent->transform(), false);
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>([fieldOfView](Camera& c) {
        c.fieldOfView = fieldOfView;
        c.farClipPlane = 2000.f;
        c.clearFlags = CameraClearFlags::Skybox;
        c.layerCullDistances[Props::kPropsLayer] = Props::kPropsCullDistance;
        c.layerCullSpherical = true;
        c.depth = 5.f;
    });
    camObj->AddComponent<AudioListener>();
    return camObj;
}

IntroCamera* Rig(GameObject* root, const std::string& label, const std::string& skipName,
                 std::vector<IntroCamera::Shot> shots, std::vector<std::string> captions) {
    GameObject* camObj = SceneCamera(root, label + " Camera", 50.f);

    // The canvas: letterbox bars, the caption, the fade and the skip control.
    GameObject* canvas = DC::CreateCanvas(label + " Canvas", {1280.f, 720.f});
    canvas->transform()->SetParent(root->transform(), false);
    canvas->GetComponent<Canvas>()->sortingOrder = 40;
    for (const bool top : {true, false}) {
        Image* bar = DC::CreateImage(canvas, top ? "Letterbox Top" : "Letterbox Bottom", Color(0.f, 0.f, 0.f, 0.92f));
        RectTransform* r = bar->rectTransform();
        r->SetAnchors({0.f, top ? 1.f : 0.f}, {1.f, top ? 1.f : 0.f});
        r->SetPivot({0.5f, top ? 1.f : 0.f});
        r->SetAnchoredPosition({0.f, 0.f});
        r->SetSizeDelta({0.f, 78.f});
        bar->SetRaycastTarget(false);
    }
    Text* line = Outlined(Label(canvas, "Caption", "", 30, TextAnchor::MiddleCenter, kBottom, kBottom, {0.f, 18.f},
                                {1100.f, 44.f}, true, Color(1.f, 0.96f, 0.86f)),
                          2.f, 0.8f);
    Image* black = DC::CreateImage(canvas, "Fade", Color(0.f, 0.f, 0.f, 1.f));
    DC::Fill(black->gameObject());
    black->SetRaycastTarget(false);

    Button* skip = Pill(canvas, skipName, "SKIP", kGold, kInk, {150.f, 52.f}, PlayIcon());
    DC::Place(skip->gameObject(), kTopRight, kTopRight, {-24.f, -13.f}, {150.f, 52.f});
    skip->onClick.AddListener([] {
        if (MissionControl* story = MissionControl::Control()) story->EndCutScene();
    });

    return root->AddComponent<IntroCamera>([&](IntroCamera& k) {
        k.shots = std::move(shots);
        k.captions = std::move(captions);
        k.cam = camObj->transform();
        k.caption = line;
        k.fade = black;
    });
}

GameObject* BuildIntro(Vector3 giver, float giverYaw) {
    GameObject* root = GameObject::Create(kIntroName);
    Rig(root, "Intro", kSkipName, IntroShots(giver, giverYaw), StoryDialogues::IntroCaptions());

    // Kiril waving at his spot: the giver himself is only shown once the intro has run.
    GameObject* standIn = StoryGiver::KirilBody("Kiril (Intro)");
    standIn->transform()->SetParent(root->transform(), false);
    standIn->transform()->SetPositionAndRotation(giver, Quaternion::Euler(0.f, giverYaw, 0.f));
    if (Animator* a = standIn->GetComponent<Animator>()) a->SetRuntimeAnimatorController(StoryGiver::IntroController());
    root->SetActive(false);
    return root;
}

}  // namespace StoryCutScene
