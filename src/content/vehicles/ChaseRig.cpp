#include "content/vehicles/ChaseRig.h"

#include <memory>

#include "content/world/Props.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/VehicleLayers.h"

namespace ChaseRig {
namespace {

// What may block the view or lean the look frame: the world's solid things, not wheels' shot
// targets, knocked-off parts or loose props, which would make the camera jump about.
constexpr int kCastMask = Physics::kDefaultRaycastLayers & ~(1 << VehicleLayers::kIgnoreWheelCast) &
                          ~(1 << VehicleLayers::kDetachablePart) & ~(1 << Props::kPropsLayer);

Transform* Child(Transform* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go->transform();
}

// Streaks of air rushing past the lens: motes born on the view axis 14 m ahead fly back and
// out towards the edges of the picture, dark at birth and brightening as they near the lens
// (additive, so they fade in out of the middle of the view and flash past the edges).
GameObject* SpeedLines(Transform* camera) {
    auto mat = Material::Create("Particles/Additive");
    mat->name = "Speed Lines";
    mat->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    Transform* t = Child(camera, "Speed Lines");
    t->SetLocalPosition({0.f, 0.f, 14.f});
    t->SetLocalEulerAngles({0.f, 180.f, 0.f});  // emitting back towards the lens
    t->gameObject()->AddComponent<ParticleSystem>([&](ParticleSystem& s) {
        s.playOnAwake = true;
        s.loop = true;
        s.simulationSpace = ParticleSystemSimulationSpace::Local;
        s.rateOverTime = 140.f;
        s.maxParticles = 120;
        s.startLifetime = {0.28f, 0.36f};
        s.startSpeed = {42.f, 55.f};
        s.startSize = {0.05f, 0.09f};
        s.sizeOverLifetime = 1.4f;
        s.fadeOut = false;
        s.colorOverLifetime = true;
        s.startColor = Color(0.f, 0.f, 0.f, 1.f);
        s.endColor = Color(0.85f, 0.93f, 1.f);
        s.shapeAngle = 38.f;
        s.shapeRadius = 0.6f;
        s.sortingOrder = 5;
        s.SetSharedMaterial(mat);
    });
    t->gameObject()->SetActive(false);
    return t->gameObject();
}

}  // namespace

Rig Build() {
    Rig rig;
    rig.root = GameObject::Create("Car Camera Rig");
    Transform* anchor = Child(rig.root->transform(), "Cam Anchor");
    Transform* pose = Child(anchor, "Cam Pose");
    Transform* camObj = Child(pose, "Car Camera");
    camObj->gameObject()->SetTag("MainCamera");
    rig.camera = camObj->gameObject()->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 1500.f;
    });
    camObj->gameObject()->AddComponent<AudioListener>();
    rig.speedLines = SpeedLines(camObj);

    rig.control = rig.root->AddComponent<CameraControl>([&](CameraControl& c) {
        c.iniHeight = kHeight;
        c.iniDist = kDistance;
        c.stayFlat = false;
        c.castMask = kCastMask;
        c.camAnchor = anchor;
        c.speedAirPs = rig.speedLines;
    });
    rig.input = rig.root->AddComponent<BasicCameraInput>([](BasicCameraInput& b) {
        b.xInputAxis = "Mouse X";
        b.yInputAxis = "Mouse Y";
    });
    rig.root->SetActive(false);
    return rig;
}

}  // namespace ChaseRig
