#pragma once

// The full map: a full-screen panel over the HUD with the map picture (the painted ground
// and the mainland's areas at 0.428 units a metre), the player's arrow, the waypoint pin and
// the police icons on a holder at the world origin, a zoom slider, recentre and close
// buttons. The picture pans with a drag and takes a tap as the waypoint.

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class GameObject;
class MPUIManager;
class Texture2D;
class UIManager;

namespace HudMapPanel {
// What the picture shows: its title, its size and backing colour in map units, and the
// drawing laid on its first child (centred on the picture; the world origin sits
// MapPicture::kFullMapOrigin from there).
struct Drawing {
    std::string title;
    Vector2 size;
    Color backing;
    std::function<void(GameObject* drawing)> lay;
};
// The city's mainland with its painted ground.
Drawing City(std::shared_ptr<Texture2D> ground);

// Builds the panel (hidden) under `hud` and wires the HUD's map fields; for the city's HUD
// (UIManager) and the match's (MPUIManager).
template <class Hud>
void Build(GameObject* hud, Hud& ui, const Drawing& drawing);
// The round button that opens the map.
template <class Hud>
void MapButton(GameObject* hud, Hud& ui);
}  // namespace HudMapPanel
