#pragma once

// The city's four streamed districts. They share one street grid (WorldLayout): each
// district lays the blocks it owns and the street pieces those blocks own (the street on a
// block's west and south side, the border streets by the outer blocks), so districts meet
// without gaps or doubled roads.

#include "engine/math/Vector3.h"

namespace CityDistricts {

enum class District { Centre, West, East, Harbour };

// Which district block (i, j) of the grid belongs to (i west to east, j south to north).
District DistrictOf(int i, int j);

// Builds a district into the scene being built.
void Build(District d);

// The spike strips lying in the city's streets, wherever their districts are loaded.
int SpikeStripCount();
Vector3 SpikeStripSpot(int n);

}  // namespace CityDistricts
