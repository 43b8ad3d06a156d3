// The online menu's panels and its 3D stage: the camera gliding to its viewpoint with a
// hand-held sway, the turntable, the chest tap and the turning light rays.
//
// Sections: panels (the animator's five booleans), camera and sway, the frame (rays, chest
// tap, glide), the turntable.

#include "online/interface/MPMenuUI.h"

#include <optional>

#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "online/interface/CharacterCustomiser.h"
#include "services/AdManager.h"

namespace {
constexpr float kPressedScale = 0.95f;    // the private-match button while its options are open
constexpr float kRaysTurnRate = 10.f;     // degrees a second about the rays' own forward axis
constexpr float kChestReach = 100.f;      // metres of the chest tap's ray
constexpr float kTurntableReach = 200.f;  // metres of the turntable's ray
constexpr float kCameraGlideRate = 5.f;   // of the camera towards its viewpoint, per second
constexpr float kTurntableFollowRate = 12.f;
constexpr const char* kChestName = "Chest";
constexpr int kChestGift = 6;             // the rewarded video that opens the chest ("RV_Morvi")

// Viewpoints.
constexpr int kMainView = 0;
constexpr int kCustomisationView = 1;
constexpr int kChestView = 5;

// The pointer as the menu reads it: the first finger on the screen (the mouse is that finger
// on a desktop).
std::optional<Touch> Pointer() {
    if (Input::touchCount() <= 0) return std::nullopt;
    return Input::GetTouch(0);
}

bool Pressed(const std::optional<Touch>& p) { return p && p->phase == TouchPhase::Began; }

bool Released(const std::optional<Touch>& p) {
    return p && (p->phase == TouchPhase::Ended || p->phase == TouchPhase::Canceled);
}

// What a ray from the main camera through the pointer hits within `reach`.
std::optional<RaycastHit> PointerRay(Vector2 screen, float reach, int layerMask) {
    const Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return Physics::Raycast(cam->ScreenPointToRay(screen), reach, layerMask);
}
}  // namespace

// ---- panels --------------------------------------------------------------------------

void MPMenuUI::ShowPrivateMatchOptions() {
    Animator* a = anim.get();
    const bool open = a && a->GetBool("ShowPM");
    if (GameObject* button = privateMatch.get()) {
        const float s = open ? 1.f : kPressedScale;
        button->transform()->SetLocalScale({s, s, s});
    }
    if (a) a->SetBool("ShowPM", !open);
    if (AudioSource* source = aud.get(); source && swoosh) source->PlayOneShot(swoosh);
}

void MPMenuUI::ShowBasicMenu(bool show) {
    if (Animator* a = anim.get()) a->SetBool("ShowBasic", show);
}

void MPMenuUI::OpenMorvi(bool open) {
    if (Animator* a = anim.get()) {
        a->SetBool("ShowBasic", !open);
        a->SetBool("ShowCC", open);
    }
    SetCamtarget(open ? kCustomisationView : kMainView);
    if (AudioSource* source = aud.get(); source && swoosh) source->PlayOneShot(swoosh);
    if (open) return;
    if (CharacterCustomiser* maker = playerMaker.get()) maker->MakeAnimations();
}

void MPMenuUI::OpenLoadout(bool open) {
    if (Animator* a = anim.get()) {
        a->SetBool("ShowBasic", !open);
        a->SetBool("ShowLD", open);
    }
    if (AudioSource* source = aud.get(); source && swoosh) source->PlayOneShot(swoosh);
}

void MPMenuUI::CloseMorviChest() {
    if (Animator* a = anim.get()) {
        a->SetBool("ShowBasic", true);
        a->SetBool("ShowChest", false);
    }
    SetCamtarget(kMainView);
}

void MPMenuUI::MakeStore() {
    CharacterCustomiser* maker = playerMaker.get();
    if (!maker) {
        Debug::Log("the online menu has no character editor: no store, and the costume stays as it is");
        return;
    }
    maker->MakeMorviStore();
    maker->GetAnimations();
    maker->LoadCostume();
}

// ---- the chest ---------------------------------------------------------------------------

void MPMenuUI::OpenChest() {
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedVideo(kChestGift);
    else Debug::Log("the chest needs the advert service; it stays shut");
}

void MPMenuUI::GiveMorviItem() {
    Debug::Log("giving item");
    if (CharacterCustomiser* maker = playerMaker.get()) maker->UnlockMorviItem();
}

// ---- camera and sway -----------------------------------------------------------------

void MPMenuUI::SetCamtarget(int camId) {
    if (camId < 0 || camId >= static_cast<int>(camtargets.size()) || !camtargets[static_cast<std::size_t>(camId)]) {
        Debug::LogErrorF("the online menu has no camera viewpoint ", camId, "; the camera stays on its way");
        return;
    }
    camTarget = camtargets[static_cast<std::size_t>(camId)];
}

void MPMenuUI::HandCam() {
    // Each axis -1 or 0: the sway only ever leans back, down and to the left of the viewpoint.
    const Vector3 lean(static_cast<float>(Random::Range(-1, 1)), static_cast<float>(Random::Range(-1, 1)),
                       static_cast<float>(Random::Range(-1, 1)));
    camMotionPos = lean.normalized() * camdist;
}

// ---- the frame -----------------------------------------------------------------------

void MPMenuUI::Update() {
    const float dt = Time::deltaTime();
    if (Transform* r = rays.get(); r && r->gameObject()->activeInHierarchy()) {
        r->Rotate(Vector3::forward, kRaysTurnRate * dt, Space::Self);
    }

    // The chest answers only while the menu's panels (its first child) are up.
    Transform* panels = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    if (!panels || !panels->gameObject()->activeInHierarchy()) return;
    const std::optional<Touch> p = Pointer();
    if (!Pressed(p)) return;
    const std::optional<RaycastHit> hit = PointerRay(p->position, kChestReach, Physics::kDefaultRaycastLayers);
    const Collider* c = hit ? hit->collider.get() : nullptr;
    if (!c || c->gameObject()->name() != kChestName) return;
    SetCamtarget(kChestView);
    Animator* a = anim.get();
    if (!a) return;
    a->SetBool("ShowChest", true);
    if (a->GetBool("ShowBasic")) a->SetBool("ShowBasic", false);
    else if (a->GetBool("ShowCC")) a->SetBool("ShowCC", false);
}

void MPMenuUI::LateUpdate() {
    const float dt = Time::deltaTime();
    if (Transform* cam = myCamera.get(); cam && camTarget) {
        cam->SetPosition(Vector3::Lerp(cam->position(), camTarget->position(), dt * kCameraGlideRate));
    }
    if (Transform* sway = camRoot.get()) {
        sway->SetLocalPosition(Vector3::Lerp(sway->localPosition(), camMotionPos, dt * camSpeed));
    }
    RotateVrel();
}

// ---- the turntable -------------------------------------------------------------------

void MPMenuUI::RotateVrel() {
    const std::optional<Touch> p = Pointer();
    if (Pressed(p) && PointerRay(p->position, kTurntableReach, vrelmask)) {
        vrelTouched = true;
        lastXPos = p->position.x;
    }
    if (Released(p)) {
        vrelTouched = false;
        return;
    }
    if (!vrelTouched || !p) return;
    const float dt = Time::deltaTime();
    yRot += (lastXPos - p->position.x) * rotatespeed * dt;
    if (Transform* model = leVrel.get()) {
        const Quaternion goal = Quaternion::AngleAxis(yRot, Vector3::up);
        model->SetRotation(Quaternion::Slerp(model->rotation(), goal, dt * kTurntableFollowRate));
    }
    lastXPos = p->position.x;
}
