#pragma once

// The minimap's drawing of the mainland and the island's overlay (MapPicture's areas) at the
// minimap's scale (1.285 units per metre) with the world origin at the picture's pivot, so a
// world point (x, z) lands at (1.285 x, 1.285 z).

#include <memory>

class GameObject;
class Texture2D;

namespace HudMiniMap {
// The painted ground and the mainland's areas under `picture`.
void Draw(GameObject* picture, std::shared_ptr<Texture2D> ground);
// The island's drawing as a template; wherever the HUD places it on a map picture (on the
// minimap anchored at 702.8, -2450.6, scale 2.99; on the full map at -71.1, -638.26,
// scale 1) it fits itself over the island.
GameObject* IslandOverlay(GameObject* parent);
// The police cars' icon template: each police car puts a copy on the minimap picture.
GameObject* PoliceCarIcon(GameObject* parent);
}  // namespace HudMiniMap
