#pragma once

// A suspension's switchable properties (steer, drive, handbrake, inversions, skid-steer
// braking), each on or off; the vehicle's presets set them together.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Suspension;

struct SuspensionToggledProperty {
    enum class Properties { steerEnable = 0, steerInvert, driveEnable, driveInvert, ebrakeEnable, skidSteerBrake };
    Properties property = Properties::steerEnable;
    bool toggled = false;
};

class SuspensionPropertyToggle final : public Behaviour {
public:
    std::vector<SuspensionToggledProperty> properties;
    Ref<Suspension> sus;

    // Both ignore an index past the end (and a negative one).
    void ToggleProperty(int index);
    void SetProperty(int index, bool value);

protected:
    void Start() override;
};
