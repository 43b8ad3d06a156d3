#pragma once

// The root of every drivable vehicle, on the object that carries its body. Holds the driver's
// inputs (written by the input bridge, the AI driver and the keyboard input through the
// setters), derives once per physics step the motion state every other part reads (local
// velocity, axes, grounded wheels, the averaged ground normal, burnout, reversing), takes the
// wheels' ground checks in turns by group, and sets the centre of mass. Parts find it with
// F::GetTopmostParentComponent and read its fields directly.
//
// Sections of VehicleParent.cpp: start (centre of mass, tow), setters, the physics step,
// the wheel-check cycle.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "vehicles/WheelCheckGroup.h"

class GameObject;
class Rigidbody;
class Transform;
class Wheel;
class HoverWheel;
class Motor;
class Prefab;

class VehicleParent final : public Behaviour {
public:
    // Vehicle parts run root → steering → engine → transmission → suspension → wheel.
    static constexpr int executionOrder = 100;

    Ref<Rigidbody> rb;
    Ref<Transform> tr;
    Ref<Transform> norm;  // faces along the averaged ground normal, up along the vehicle's forward

    float accelInput = 0.f;   // -1..1
    float brakeInput = 0.f;   // -1..1 (0..1 when taken from the throttle axis)
    float steerInput = 0.f;   // -1..1
    float ebrakeInput = 0.f;  // 0..1
    bool boostButton = false;
    bool upshiftPressed = false;
    bool downshiftPressed = false;
    float upshiftHold = 0.f;
    float downshiftHold = 0.f;
    float pitchInput = 0.f;
    float yawInput = 0.f;
    float rollInput = 0.f;

    bool accelAxisIsBrake = false;  // a negative throttle is the brake
    bool brakeIsReverse = false;    // holding the brake at low speed reverses
    bool holdEbrakePark = false;    // the handbrake latches on while parked

    float burnoutThreshold = 0.9f;  // both pedals above this start a burnout; negative disables
    float burnout = 0.f;            // 0..1
    float burnoutSpin = 5.f;
    float burnoutSmoothness = 0.5f;  // 0..1, higher changes slower
    Ref<Motor> engine;  // its health scales the burnout

    bool stopUpshift = false;
    bool stopDownShift = false;

    Vector3 localVelocity;    // body velocity relative to the ground under the wheels, vehicle axes
    Vector3 localAngularVel;  // vehicle axes
    Vector3 forwardDir, rightDir, upDir;
    float forwardDot = 0.f, rightDot = 0.f, upDot = 0.f;  // against the world up direction
    float velMag = 0.f, sqrVelMag = 0.f;
    bool reversing = false;

    std::vector<Ref<Wheel>> wheels;
    std::vector<Ref<HoverWheel>> hoverWheels;  // hover vehicles, whose `wheels` stay empty
    std::vector<WheelCheckGroup> wheelGroups;
    bool wheelLoopDone = false;
    bool hover = false;
    int groundedWheels = 0;
    Vector3 wheelNormalAverage;
    Vector3 wheelContactsVelocity;

    bool suspensionCenterOfMass = false;
    Vector3 centerOfMassOffset;

    Ref<GameObject> towVehicle;  // towing waits for joints with connected anchors on the car set
    Ref<GameObject> newTow;
    Ref<VehicleParent> inputInherit;  // a towed vehicle copies this vehicle's inputs

    // The game layer's values each template sets.
    float exitDist = 2.f;            // how far to the left the driver steps out, metres
    int id = 0;                      // vehicle kind: its garage index; 36 is the cart
    const Prefab* rocket = nullptr;  // an armed vehicle's rocket template
    Ref<Transform> rocketSpawnPos;   // its muzzle

    bool crashing = false;
    bool canCrash = true;
    float speed = 0.f;  // twice the body's speed in m/s: the speedometer's value

    // The chase camera's offsets for this car, added to the rig's base distance and height, m.
    float cameraDistanceChange = 0.f;
    float cameraHeightChange = 0.f;
    bool crazyTaxi = false;  // the taxi of the taxi job

    // Input setters, called every physics step by whoever drives.
    void SetAccel(float f);
    void SetBrake(float f);
    void SetSteer(float f);
    void SetEbrake(float f);
    void SetBoost(bool b) { boostButton = b; }
    void SetPitch(float f);
    void SetYaw(float f);
    void SetRoll(float f);
    void PressUpshift() { upshiftPressed = true; }
    void PressDownshift() { downshiftPressed = true; }
    void SetUpshift(float f) { upshiftHold = f; }
    void SetDownshift(float f) { downshiftHold = f; }

    void SetCenterOfMass();
    void GetGroundedWheels();
    void InheritInput();
    void InheritInputOneShot();
    // Advances the wheel-check cycle by one physics step (see the .cpp).
    void WheelCheckLoop();

    // Health. Shots and slaps at the car's door zone land here through the hit routes.
    int carHealth = 1000;
    void TakeDamage(int dmg);

    // How many groups have had their turn in the running cycle (for tests and tools).
    int wheelLoopIndex() const { return loopIndex_; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void StartWheelLoop();
    void UpdateBurnout(float dt);
    void UpdateReversing();

    int loopIndex_ = -1;  // next group of the running cycle; -1 when none runs
};
