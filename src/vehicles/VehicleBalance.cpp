/*
 * Each physics step limits the pitch input and, with a wheel on the ground, works out which way
 * the body's up should point, smooths that direction, then turns the body toward it with
 * acceleration torques. The target is built in the frame of the root's norm transform, whose
 * forward axis is the ground normal. FixedUpdate checks the references Lean uses, so Lean must
 * only be entered through it.
 */
#include "vehicles/VehicleBalance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/F.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleParent.h"

namespace {
constexpr float kLeanGain = 20.f;    // how hard the body is pulled toward the target lean
constexpr float kTorqueGain = 50.f;

// Clamp that accepts its bounds in either order (a negative slide factor swaps them).
float ClampEither(float v, float a, float b) { return Mathf::Clamp(v, std::min(a, b), std::max(a, b)); }
}  // namespace

void VehicleBalance::Awake() {
    tr = transform();
    rb = gameObject()->GetComponent<Rigidbody>();
    vp = gameObject()->GetComponent<VehicleParent>();
    // Starting from the body's own up gives the smoothing a unit vector to begin with.
    targetLeanActual = tr->up();
}

void VehicleBalance::FixedUpdate() {
    const VehicleParent* root = vp.get();
    if (!root || !rb) return;
    if (root->wheels.size() == 1) {
        actualPitchInput = 0.f;
    } else {
        // Above the threshold only the forward lean (a stoppie) is allowed; slow, a wheelie too.
        actualPitchInput = Mathf::Clamp(root->pitchInput, -1.f, root->velMag <= endoSpeedThreshold ? 1.f : 0.f);
    }
    if (root->groundedWheels > 0 && leanFactor != Vector3::zero) Lean();
}

void VehicleBalance::Lean() {
    const VehicleParent& root = *vp.get();
    Rigidbody& body = *rb.get();
    const Transform* n = root.norm.get();
    if (!n) return;
    const Vector3 worldUp = GlobalControl::worldUpDir();
    const Vector3 normal = root.wheelNormalAverage;
    // On level ground the world's up; on a slope (the nose tipped) toward the ground normal.
    const Vector3 u = Vector3::Dot(normal, worldUp) <= 0.f
                          ? normal
                          : Vector3::Lerp(worldUp, normal, 2.f * std::fabs(Vector3::Dot(n->up(), worldUp)));
    const Vector3 i = n->InverseTransformDirection(u);
    const Vector3 lv = root.localVelocity;
    const float steerOrRoll = std::max(std::fabs(root.steerInput), std::fabs(root.rollInput));

    // Sideways speed leans the body up to a limit: with slideLeanFactor 1 and leanFactor.z 0.5, a
    // slide of 2 m/s gives 0.5.
    const float slide = ClampEither(lv.x * slideLeanFactor, -leanFactor.z * slideLeanFactor, leanFactor.z * slideLeanFactor);
    const float roll = ClampEither(slide - root.rollInput * leanFactor.z * leanRollCurve.Evaluate(std::fabs(lv.z)),
                                   -leanFactor.z, leanFactor.z);
    targetLean.x = Mathf::Lerp(i.x, roll, steerOrRoll);
    // The power works on the absolute value because a negative base with a fractional exponent
    // gives NaN; the sign is put back after. Input -0.5, exponent 2 and leanFactor.x 0.4 give
    // -0.1.
    targetLean.y = std::pow(std::fabs(actualPitchInput), pitchExponent) * Mathf::Sign(actualPitchInput) * leanFactor.x;
    targetLean.z = (1.f - std::max(std::fabs(actualPitchInput * leanFactor.x), std::fabs(root.rollInput * leanFactor.z))) * i.z;

    const float k = TimeMaster::inverseFixedTimeFactor();
    // A leanSmoothness of 1 freezes the target, and lower values follow it faster.
    targetLeanActual = Vector3::Lerp(targetLeanActual, n->TransformDirection(targetLean),
                                     (1.f - leanSmoothness) * Time::timeScale() * k)
                           .normalized();

    const Vector3 lav = root.localAngularVel;
    const bool oneWheeled = root.wheels.size() == 1;
    // A one-wheeler's pitch input is held at 0, where the default curve also gives 0, so it takes
    // the full scale to stay balanced.
    const float pitchScale = oneWheeled ? 1.f : leanPitchCurve.Evaluate(std::fabs(actualPitchInput));
    // The dot product is the pitch error, zero once the body's forward is at right angles to the
    // target up; the angular velocity term damps the swing.
    body.AddTorque(n->right() * ((lav.x - kLeanGain * Vector3::Dot(root.forwardDir, targetLeanActual)) * kTorqueGain * pitchScale),
                   ForceMode::Acceleration);
    const float turnRate = Vector3::Dot(body.angularVelocity(), n->forward());
    if (root.groundedWheels == 1) {
        body.AddTorque(n->forward() * ((root.steerInput * leanFactor.y - turnRate) * kTorqueGain *
                                       leanYawCurve.Evaluate(std::fabs(root.steerInput))),
                       ForceMode::Acceleration);
    }
    body.AddTorque(n->up() * ((-kLeanGain * Vector3::Dot(root.rightDir, targetLeanActual) - lav.z) * kTorqueGain),
                   ForceMode::Acceleration);
    // A second, gentler yaw pull with a gain of 1, not scaled by leanYawCurve.
    if (root.groundedWheels == 1 && leanFactor.y > 0.f) {
        body.AddTorque(n->TransformDirection(Vector3(0.f, 0.f, root.steerInput * leanFactor.y - turnRate)), ForceMode::Acceleration);
    }
}
