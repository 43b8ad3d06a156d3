#pragma once

// A mouse-orbit camera for a car: the rig turns with the mouse (smoothed), its first child is
// the camera, and when something solid stands between the rig and the camera the camera is
// pulled in to it, easing back out once the view is clear.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Cursor.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Transform;

class CarCam final : public Behaviour {
public:
    // Layers 0 and 3 block the view.
    static constexpr int kViewMask = 9;
    static constexpr float kMinPitch = -50.f, kMaxPitch = 30.f;  // stored, negated for the view
    static constexpr float kBlockedRate = 20.f, kClearRate = 10.f;  // per second

    Ref<Transform> cam;     // the rig's first child, taken at creation
    Vector3 camStartPos;    // its local position at creation
    Vector3 camTarPos;      // where the view is blocked, world
    bool viewBlocked = false;
    CursorLockMode wantedMode = CursorLockMode::Locked;  // applied at creation (scene)
    Vector2 L;              // accumulated look: x yaw, y pitch, degrees
    Vector2 smoothV;        // smoothed mouse movement
    float sensitivity = 5.f;
    float smoothing = 2.f;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
};
