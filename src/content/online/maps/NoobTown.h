#pragma once

// Noob Town, the starter match map: one small-town block a kilometre east of the scene's
// middle, its ground at y -8.39. Main Street runs west to east with a side road across it;
// the town square (where the podium stands at the end) and the town hall lie north-west,
// the petrol station and a row of shops with a roof to climb south-west, houses with
// fenced gardens north-east, and the car park, helipad and airstrip south-east.

#include <memory>

#include "content/online/maps/MapKit.h"

class GameObject;
class Texture2D;

namespace NoobTown {

inline constexpr Vector3 kCentre{1000.f, -8.39f, 0.f};
inline constexpr float kHalfX = 78.f, kHalfZ = 62.f;  // the walls round the town, metres from the centre

// Lays the town out on `m` (map-local).
void Lay(MapKit::MapBuilder& m);
// The map template's factory: the town under one root at the origin.
GameObject* Build();
// Spawn places (map-local): team one at the west end, team two at the east end.
MapKit::SpawnSpots Spawns();
// The minimap picture, centred on the town's middle.
std::shared_ptr<Texture2D> Picture(int pixels);

}  // namespace NoobTown
