#pragma once

// The car camera's bridge from the HUD, on the rig beside CameraControl: the camera-angle
// button cycles the view, the look-back button turns it round.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CameraControl;

class BasicCameraInput final : public Behaviour {
public:
    // Just before the camera, which reads the look values in the same step.
    static constexpr int executionOrder = 190;

    Ref<CameraControl> cam;   // on the same object, found at creation
    // Names of input axes (scene); both must be set for the look values to reach the camera.
    // The axes themselves do not steer the view.
    std::string xInputAxis, yInputAxis;
    float lookRotY = 0.f;     // -1 while looking back, else 0
    float lookRotX = 0.f;     // sideways look value

    // Far -> FirstPerson -> TopDown -> Far; poses the anchor's child and shows the look-back
    // button only in Far.
    void ChangeCameraAngle();
    void SetLookRotation(bool lookBack);
    void SetLookRotX(float lookRot);

    static void Declare(Declarations<BasicCameraInput>& d);

protected:
    void Awake() override;
    void FixedUpdate() override;
};
