#include "content/vehicles/PlaneRig.h"

#include "content/vehicles/Aeroplane.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "vehicles/CameraControllerPlanes.h"

namespace PlaneRig {

namespace {
// The ground ray sees everything but the planes themselves and what ignores rays.
constexpr int kGroundMask = ~((1 << Aeroplane::kLayer) | (1 << Physics::kIgnoreRaycastLayer));
constexpr float kLookDown = 12.f;  // degrees, from the mount onto the plane
}  // namespace

CameraControllerPlanes* Build() {
    GameObject* rig = GameObject::Create("Plane Camera Rig");
    GameObject* camObj = GameObject::Create("Plane Camera");
    camObj->transform()->SetParent(rig->transform(), false);
    // The rig turns with the plane, whose nose is its -z: the camera looks that way.
    camObj->transform()->SetLocalEulerAngles({kLookDown, 180.f, 0.f});
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 62.f;
        c.nearClipPlane = 0.2f;
        c.farClipPlane = 2000.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
    camObj->AddComponent<AudioListener>();
    CameraControllerPlanes* cam = camObj->AddComponent<CameraControllerPlanes>([&](CameraControllerPlanes& c) {
        c.planeGroundMask = kGroundMask;
        c.cameraRig = rig->transform();
        c.rotationSpeed = 90.f;
        c.rotationSlerpSpeed = 4.f;
        c.volume = 0.3f;
    });
    rig->SetActive(false);
    return cam;
}

}  // namespace PlaneRig
