#pragma once

// The car panel's binding to the pedal values (MobileInput): each frame while the panel shows,
// the held widgets and the keyboard (W/S or the arrows for throttle and brake, A/D for the
// steering, Space for the handbrake, the same axes that walk the player on foot) make the
// throttle, brake, steering, handbrake and nitro. A widget and its key add up, so neither
// cancels the other. The look-back button looks back while held. Hiding the panel lets every
// pedal go.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class MobileInput;
class PedalButton;

class CarPedals final : public Behaviour {
public:
    Ref<MobileInput> input;
    Ref<PedalButton> gas, brake, left, right, handbrake, nitro, lookBack;

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool boosting_ = false;
    bool lookingBack_ = false;
};
