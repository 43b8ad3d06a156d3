#pragma once

// The engine of hover vehicles: turns the shaped throttle into a target speed and a drive
// force for every hover wheel (weaker toward top speed by `forceCurve`, stronger while
// boosting) and lets the wheels float while it runs and has health.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "vehicles/Motor.h"

class HoverWheel;

class HoverMotor final : public Motor {
public:
    int minHeight = 1, maxHeight = 3;  // the hover-height slider's range, metres
    // Drive force by forward m/s; the time of its last key is the top speed.
    AnimationCurve forceCurve = AnimationCurve::EaseInOut(0, 1, 50, 0);
    std::vector<Ref<HoverWheel>> wheels;

protected:
    void FixedUpdate() override;
    void Update() override;
};
