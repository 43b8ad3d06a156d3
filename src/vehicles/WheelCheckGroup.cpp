/*
 * Switches ground casting on or off for every wheel and hover wheel of one group, skipping null
 * references.
 */
#include "vehicles/WheelCheckGroup.h"

#include "vehicles/HoverWheel.h"
#include "vehicles/Wheel.h"

void WheelCheckGroup::Set(bool on) {
    for (const Ref<Wheel>& w : wheels) {
        if (Wheel* wh = w.get()) wh->getContact = on;
    }
    for (const Ref<HoverWheel>& w : hoverWheels) {
        if (HoverWheel* wh = w.get()) wh->getContact = on;
    }
}
