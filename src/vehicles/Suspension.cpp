/*
 * Turns the wheel's contact distance into spring, damper and hard-contact accelerations on the
 * vehicle's body. Start finds the body and wheel and builds the hard collider. After that the
 * physics step works out camber and travel direction first, then compression, then the forces,
 * then the collider's shape. Drive passes through last: the wheel's feedback RPM goes up to the
 * suspension's DriveForce, whose drive then goes down to the wheel's. The force code relies on
 * FixedUpdate having checked that the root and its norm exist.
 */
#include "vehicles/Suspension.h"

#include <cmath>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/DriveForce.h"
#include "vehicles/F.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/SuspensionPropertyToggle.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace {
float Sin(float deg) { return std::sin(deg * Mathf::Deg2Rad); }

// A popped tyre counts as the bare rim. Otherwise pressure blends the two radii: rim 0.2, tyre
// 0.35 and pressure 0.8 give 0.32.
float TyreRadius(const Wheel& w) {
    return w.popped ? w.rimRadius : Mathf::Lerp(w.rimRadius, w.tireRadius, w.tirePressure);
}
}  // namespace

void Suspension::Start() {
    tr = transform();
    rb = F::GetTopmostParentComponent<Rigidbody>(tr.get());
    vp = F::GetTopmostParentComponent<VehicleParent>(tr.get());
    targetDrive = gameObject()->GetComponent<DriveForce>();
    if (const VehicleParent* root = vp.get()) {
        flippedSide = Vector3::Dot(tr->forward(), root->transform()->right()) < 0.f;
    }
    // Mirrors caster between the two sides, so it has to be set before the collider below is
    // tilted.
    flippedSideFactor = flippedSide ? -1.f : 1.f;
    initialRotation = tr->localRotation();
    if (!wheel) {
        // The wheel is the child that carries one.
        for (Transform* c : tr->children()) {
            if (Wheel* w = c->gameObject()->GetComponent<Wheel>()) {
                wheel = w;
                break;
            }
        }
    }
    // Needs the wheel looked up above, and has to run before the collider takes camberAngle, which
    // it does just once, at creation.
    GetCamber();
    const Wheel* w = wheel.get();
    if (generateHardCollider && w) {
        GameObject* go = GameObject::Create("Compress Collider");
        go->SetLayer(GlobalControl::statics().ignoreWheelCastLayer);
        go->transform()->SetParent(tr.get(), false);
        go->transform()->SetLocalEulerAngles({camberAngle, 0.f, -casterAngle * flippedSideFactor});
        compressCol = go->AddComponent<CapsuleCollider>([&](CapsuleCollider& c) {
            c.SetDirection(1);
            c.SetRadius(std::max(0.001f, w->rimWidth * hardColliderRadiusFactor));
            c.SetHeight(2.f * TyreRadius(*w));
            c.SetMaterial(GlobalControl::statics().frictionlessMatStatic);
        });
        compressTr = go->transform();
        hardColliderRadiusFactorPrev = hardColliderRadiusFactor;
    }
    steerRangeMax = std::max(steerRangeMin, steerRangeMax);
    properties = gameObject()->GetComponent<SuspensionPropertyToggle>();
    if (properties) UpdateProperties();
}

void Suspension::UpdateProperties() {
    const SuspensionPropertyToggle* p = properties.get();
    if (!p) return;
    using P = SuspensionToggledProperty::Properties;
    // Entries apply in list order: the last one for a property wins, and a property that is not
    // listed keeps its value.
    for (const SuspensionToggledProperty& t : p->properties) {
        switch (t.property) {
            case P::steerEnable: steerEnabled = t.toggled; break;
            case P::steerInvert: steerInverted = t.toggled; break;
            case P::driveEnable: driveEnabled = t.toggled; break;
            case P::driveInvert: driveInverted = t.toggled; break;
            case P::ebrakeEnable: ebrakeEnabled = t.toggled; break;
            case P::skidSteerBrake: skidSteerBrake = t.toggled; break;
        }
    }
}

void Suspension::GetCamber() {
    const Wheel* w = wheel.get();
    if (solidAxleCamber && oppositeWheel && w && w->connected) {
        const Wheel* other = oppositeWheel->wheel.get();
        const Transform* rimA = w->rim.get();
        const Transform* rimB = other ? other->rim.get() : nullptr;
        if (!rimA || !rimB) return;  // keeps its camber
        // Direction to the other rim in this object's space. On a level axle with the other rim
        // along −z, atan2(−1, 0) is −90°, and the 90 added makes that 0 camber.
        const Vector3 d = transform()->InverseTransformDirection((rimB->position() - rimA->position()).normalized());
        camberAngle = camberOffset + std::atan2(d.z, d.y) * Mathf::Rad2Deg + 90.f;
        return;
    }
    // travelDist counts only once the wheel has started; before that, or with the wheel off, the
    // curve is read at the target compression.
    const float travel = w && w->connected && w->hasStarted() ? w->travelDist : targetCompression;
    camberAngle = camberCurve.Evaluate(travel) + camberOffset;
}

void Suspension::GetSpringVectors() {
    maxCompressPoint = tr->position();
    // With no angles the local direction is (0, −1, 0), straight down. A caster of 30° gives 0.5
    // sideways and −0.5 down, which is a 45° tilt once normalised, so the tilt is not the angle
    // itself.
    const float caster = Sin(casterAngle) * flippedSideFactor;
    springDirection = tr->TransformDirection(Vector3(-caster, std::max(std::fabs(caster), std::fabs(Sin(sideAngle))) - 1.f,
                                                     -Sin(sideAngle)))
                          .normalized();
}

