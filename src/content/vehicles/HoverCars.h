#pragma once

// The hover cars: the time car and the sleigh floating on four thruster pods instead of
// wheels. Each keeps its wheeled twin's body and gets a hover engine with a synthesised hum,
// four hover wheels whose pods tilt with the push, hover steering on the front pair and pods
// that can be knocked off.

#include <memory>

#include "content/vehicles/FleetLooks.h"

class AudioClip;

namespace HoverCars {

// The hover twin of a wheeled model: its body and seat, pods for wheels.
FleetLooks::Model Hover(const FleetLooks::Model& wheeled, const char* name);

// The hover engine's hum: a low drone with a beating upper partial and a breath of air.
std::shared_ptr<AudioClip> Hum();

}  // namespace HoverCars
