/*
 * Changes one entry of the property list, then has the suspension on the same object reread the
 * whole list, so the change applies at once.
 */
#include "vehicles/SuspensionPropertyToggle.h"

#include "engine/core/GameObject.h"
#include "vehicles/Suspension.h"

void SuspensionPropertyToggle::Start() { sus = gameObject()->GetComponent<Suspension>(); }

void SuspensionPropertyToggle::ToggleProperty(int index) {
    if (index < 0 || index >= static_cast<int>(properties.size())) return;
    properties[index].toggled = !properties[index].toggled;
    // Covers a call that comes before Start has found the suspension.
    if (!sus) sus = gameObject()->GetComponent<Suspension>();
    if (Suspension* s = sus.get()) s->UpdateProperties();
}

void SuspensionPropertyToggle::SetProperty(int index, bool value) {
    if (index < 0 || index >= static_cast<int>(properties.size())) return;
    properties[index].toggled = value;
    if (!sus) sus = gameObject()->GetComponent<Suspension>();
    if (Suspension* s = sus.get()) s->UpdateProperties();
}
