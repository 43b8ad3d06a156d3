#pragma once

// The input bridge on every drivable car, beside its VehicleParent. Each physics step it
// copies the HUD's pedal values and the phone's tilt into the car and drives the seated
// driver's animation. The director enables it only on the car the player drives, so the
// pedals move that car alone; parked and traffic cars carry it disabled.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Animator;
class GameObject;
class MobileInput;
class Transform;
class VehicleParent;
class Wheel;

class MobileInputGet final : public Behaviour {
public:
    // Before the root, so the car's step reads this step's pedals.
    static constexpr int executionOrder = 95;

    Ref<VehicleParent> vp;   // taken from this object at creation
    Ref<MobileInput> setter;  // the HUD's pedals, taken at start
    float steerFactor = 1.f;  // not read here
    float flipFactor = 1.f;   // tilt multiplier
    // Tilt steering. Car templates set it false: stunt mode flips it, so a car built with it
    // on would switch stunts off at the first press.
    bool useAccelerometer = true;
    float deltaFactor = 10.f;  // not read here
    Vector3 accelerationPrev, accelerationDelta;
    Ref<GameObject> man;                  // the seated driver model; may be absent
    Ref<Transform> firstPresonViewTarget;  // the first-person camera anchor
    Ref<Animator> manAnim;                // taken by ShowDriver
    Ref<Animator> pewChair;               // the chair's animator; replaces the driver's
    Ref<Wheel> backWheel;                 // must touch the ground for a jump; none, no jump
    bool steerAnim = true;
    bool boostAnim = false;
    int jumpforce = 400;  // upward impulse, N·s

    void ShowDriver(bool show);
    void ResetAccelerometerInput();
    void ResetDriveInput();
    void Jump();

    static void Declare(Declarations<MobileInputGet>& d);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void AnimateDriver(float dt);
    // The segway's parked rider figure: the first child of the driver model's parent.
    void ShowSegwayFigure(bool show);
};
