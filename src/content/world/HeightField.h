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

// Finer ground along the waterline: cells whose corners come within `band` metres of `level`
// are split `split` x `split` times, their inner points following the height function (their
// edges stay straight, so they meet the plain cells beside them without cracks).
struct ShoreDetail {
    float level = 0.f;
    float band = 2.f;
    int split = 4;
};

void Heightfield(GeometryBatch& g, Surface s, float x0, float z0, float x1, float z1, float cell,
                 const HeightFn& height, const ColourFn& colour, float dropBelow, float uvMetres,
                 const ShoreDetail* shore = nullptr);

// A soft band of surf along the line where the ground meets the sea at `level`, traced on a
// `step`-metre grid across the rectangle: white at the waterline, fading out `width` metres
// to sea and a little up the beach.
void ShoreFoam(GeometryBatch& g, float x0, float z0, float x1, float z1, float step, const HeightFn& height,
               float level, float width = 3.5f);

}  // namespace HeightField
