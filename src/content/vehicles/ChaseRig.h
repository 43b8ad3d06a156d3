#pragma once

// The car camera rig of a scene that has drivable cars: "Car Camera Rig" (CameraControl and
// BasicCameraInput) → "Cam Anchor" (entry tilt and drift roll) → "Cam Pose" (the top-down
// pose) → "Car Camera" (the camera and the ears; shake, steering roll, boost and busted
// effects; its animator's "ShowFx" shows the pause veil), with the speed lines in front of
// the lens. Built switched off: the director shows
// it when the player gets into a car.

class BasicCameraInput;
class Camera;
class CameraControl;
class GameObject;

namespace ChaseRig {

// Chase point behind and above the car, metres; each car adds its own offsets.
inline constexpr float kHeight = 1.75f;
inline constexpr float kDistance = 5.6f;

// The dim pane in front of the lens while the game is paused, under the camera.
inline constexpr const char* kPauseVeil = "Pause Veil";

struct Rig {
    GameObject* root = nullptr;
    CameraControl* control = nullptr;
    BasicCameraInput* input = nullptr;
    Camera* camera = nullptr;
    GameObject* speedLines = nullptr;
};

Rig Build();

}  // namespace ChaseRig
