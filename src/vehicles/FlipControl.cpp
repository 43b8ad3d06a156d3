/*
 * Turns and steadies a car in the air through angular acceleration. A physics step with no wheel
 * grounded, and no crash that switches the control off, first takes the direction of travel, then
 * adds up to four torques: the driver's flips, damping on axes left alone, a pull toward level or
 * the slope ahead, and a dive turn across the path. They read the same spin and pose from the
 * vehicle root, so they sum, and a zero or false setting skips its part.
 */
#include "vehicles/FlipControl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/VehicleParent.h"

namespace {
// The integer sign: 0 for 0.
int IntSign(float v) { return v > 0.f ? 1 : (v < 0.f ? -1 : 0); }

// Spin damping that grows as the car comes upright and fades for fast spins.
float StopStrength(float alignment, float w) {
    // With alignment 0.9, no spin gives 0.9^10 × 10, about 3.5, and a spin of 8 or more gives
    // 0.9^2 × 10 = 8.1. The lower bound of 2 keeps the exponent above zero, so alignment 0 or less
    // still yields 0.
    return std::pow(Mathf::Clamp01(alignment), Mathf::Clamp(10.f - std::fabs(w), 2.f, 10.f)) * 10.f;
}

struct Alignment {
    float forwardDot, rightDot, upDot;
};
}  // namespace

void FlipControl::Declare(Declarations<FlipControl>& d) { d.Method("EnabeRC", &FlipControl::EnabeRC); }

// The authored correction is kept at creation: stunt mode switches a car's air control on and
// its correction off in one go, before the control's first step, and taken then it would
// read as none and never come back when stunt mode goes off.
void FlipControl::Awake() { rotCorrectionIni = rotationCorrection; }

void FlipControl::Start() {
    tr = transform();
    rb = gameObject()->GetComponent<Rigidbody>();
    vp = gameObject()->GetComponent<VehicleParent>();
}

// A zero correction also makes FixedUpdate skip ApplyCorrection, ground rays included.
void FlipControl::EnabeRC(bool enable) { rotationCorrection = enable ? rotCorrectionIni : Vector3::zero; }

void FlipControl::FixedUpdate() {
    const VehicleParent* root = vp.get();
    const Rigidbody* body = rb.get();
    if (!root || !body || root->groundedWheels > 0) return;
    if (root->crashing && disableDuringCrash) return;
    // World up is the forward axis here, so velDir's up is the horizontal travel direction; the
    // later torques depend on it.
    velDir = Quaternion::LookRotation(GlobalControl::worldUpDir(), body->velocity());
    if (flipPower != Vector3::zero) ApplyFlip();
    if (stopFlip) ApplyStop();
    if (rotationCorrection != Vector3::zero) ApplyCorrection();
    if (diveFactor > 0.f) ApplyDive();
}

void FlipControl::ApplyFlip() {
    const VehicleParent& root = *vp.get();
    const Vector3 w = root.localAngularVel;
    const float inputs[3] = {root.pitchInput, root.yawInput, root.rollInput};
    float torque[3];
    for (int i = 0; i < 3; ++i) {
        const float in = inputs[i], p = flipPower[i], wi = w[i];
        if (freeSpinFlip) {
            // No damping, so the spin persists after release.
            torque[i] = in * p;
        } else if (in != 0.f && std::fabs(wi) > 1.f && IntSign(in * Mathf::Sign(p)) != IntSign(wi)) {
            // With power 10, input 1 and spin -3 this gives 30, not 10; above spin 1 it beats the
            // plain push.
            torque[i] = -wi * std::fabs(p);  // asked the other way: brake the spin first
        } else {
            // Damping fades with input: half input settles at spin 1, full input has no limit,
            // none brakes fully.
            torque[i] = in * p - wi * (1.f - std::fabs(in)) * std::fabs(p);
        }
    }
    rb->AddRelativeTorque({torque[0], torque[1], torque[2]}, ForceMode::Acceleration);
}

void FlipControl::ApplyStop() {
    const VehicleParent& root = *vp.get();
    const Vector3 w = root.localAngularVel;
    // Input on an axis without flip power counts as none, so that axis is still damped.
    const bool input[3] = {root.pitchInput * flipPower.x != 0.f, root.yawInput * flipPower.y != 0.f,
                           root.rollInput * flipPower.z != 0.f};
    const float travel = Vector3::Dot(root.forwardDir, velDir * Vector3::up);
    const float s[3] = {
        input[0] ? 0.f : StopStrength(root.upDot, w.x),
        input[1] || root.sqrVelMag <= 5.f ? 0.f : StopStrength(travel, w.y),
        input[2] ? 0.f : StopStrength(root.upDot, w.z),
    };
    rb->AddRelativeTorque({-w.x * s[0], -w.y * s[1], -w.z * s[2]}, ForceMode::Acceleration);
}

void FlipControl::ApplyCorrection() {
    const VehicleParent& root = *vp.get();
    const Rigidbody& body = *rb.get();
    const Vector3 worldUp = GlobalControl::worldUpDir();
    Alignment a{root.forwardDot, root.rightDot, root.upDot};
    if (groundCheckDistance > 0.f) {
        // The ground the car is falling toward, skipping its own parts and trigger zones.
        const std::vector<RaycastHit> hits =
            Physics::RaycastAll(tr->position(), (body.velocity() - worldUp).normalized(), groundCheckDistance,
                                GlobalControl::statics().groundMaskStatic, QueryTriggerInteraction::Ignore);
        for (const RaycastHit& h : hits) {
            const Transform* ht = h.transform.get();
            if (!ht || ht->IsChildOf(tr.get())) continue;
            if (Vector3::Dot(h.normal, worldUp) >= groundSteepnessLimit) {
                a = {Vector3::Dot(root.forwardDir, h.normal), Vector3::Dot(root.rightDir, h.normal),
                     Vector3::Dot(root.upDir, h.normal)};
            }
            // The first foreign hit decides, even when too steep, and then the root's own
            // alignment stays.
            break;
        }
    }
    const Vector3 w = root.localAngularVel;
    const float up2 = a.upDot * a.upDot;
    Vector3 torque;
    // Damping falls with tilt: upDot 0.5 leaves a quarter of it. The pull fades as the car rolls
    // onto its side.
    if (root.pitchInput == 0.f) torque.x = up2 * w.x * -10.f + a.forwardDot * (1.f - std::fabs(a.rightDot)) * rotationCorrection.x;
    if (root.yawInput == 0.f && root.sqrVelMag > 10.f) {
        torque.y = up2 * w.y * -10.f +
                   std::fabs(a.upDot) * Vector3::Dot(root.forwardDir, velDir * Vector3::right) * rotationCorrection.y;
    }
    if (root.rollInput == 0.f) torque.z = up2 * w.z * -10.f - a.rightDot * (1.f - std::fabs(a.forwardDot)) * rotationCorrection.z;
    rb->AddRelativeTorque(torque, ForceMode::Acceleration);
}

void FlipControl::ApplyDive() {
    const VehicleParent& root = *vp.get();
    // Full strength needs speed 100 and an upright car; speed 50 with upDot 0.5 gives a quarter.
    rb->AddTorque(velDir * Vector3::left * Mathf::Clamp01(root.velMag * 0.01f) * Mathf::Clamp01(root.upDot) * diveFactor,
                  ForceMode::Acceleration);
}
