/*
 * Turns accelerate and brake input into a target speed and force for the hover wheels each physics
 * step, and into an engine pitch each frame. Update reuses the actualInput left by the latest
 * physics step.
 */
#include "vehicles/HoverMotor.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/VehicleParent.h"

namespace {
// The time of the curve's last key: the top speed of a force-by-speed curve.
float LastKeyTime(const AnimationCurve& c) { return c.keys.empty() ? 0.f : c.keys.back().time; }
}  // namespace

void HoverMotor::FixedUpdate() {
    Motor::FixedUpdate();
    const VehicleParent* root = vp.get();
    if (!root) return;
    const float input = root->accelInput - (root->brakeIsReverse ? root->brakeInput : 0.f);
    // The curve is read by magnitude and the sign put back, so reverse follows the same curve as
    // forward.
    actualInput = inputCurve.Evaluate(std::fabs(input)) * Mathf::Sign(input);
    const float forwardSpeed = std::fabs(root->localVelocity.z);
    const float topSpeed = LastKeyTime(forceCurve);
    for (const Ref<HoverWheel>& ref : wheels) {
        HoverWheel* w = ref.get();
        if (!w) continue;
        if (ignition) {
            const float b = boosting ? boostPowerCurve.Evaluate(forwardSpeed) : 0.f;
            // With b = 0.5 the factor is 1.5, and the force curve below is read at a speed 0.5
            // lower.
            const float boostFactor = boosting ? 1.f + b : 1.f;
            w->targetSpeed = actualInput * topSpeed * boostFactor;
            w->targetForce = health * std::fabs(actualInput) * forceCurve.Evaluate(forwardSpeed - b) * power * boostFactor;
        } else {
            w->targetSpeed = 0.f;
            w->targetForce = 0.f;
        }
        w->doFloat = ignition && health > 0.f;
    }
}

void HoverMotor::Update() {
    const VehicleParent* root = vp.get();
    if (snd && ignition && root) {
        // Steering counts half: full steer without throttle gives 0.5 before the speed factor.
        targetPitch = std::max(std::fabs(actualInput), std::fabs(root->steerInput) * 0.5f) *
                      (1.f - forceCurve.Evaluate(std::fabs(root->localVelocity.z)));
    }
    Motor::Update();
}
