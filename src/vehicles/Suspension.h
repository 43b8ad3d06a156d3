#pragma once

// The spring one road wheel hangs from, on the wheel's parent object. It sets where the wheel
// travels (its own position downwards, tilted by caster and side angles), pushes the body up
// with spring and damper along the averaged ground normal, pushes hard when the spring
// bottoms out without a hard collider, carries the wheel's steering, camber, toe and caster,
// its brake forces and per-wheel switches, and passes the transmission's drive to the wheel.
// All its forces are accelerations at a point.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class CapsuleCollider;
class DriveForce;
class Rigidbody;
class SuspensionPart;
class SuspensionPropertyToggle;
class Transform;
class VehicleParent;
class Wheel;

class Suspension final : public Behaviour {
public:
    static constexpr int executionOrder = 140;

    Ref<Transform> tr;
    Ref<Rigidbody> rb;
    Ref<VehicleParent> vp;
    bool flippedSide = false;       // its forward axis points to the vehicle's left
    float flippedSideFactor = 1.f;  // −1 when flipped
    Quaternion initialRotation;

    Ref<Wheel> wheel;
    Ref<CapsuleCollider> compressCol;
    bool generateHardCollider = true;
    float hardColliderRadiusFactor = 1.f;
    float hardColliderRadiusFactorPrev = 0.f;
    float setHardColliderRadiusFactor = 0.f;
    Ref<Transform> compressTr;

    float brakeForce = 0.f;
    float ebrakeForce = 0.f;
    float steerRangeMin = 0.f, steerRangeMax = 0.f;  // degrees to each side
    float steerFactor = 1.f;
    float steerAngle = 0.f;  // −1..1, written by the steering
    float steerDegrees = 0.f;
    float ackermannFactor = 0.f;
    AnimationCurve camberCurve = AnimationCurve::Linear(0, 0, 1, 0);
    float camberOffset = 0.f, camberAngle = 0.f;
    bool solidAxleCamber = false;
    Ref<Suspension> oppositeWheel;
    float sideAngle = 0.f, casterAngle = 0.f, toeAngle = 0.f;
    float pivotOffset = 0.f;
    std::vector<Ref<SuspensionPart>> movingParts;

    float suspensionDistance = 0.f;  // spring travel, metres
    float compression = 0.f;         // 0 fully compressed .. 1 fully extended
    float targetCompression = 1.f;
    float penetration = 0.f;         // ≤ 0: how far the tyre is in the ground
    float springForce = 0.f;
    AnimationCurve springForceCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float springExponent = 1.f;
    float springDampening = 0.f;
    float extendSpeed = 20.f;
    bool applyHardContactForce = true;
    float hardContactForce = 50.f;
    float hardContactSensitivity = 2.f;
    bool applyForceAtGroundContact = true;
    bool leaningForce = false;

    Vector3 maxCompressPoint;  // start of the wheel's ray
    Vector3 springDirection;   // downwards along the travel
    Vector3 upDir, forwardDir;

    Ref<DriveForce> targetDrive;
    Ref<SuspensionPropertyToggle> properties;
    bool steerEnabled = true;
    bool steerInverted = false;
    bool driveEnabled = true;
    bool driveInverted = false;
    bool ebrakeEnabled = true;
    bool skidSteerBrake = false;

    Vector3 damagePivot;
    float detachedCompression = 0.5f;
    float jamForce = Mathf::Infinity;
    bool jammed = false;

    void UpdateProperties();
    void GetCamber();
    void GetSpringVectors();

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void ApplySuspensionForce();
    void UpdateHardCollider();
};
