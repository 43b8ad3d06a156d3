#pragma once

// Buildings for the merged world geometry: lit boxes with window facades, shop fronts,
// parapets, roof clutter, setbacks and pitched roofs, each with a box collider per tier.

#include "content/world/GeometryBatch.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"

enum class RoofKind { Flat, Gable, Terrace };

struct BuildingPlan {
    float x0 = 0, z0 = 0, x1 = 10, z1 = 10;  // footprint
    float base = 0;                          // ground height under it
    float height = 10;                       // to the roof (eaves for a gable)
    Surface facade = Surface::Flats;
    Color wall = Color::white;
    Color roof{0.45f, 0.45f, 0.46f, 1.f};
    RoofKind roofKind = RoofKind::Flat;
    bool shops = false;        // a shop band on the ground floor
    Color shopSign = Color::white;
    float setback = 0;         // > 0: a narrower upper tier from this height up
    bool roofClutter = true;   // plant boxes, tanks, stair huts on flat roofs
    bool antenna = false;
};

namespace Buildings {
void Add(GeometryBatch& g, const BuildingPlan& b, RandomGenerator& rng);
// The four wall faces of a box from y0 to y1, textured as `s`, windows counted from the
// face's own corner so cells stay whole.
void Walls(GeometryBatch& g, Surface s, float x0, float z0, float x1, float z1, float y0, float y1, Color c,
           float uPerMetre, float vPerMetre, float vOffset = 0);
// A gable roof over the footprint, ridge along the longer side.
void Gable(GeometryBatch& g, float x0, float z0, float x1, float z1, float y, float rise, Color roof, Color gable);
}  // namespace Buildings
