#pragma once

// The truck: a box lorry with a tall cab over the front wheels, heavy and slow, on big wheels
// with long springs, geared low through a five-speed automatic with slow shifts.

#include "content/vehicles/Saloon.h"

namespace Truck {

const Saloon::Variant& Variant();
GameObject* Build(Vector3 pos, float yaw, const Saloon::Options& options = {});

}  // namespace Truck
