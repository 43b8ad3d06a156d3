/*
 * Poses the selfie body over its animation, runs the focus effect and swaps the body's wearable
 * items. SwitchAperture starts or cancels the repeating UpdateDOF, which picks a target;
 * LateUpdate moves the focus point toward it a little each frame, so the two meet in focusTarPos.
 * Start has to create the focus point before either can use it. RondomiseLook stands apart and
 * relies on the indices it stored the time before.
 */
#include "interface/Selfie.h"

#include <cmath>

#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "player/Grabber.h"
#include "player/PlayerController.h"

namespace {

// The phone's switch writes 0 or 180 into the camera's yaw; reading it back through the
// rotation gives 179.99..., so "exactly 180" is kept as within a hundredth of a degree.
constexpr float kYawTolerance = 0.01f;

// An index outside the list is ignored, so an empty list or a hero without a headwear entry shows
// nothing.
void Show(const std::vector<Ref<GameObject>>& items, int index, bool on) {
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    if (GameObject* go = items[static_cast<std::size_t>(index)].get()) go->SetActive(on);
}

}  // namespace

void Selfie::Declare(Declarations<Selfie>& d) {
    d.Method("RondomiseLook", &Selfie::RondomiseLook);
    d.Method("UpdateDOF", &Selfie::UpdateDOF);
}

void Selfie::Start() {
    anim = gameObject()->GetComponent<Animator>();
    GameObject* fp = GameObject::Create("_FP");
    focusPoint = fp->transform();
}

PlayerController* Selfie::Player() {
    // Looked up on first need and kept; a failed search is repeated at the next call.
    if (!player) player = gameObject()->GetComponentInParent<PlayerController>();
    return player.get();
}

bool Selfie::FrontFacing() {
    PlayerController* p = Player();
    Camera* cam = p ? p->selfieCam.get() : nullptr;
    if (!cam) return false;
    const float yaw = cam->transform()->localEulerAngles().y;
    // DeltaAngle takes the short way round, so 179.995 and 180.005 both count as front, while
    // 179.9 does not.
    return std::fabs(Mathf::DeltaAngle(yaw, kFrontYaw)) <= kYawTolerance;
}

void Selfie::LateUpdate() {
    // The animator has posed the bones by now; the look overrides its head and arm.
    if (Transform* h = head.get()) {
        if (Transform* t = headTargetCam.get()) h->LookAt(t);
    }
    if (Transform* arm = rightArm.get()) {
        if (Transform* t = handTarget.get()) {
            arm->LookAt(t);
            // The quarter turn must follow LookAt, which sets the whole rotation and would wipe
            // out a turn made before it.
            arm->Rotate({90.f, 0.f, 0.f}, Space::Self);
        }
    }
    if (Animator* a = anim.get()) a->SetFloat("walk", Input::GetAxis("Vertical"));
    const DepthOfField* effect = dof.get();
    Transform* fp = focusPoint.get();
    // At 60 frames a second each frame covers 6/60, a tenth of the remaining way, so the point
    // slows as it arrives.
    if (effect && effect->enabled() && fp)
        fp->SetPosition(Vector3::Lerp(fp->position(), focusTarPos, kFocusGlide * Time::deltaTime()));
}

bool Selfie::SwitchAperture() {
    DepthOfField* effect = dof.get();
    if (!effect) return false;
    const bool on = !effect->enabled();
    effect->SetEnabled(on);
    // The first target is picked one period after switching on; until then the glide still heads
    // for the previous one.
    if (on)
        InvokeRepeating(&Selfie::UpdateDOF, kFocusEverySeconds, kFocusEverySeconds);
    else
        CancelInvoke(&Selfie::UpdateDOF);
    return on;
}

void Selfie::UpdateDOF() {
    DepthOfField* effect = dof.get();
    if (!effect) return;
    // Facing the player, the effect follows the head bone itself and focusTarPos keeps its old
    // value.
    if (FrontFacing()) {
        effect->focalTransform = head;
        return;
    }
    PlayerController* p = Player();
    const Grabber* probe = p ? p->gb.get() : nullptr;
    const GameObject* inFocus = probe ? probe->GetObjecttoFocus() : nullptr;
    if (inFocus)
        focusTarPos = inFocus->transform()->position();
    else
        focusTarPos = transform()->position() + transform()->forward() * kNothingInViewMetres;
    effect->focalTransform = focusPoint;
}

void Selfie::RondomiseLook() {
    // The old items are hidden by their stored indices, so this must come before wearIds changes,
    // or two items of a kind could stay visible.
    Show(headwear, wearIds[0], false);
    Show(moustache, wearIds[1], false);
    Show(beard, wearIds[2], false);
    Show(eyewear, wearIds[3], false);
    Show(costumes, wearIds[4], false);

    const ProgressManager* progress = ProgressManager::Instance();
    wearIds[0] = progress ? progress->selectedCharacter : 0;
    Show(headwear, wearIds[0], true);

    // Drawn in this order so a seeded run dresses the same way.
    std::vector<Ref<GameObject>>* kinds[] = {&moustache, &beard, &eyewear};
    for (int k = 0; k < 3; ++k) {
        const int count = static_cast<int>(kinds[k]->size());
        // An empty list gets index 0 without a draw, and so uses up no random number.
        wearIds[static_cast<std::size_t>(k + 1)] = count > 0 ? looks.Range(0, count) : 0;
        Show(*kinds[k], wearIds[static_cast<std::size_t>(k + 1)], true);
    }
    // The costume stays hidden.
}
