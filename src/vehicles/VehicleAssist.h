#pragma once

// Forces on top of the wheel physics that make a car easy to drive on a phone: steering into
// and out of drifts (spin assist), a push through drifts, downforce, rolling a car that lies
// on its side or roof back onto its wheels, a fall-speed limit, and stiff rotation for a
// moment after take-off. Every force and torque is an acceleration.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"

class Rigidbody;
class Transform;
class VehicleParent;

class VehicleAssist final : public Behaviour {
public:
    // After the wheels, on this step's grounded state.
    static constexpr int executionOrder = 160;

    Ref<Transform> tr;
    Ref<Rigidbody> rb;
    Ref<VehicleParent> vp;
    bool basedOnWheelsGrounded = false;
    float groundedFactor = 1.f;  // 1 with every wheel down, else 0; always 1 when not based on it

    float driftSpinAssist = 0.f;  // 0: off
    float driftSpinSpeed = 0.f;   // wanted turn rate per unit of steering, rad/s
    float driftSpinExponent = 1.f;
    bool autoSteerDrift = false;
    float maxDriftAngle = 70.f;   // degrees
    float targetDriftAngle = 0.f;
    AnimationCurve driftSpinCurve = AnimationCurve::Linear(0, 0, 10, 1);  // by sideways m/s
    float driftPush = 0.f;        // 0: off
    bool straightenAssist = false;

    float downforce = 1.f;        // 0: off
    bool invertDownforceInReverse = false;
    bool applyDownforceInAir = false;
    AnimationCurve downforceCurve = AnimationCurve::Linear(0, 0, 20, 1);  // by forward m/s

    bool autoRollOver = false;
    bool steerRollOver = false;
    bool rolledOver = false;       // lying on its side or roof (traffic reads it to reset)
    float rollCheckDistance = 1.f;  // metres
    float rollOverForce = 1.f;
    float rollSpeedThreshold = 0.f;  // m/s; rolled over only below it

    bool angularDragOnJump = false;
    float initialAngularDrag = 0.f;
    float angDragTime = 0.f;  // remaining stiff time, hundredths of a second

    float fallSpeedLimit = Mathf::Infinity;
    bool applyFallLimitUpwards = false;

    // The whole-number share of grounded wheels (hover wheels on a hover vehicle); 0 with none.
    float GroundedFactor() const;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void ApplySpinAssist();
    void ApplyDriftPush();
    void ApplyDownforce();
    void RollOver();
    bool RollProbe(Vector3 dir) const;
};
