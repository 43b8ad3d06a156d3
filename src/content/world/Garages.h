#pragma once

// The city's garages: three lock-up garages side by side on the gun shop plaza's south side,
// their doors open onto the street. Each keeps the car parked in it from one run of the game
// to the next.

#include <vector>

#include "engine/core/Ref.h"

class Garage;

namespace Garages {

inline constexpr int kCount = 3;

// Builds them into the scene being built; garage ids 0, 1 and 2.
std::vector<Ref<Garage>> Build();

}  // namespace Garages
