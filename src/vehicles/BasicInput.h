#pragma once

// Drives the vehicle root on the same object from named input axes and buttons (keyboard or
// game pad). For tests and tools: players drive through the on-screen controls.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class VehicleParent;

class BasicInput final : public Behaviour {
public:
    // Before the root, so the step reads this step's inputs.
    static constexpr int executionOrder = 95;

    Ref<VehicleParent> vp;
    // Input names; an empty one is not read.
    std::string accelAxis, brakeAxis, steerAxis, ebrakeAxis, boostButton, upshiftButton, downshiftButton,
        pitchAxis, yawAxis, rollAxis;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};
