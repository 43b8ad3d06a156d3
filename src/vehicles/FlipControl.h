#pragma once

// Air control on a car's root: while no wheel touches the ground the driver turns the car
// with the pitch, yaw and roll inputs; unwanted spin is damped, the car is turned upright
// toward the ground it will land on (rotation correction) and its nose tips down along its
// flight path (dive). Stunt mode switches the correction off so the car can flip freely.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Rigidbody;
class Transform;
class VehicleParent;

class FlipControl final : public Behaviour {
public:
    // After the wheels, which decide this step whether the car is in the air.
    static constexpr int executionOrder = 160;

    Ref<Transform> tr;
    Ref<Rigidbody> rb;
    Ref<VehicleParent> vp;
    bool disableDuringCrash = false;
    Vector3 flipPower;           // torque per input: pitch x, yaw y, roll z (rad/s² each)
    bool freeSpinFlip = false;   // inputs add torque without damping
    bool stopFlip = false;       // damp spinning on axes without input
    Vector3 rotationCorrection;  // upright-turning strength per axis
    Quaternion velDir;           // forward along world up, up along the velocity
    float groundCheckDistance = 100.f;
    float groundSteepnessLimit = 0.5f;  // least dot(ground normal, world up) that counts
    float diveFactor = 0.f;
    Vector3 rotCorrectionIni;

    // Rotation correction back as authored (true) or off (false).
    void EnabeRC(bool enable);

    static void Declare(Declarations<FlipControl>& d);  // "EnabeRC"

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void ApplyFlip();
    void ApplyStop();
    void ApplyCorrection();
    void ApplyDive();
};
