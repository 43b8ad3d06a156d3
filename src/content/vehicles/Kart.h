#pragma once

// The kart: an open tube frame with a seat, side pods and bumpers on four small wheels with
// almost no spring travel, driving its rear axle through a continuous transmission.

#include "content/vehicles/Saloon.h"

namespace Kart {

const Saloon::Variant& Variant();
GameObject* Build(Vector3 pos, float yaw, const Saloon::Options& options = {});

}  // namespace Kart
