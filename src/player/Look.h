#pragma once

// Turns the first-person view: drags on the right two thirds of the screen and, when the
// settings allow it, the gyroscope. Keeps a pitch for the camera and a yaw for the body (the
// camera's grandparent) and adds the weapons' recoil kick. Runs after every other
// component's frame work.
//
// Rig: camera (this) → its parent (a pivot whose world rotation starts the body's turn) →
// the body, which is turned.

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"

class Look final : public Behaviour {
public:
    float iniSensitivity = 10.f;      // restored by ResetSensitivity
    float inigyroSensitivity = 0.8f;
    float sensitivity = 10.f;         // degrees per drag over the full screen height (pitch) or width (yaw)
    float recoil = 0.f;               // degrees of kick still to fade, 2 per second
    float gyroSensitivity = 0.8f;     // factor on the gyroscope's rate
    float sniperSensitivity = 0.f;    // the settings' scope sensitivity
    float aimSensitivity = 5.f;       // while aiming: half the touch sensitivity
    float aimGyroSensitivity = 0.6f;  // while aiming: three quarters of the gyroscope's
    float pitch = 0.f;                // wanted camera pitch, degrees, positive down
    float yaw = 0.f;                  // wanted body heading, degrees
    float invertPitch = 1.f;          // -1 while the phone's selfie camera faces back
    float fPitch = 0.f, fYaw = 0.f;   // applied in the last frame
    Quaternion recoilRot;

    void InitializeSensitivity();
    void ResetSensitivity();
    void SetRecoil(float r) { recoil += r; }
    void SetPitchYaw(float newPitch, float newYaw);
    void SetYaw(float v) { yaw = v; }

protected:
    void Start() override { InitializeSensitivity(); }
    void LateUpdate() override;

private:
    void TouchAndGyro();
    void Apply(float dt);
};
