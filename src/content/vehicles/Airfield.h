#pragma once

// The island's airfield as the aeroplane sees it: the runway's ground (a flat collider tagged
// "Ground" on the painted strip, the only ground the plane lands on) and a plane parked at its
// west end, nose east. Both live in the world's base scene, so the plane and the strip it
// stands on outlast the island's streaming, and a plane flown away survives the island
// unloading.

#include "engine/math/Vector3.h"

class GameObject;

namespace Airfield {

// Where the parked plane's wheels stand, and its heading (degrees).
Vector3 ParkedPlaneSpot();
inline constexpr float kParkedHeading = 90.f;

// Builds the runway's ground and the parked plane into the active scene; returns the plane.
GameObject* Build();

}  // namespace Airfield
