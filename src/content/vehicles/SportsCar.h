#pragma once

// The sports car: a low two-seat coupe on wide tyres, driving its rear wheels through a
// six-speed automatic that skips neutral, with more power, firmer springs and stronger brakes
// than the saloon.

#include "content/vehicles/Saloon.h"

namespace SportsCar {

const Saloon::Variant& Variant();
GameObject* Build(Vector3 pos, float yaw, const Saloon::Options& options = {});

}  // namespace SportsCar
