#pragma once

// The context buttons, stacked from the bottom up as they show: use, (the city's garage),
// open, grab, ammo, the gun counter with its "try" half, pick up, and the drive button that
// reads ENTER on foot and EXIT in a vehicle. Each carries the F key's mark: F presses the
// first one shown. For the city's HUD (UIManager) and the match's (MPUIManager).

#include "engine/math/Vector2.h"

class GameObject;

namespace HudContextButtons {

// The column hangs from the bottom right corner, `at` from it (left of the action cluster,
// so the thumb slides onto them from the fire button).
template <class Hud>
GameObject* Build(GameObject* hud, Hud& ui, Vector2 at);

}  // namespace HudContextButtons
