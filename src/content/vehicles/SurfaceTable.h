#pragma once

// The world's ground kinds for tyres, by their index in the scene's surface table, and the
// one place that builds that table.

#include <vector>

struct GroundSurface;

namespace SurfaceTable {

enum Type : int { kAsphalt = 0, kPavement = 1, kGrass = 2, kDirt = 3, kSand = 4, kMetal = 5 };

std::vector<GroundSurface> Build();

}  // namespace SurfaceTable
