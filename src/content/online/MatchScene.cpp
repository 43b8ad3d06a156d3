#include "content/online/MatchScene.h"

#include <string>

#include "content/common/GradientSky.h"
#include "content/common/ShadedLabel.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchSounds.h"
#include "content/online/OnlineTemplates.h"
#include "content/online/PlainMatch.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Text.h"
#include "online/match/MPGameManager.h"

namespace MatchScene {
namespace {

using DC = DefaultControls;
constexpr Vector2 kBottomLeft{0.f, 0.f}, kBottomRight{1.f, 0.f};

// Until the maps arrive: a plain square under an open sky, lit by a low sun, and the waiting
// points round its middle, the first three a third of a turn apart, each facing the middle.
constexpr float kWaitRadius = 5.f;
constexpr int kWaitPoints = 6;

void Yard() {
    ApplyGradientSky({.ambientSky = Color(0.5f, 0.57f, 0.68f),
                      .ambientEquator = Color(0.42f, 0.43f, 0.44f),
                      .ambientGround = Color(0.26f, 0.24f, 0.2f),
                      .top = Color(0.3f, 0.5f, 0.82f),
                      .horizon = Color(0.8f, 0.84f, 0.9f),
                      .below = Color(0.55f, 0.58f, 0.6f)});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.45f, -0.7f, 0.55f)));
    sun->AddComponent<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.color = Color(1.f, 0.96f, 0.88f);
        l.intensity = 1.05f;
        l.shadows = LightShadows::Hard;
        l.shadowStrength = 0.6f;
    });
    RenderSettings::current().sun = sun->GetComponent<Light>();
    GameObject* ground = Primitives::CreatePrimitive(PrimitiveType::Plane, "Yard");
    ground->transform()->SetLocalScale({6.f, 1.f, 6.f});
    ground->GetComponent<MeshRenderer>()->SetSharedMaterial(WeaponParts::Paint(Color(0.46f, 0.48f, 0.5f)));
    ground->AddComponent<BoxCollider>([](BoxCollider& b) {
        b.SetSize({10.f, 0.2f, 10.f});  // the plane's own 10 m square, scaled with it
        b.SetCenter({0.f, -0.1f, 0.f});
    });
    for (int i = 0; i < 4; ++i) {
        // Kerbs round the square, so the eye has an edge to read distance by.
        const float side = i < 2 ? 1.f : -1.f;
        const bool alongX = i % 2 == 0;
        GameObject* kerb = Primitives::CreatePrimitive(PrimitiveType::Cube, "Kerb");
        kerb->transform()->SetPosition(alongX ? Vector3(0.f, 0.15f, 30.f * side) : Vector3(30.f * side, 0.15f, 0.f));
        kerb->transform()->SetLocalScale(alongX ? Vector3(60.f, 0.3f, 0.4f) : Vector3(0.4f, 0.3f, 60.f));
        kerb->GetComponent<MeshRenderer>()->SetSharedMaterial(WeaponParts::Paint(Color(0.78f, 0.74f, 0.66f)));
        kerb->AddComponent<BoxCollider>();
    }
}

void WaitingPoints(MPGameManager& gm) {
    for (int i = 0; i < kWaitPoints; ++i) {
        const float turn = 360.f * static_cast<float>(i % 3) / 3.f + (i < 3 ? 0.f : 60.f);
        const Quaternion facing = Quaternion::Euler(0.f, turn, 0.f);
        GameObject* point = GameObject::Create("Wait Point " + std::to_string(i));
        // Out from the middle along -forward, so forward looks back at it.
        point->transform()->SetPositionAndRotation(facing * Vector3(0.f, 0.f, -kWaitRadius), facing);
        gm.waitSpawnPoints.emplace_back(point->transform());
    }
}

void Build() {
    Yard();
    GameObject* backdrop = GameObject::Create("Match Camera");
    backdrop->transform()->SetPositionAndRotation({0.f, 9.f, -16.f}, Quaternion::Euler(25.f, 0.f, 0.f));
    backdrop->AddComponent<Camera>([](Camera& c) { c.clearFlags = CameraClearFlags::Skybox; });
    GameObject* canvas = DC::CreateCanvas("Match", {1280.f, 720.f});
    // The room's line and the way out sit low, clear of the scoreboard and the standing.
    Text* room = ShadedLabel::Create(canvas, "Room", "", 22, TextAnchor::LowerLeft, kBottomLeft, kBottomLeft,
                                     {24.f, 24.f}, {900.f, 34.f}, true);
    Button* leave = DC::CreateButton(canvas, "Leave", "LEAVE");
    DC::Place(leave->gameObject(), kBottomRight, kBottomRight, {-24.f, 24.f}, {180.f, 60.f});
    PlainMatch* match = GameObject::Create("Match")->AddComponent<PlainMatch>([room](PlainMatch& m) { m.roomTxt = room; });
    leave->onClick.AddPersistentListener(match, "Leave");
    MatchSounds::Build();
    BuildDirectorAndHud();
    if (MPGameManager* gm = Object::FindObjectOfType<MPGameManager>()) WaitingPoints(*gm);
}

}  // namespace

void BuildDirectorAndHud() {
    GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
    MatchHud::Build();
}

void Register() {
    OnlineTemplates::Register();
    SceneManager::RegisterScene(kBuildIndex, kName, &Build);
}

}  // namespace MatchScene
