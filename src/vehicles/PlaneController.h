#pragma once

// A minimal plane for test scenes, on a plane with a rigid body: the "Vertical" and
// "Horizontal" axes pitch and roll it by `up` degrees per physics step at full input, a HUD
// slider sets its speed along its nose, and it carries its own chase camera.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Rigidbody;
class Slider;
class Transform;

class PlaneController final : public Behaviour {
public:
    static constexpr float kCamRise = 9.f;     // metres above the plane
    static constexpr float kCamFollow = 20.f;  // position blend per second

    Ref<Transform> cam;       // scene
    float camDist = 20.f;     // metres behind the plane
    Ref<Slider> speedSlider;  // scene; 0 leaves the velocity alone
    float speed = 20.f;       // m/s at a slider value of 1
    float up = 100.f;         // degrees per physics step at full input (not scaled by time)
    Ref<Rigidbody> rb;        // found at start

protected:
    void Start() override;
    void FixedUpdate() override;
};
