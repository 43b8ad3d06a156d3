#pragma once

// A keyboard-and-mouse fly camera for looking round a test scene: the mouse turns it, the
// movement keys push it along its own axes, and it coasts to a stop on each axis whose keys
// are let go (or held against each other).

#include "engine/core/Behaviour.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

class FreeCam final : public Behaviour {
public:
    static constexpr float kTurnRate = 10.f;   // rotation blend per second
    static constexpr float kSmoothRate = 3.f;  // speed blend per second

    float AccelerationMod = 1.f;     // speed added per frame with a key held
    float XAxisSensitivity = 1.f;    // degrees per unit of "Mouse X"
    float YAxisSensitivity = 1.f;    // degrees per unit of "Mouse Y"
    float DecelerationMod = 1.f;     // speed lost per frame on an axis without input
    float MaxXAngle = 60.f;          // pitch limit, degrees either way
    float MaximumMovementSpeed = 1.f;  // metres per frame
    KeyCode Forwards = KeyCode::W;
    KeyCode Backwards = KeyCode::S;
    KeyCode Left = KeyCode::A;
    KeyCode Right = KeyCode::D;
    KeyCode Up = KeyCode::Q;
    KeyCode Down = KeyCode::E;
    Vector3 _moveSpeed;        // own axes, metres per frame
    Vector3 smoothSpeed;       // what the camera moves by each frame
    float _rotationX = 0.f;    // pitch, degrees
    float rotationHorizontal = 0.f;  // yaw, degrees

protected:
    void Awake() override;
    void Update() override;

private:
    Vector3 HeldDirection() const;
};
