#pragma once

// Streets for the merged geometry: lane-marked road strips, crossings with zebra stripes,
// raised sidewalk blocks with kerbs, and the lamps and trees along them. Everything is
// solid, so cars drive on it and the navigation mesh is baked from it.

#include "content/world/GeometryBatch.h"

class Transform;

namespace StreetKit {

// Which part of a road's width a strip covers, looking from a towards b. Districts that meet
// on a street each lay their own half, so the seam is the centre line.
enum class RoadPart { Whole, Left, Right };

// A road strip of `width` from a to b along the ground (any direction), its lane marks
// running along it. Heights come from a and b, so it also makes ramps.
void Road(GeometryBatch& g, Vector3 a, Vector3 b, float width, RoadPart part = RoadPart::Whole);
// The square where two roads cross: plain asphalt, solid. `quarters` picks the quarters laid
// (bit 0 south-west, 1 south-east, 2 north-west, 3 north-east), so districts meeting there
// each lay their own.
void CrossingFloor(GeometryBatch& g, float cx, float cz, float width, unsigned quarters = 0xF);
// Bake-only ground over the same strip or quarters, for the part a neighbour lays.
void RoadSkirt(GeometryBatch& g, Vector3 a, Vector3 b, float width, RoadPart part = RoadPart::Whole);
void CrossingSkirt(GeometryBatch& g, float cx, float cz, float width, unsigned quarters);
// Zebra crossings on the listed approaches (north, east, south, west) of a crossing.
void Zebras(GeometryBatch& g, float cx, float cz, float width, bool n, bool e, bool s, bool w);
// Signals on two corners of a crossing (north-east and south-west), arms over the road,
// one way showing red and the other green.
void TrafficLights(GeometryBatch& g, float cx, float cz, float width);
// Floor and zebras together.
void Crossing(GeometryBatch& g, float cx, float cz, float width, bool n = true, bool e = true, bool s = true,
              bool w = true);
// A raised block: a sidewalk ring of `sidewalk` width round an interior of `interior`
// surface, kerbs on the outside, all at kerb height. Its top is solid.
void Block(GeometryBatch& g, float x0, float z0, float x1, float z1, float sidewalk, Surface interior,
           Color interiorColour = Color::white);
// A solid, flat patch of `s` at height y (plazas, car parks, courts).
void Patch(GeometryBatch& g, Surface s, float x0, float z0, float x1, float z1, float y, Color c,
           float uvMetres);
// Lamps along a block's outer sidewalk every `spacing` metres, arms over the road; with
// trees, a street tree between each pair of lamps.
void Furnish(GeometryBatch& g, float x0, float z0, float x1, float z1, float spacing, bool trees, bool benches,
             Transform* propsParent, int seed);

}  // namespace StreetKit
