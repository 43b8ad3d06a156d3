/*
 * Follows a car with the same ChaseCamera functions as CameraControl, but with fewer frame
 * effects. Physics steps move the rig in the Far view; LateUpdate then eases the field of view and
 * the camera's local pose, rolls the anchor and, in first person, pins the rig to the mount.
 * SetTargets fills the car references that these steps test, and a missing one skips only the part
 * that needs it.
 */
#include "vehicles/CameraControl22.h"

// Sections: set-up, the chase step (the car camera's own), the frame's effects.

#include <cmath>
#include <optional>

#include "activities/StuntDetect.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "vehicles/ChaseCameraRig.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/Motor.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleParent.h"

namespace {

// Effects, per second.
constexpr float kBoostFov = 80.f, kNormalFov = 60.f, kFovRate = 2.f;
constexpr float kShakePosRate = 20.f, kShakeRotRate = 30.f;
constexpr float kDriftRoll = 5.f, kDriftRollRate = 2.f, kSettleRate = 3.f;

constexpr float kShakeStart = 1.f, kShakePeriod = 0.05f;

Quaternion Roll(float z) { return Quaternion::Euler(0.f, 0.f, z); }

}  // namespace

void CameraControl22::Declare(Declarations<CameraControl22>& d) {
    d.Method("SetBumpRotation", &CameraControl22::SetBumpRotation);
}

// --- Set-up -------------------------------------------------------------------------------

void CameraControl22::Awake() {
    tr = transform();
    cam = GetComponentInChildren<Camera>(true);
    Initialize();
    InvokeRepeating(&CameraControl22::SetBumpRotation, kShakeStart, kShakePeriod);
}

void CameraControl22::SetTargets(Ref<Transform> car, Ref<Transform> fpv) {
    // A car may be handed over before Awake has run, so both references are filled here if still
    // empty.
    if (!tr) tr = transform();
    if (!cam) cam = GetComponentInChildren<Camera>(true);
    target = car;
    FPVTarget = fpv;
    Transform* t = target.get();
    motor = t ? t->gameObject()->GetComponentInChildren<Motor>() : nullptr;
    assist = t ? t->gameObject()->GetComponent<VehicleAssist>() : nullptr;
    stunt = t ? t->gameObject()->GetComponent<StuntDetect>() : nullptr;
    Initialize();
}

void CameraControl22::Initialize() { ChaseCamera::Initialize(*this); }

void CameraControl22::SetInput(float x, float y) {
    xInput = x;
    yInput = y;
}

// Only chooses new targets; MotorEffects eases towards them, and just while boosting.
void CameraControl22::SetBumpRotation() { ChaseCamera::NextBump(*this, shakeRandom_); }

void CameraControl22::OnDestroy() {
    // The look frame is a separate object, so the rig removes it when it goes.
    if (Transform* l = lookObj.get()) Destroy(l->gameObject());
}

// --- Chase ----------------------------------------------------------------------------------

void CameraControl22::FixedUpdate() {
    // Only the chase view chases: first person and top down leave the rig where it is.
    if (angle == CameraAngle::Far && target && targetBody) ChaseStep();
}

void CameraControl22::ChaseStep() { ChaseCamera::Step(*this); }

// --- Frame effects --------------------------------------------------------------------------

void CameraControl22::LateUpdate() {
    // No busted zoom here: the effects run every frame.
    const float dt = Time::deltaTime();
    // Without a motor the field of view and the camera's local pose stay as they are, while the
    // anchor roll and the mount still run.
    if (motor) MotorEffects(dt);
    AnchorRoll(dt);
    if (angle == CameraAngle::FirstPerson) {
        if (Transform* mount = FPVTarget.get()) {
            if (tr) tr->SetPositionAndRotation(mount->position(), mount->rotation());
        }
    }
}

// The boost look in every view, top down included.
void CameraControl22::MotorEffects(float dt) {
    Camera* c = cam.get();
    Motor* m = motor.get();
    if (!c || !m) return;
    Transform* ct = c->transform();
    if (m->boosting) {
        // At 0.02 s a frame the fraction is 0.04, so 60 goes to 60.8 and then to 61.568, slowing
        // as it nears 80.
        c->fieldOfView = Mathf::Lerp(c->fieldOfView, kBoostFov, kFovRate * dt);
        ct->SetLocalPosition(Vector3::Lerp(ct->localPosition(), tarPos, kShakePosRate * dt));
        ct->SetLocalRotation(Quaternion::Lerp(ct->localRotation(), Roll(tarZRot), kShakeRotRate * dt));
        return;
    }
    c->fieldOfView = Mathf::Lerp(c->fieldOfView, kNormalFov, kFovRate * dt);
    // Once the boost ends the leftover shake offset and roll fade out, rather than snapping back
    // to the anchor.
    ct->SetLocalPosition(Vector3::Lerp(ct->localPosition(), Vector3::zero, kShakePosRate * dt));
    ct->SetLocalRotation(Quaternion::Lerp(ct->localRotation(), Quaternion::identity, kShakeRotRate * dt));
}

void CameraControl22::AnchorRoll(float dt) {
    Transform* a = camAnchor.get();
    if (!a) return;
    if (Drifting()) {
        const VehicleAssist* va = assist.get();
        // targetBody is used only when the car has no VehicleAssist. An assist whose own body is
        // empty gives a yaw rate of 0, not that of targetBody.
        const Rigidbody* body = va ? va->rb.get() : targetBody.get();
        const float yawRate = body ? body->angularVelocity().y : 0.f;
        // A yaw rate of 1 rad/s sets a target of -5 degrees; a 0.02 s frame closes 4% of the gap,
        // about 0.2 degrees from level.
        a->SetLocalRotation(Quaternion::Lerp(a->localRotation(), Roll(-kDriftRoll * yawRate), kDriftRollRate * dt));
        return;
    }
    // Settling at 3 against 2 for leaning in makes the roll leave faster than it builds.
    a->SetLocalRotation(Quaternion::Lerp(a->localRotation(), Quaternion::identity, kSettleRate * dt));
}

// Drifting is the car's stunt detector's.
bool CameraControl22::Drifting() const {
    // A car without a detector counts as not drifting, so the anchor settles level.
    const StuntDetect* s = stunt.get();
    return s && s->drifting;
}
