#pragma once

// The player's helicopter: a rigid body flown by continuous forces and eased angular
// velocity once per physics step. Holds the engine force, the lift, yaw and tilt, the thrust
// that tilting gives, self-levelling, the speed cap and the ceiling, the two muzzles, and
// breaks fences and trees it touches. The rotors (HeliPropeller) lower the engine force when
// their blades grind and kick the yaw; the director turns EnableControls on and off.
//
// Engine force F (CurEngineForce) against M (MaxEngineForce): parked F = 0; lift input
// raises F; a physics step that starts with F above 0.3·M is airborne; without lift input F
// hunts round 0.9·M; after leaving F drains by 0.3·M + 0.6 a second and below 0.3·M the body
// falls freely.

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Collision;
class Rigidbody;
class Transform;

class HeliController final : public Behaviour {
public:
    Ref<Transform> _heliPivot;        // child "HeliPivot": position and heading, no tilt
    bool EnableControls = false;      // the player flies this one (the director writes it)
    bool MouseControl = false;        // tilt from the mouse axes instead of the tilt stick
    float MaxHeight = 200.f;          // ceiling, world height in m
    float MaxSpeed = 30.f;            // m/s
    float MaxAngle = 30.f;            // tilt limit of pitch and roll, degrees
    float _minAngle = 330.f;          // 360 - MaxAngle, set at creation
    float MaxEngineForce = 20000.f;   // N
    float CurEngineForce = 0.f;       // N, within 0..MaxEngineForce
    float Acceleration = 400.f;       // thrust per degree of tilt, N
    float _curAcceleration = 400.f;   // present thrust factor (lost on knife edge)
    float RotationSpeed = 1.f;        // yaw rate per unit of yaw input, rad/s
    float TiltSpeed = 1.f;            // tilt rate per unit of tilt input, rad/s
    float StabilizationForce = 1.f;   // self-levelling and yaw stop strength
    // Tilt inputs, each 0 or more: [0] roll right, [1] roll left, [2] pitch forward, [3] back.
    std::array<float, 4> _input{};
    bool _anyInput = false;
    bool HeliBladesHitting = false;   // a rotor's blades touch something solid (the rotors write it)
    Vector3 _lastPos;
    Ref<Rigidbody> _rigidbody;
    Ref<Transform> camTarget;                 // what the helicopter camera follows
    std::array<Ref<Transform>, 2> missilePos; // muzzles: [0] right, [1] left; each shows a rocket
    bool ShootBullets = false;        // the fire button shoots bullets, else rockets
    float rateOfFire = 0.4f;          // s between shots; also how long a fired rocket model hides
    int missileCounter = 0;           // muzzle of the latest shot
    float _forceToTakeOff = 0.f;      // 0.3·M, each step
    bool _takeOff = false;            // airborne this step

    static constexpr float kTakeOffShare = 0.3f;  // of M: above it the helicopter flies

    // One shot from the next muzzle, then again after rateOfFire ("ShootRocket").
    void ShootRocket();
    void EnableRightMissile();
    void EnableLeftMissile();
    // A rotor strike's yaw kick.
    void RotateAround(float force);
    void EngineSlowDown(float value);
    float GetEngineForceValue() const;

    // True while the pitch (or roll) angle on the 0..360 scale lies within the tilt limit.
    bool WithinLimit(float angle) const { return angle < MaxAngle || angle > _minAngle; }

    static void Declare(Declarations<HeliController>& d);  // "ShootRocket", "EnableRightMissile", "EnableLeftMissile"

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    void ReadMouseAxis(float m, float& positive, float& negative) const;
    void ReadTiltInputs();
    void EngineAndLift(float dt);
    void FollowPivot();
    void Fly(float dt);
    void EaseAngular(Vector3 toward, float t);
};
