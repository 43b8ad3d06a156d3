#pragma once

// The full map: a full-screen panel over the HUD with the map picture (the painted ground
// and the mainland's areas at 0.428 units a metre), the player's arrow, the waypoint pin and
// the police icons on a holder at the world origin, a zoom slider, recentre and close
// buttons. The picture pans with a drag and takes a tap as the waypoint.

#include <memory>

class GameObject;
class Texture2D;
class UIManager;

namespace HudMapPanel {
// Builds the panel (hidden) under `hud` and wires the HUD's map fields.
void Build(GameObject* hud, UIManager& ui, std::shared_ptr<Texture2D> ground);
// The round button that opens the map.
void MapButton(GameObject* hud, UIManager& ui);
}  // namespace HudMapPanel
