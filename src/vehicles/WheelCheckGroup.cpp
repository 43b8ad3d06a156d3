#include "vehicles/WheelCheckGroup.h"

#include "vehicles/Wheel.h"

void WheelCheckGroup::Set(bool on) {
    for (const Ref<Wheel>& w : wheels) {
        if (Wheel* wh = w.get()) wh->getContact = on;
    }
    // Hover wheels join here with the hover vehicle components.
}
