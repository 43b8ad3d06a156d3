#pragma once

// Jack's Street, the big match map: a pedestrian shopping street running west to east
// through the scene's middle, shop rows both sides broken by alleys, the market square
// (where the podium stands at the end) and courtyards behind the north row, service yards,
// a loading dock and the car park behind the south row. A portal pair joins its far corners.

#include <memory>

#include "content/online/maps/MapKit.h"

class GameObject;
class Texture2D;

namespace JackStreet {

inline constexpr Vector3 kCentre{0.f, 0.f, 0.f};
inline constexpr float kHalfX = 86.f, kHalfZ = 58.f;  // the map's walls, metres from the centre

// Lays the street out on `m` (map-local).
void Lay(MapKit::MapBuilder& m);
// The map template's factory.
GameObject* Build();
// Spawn places: team one at the west end, team two at the east end.
MapKit::SpawnSpots Spawns();
// The minimap picture, centred on the scene's middle.
std::shared_ptr<Texture2D> Picture(int pixels);

}  // namespace JackStreet
