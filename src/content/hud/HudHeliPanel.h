#pragma once

// The helicopter panel of the world HUD, shown by the director while the player flies: the
// lift-and-turn stick bottom left ("Vertical2"/"Horizontal2"), the tilt stick bottom right
// ("Horizontal3"/"Vertical3"), the fire, gun and rocket buttons beside the tilt stick, the
// exit slot top left, and the altitude, speed and engine readout at the bottom centre. On a
// desktop W/S lift, A/D turn, the arrow keys tilt, Space fires, G and R hold the gun and
// the rockets.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class Image;
class PedalButton;
class Text;
class UIManager;
class MPUIManager;

// Turns the panel's held buttons and the keys into the HUD's helicopter calls: fire pressed
// and released, the gun's and the rockets' held flags.
class HeliPanelInput final : public Behaviour {
public:
    Ref<PedalButton> fire, gun, rockets;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void WriteKeyAxis(const char* axis, float value, bool& wrote);
    bool fireHeld_ = false, gunHeld_ = false, rocketsHeld_ = false;
    bool liftKeys_ = false, turnKeys_ = false, rollKeys_ = false, pitchKeys_ = false;
};

// The altitude, speed and engine force of the flown helicopter.
class HeliReadout final : public Behaviour {
public:
    Ref<Text> altitude, speed;
    Ref<Image> engine;

protected:
    void Update() override;
};

namespace HudHeliPanel {

// For the city's HUD (UIManager) and the match's (MPUIManager): both carry the same fields.
template <class Hud>
void Build(GameObject* hud, Hud& ui);

}  // namespace HudHeliPanel
