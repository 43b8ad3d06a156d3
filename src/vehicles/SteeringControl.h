#pragma once

// Turns the root's steering input into the steering position of the steered suspensions,
// weaker at speed by a curve, and optionally turns the visible steering wheel it sits on.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

class Suspension;
class Transform;
class VehicleParent;

class SteeringControl final : public Behaviour {
public:
    static constexpr int executionOrder = 110;

    Ref<Transform> tr;
    Ref<VehicleParent> vp;
    float steerRate = 0.1f;  // per 0.01 s of physics time
    float steerAmount = 0.f;
    AnimationCurve steerCurve = AnimationCurve::Linear(0, 1, 30, 0.1f);  // strength by forward m/s
    bool limitSteer = true;
    float steerCurveStretch = 1.f;
    bool applyInReverse = true;
    std::vector<Ref<Suspension>> steeredWheels;
    bool rotate = false;
    float maxDegreesRotation = 0.f;
    float rotationOffset = 0.f;
    float steerRot = 0.f;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
};
