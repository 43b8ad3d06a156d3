#pragma once

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff): quality levels,
// team choice.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Toggle;

class ToggleGroup final : public Behaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns every toggle but `t` off (with their events).
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();
    std::vector<Toggle*> ActiveToggles() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};
