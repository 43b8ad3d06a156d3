#pragma once

// The engine of cars and bikes: shapes the throttle by its input curve, spins up toward
// throttle × top rpm (faster with boost), takes its torque from the torque curve at the rpm the
// wheels report back, and hands rpm, torque and curve to its outputs (a transmission's input or
// the wheels' drive records), shared among them. Sets the engine sound's pitch from the
// reported rpm, dipping it while the gearbox shifts.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "vehicles/Motor.h"

class DriveForce;
class GearboxTransmission;

class GasMotor final : public Motor {
public:
    AnimationCurve torqueCurve = AnimationCurve::EaseInOut(0, 0, 8, 1);  // by thousands of rpm
    float inertia = 0.f;  // 0..1: higher follows the input more slowly
    bool canReverse = false;
    Ref<DriveForce> targetDrive;  // the engine's own record
    float maxRPM = 0.f;           // thousands of rpm: the time of the torque curve's last key
    std::vector<Ref<DriveForce>> outputDrives;
    float driveDividePower = 3.f;
    float actualAccel = 0.f;
    Ref<GearboxTransmission> transmission;  // for the pitch dip while shifting
    bool shifting = false;
    bool pitchIncreaseBetweenShift = false;

    // Re-reads the top rpm from the torque curve, hands the curve to every output and makes
    // every transmission behind an output recompute its rpm range.
    void GetMaxRPM();

    // The torque the engine may give at most: the clamp on its torque blend.
    float TorqueCeiling(float boostFactor) const { return power * boostFactor * health; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
};
