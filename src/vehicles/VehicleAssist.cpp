/*
 * Adds helper accelerations to a vehicle's body in each physics step, chosen by whether wheels are
 * grounded. FixedUpdate checks the body and vehicle references once, and the Apply methods and
 * RollOver dereference them on the strength of that check. It also refreshes groundedFactor before
 * the drift and downforce helpers scale by it. Downforce, rolling over and the fall limit are
 * considered in the air as well as on the ground.
 */
#include "vehicles/VehicleAssist.h"

// Sections: finding the parts, the physics step, drift help, downforce, rolling back over.

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/F.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleParent.h"

namespace {
// The whole-number sign: 0 for 0.
float IntSign(float v) { return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f); }
constexpr float kStiffTime = 20.f;         // hundredths of a second of stiff rotation after take-off
constexpr float kStiffAngularDrag = 10.f;
}  // namespace

// --- finding the parts ------------------------------------------------------------------

void VehicleAssist::Awake() {
    tr = transform();
    rb = gameObject()->GetComponent<Rigidbody>();
    vp = gameObject()->GetComponent<VehicleParent>();
    // This is the resting value that FixedUpdate restores, so it must be read before any stiff
    // drag is applied.
    if (const Rigidbody* body = rb.get()) initialAngularDrag = body->angularDrag();
}

void VehicleAssist::Start() {
    // Fitted before its root or body existed: find them now.
    if (!rb) {
        rb = F::GetTopmostParentComponent<Rigidbody>(tr.get());
        if (const Rigidbody* body = rb.get()) initialAngularDrag = body->angularDrag();
    }
    if (!vp) vp = F::GetTopmostParentComponent<VehicleParent>(tr.get());
}

float VehicleAssist::GroundedFactor() const {
    const VehicleParent* root = vp.get();
    if (!root) return 0.f;
    // A hover vehicle has no road wheels: its hover wheels are what touch the ground.
    const int count = static_cast<int>(root->hover ? root->hoverWheels.size() : root->wheels.size());
    // The division drops the fraction on purpose of the whole-number share: three wheels of four
    // give 0, four of four give 1.
    return count > 0 ? static_cast<float>(root->groundedWheels / count) : 0.f;
}

// --- the physics step -------------------------------------------------------------------

void VehicleAssist::FixedUpdate() {
    const VehicleParent* root = vp.get();
    Rigidbody* body = rb.get();
    if (!root || !body) return;
    if (root->groundedWheels == 0) {
        if (angularDragOnJump) {
            // The timer is refilled on every grounded step, so it runs down only from the last
            // contact. Stiff drag also needs the car to be roughly upright.
            angDragTime = std::max(0.f, angDragTime - Time::timeScale() * TimeMaster::inverseFixedTimeFactor());
            body->SetAngularDrag(angDragTime > 0.f && root->upDot > 0.5f ? kStiffAngularDrag : initialAngularDrag);
        }
    } else {
        groundedFactor = basedOnWheelsGrounded ? GroundedFactor() : 1.f;
        angDragTime = kStiffTime;
        body->SetAngularDrag(initialAngularDrag);
        if (driftSpinAssist > 0.f) ApplySpinAssist();
        if (driftPush > 0.f) ApplyDriftPush();
    }
    if (downforce > 0.f) ApplyDownforce();
    if (autoRollOver || steerRollOver) RollOver();
    const float lvy = root->localVelocity.y;
    // The push equals the whole vertical speed, not just the excess: at -30 with a limit of 25 it
    // is 30 upwards, taking off 0.6 m/s in a 0.02 s step. The default limit of infinity never
    // triggers it.
    if (std::fabs(lvy) > fallSpeedLimit && (lvy < 0.f || applyFallLimitUpwards)) {
        body->AddRelativeForce({0.f, -lvy, 0.f}, ForceMode::Acceleration);
    }
}

// --- drift help -------------------------------------------------------------------------

void VehicleAssist::ApplySpinAssist() {
    const VehicleParent& root = *vp.get();
    Rigidbody& body = *rb.get();
    const Vector3 lv = root.localVelocity, lav = root.localAngularVel;
    float wanted = 0.f;
    if (autoSteerDrift) {
        const float s = IntSign(root.steerInput);
        // Steering towards the side the car already slides to asks for the full angle. With a
        // maximum of 70 and steering 0.5, that is -70 when sliding to positive x and -35
        // otherwise.
        const float a = Mathf::Sign(lv.x) == s ? s : root.steerInput;
        targetDriftAngle = -(a * maxDriftAngle);
        const Vector3 v = Vector3(lv.x, 0.f, lv.z).normalized();
        const float theta = targetDriftAngle * Mathf::Deg2Rad;
        const Vector3 t = Vector3(std::sin(theta), 0.f, std::cos(theta)).normalized();
        const Vector3 d = v - t;
        // The first term turns the car towards the target direction and is 0 without steering. The
        // second opposes the present spin, more strongly the closer travel is to the target.
        wanted = driftSpinSpeed * d.magnitude() * Mathf::Sign(d.z) * s - 2.f * lav.y * Mathf::Clamp01(Vector3::Dot(v, t));
    } else {
        float r = 1.f;
        if (lv.z < 0.f) {
            const float pedals[] = {root.accelInput, -root.brakeInput};
            // When rolling backwards, the pedals decide which way the steering turns the car.
            r = Mathf::Sign(root.accelAxisIsBrake ? root.accelInput : F::MaxAbs(pedals));
        }
        wanted = root.steerInput * driftSpinSpeed * r;
    }
    // |lv.x| first, then the exponent: a sideways speed to the left must not turn into NaN.
    const float slide = std::pow(std::fabs(lv.x), driftSpinExponent);
    // The torque follows the missing turn rate: wanted 2, present 0.5 and assist 1 give 1.5 when
    // fully grounded. With the default curve and exponent, 5 m/s sideways halves that to 0.75, and
    // no slide means no help.
    body.AddRelativeTorque({0.f, (wanted - lav.y) * driftSpinAssist * driftSpinCurve.Evaluate(slide) * groundedFactor, 0.f},
                           ForceMode::Acceleration);
    if (straightenAssist && root.steerInput == 0.f && root.sqrVelMag > 5.f) {
        const float across = Vector3::Dot(root.rightDir, body.velocity().normalized());
        // Only a small drift is straightened, under about 6 degrees between travel and the car's
        // long axis. The sign of lv.z reverses the correction when rolling backwards.
        if (std::fabs(across) < 0.1f) {
            body.AddRelativeTorque({0.f, across * 100.f * Mathf::Sign(lv.z) * driftSpinAssist, 0.f}, ForceMode::Acceleration);
        }
    }
}

