// The menu's rooftop at dusk.
//
//   Look ........... dusk sky, low warm sun, haze, the hour for the lit windows
//   Rooftop ........ the roof the heroes stand on: deck, parapet, stair hut, tanks, lamp
//   Skyline ........ the city below and behind, merged into one batch with its lamps
//   Cast ........... the two heroes idling and the parked car
//   Camera, music

#include "content/menu/MenuSet.h"

#include <algorithm>
#include <cmath>

#include "content/characters/Humanoid.h"
#include "content/common/GradientSky.h"
#include "content/fx/NightLights.h"
#include "content/sound/SoundLibrary.h"
#include "content/vehicles/CarParts.h"
#include "content/vehicles/FleetLooks.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/Buildings.h"
#include "content/world/GeometryBatch.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"

namespace MenuSet {
namespace {

using P = PrimitiveType;

constexpr float kRoof = kRoofHeight;
// The roof deck, metres: the camera stands near its back edge looking along +z.
constexpr float kDeckX0 = -16.f, kDeckX1 = 16.f, kDeckZ0 = -8.f, kDeckZ1 = 16.f;
constexpr std::uint32_t kSkylineSeed = 0x6D656E75u;
// Nobody walks the menu's roof: its pieces are drawn only, with no colliders to make.
constexpr bool kSolid = false;

// ---- Look ---------------------------------------------------------------------------------------

constexpr Color kSkyTop{0.1f, 0.13f, 0.34f, 1.f};        // deep blue overhead (the tint)
constexpr Color kSkyHorizon{1.f, 0.5f, 0.26f, 1.f};      // the last of the sunset
constexpr Color kSkyBelow{0.2f, 0.14f, 0.2f, 1.f};
constexpr Color kHaze{0.62f, 0.38f, 0.36f, 1.f};          // far blocks fade into this

std::shared_ptr<Material> DuskLook() {
    auto sky = ApplyGradientSky({.ambientSky = Color(0.4f, 0.36f, 0.55f),
                                 .ambientEquator = Color(0.46f, 0.34f, 0.36f),
                                 .ambientGround = Color(0.16f, 0.13f, 0.15f),
                                 .top = kSkyTop,
                                 .horizon = kSkyHorizon,
                                 .below = kSkyBelow,
                                 .exponent = 0.26f,
                                 .name = "Menu Dusk Sky"});
    RenderSettings& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogColor = kHaze;
    rs.fogMode = FogMode::ExponentialSquared;
    rs.fogDensity = 0.0021f;

    // Low over the camera's left shoulder, so the heroes' faces take the warm light and
    // their shadows run long towards the city.
    AddSun({.direction = Vector3(0.42f, -0.24f, 0.87f).normalized(), .color = Color(1.f, 0.62f, 0.38f),
            .shadowStrength = 0.55f, .name = "Menu Sun"});
    NightLights::Apply(NightLights::LevelAt(kDuskHour));
    return sky;
}

// ---- Rooftop ------------------------------------------------------------------------------------

void Rooftop(GeometryBatch& g) {
    const Color deck(0.46f, 0.44f, 0.43f), trim(0.36f, 0.35f, 0.36f), hut(0.6f, 0.55f, 0.5f);
    // The tower under the deck (its walls show past the parapet's ends) and the deck itself.
    Buildings::Walls(g, Surface::Office, kDeckX0, kDeckZ0 - 4.f, kDeckX1, kDeckZ1, 0.f, kRoof, Color(0.72f, 0.78f, 0.86f),
                     1.f / (4.f * kWindowCell), 1.f / (4.f * kFloorHeight));
    g.Box(Surface::Sidewalk, {0.f, kRoof - 0.15f, (kDeckZ0 + kDeckZ1) * 0.5f - 2.f},
          {kDeckX1 - kDeckX0, 0.3f, kDeckZ1 - kDeckZ0 + 4.f}, deck, kSolid, 0.f, 3.f);
    // The parapet along the far edge and both sides, capped in concrete.
    const float h = 1.05f, t = 0.3f;
    g.Block(Surface::Plain, {0.f, kRoof + h * 0.5f, kDeckZ1 - t * 0.5f}, {kDeckX1 - kDeckX0, h, t}, trim, kSolid);
    for (float x : {kDeckX0 + t * 0.5f, kDeckX1 - t * 0.5f}) {
        g.Block(Surface::Plain, {x, kRoof + h * 0.5f, (kDeckZ0 + kDeckZ1) * 0.5f - 2.f}, {t, h, kDeckZ1 - kDeckZ0 + 4.f}, trim, kSolid);
    }
    // The stair hut behind the heroes' right, two water tanks on a frame and a vent row.
    g.Block(Surface::Brick, {11.5f, kRoof + 1.6f, 4.f}, {5.f, 3.2f, 4.f}, hut, kSolid, 0.f, 4.f);
    g.Box(Surface::Plain, {11.5f, kRoof + 3.3f, 4.f}, {5.4f, 0.2f, 4.4f}, trim, kSolid);
    for (float z : {10.5f, 13.f}) {
        g.Column(Surface::Metal, {-11.f, kRoof + 1.2f, z}, 1.05f, 2.1f, 10, Color(0.55f, 0.5f, 0.46f), kSolid);
        g.Cone(Surface::Metal, {-11.f, kRoof + 3.3f, z}, 1.1f, 0.5f, 10, Color(0.4f, 0.37f, 0.35f));
        for (float dx : {-0.7f, 0.7f}) g.Beam(Surface::Metal, {-11.f + dx, kRoof, z}, {-11.f + dx, kRoof + 1.2f, z}, 0.12f, trim);
    }
    for (int i = 0; i < 4; ++i) {
        g.Block(Surface::Metal, {-6.f + i * 1.6f, kRoof + 0.45f, 14.6f}, {1.1f, 0.9f, 0.9f}, Color(0.34f, 0.35f, 0.37f),
                kSolid);
    }
    // A string of party bulbs sagging between two poles behind the heroes.
    const Vector3 left{-8.f, kRoof + 3.4f, 12.5f}, right{9.f, kRoof + 3.4f, 12.5f};
    for (const Vector3& pole : {left, right}) {
        g.Beam(Surface::Metal, {pole.x, kRoof, pole.z}, pole, 0.1f, trim);
    }
    constexpr int kBulbs = 15;
    Vector3 last = left;
    for (int i = 1; i <= kBulbs; ++i) {
        const float t = static_cast<float>(i) / kBulbs;
        const Vector3 at = Vector3::Lerp(left, right, t) + Vector3(0.f, -1.1f * 4.f * t * (1.f - t), 0.f);
        g.Beam(Surface::Plain, last, at, 0.03f, trim);
        if (i < kBulbs) g.AddNightLight({.position = at - Vector3(0.f, 0.12f, 0.f), .color = Color(1.f, 0.8f, 0.5f), .glowSize = 0.7f});
        last = at;
    }
    // The hut's door lamp, and a red warning light on the tank frame.
    g.Box(Surface::Glow, {9.f - 0.05f, kRoof + 2.6f, 4.f}, {0.1f, 0.25f, 0.4f}, Color(1.f, 0.85f, 0.6f), false);
    g.AddNightLight({.position = {8.8f, kRoof + 2.6f, 4.f}, .color = Color(1.f, 0.82f, 0.55f), .glowSize = 1.4f,
                     .range = 9.f, .intensity = 1.4f});
    g.AddNightLight({.position = {-11.f, kRoof + 3.9f, 11.75f}, .color = Color(1.f, 0.15f, 0.1f), .glowSize = 0.9f});
}

// ---- Skyline ------------------------------------------------------------------------------------

struct Block {
    float x, z;     // the lot's centre
    float height;
};

// Towers rise towards a downtown some 350 m out and thin to low blocks at the sides, so the
// skyline reads as a city centre under the horizon glow.
float TowerHeight(float x, float z, RandomGenerator& rng) {
    const float dx = x / 260.f, dz = (z - 360.f) / 220.f;
    const float downtown = std::exp(-(dx * dx + dz * dz));
    return 14.f + downtown * rng.Range(60.f, 150.f) + rng.Range(0.f, 22.f);
}

void Skyline(GeometryBatch& g) {
    RandomGenerator rng(kSkylineSeed);
    constexpr float kStreet = 16.f, kLot = 34.f, kPitch = kStreet + kLot;
    constexpr float kX0 = -700.f, kX1 = 700.f, kZ0 = 40.f, kZ1 = 900.f;
    const Color asphalt(0.32f, 0.31f, 0.33f);
    g.Quad(Surface::Asphalt, {Vector3(kX0, 0.f, kZ0 - 80.f), Vector3(kX0, 0.f, kZ1), Vector3(kX1, 0.f, kZ1),
                              Vector3(kX1, 0.f, kZ0 - 80.f)},
           {Vector2(0.f, 0.f), Vector2(0.f, 240.f), Vector2(350.f, 240.f), Vector2(350.f, 0.f)}, asphalt);
    for (float z = kZ0; z < kZ1; z += kPitch) {
        for (float x = kX0; x < kX1; x += kPitch) {
            // Keep the view down the avenue straight ahead open, and skip a few lots as squares.
            if (std::fabs(x + kLot * 0.5f) < kPitch * 0.6f && z < 500.f) continue;
            if (rng.Range(0, 10) == 0) continue;
            const float h = TowerHeight(x + kLot * 0.5f, z + kLot * 0.5f, rng);
            BuildingPlan b;
            const float inset = rng.Range(0.f, 5.f);
            b.x0 = x + inset, b.z0 = z + inset, b.x1 = x + kLot - rng.Range(0.f, 5.f), b.z1 = z + kLot - rng.Range(0.f, 5.f);
            b.height = std::round(h / kFloorHeight) * kFloorHeight;
            const int kind = rng.Range(0, 10);
            if (b.height > 45.f || kind < 3) {
                b.facade = Surface::Office;
                b.wall = Color::Lerp(Color(0.62f, 0.74f, 0.9f), Color(0.9f, 0.82f, 0.72f), rng.Value());
            } else if (kind < 7) {
                b.facade = Surface::Flats;
                b.wall = Color::Lerp(Color(0.82f, 0.74f, 0.62f), Color(0.7f, 0.72f, 0.76f), rng.Value());
            } else {
                b.facade = Surface::Brick;
                b.wall = Color::Lerp(Color(0.66f, 0.4f, 0.32f), Color(0.78f, 0.6f, 0.46f), rng.Value());
            }
            b.roof = Color(0.3f, 0.3f, 0.32f);
            b.setback = b.height > 60.f && rng.Range(0, 2) == 0 ? b.height * rng.Range(0.55f, 0.75f) : 0.f;
            b.roofClutter = z < 200.f;  // too small to see farther out
            b.antenna = b.height > 90.f;
            Buildings::Add(g, b, rng);
            // Aircraft warning lights on the tall ones.
            if (b.height > 70.f) {
                g.AddNightLight({.position = {(b.x0 + b.x1) * 0.5f, b.height + 1.f, (b.z0 + b.z1) * 0.5f},
                                 .color = Color(1.f, 0.12f, 0.08f), .glowSize = 4.f});
            }
        }
    }
    // Street lamps down the avenue and along two cross streets: strings of warm dots.
    for (float z = kZ0; z < 700.f; z += 24.f) {
        for (float x : {-kLot * 0.5f - 6.f, kLot * 0.5f - 10.f}) {
            g.AddNightLight({.position = {x, 7.f, z}, .color = Color(1.f, 0.78f, 0.45f), .glowSize = 3.2f});
        }
    }
    for (float zc : {kZ0 + kLot + kStreet * 0.5f, kZ0 + 3.f * kPitch + kLot + kStreet * 0.5f}) {
        for (float x = kX0; x < kX1; x += 22.f) {
            g.AddNightLight({.position = {x, 7.f, zc}, .color = Color(1.f, 0.8f, 0.5f), .glowSize = 3.f});
        }
    }
}

// ---- Cast ---------------------------------------------------------------------------------------

struct HeroLook {
    const char* name;
    Humanoid::Clothes clothes;
    Vector3 feet;
    float yaw;      // degrees; 180 faces the camera
    float offset;   // normalised start of the idle, so the two never breathe in step
};

// Jack in his red jacket and jeans, Richie in his olive jacket and chinos.
const std::array<HeroLook, 2> kHeroes = {{
    {"Menu Hero 0",
     {Color(0.93f, 0.74f, 0.6f), Color(0.78f, 0.16f, 0.14f), Color(0.2f, 0.3f, 0.52f), Color(0.16f, 0.15f, 0.15f)},
     {0.95f, kRoof, 4.7f}, 194.f, 0.f},
    {"Menu Hero 1",
     {Color(0.55f, 0.38f, 0.27f), Color(0.34f, 0.4f, 0.22f), Color(0.72f, 0.64f, 0.48f), Color(0.45f, 0.28f, 0.16f)},
     {2.05f, kRoof, 5.4f}, 168.f, 0.45f},
}};

GameObject* Hero(const HeroLook& look) {
    Humanoid::Proportions p = Humanoid::Proportions::For(Humanoid::Build::Man);
    p.sleeves = 1.f;
    GameObject* who = Humanoid::Create(look.name, p, look.clothes);
    who->transform()->SetPositionAndRotation(look.feet, Quaternion::Euler(0.f, look.yaw, 0.f));
    if (Animator* a = who->GetComponent<Animator>()) a->Play("Idle", 0, look.offset);
    return who;
}

// The sports car parked at an angle beside the heroes: its shell and still wheels, no
// physics (nobody drives it here).
GameObject* ParkedCar(Vector3 at, float yaw) {
    const FleetLooks::Model& m = FleetLooks::Get(FleetLooks::Kind::SportsCar);
    const Saloon::Variant& v = m.variant;
    const Saloon::Tuning& t = v.tuning;
    GameObject* car = GameObject::Create("Menu Car");
    car->transform()->SetPositionAndRotation(at, Quaternion::Euler(0.f, yaw, 0.f));
    GameObject* shell = GameObject::Create("Body");
    shell->transform()->SetParent(car->transform(), false);
    shell->transform()->SetLocalPosition({0.f, Saloon::SpawnHeight(t) - t.suspensionDistance * 0.5f, 0.f});
    if (v.body) v.body(shell->transform(), t);
    auto rubber = WeaponParts::Paint(CarParts::kRubber);
    for (float side : {-1.f, 1.f}) {
        for (float z : {t.frontAxle, t.rearAxle}) {
            CarParts::Piece(P::Cylinder, "Tyre", car->transform(), {side * t.track, t.tireRadius, z},
                            {t.tireRadius * 2.f, t.tireWidth * 0.5f, t.tireRadius * 2.f}, {0.f, 0.f, 90.f}, rubber);
            CarParts::Piece(P::Cylinder, "Hub", car->transform(), {side * (t.track + 0.06f), t.tireRadius, z},
                            {t.rimRadius * 2.f, 0.02f, t.rimRadius * 2.f}, {0.f, 0.f, 90.f}, CarParts::RimPaint(), false);
        }
    }
    return car;
}

// ---- Camera, music ------------------------------------------------------------------------------

Transform* MenuCamera() {
    GameObject* go = GameObject::Create("Menu Camera");
    go->transform()->SetPositionAndRotation(kCameraRest, Quaternion::Euler(kCameraEuler));
    go->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::Skybox;
        c.fieldOfView = 52.f;
        c.nearClipPlane = 0.2f;
        c.farClipPlane = 1400.f;
    });
    go->AddComponent<AudioListener>();
    return go->transform();
}

AudioSource* Music() {
    GameObject* go = GameObject::Create("Menu Music");
    return go->AddComponent<AudioSource>([](AudioSource& a) {
        a.clip = SoundLibrary::Get("music_drift");  // night-drive synths
        a.loop = true;
        a.playOnAwake = true;
        a.volume = 0.5f;
        a.spatialBlend = 0.f;
    });
}

}  // namespace

Built Build() {
    Built built;
    built.sky = DuskLook();
    built.skyTint = kSkyTop;
    GeometryBatch g;
    Rooftop(g);
    Skyline(g);
    g.Emit("Menu City");
    for (std::size_t i = 0; i < kHeroes.size(); ++i) built.heroes[i] = Hero(kHeroes[i]);
    built.car = ParkedCar({-1.9f, kRoof, 9.6f}, 148.f);
    built.camera = MenuCamera();
    built.music = Music();
    return built;
}

void RegisterPreview() {
    SceneManager::RegisterScene(kPreviewBuildIndex, kPreviewName, [] { Build(); });
}

}  // namespace MenuSet
