#pragma once

// Switches a whole vehicle between preset combinations of its suspensions' properties (for
// example normal steering and skid steering); a named input button cycles through them.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SteeringControl;
class Transmission;
class SuspensionPropertyToggle;

struct IndividualPreset {
    std::vector<bool> preset;  // one value per property of one suspension's toggle
};

struct PropertyTogglePreset {
    bool limitSteer = true;
    bool skidSteerTransmission = false;
    std::vector<IndividualPreset> wheels;  // one per toggle of the setter's list
};

class PropertyToggleSetter final : public Behaviour {
public:
    Ref<SteeringControl> steerer;
    Ref<Transmission> transmission;
    std::vector<Ref<SuspensionPropertyToggle>> suspensionProperties;
    std::vector<PropertyTogglePreset> presets;
    int currentPreset = 0;
    std::string changeButton;  // input button that cycles the presets; empty for none

    void ChangePreset(int preset);

protected:
    void Update() override;
};