void Suspension::Update() {
    GetCamber();
    // The sign comes from the range, not from steerAngle: −0.5 with a steerRangeMin of −30 gives
    // 0.5 × −30 = −15.
    steerDegrees = std::fabs(steerAngle) * (steerAngle > 0.f ? steerRangeMax : steerRangeMin);
}

void Suspension::FixedUpdate() {
    const VehicleParent* root = vp.get();
    if (!root || !root->norm) {
        Debug::Log("Norm Null is Suspension");
        return;
    }
    upDir = tr->up();
    forwardDir = tr->forward();
    targetCompression = 1.f;
    GetCamber();
    GetSpringVectors();
    Wheel* w = wheel.get();
    if (!w) return;
    if (w->connected) {
        // Contact at 0.1 m over 0.2 m of travel reads 0.5. A suspension without travel reads as
        // fully compressed, which also avoids dividing by zero.
        compression = suspensionDistance <= 0.f
                          ? 0.f
                          : std::min(targetCompression, Mathf::Clamp01(w->contactPoint.distance / suspensionDistance));
        penetration = std::min(0.f, w->contactPoint.distance);
    } else {
        compression = detachedCompression;
        penetration = 0.f;
    }
    if (targetCompression > 0.f) ApplySuspensionForce();
    if (generateHardCollider) UpdateHardCollider();

    DriveForce* wheelDrive = w->targetDrive.get();
    if (DriveForce* drive = targetDrive.get()) {
        if (w->connected && wheelDrive) {
            drive->active = driveEnabled;
            drive->feedbackRPM = wheelDrive->feedbackRPM;
            wheelDrive->SetDrive(*drive);
        } else if (!w->connected) {
            // With the wheel off there is no feedback to read, so the drive is told it turns at
            // its own speed.
            drive->feedbackRPM = drive->rpm;
        }
    }
}

void Suspension::ApplySuspensionForce() {
    Wheel* w = wheel.get();
    Rigidbody* body = rb.get();
    const VehicleParent* root = vp.get();
    if (!w || !body || !w->grounded || !w->connected) return;
    const Vector3 normal = root->norm->forward();  // the averaged ground normal
    const float v = Vector3::Dot(body->GetPointVelocity(tr->position()), normal);
    const Vector3 at = applyForceAtGroundContact ? w->contactPoint.point : w->transform()->position();
    Collider* groundCol = w->contactPoint.col.get();
    Rigidbody* ground = groundCol ? groundCol->attachedRigidbody() : nullptr;

    if (suspensionDistance > 0.f && targetCompression > 0.f) {
        Vector3 dir = normal;
        // The fifth power makes the ground normal lose weight quickly as the vehicle leans: a dot
        // of 0.9 leaves it 0.59, and the rest goes to the suspension's own up.
        if (leaningForce) dir = Vector3::Lerp(upDir, normal, std::fabs(std::pow(Vector3::Dot(normal, root->upDir), 5.f)));
        // With springForce 40, the linear curve, exponent 1, compression 0.25, dampening 0.1 and v
        // = −0.5 (sinking), the factor is 0.75 + 0.05 = 0.8, an acceleration of 32. Damping stops
        // growing beyond 1 m/s.
        const Vector3 force =
            dir * springForce *
            (std::pow(springForceCurve.Evaluate(1.f - compression), std::max(1.f, springExponent)) -
             (1.f - targetCompression) - springDampening * Mathf::Clamp(v, -1.f, 1.f));
        // pow yields NaN for a negative curve value with a fractional exponent; such a force is
        // dropped before it reaches either body.
        if (std::isnan(force.x) || std::isnan(force.y) || std::isnan(force.z)) {
            Debug::Log("Applied Suspension force is NAN");
        } else {
            body->AddForceAtPosition(force, at, ForceMode::Acceleration);
            if (ground) ground->AddForceAtPosition(-force, w->contactPoint.point, ForceMode::Acceleration);
        }
    }
    // Bottomed out with nothing hard to stop it: push back out of the ground.
    if (compression == 0.f && !generateHardCollider && applyHardContactForce) {
        // Speed out of the ground is clamped away, so only sinking and penetration push. With v =
        // −3, sensitivity 2, factor 0.5, penetration −0.02 and force 50, that is (1 + 0.02) × 50 ×
        // 0.5 = 25.5 along the normal.
        const float factor = TimeMaster::fixedTimeFactor();
        body->AddForceAtPosition(
            -normal * (Mathf::Clamp(v, -hardContactSensitivity * factor, 0.f) + penetration) * hardContactForce *
                Mathf::Clamp01(factor),
            at, ForceMode::Acceleration);
    }
}

void Suspension::UpdateHardCollider() {
    CapsuleCollider* c = compressCol.get();
    const Wheel* w = wheel.get();
    if (!c || !w) return;
    setHardColliderRadiusFactor = hardColliderRadiusFactor;
    if (hardColliderRadiusFactorPrev != setHardColliderRadiusFactor || w->updatedSize || w->updatedPopped) {
        // The capsule lies along the longer measure: width 0.2 with radius 0.35 stands upright,
        // 0.7 high, while width 0.5 with radius 0.3 lies along local z, 1.0 long.
        if (w->rimWidth > w->actualRadius) {
            c->SetDirection(2);
            c->SetRadius(std::max(0.001f, w->actualRadius * hardColliderRadiusFactor));
            c->SetHeight(w->rimWidth * 2.f);
        } else {
            c->SetDirection(1);
            c->SetRadius(std::max(0.001f, w->rimWidth * hardColliderRadiusFactor));
            c->SetHeight(w->actualRadius * 2.f);
        }
    }
    hardColliderRadiusFactorPrev = setHardColliderRadiusFactor;
}
