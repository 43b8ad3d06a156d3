#pragma once

// The player's aeroplane: a small single-engine, low-wing propeller plane in white with red
// trim. Fuselage, cowling and canopy, wings with ailerons, the tail with elevator and rudder,
// a two-blade propeller with its blurred disc, a tricycle gear, the pilot, two rocket muzzles
// under the wings, the engine's six sound layers, wing-tip trails, tyre and engine smoke and
// an exhaust. The nose points along the root's -z: the flight model flies it that way.

#include "engine/math/Vector3.h"

class GameObject;
class Prefab;

namespace Aeroplane {

// How far the wheels hang below the root; a plane built at ground + this stands on its
// wheels (a hair lower, so its first ground test finds it down).
inline constexpr float kClearance = 1.35f;
// The plane's colliders sit on this layer, which the plane camera's ground ray leaves out.
inline constexpr int kLayer = 9;

// A plane whose wheels rest at `ground`, its nose toward `heading` (degrees, compass yaw of
// the direction of flight). Built active, in the active scene.
GameObject* Build(Vector3 ground, float heading);

// The "Aeroplane" template (garage entry 64): built at the origin; the order drops it.
const Prefab* Template();

}  // namespace Aeroplane
