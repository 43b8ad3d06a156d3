/*
 * Holds references to its registered toggles and works out at each call which are on, storing no
 * selection of its own. Changes go through Toggle::Set, with events.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const Ref<Toggle>& r : toggles_) {
        if (r.get() == t) return;
    }
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t) {
    for (Toggle* other : ActiveToggles()) {
        if (other != t) other->Set(false, true);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff;
    // Raised for the loop, since Toggle::Set otherwise refuses to turn off the last toggle on.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->Set(false, true);
    allowSwitchOff = keep;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& r : toggles_) {
        if (Toggle* t = r.get(); t && t->isOn()) on.push_back(t);
    }
    return on;
}
