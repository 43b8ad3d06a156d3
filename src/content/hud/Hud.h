#pragma once

// The world's heads-up display: the HUD canvas (phone landscape, 1280 x 720 reference,
// scaling with the window) with its animator, UIManager and every widget it drives, the
// on-screen stick, the look area and the fire button. Built into the scene being built.

class UIManager;

namespace Hud {
// The police direction arrow's pivot, a child of the canvas (the police manager turns it).
inline constexpr const char* kPoliceDirection = "Police Direction";
UIManager* Build();
}
