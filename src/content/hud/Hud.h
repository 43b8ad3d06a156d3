#pragma once

// The world's heads-up display: the HUD canvas (phone landscape, 1280 x 720 reference,
// scaling with the window) with its animator, UIManager and every widget it drives, the
// on-screen stick, the look area and the fire button. Built into the scene being built.

class UIManager;

namespace Hud {
UIManager* Build();
}
