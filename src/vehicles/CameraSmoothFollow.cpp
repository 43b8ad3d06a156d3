/*
 * Moves a camera rig after its target in fixed steps, each closing a share of the remaining gap,
 * and turns it to face the target's parent. The busted path works on the child camera's local pose
 * alone, which is why OnDisable has just that pose to reset.
 */
#include "vehicles/CameraSmoothFollow.h"

#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace {
constexpr Vector3 kBustedCreep{0.f, 0.f, 2.f};
constexpr float kBustedCreepRate = 0.3f, kBustedRoll = 10.f, kBustedRollRate = 0.6f;
}  // namespace

Transform* CameraSmoothFollow::Camera() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

void CameraSmoothFollow::FixedUpdate() { FollowStep(Time::deltaTime()); }

void CameraSmoothFollow::FollowStep(float dt) {
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->busted) {
        BustedZoom(dt);
        return;
    }
    const Transform* t = target.get();
    if (!t) return;
    Transform* rig = transform();
    // With damping 5 and a 0.02 s step the rig covers a tenth of the gap.
    rig->SetPosition(Vector3::Lerp(rig->position(), t->position(), dt * damping));
    // The rig looks at the helicopter, the target's parent, upright as the target is.
    const Transform* heli = t->parent() ? t->parent() : t;
    const Vector3 look = heli->position() - rig->position();
    // Squared length: under 0.1 mm there is no direction to look along, so the rig keeps its
    // rotation.
    if (look.sqrMagnitude() < 1e-8f) return;
    const Quaternion want = Quaternion::LookRotation(look, t->up());
    rig->SetRotation(smoothRotation ? Quaternion::Slerp(rig->rotation(), want, dt * rotationDamping) : want);
}

void CameraSmoothFollow::BustedZoom(float dt) {
    Transform* cam = Camera();
    // A rig with no child has no camera to move.
    if (!cam) return;
    cam->SetLocalPosition(Vector3::Lerp(cam->localPosition(), kBustedCreep, kBustedCreepRate * dt));
    cam->SetLocalRotation(Quaternion::Lerp(cam->localRotation(), Quaternion::Euler(0.f, 0.f, kBustedRoll), kBustedRollRate * dt));
}

// The next flight starts with the camera back at the rig.
void CameraSmoothFollow::OnDisable() {
    if (Transform* cam = Camera()) {
        cam->SetLocalPosition(Vector3::zero);
        cam->SetLocalRotation(Quaternion::identity);
    }
}
