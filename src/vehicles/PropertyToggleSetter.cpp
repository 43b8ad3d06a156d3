/*
 * ChangePreset does all the work, and the button only feeds it the next index. Nothing is applied
 * at start, so the parts keep their own settings until the first call.
 */
#include "vehicles/PropertyToggleSetter.h"

#include "engine/input/Input.h"
#include "vehicles/SteeringControl.h"
#include "vehicles/SuspensionPropertyToggle.h"
#include "vehicles/Transmission.h"

void PropertyToggleSetter::ChangePreset(int preset) {
    if (presets.empty() || preset < 0) return;
    // Wraps past the end: with three presets, index 3 selects 0. Negative values were turned away
    // above because their remainder could be a negative index.
    currentPreset = preset % static_cast<int>(presets.size());
    const PropertyTogglePreset& p = presets[currentPreset];
    if (SteeringControl* s = steerer.get()) s->limitSteer = p.limitSteer;
    if (Transmission* t = transmission.get()) t->skidSteerDrive = p.skidSteerTransmission;
    // Both loops stop at the shorter list, so properties the preset has no value for stay as they
    // are.
    for (size_t i = 0; i < suspensionProperties.size() && i < p.wheels.size(); ++i) {
        SuspensionPropertyToggle* toggle = suspensionProperties[i].get();
        if (!toggle) continue;
        const std::vector<bool>& values = p.wheels[i].preset;
        for (size_t j = 0; j < toggle->properties.size() && j < values.size(); ++j) {
            toggle->SetProperty(static_cast<int>(j), values[j]);
        }
    }
}

void PropertyToggleSetter::Update() {
    if (!changeButton.empty() && Input::GetButtonDown(changeButton)) ChangePreset(currentPreset + 1);
}
