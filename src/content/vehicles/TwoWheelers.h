#pragma once

// The bikes and boards of the phone's orders: the motorbike, the bicycle, the two-wheeler
// with its standing rider ("SegMan") and its parked figure, and the skateboard. Their bodies,
// tunings and the balance that keeps the bikes upright.

#include "content/vehicles/FleetLooks.h"

namespace TwoWheelers {

FleetLooks::Model Motorbike();
FleetLooks::Model Bicycle();
FleetLooks::Model Segway();
FleetLooks::Model Skate();

}  // namespace TwoWheelers
