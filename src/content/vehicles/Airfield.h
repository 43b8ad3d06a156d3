#pragma once

// The island's airfield as the aeroplane sees it: the runway's ground (a flat collider tagged
// "Ground" on the painted strip, the only ground the plane lands on), built with the island,
// and a plane parked at its west end, nose east, built in the world's base scene so a plane
// flown away survives the island unloading. A parked plane keeps its height while the strip
// is streamed out: only ground tagged "Ground" moves it.

#include "engine/math/Vector3.h"

class GameObject;

namespace Airfield {

// Where the parked plane's wheels stand, and its heading (degrees).
Vector3 ParkedPlaneSpot();
inline constexpr float kParkedHeading = 90.f;

// Builds the parked plane into the active scene; returns it.
GameObject* Build();
// Builds the runway's ground into the active scene (the island's).
void RunwayGround();

}  // namespace Airfield
