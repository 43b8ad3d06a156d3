#pragma once

// The plane panel of the world HUD, shown by the director while the player flies: the fire
// button bottom right (the panel's first child, hidden on an unarmed plane), the throttle
// lever above it, the flight stick bottom left, the rudder slider at the bottom centre that
// springs back when let go, the plane's health bar at the top, and the exit and jump-out
// buttons on the left.

class GameObject;
class UIManager;
class MPUIManager;

namespace HudPlanePanel {

// For the city's HUD (UIManager) and the match's (MPUIManager): both carry the same fields.
template <class Hud>
void Build(GameObject* hud, Hud& ui);

}  // namespace HudPlanePanel
