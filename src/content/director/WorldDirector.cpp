#include "content/director/WorldDirector.h"

#include <memory>

#include "content/player/PlayerContent.h"
#include "content/vehicles/Aeroplane.h"
#include "content/vehicles/ChaseRig.h"
#include "content/vehicles/PlaneRig.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/Helicopter.h"
#include "content/vehicles/TrafficCars.h"
#include "content/world/DrawDistances.h"
#include "content/world/Props.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "director/MySceneManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "player/PlayerController.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleLayers.h"

namespace WorldDirector {
namespace {

constexpr Color kArrowYellow{1.f, 0.82f, 0.15f, 1.f};

// The electric fence stands across the first hero's view, 14 m ahead, on the ground.
Vector3 FenceSpot(Vector3 hero, float yaw) {
    return hero + Quaternion::Euler(0.f, yaw, 0.f) * Vector3(0.f, 0.f, 14.f) - Vector3(0.f, PlayerContent::kBodyAboveFeet, 0.f);
}

// What a shot can reach: people and the ground (Default), scenery (Props and the small
// props' four layers), the cars' door zones and the aeroplane (Ignore Wheel Cast) and the
// cars' loose panels. The helicopter's chin gun stops at the first of them, and a shot
// scares the people found on them.
constexpr int SmallPropsMask() {
    int mask = 0;
    for (int layer : DrawDistances::kSmallPropLayers) mask |= 1 << layer;
    return mask;
}
constexpr int kScareMaskBits = (1 << 0) | (1 << Props::kPropsLayer) | SmallPropsMask() |
                               (1 << VehicleLayers::kIgnoreWheelCast) | (1 << VehicleLayers::kDetachablePart);

GameObject* Part(PrimitiveType type, const char* name, Transform* parent, Vector3 pos, Vector3 scale, Vector3 euler,
                 const std::shared_ptr<Material>& mat) {
    GameObject* go = Primitives::CreatePrimitive(type, name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return go;
}

std::shared_ptr<Material> Glow(Color c) {
    auto m = Material::Create(c.a < 1.f ? "Particles/Additive" : "Unlit/Color");
    m->SetColor(c);
    return m;
}

// How far above and below the marker its "Finish" zone reaches, metres.
constexpr float kFinishReach = 200.f;
// Its width: a marker on a sidewalk spot reaches a car pulled up in the near lane beside it
// (the spot 7.6 m from the street's centre, the zone to 3.1 m from it), never the far lane.
constexpr float kFinishWidth = 9.f;

}  // namespace

Transform* WorldArrow() {
    GameObject* arrow = GameObject::Create("World Arrow");
    auto mat = Glow(kArrowYellow);
    // A flat arrow, its nose dipped so that its face shows even when it points straight away
    // from the camera (a round cone seen from behind reads as a blob).
    GameObject* body = GameObject::Create("Arrow Body");
    body->transform()->SetParent(arrow->transform(), false);
    body->transform()->SetLocalRotation(Quaternion::Euler(28.f, 0.f, 0.f));
    Part(PrimitiveType::Cube, "Shaft", body->transform(), {0.f, 0.f, -0.2f}, {0.16f, 0.05f, 0.42f}, Vector3::zero, mat);
    Part(PrimitiveType::Cone, "Head", body->transform(), {0.f, 0.f, 0.14f}, {0.46f, 0.24f, 0.07f}, {90.f, 0.f, 0.f}, mat);
    arrow->SetActive(false);
    return arrow->transform();
}

Transform* WorldMarker() {
    GameObject* marker = GameObject::Create("World Marker");
    Part(PrimitiveType::Cylinder, "Beam", marker->transform(), {0.f, 15.f, 0.f}, {1.2f, 15.f, 1.2f}, Vector3::zero,
         Glow(Color(1.f, 0.85f, 0.2f, 0.35f)));
    Part(PrimitiveType::Cylinder, "Ring", marker->transform(), {0.f, 0.05f, 0.f}, {3.f, 0.05f, 3.f}, Vector3::zero,
         Glow(kArrowYellow));
    // A tap on the map puts the marker at height 0: the "Finish" zone is a tall column, so the
    // player (or the car he drives) reaches it on a hill, a bridge or a rooftop alike.
    GameObject* zone = GameObject::Create("Finish Zone");
    zone->transform()->SetParent(marker->transform(), false);
    zone->SetTag("Finish");
    zone->SetLayer(Physics::kIgnoreRaycastLayer);
    zone->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetSize({kFinishWidth, 2.f * kFinishReach, kFinishWidth});
        c.SetIsTrigger(true);
    });
    marker->SetActive(false);
    return marker->transform();
}

