#pragma once

// The city's traffic: closed waypoint loops through the centre's streets (right-hand traffic,
// so every loop runs clockwise and turns right at its corners), the car spawners along them
// (route cars, cars left at the kerb by chance, and a kerbside spot under the "30" rule with
// spots of its own), and the culling proxy template of parked cars.

#include <vector>

#include "engine/math/Vector3.h"

class GameManager;
class GameObject;
class Prefab;
class VehicleWaypoint;

namespace TrafficRoutes {

// One loop round a rectangle of blocks: street centre lines x0 < x1, z0 < z1.
struct Loop {
    float x0, z0, x1, z1;
};

inline constexpr float kLane = 2.4f;       // a lane's centre from the street's centre line, m
inline constexpr int kCarsPerLoop = 6;     // route spawners on each loop

// The loops of the city centre (streets the centre district lays, clear of spike strips).
const std::vector<Loop>& CentreLoops();

// Lays one loop's waypoints under `parent`; returns them in driving order (closed: the last
// one's next point is the first).
std::vector<VehicleWaypoint*> LayLoop(const Loop& loop, GameObject* parent);

// Builds the traffic of the sub-scene being built (only the city centre has any): the loops,
// their route spawners and the kerbside spawners, with the director's traffic templates (the
// traffic set's own when there is no director).
void Build(int subSceneIndex);

// The culler template: a box drawn fully transparent, so it counts as seen without being seen.
const Prefab* CullerCube();

// Hands the director its culler template.
void Give(GameManager& gm);

// The templates the spawners use.
std::vector<const Prefab*> TrafficTemplates();

}  // namespace TrafficRoutes
