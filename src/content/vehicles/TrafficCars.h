#pragma once

// The city's traffic: ordinary cars and vans in everyday paint (a hatchback, an estate, a
// city van, a pickup, a minibus, a box van and a compact), none of them a car the player can
// order. Each is a car of the saloon family fitted like a garage car, so the player can take
// one over, with the parts the game layer uses: "Car" body colliders (blasts and the freeze
// reach the car through them), a crash and horn source with the crash clips, the shared
// crash sparks, and an engine that keeps running without the input bridge. The traffic
// driver (FollowAI) is added by whoever places the car: the templates themselves carry one
// once the drivers are in (see AddDriver).

#include <vector>

#include "engine/math/Vector3.h"

class GameManager;
class GameObject;
class Prefab;
class Transform;

namespace TrafficCars {

enum class Kind { Hatchback, Estate, CityVan, Pickup, Minibus, BoxVan, Compact, Count };

// The garage kind number the traffic cars carry (no garage entry: they are not for sale).
inline constexpr int kTrafficId = 100;

// Builds one traffic car of `kind` in paint `paint` (an index into its palette) with its root
// at `pos`, facing `yaw` degrees.
GameObject* Build(Kind kind, int paint, Vector3 pos, float yaw);

// The templates, registered once per run: every kind in two paints.
const std::vector<const Prefab*>& Templates();

// Fills the director's `aiCars`.
void Give(GameManager& gm);

// The game-layer fittings every self-driving car shares (also the police cars'): tags the
// root's own colliders "Car", adds the crash and horn source with the crash clips and points
// `sparks` at the shared crash sparks marker.
void FitGameLayer(GameObject* car);

// The police bodies, built by the same hands: a patrol saloon (black with white doors) and an
// armoured van. Fitted like traffic; the police parts are PoliceCars'.
enum class PoliceBody { Patrol, Armoured };
GameObject* BuildPoliceBody(PoliceBody body, Vector3 pos, float yaw);

// Height of a traffic car's root above flat ground when put down on a waypoint.
float RestHeight();

}  // namespace TrafficCars
