#pragma once

// The car panel of the world HUD, shown by the director while the player drives: steering
// buttons bottom left, the throttle and brake pedals bottom right with the handbrake (drift),
// nitro, hop and rocket buttons above them (a hover car's height lever in the drift button's
// place), the speedometer with the nitro bar beside the steering, and the camera, look-back,
// stunt, reset and jump-out buttons in a column on the left. The pedals and keys feed the HUD's MobileInput (CarPedals).

class GameObject;
class MobileInput;
class UIManager;
class MPUIManager;

namespace HudCarPanel {

// Speed at the end of the dial's scale; the needle turns one degree per unit (km/h).
inline constexpr float kDialTop = 240.f;

// For the city's HUD (UIManager) and the match's (MPUIManager): both carry the same fields.
template <class Hud>
void Build(GameObject* hud, Hud& ui, MobileInput& input);

}  // namespace HudCarPanel