void VehicleAssist::ApplyDriftPush() {
    const VehicleParent& root = *vp.get();
    Rigidbody& body = *rb.get();
    const Transform* n = root.norm.get();
    if (!n) return;
    const Vector3 lv = root.localVelocity;
    const float p = root.accelAxisIsBrake ? root.accelInput : root.accelInput - root.brakeInput;
    // The last factor is 0 when moving straight along the nose and 1 when fully sideways; at 60
    // degrees it is 0.5. Only the size of the pedal input matters, since the direction comes from
    // the velocity signs.
    const float f = std::fabs(p * std::fabs(lv.x) * driftPush * groundedFactor *
                              (1.f - std::fabs(Vector3::Dot(root.forwardDir, body.velocity().normalized()))));
    // The normal frame's x runs across the car and its y along the car's nose.
    body.AddForce(n->TransformDirection(Vector3(f * Mathf::Sign(lv.x), f * Mathf::Sign(lv.z), 0.f)), ForceMode::Acceleration);
}

// --- downforce --------------------------------------------------------------------------

void VehicleAssist::ApplyDownforce() {
    const VehicleParent& root = *vp.get();
    Rigidbody& body = *rb.get();
    if (root.groundedWheels == 0 && !applyDownforceInAir) return;
    const float lvz = root.localVelocity.z;
    // At 10 m/s the default curve gives 0.5, whether the car rolls forwards or backwards.
    const float c = downforceCurve.Evaluate(std::fabs(lvz));
    // With downforce allowed in the air, the grounded factor is ignored on the ground too.
    const float g = applyDownforceInAir ? 1.f : groundedFactor;
    const float n = invertDownforceInReverse ? Mathf::Sign(lvz) : 1.f;
    body.AddRelativeForce({0.f, -c * downforce * g * n, 0.f}, ForceMode::Acceleration);
    if (invertDownforceInReverse && lvz < 0.f) body.AddRelativeTorque({c * downforce * g, 0.f, 0.f}, ForceMode::Acceleration);
}

// --- rolling back over ------------------------------------------------------------------

// Ground within reach along `dir`, not counting the car's own parts and trigger zones.
bool VehicleAssist::RollProbe(Vector3 dir) const {
    // Every hit is needed, because one of the car's own parts may be nearest and would hide the
    // ground behind it.
    const std::vector<RaycastHit> hits = Physics::RaycastAll(tr->position(), dir, rollCheckDistance,
                                                             GlobalControl::statics().groundMaskStatic,
                                                             QueryTriggerInteraction::Ignore);
    for (const RaycastHit& h : hits) {
        const Transform* ht = h.transform.get();
        if (ht && !ht->IsChildOf(tr.get())) return true;
    }
    return false;
}

void VehicleAssist::RollOver() {
    const VehicleParent& root = *vp.get();
    // With the default threshold of 0 even a standing car counts as too fast, so rolling over
    // needs a positive threshold.
    if (root.groundedWheels > 0 || root.velMag >= rollSpeedThreshold || root.upDot >= 0.8f || rollCheckDistance <= 0.f) {
        rolledOver = false;
        return;
    }
    // The probe along the car's own up finds the ground when it lies on its roof, the two sideways
    // ones when it lies on a side.
    rolledOver = RollProbe(root.upDir) || RollProbe(root.rightDir) || RollProbe(-root.rightDir);
    if (!rolledOver) return;
    Rigidbody& body = *rb.get();
    // Steering input takes priority over the automatic torque, which otherwise picks its direction
    // from the sign of rightDot.
    if (steerRollOver && root.steerInput != 0.f) {
        body.AddRelativeTorque({0.f, 0.f, -root.steerInput * rollOverForce}, ForceMode::Acceleration);
    } else if (autoRollOver) {
        body.AddRelativeTorque({0.f, 0.f, -Mathf::Sign(root.rightDot) * rollOverForce}, ForceMode::Acceleration);
    }
}
