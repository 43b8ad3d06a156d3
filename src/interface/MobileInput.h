#pragma once

// The vehicle pedals' current values, on the HUD object beside UIManager. The HUD's pedal,
// steering, handbrake and nitro widgets call the setters; the driven car's MobileInputGet
// copies the values into the car every physics step. The values stay, also from one car to
// the next, until a widget sets them again. At start it also sets the screen's allowed
// orientations.

#include "engine/core/Behaviour.h"
#include "engine/render/Screen.h"

class MobileInput final : public Behaviour {
public:
    ScreenOrientation screenRot = ScreenOrientation::LandscapeLeft;
    float accel = 0.f;   // throttle, 0..1
    float brake = 0.f;   // 0..1
    float steer = 0.f;   // -1..1
    float ebrake = 0.f;  // handbrake, 0..1
    bool boost = false;  // nitro held

    void SetAccel(float f);
    void SetBrake(float f);
    void SetSteer(float f);
    void SetEbrake(float f);
    // Also shows the driven car's remaining nitro on the HUD's bar.
    void SetBoost(bool b);

    static void Declare(Declarations<MobileInput>& d);

protected:
    void Start() override;
};
