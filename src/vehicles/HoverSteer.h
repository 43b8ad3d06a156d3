#pragma once

// Steering for hover vehicles: the steering input, weaker at speed by a curve, becomes a
// sideways push on the steered hover wheels; optionally turns the visible part it sits on.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

class HoverWheel;
class Transform;
class VehicleParent;

class HoverSteer final : public Behaviour {
public:
    static constexpr int executionOrder = 110;

    Ref<Transform> tr;
    Ref<VehicleParent> vp;
    float steerRate = 1.f;
    float steerAmount = 0.f;
    AnimationCurve steerCurve = AnimationCurve::Linear(0, 1, 30, 0.1f);  // strength by forward m/s
    float steerCurveStretch = 1.f;  // divides the speed before the curve lookup
    std::vector<Ref<HoverWheel>> steeredWheels;
    bool rotate = false;
    float maxDegreesRotation = 0.f;
    float rotationOffset = 0.f;
    float steerRot = 0.f;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
};