int ScareMask() { return kScareMaskBits; }

GameManager* Build(const Setup& setup) {
    // The heroes' standing points.
    Transform* points[2];
    const char* pointNames[2] = {"Jack Stand", "Richie Stand"};
    for (int i = 0; i < 2; ++i) {
        points[i] = GameObject::Create(pointNames[i])->transform();
        points[i]->SetPosition(setup.heroPoints[i]);
        points[i]->SetEulerAngles({0.f, setup.heroYaw[i], 0.f});
    }

    // The player's body with its camera rig and ragdoll, and props to pick up near the first hero.
    PlayerController* player = PlayerContent::Build(setup.heroPoints[0], setup.heroYaw[0]);
    PlayerContent::GrabbableProps(setup.heroPoints[0]);
    PlayerContent::ElectricFence(FenceSpot(setup.heroPoints[0], setup.heroYaw[0]), setup.heroYaw[0], 7.5f);

    // The switch flight's rig: inactive until a flight or a cut scene.
    GameObject* rig = GameObject::Create("Switch Cam Anchor");
    GameObject* rigCam = GameObject::Create("Switch Cam");
    rigCam->transform()->SetParent(rig->transform(), false);
    rigCam->AddComponent<Camera>([](Camera& c) { c.farClipPlane = 2500.f; });
    rigCam->AddComponent<AudioListener>()->SetEnabled(false);
    rig->SetActive(false);

    auto mixer = AudioMixer::Create("Master");
    mixer->ExposeParameter("Vol", mixer->master(), AudioMixerProperty::Volume);
    mixer->ExposeParameter("MasterPitch", mixer->master(), AudioMixerProperty::Pitch);
    TimeMaster* timeMaster = GameObject::Create("Time Master")->AddComponent<TimeMaster>([&](TimeMaster& t) {
        t.masterMixer = mixer;
        t.destroyOnLoad = true;  // the world makes its own each time it loads
    });

    GameObject::Create("Bank")->AddComponent<Bank>();

    MySceneManager* streamer = GameObject::Create("Scene Manager")->AddComponent<MySceneManager>([&](MySceneManager& s) {
        for (const SubScene& sub : setup.subScenes) {
            s.sceneNames.push_back(sub.name);
            s.distance.push_back(sub.radius);
            Transform* c = GameObject::Create(sub.name + " Centre")->transform();
            c->SetPosition(sub.centre);
            s.scenePositions.push_back(c);
        }
    });

    // The car camera, shown while the player drives.
    const ChaseRig::Rig carRig = ChaseRig::Build();
    // The helicopter camera, shown while the player flies.
    CameraSmoothFollow* heliRig = Helicopter::CameraRig();
    // The aeroplane camera, shown while the player flies.
    CameraControllerPlanes* planeCam = PlaneRig::Build();

    Transform* arrow = WorldArrow();
    Transform* marker = WorldMarker();
    return GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) {
        g.sceneManager = streamer;
        g.player = player;
        g.vrelPositions = {points[0], points[1]};
        g.switchCamAnchor = rig->transform();
        g.carCam = carRig.control;
        g.carCamInput = carRig.input;
        g.heliCam = heliRig;
        g.scareMask = ScareMask();
        g.RVTimeMaster = timeMaster;
        g.worldArrow = arrow;
        g.worldMarker = marker;
        g.playerArrowOffset = {0.f, 0.f, 2.5f};
        g.carArrowOffset = {0.f, 1.2f, 6.f};
        Fleet::Give(g);
        TrafficCars::Give(g);
        g.planeCam = planeCam;
        if (g.garageCars.size() > Fleet::kAeroplane) g.garageCars[Fleet::kAeroplane] = Aeroplane::Template();
    });
}

}  // namespace WorldDirector
