#pragma once

// Barriers that open for the player on foot: a red-and-white striped board between two steel
// posts that folds down to a sill when the player has stood in front of it for three beeps,
// with a reader post whose lamp shows red while closed and green while open. One stands at
// the police headquarters' car park entrance, one across the military base's gate.

#include "engine/math/Vector3.h"

class GeometryBatch;
class TailGate;

namespace TailGates {

inline constexpr float kHeight = 1.2f;  // board height, metres
inline constexpr float kReach = 4.5f;   // metres from a metre behind the board
// A gate across a road: a car stopped with its nose at the board in either lane is in reach.
inline constexpr float kRoadReach = 6.f;

// A gate `width` metres wide standing on the ground at `foot`, its front (the side it opens
// for) facing `yaw` degrees, opening within `reach`; the posts and reader post go into `g`,
// the board is an object of its own. With `bothWays` a second reader on the back opens it
// for someone leaving as well: the board folds while either reader has it open.
TailGate* Build(GeometryBatch& g, Vector3 foot, float yaw, float width, float reach = kReach, bool bothWays = false);

// The car park's south edge from x0 to x1 at z, ground height y: a low rail with a gate in the
// middle facing the street.
TailGate* CarParkEntrance(GeometryBatch& g, float x0, float x1, float z, float y);

// Where the car park gate of the police headquarters stands, for previews and checks.
Vector3 CarParkGateSpot();

}  // namespace TailGates
