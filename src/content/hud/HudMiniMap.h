#pragma once

// The minimap's drawing of the mainland and the island's overlay, built from rectangles
// at the minimap's scale (1.285 units per metre) with the world origin at the picture's
// pivot, so a world point (x, z) lands at (1.285 x, 1.285 z).

class GameObject;

namespace HudMiniMap {
// Land, the city grid, the highway, the small town and the bridge under `picture`.
void Draw(GameObject* picture);
// The island's drawing as a template, laid out so that the HUD's island placement on the
// minimap (anchored at 702.8, -2450.6, scale 2.99) puts it over the island.
GameObject* IslandOverlay(GameObject* parent);
// The police cars' icon template: each police car puts a copy on the minimap picture.
GameObject* PoliceCarIcon(GameObject* parent);
}  // namespace HudMiniMap
