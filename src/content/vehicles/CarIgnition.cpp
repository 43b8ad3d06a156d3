#include "content/vehicles/CarIgnition.h"

#include "interface/MobileInputGet.h"
#include "vehicles/Motor.h"

void CarIgnition::Follow() {
    Motor* m = engine.get();
    if (!m) return;
    const MobileInputGet* in = input.get();
    m->ignition = in && in->enabled();
}
