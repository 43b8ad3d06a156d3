#pragma once

// The aeroplane camera. It sits on the camera object below `cameraRig`; the rig rides on the
// flown plane and either turns with it (locked) or is turned freely by the two camera axes
// (free), while the camera eases to the plane's locked mount or to 15 m behind the rig. The
// plane switches the rig on when flown and off when parked. While the player is busted the
// follow stops and the camera rolls 10 degrees, keeping its pitch and yaw. The HUD finds the
// flown plane here.

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector3.h"

class EasyAirplaneControls;
class Transform;

class CameraControllerPlanes final : public Singleton<CameraControllerPlanes> {
public:
    // The one plane camera of the context, published at creation (the rig must have been
    // active once for it to wake).
    static CameraControllerPlanes* instance() { return Instance(); }

    LayerMask planeGroundMask = LayerMask::kEverything;  // the aeroplane's ground ray
    bool freeCamera = false;
    Ref<EasyAirplaneControls> player;  // the flown plane, set by the plane itself
    float rigRotationY = 0.f;          // free-look yaw, degrees
    float rigRotationX = 0.f;          // free-look pitch, degrees
    Ref<Transform> cameraRig;          // the rig on the plane; this camera is its child
    float rotationSpeed = 90.f;        // free-look degrees per second at full axis
    float rotationSlerpSpeed = 4.f;    // per second, toward the wanted rotation
    float cameraSensitivty = 1.f;
    float volume = 0.3f;               // every aeroplane's sources are scaled by this at start

    static constexpr Vector3 kFreeOffset{0.f, 0.f, 15.f};  // local, behind the rig's tail

    static void Declare(Declarations<CameraControllerPlanes>& d);

protected:
    void LateUpdate() override;
    void OnDisable() override;
};
