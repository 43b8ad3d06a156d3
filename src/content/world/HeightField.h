#pragma once

// Ground as a height field in the merged geometry: a grid of solid quads whose height and
// colour come from functions of (x, z), for small patches of ground (the island); the
// mainland is an engine Terrain with layers. Cells lying wholly under `dropBelow` are left out
// (the seabed takes over there).

#include <functional>

#include "content/world/GeometryBatch.h"

namespace HeightField {

using HeightFn = std::function<float(float x, float z)>;
using ColourFn = std::function<Color(float x, float z, float height)>;

// 0 below edge0, 1 above edge1, a smooth S between (either edge may be the larger).
float Ramp(float edge0, float edge1, float x);

void Heightfield(GeometryBatch& g, Surface s, float x0, float z0, float x1, float z1, float cell,
                 const HeightFn& height, const ColourFn& colour, float dropBelow, float uvMetres);

}  // namespace HeightField
