#pragma once

// What the match's preview scenes share: the scenery of a match on one map (sky, sounds, the
// match world with its cabin, the map and the HUD), feet on the ground at a spot, and the eye
// of a player watching from somewhere, drawn over the match's own cameras.

#include "content/online/MatchWorld.h"
#include "engine/math/Vector3.h"

class Camera;

namespace MatchPreviewKit {

// The scenery of a match on map `mapId`; the world as it was built.
MatchWorld::Built Scenery(int mapId);
// The top of whatever stands under `at` within `above` metres over it (and twice that below);
// `at` itself over nothing.
Vector3 Ground(Vector3 at, float above = 60.f);
// The main camera at `from`, turned to `at`.
Camera* Watcher(Vector3 from, Vector3 at, float fieldOfView = 60.f);

}  // namespace MatchPreviewKit
