#include "content/online/MatchWorld.h"

// Sections: small builders; the maps' names; spawn points; the waiting area; the cameras.
// The podium is built by PodiumStage.

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/online/MatchVehicles.h"
#include "content/online/PodiumStage.h"
#include "content/online/maps/JackStreet.h"
#include "content/online/maps/NoobTown.h"
#include "content/online/maps/ParkourPlayGround.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "online/match/SpawnManager.h"

namespace MatchWorld {
namespace {

using WeaponParts::Paint;

// ---- small builders ----

// A solid box under `parent`, posed in its local space.
GameObject* Block(Transform* parent, const std::string& name, Vector3 pos, Vector3 size, Color colour,
                  Vector3 euler = Vector3::zero) {
    GameObject* go = WeaponParts::Part(PrimitiveType::Cube, name, parent, pos, size, euler, Paint(colour));
    go->AddComponent<BoxCollider>();
    return go;
}
// A shape to look at, with no collider.
GameObject* Prop(PrimitiveType type, Transform* parent, const std::string& name, Vector3 pos, Vector3 size,
                 Color colour, Vector3 euler = Vector3::zero) {
    return WeaponParts::Part(type, name, parent, pos, size, euler, Paint(colour));
}
GameObject* Lamp(Transform* parent, const std::string& name, Vector3 pos, Color colour, float range,
                 float intensity) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->AddComponent<Light>([&](Light& l) {
        l.type = LightType::Point;
        l.color = colour;
        l.range = range;
        l.intensity = intensity;
    });
    return go;
}
Transform* Empty(Transform* parent, const std::string& name, Vector3 pos, float yaw = 0.f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(Quaternion::Euler(0.f, yaw, 0.f));
    return go->transform();
}

// ---- the maps' names ----

struct MapLook {
    const char* name;
};
constexpr std::array<MapLook, 3> kLooks = {{{"Noob Town"}, {"Jack's Street"}, {"Parkour Playground"}}};

// ---- spawn points ----

// A map's spawn places as scene objects under `parent`.
MapSpawnPoints PlacedPoints(const MapKit::SpawnSpots& spots, Vector3 centre, Transform* parent) {
    auto place = [&](const std::vector<MapKit::Spot>& from, const std::string& name) {
        std::vector<Ref<Transform>> points;
        for (std::size_t i = 0; i < from.size(); ++i) {
            points.emplace_back(Empty(parent, name + " " + std::to_string(i), centre + from[i].pos, from[i].yaw));
        }
        return points;
    };
    return {place(spots.random, "Random"), place(spots.teamOne, "Team One"), place(spots.teamTwo, "Team Two")};
}

// The two towns' points; the playground makes its own.
MapSpawnPoints MapPoints(int mapId, Transform* parent) {
    if (mapId == 0) return PlacedPoints(NoobTown::Spawns(), NoobTown::kCentre, parent);
    return PlacedPoints(JackStreet::Spawns(), JackStreet::kCentre, parent);
}

SpawnManager* BuildSpawnPoints(const std::vector<Ref<Transform>>& waiting) {
    GameObject* go = GameObject::Create("Spawn Manager");
    std::vector<MapSpawnPoints> maps;
    for (int i = 0; i < 3; ++i) {
        Transform* group = Empty(go->transform(), kLooks[i].name, Vector3::zero);
        maps.push_back(i == 2 ? ParkourPlayGround::SpawnPoints(group) : MapPoints(i, group));
    }
    return go->AddComponent<SpawnManager>([&](SpawnManager& s) {
        s.mapPoints = maps;
        // A player without a team yet waits where everybody waits before the round.
        s.waitSpawnPoints = waiting;
        s.UpdateSpawnPoints();
    });
}

// ---- the waiting area: an airship's cabin ----

constexpr Color kHull{0.9f, 0.87f, 0.8f}, kTrim{0.62f, 0.16f, 0.14f}, kWood{0.46f, 0.28f, 0.16f},
    kDarkWood{0.3f, 0.18f, 0.1f}, kPanel{0.93f, 0.87f, 0.74f}, kBrass{0.86f, 0.68f, 0.3f},
    kCanvas{0.94f, 0.92f, 0.86f}, kDeck{0.5f, 0.34f, 0.2f}, kLeather{0.52f, 0.12f, 0.12f},
    kCarpet{0.36f, 0.1f, 0.14f}, kRope{0.28f, 0.24f, 0.2f}, kCloud{0.97f, 0.97f, 1.f}, kCeiling{1.f, 0.98f, 0.92f};
constexpr float kCabinLength = 16.f, kCabinWidth = 7.f, kCabinHeight = 3.2f;
constexpr float kSillTop = 1.f, kWindowTop = 2.35f;  // the window band, metres above the deck
constexpr int kWindowsPerSide = 6;

// Window glass: a faint tint that still shows the sky, solid to walk against.
std::shared_ptr<Material> Glass() {
    static std::shared_ptr<Material> glass;
    if (!glass) {
        glass = Material::Create("Legacy Shaders/Transparent/Diffuse");
        glass->SetColor(Color(0.75f, 0.88f, 0.95f, 0.12f));
    }
    return glass;
}
// The glow of a lamp's shade: full colour whatever the light round it.
std::shared_ptr<Material> LampGlow() {
    static std::shared_ptr<Material> glow;
    if (!glow) {
        glow = Material::Create("Unlit/Color");
        glow->SetColor(Color(1.f, 0.88f, 0.62f));
    }
    return glow;
}
// The ceiling faces away from the sky and the sun: it carries the lamps' bounce as a glow
// of its own, or it reads as a dark lid.
std::shared_ptr<Material> CeilingPaint() {
    static std::shared_ptr<Material> paint;
    if (!paint) {
        paint = Material::Create("Mobile/Diffuse");
        paint->SetColor(kCeiling);
        paint->SetColor("_EmissionColor", Color(0.36f, 0.32f, 0.25f));
    }
    return paint;
}
// A rope or a strut: a thin cylinder from `a` to `b` in `parent`'s space.
void Line(Transform* parent, const std::string& name, Vector3 a, Vector3 b, float thickness, Color colour) {
    const Vector3 d = b - a;
    const Quaternion along = Quaternion::FromToRotation(Vector3::up, d);
    Prop(PrimitiveType::Cylinder, parent, name, (a + b) * 0.5f, {thickness, d.magnitude() * 0.5f, thickness}, colour,
         along.eulerAngles());
}

// One long side: panelled wood below the windows, cream panels above, the window posts, a
// brass rail on the sill, the glass, and the red band that runs round the outside.
void WindowWall(Transform* t, float side) {
    const float half = kCabinLength * 0.5f;
    const float z = side * kCabinWidth * 0.5f;
    Block(t, "Wainscot", {0.f, kSillTop * 0.5f, z}, {kCabinLength, kSillTop, 0.2f}, kWood);
    Prop(PrimitiveType::Cube, t, "Sill", {0.f, kSillTop, z - side * 0.06f}, {kCabinLength, 0.08f, 0.34f}, kDarkWood);
    Prop(PrimitiveType::Cube, t, "Rail", {0.f, kSillTop - 0.25f, z - side * 0.16f}, {kCabinLength - 0.4f, 0.05f, 0.05f},
         kBrass);
    Block(t, "Upper Panel", {0.f, (kWindowTop + kCabinHeight) * 0.5f, z},
          {kCabinLength, kCabinHeight - kWindowTop, 0.2f}, kPanel);
    Prop(PrimitiveType::Cube, t, "Hull Band", {0.f, 0.45f, z + side * 0.11f}, {kCabinLength + 0.2f, 0.22f, 0.04f}, kTrim);
    Prop(PrimitiveType::Cube, t, "Hull Stripe", {0.f, kWindowTop + 0.18f, z + side * 0.11f},
         {kCabinLength + 0.2f, 0.08f, 0.03f}, kTrim);
    const float pane = kCabinLength / static_cast<float>(kWindowsPerSide);
    for (int i = 0; i <= kWindowsPerSide; ++i) {
        const float x = -half + pane * static_cast<float>(i);
        Block(t, "Post", {x, (kSillTop + kWindowTop) * 0.5f, z}, {0.42f, kWindowTop - kSillTop, 0.24f}, kWood);
        Prop(PrimitiveType::Cube, t, "Post Trim", {x, (kSillTop + kWindowTop) * 0.5f, z - side * 0.13f},
             {0.08f, kWindowTop - kSillTop, 0.02f}, kBrass);
        if (i == 0 || i == kWindowsPerSide) continue;
        // A sconce over every post between the windows.
        Prop(PrimitiveType::Cube, t, "Sconce", {x, kWindowTop + 0.2f, z - side * 0.14f}, {0.12f, 0.16f, 0.06f}, kBrass);
        WeaponParts::Part(PrimitiveType::Sphere, "Sconce Glow", t, {x, kWindowTop + 0.34f, z - side * 0.2f},
                          {0.16f, 0.2f, 0.16f}, Vector3::zero, LampGlow());
    }
    for (int i = 0; i < kWindowsPerSide; ++i) {
        // Frame top and bottom of each pane in brass, the glass itself set back in the wall.
        const float x = -half + pane * (static_cast<float>(i) + 0.5f);
        Prop(PrimitiveType::Cube, t, "Frame", {x, kWindowTop - 0.03f, z - side * 0.12f}, {pane - 0.4f, 0.06f, 0.03f},
             kBrass);
        GameObject* glass = WeaponParts::Part(PrimitiveType::Cube, "Glass", t, {x, (kSillTop + kWindowTop) * 0.5f, z},
                                              {pane - 0.42f, kWindowTop - kSillTop, 0.03f}, Vector3::zero, Glass());
        glass->AddComponent<BoxCollider>();
    }
}

// The ceiling curves down to the walls: a flat middle, two sloping coves and a dark rib over
// every window post.
void Ceiling(Transform* t) {
    const float half = kCabinLength * 0.5f;
    const float w = kCabinWidth * 0.5f;
    Block(t, "Roof", {0.f, kCabinHeight + 0.15f, 0.f}, {kCabinLength + 0.4f, 0.3f, kCabinWidth + 0.4f}, kHull);
    // In tiles between the ribs, so the lamps below light it evenly.
    const float tile = kCabinLength / static_cast<float>(kWindowsPerSide);
    for (int i = 0; i < kWindowsPerSide; ++i) {
        for (int j = -1; j <= 1; ++j) {
            WeaponParts::Part(PrimitiveType::Cube, "Ceiling", t,
                              {-half + tile * (static_cast<float>(i) + 0.5f), kCabinHeight - 0.01f,
                               static_cast<float>(j) * (kCabinWidth - 2.f) / 3.f},
                              {tile, 0.02f, (kCabinWidth - 2.f) / 3.f}, Vector3::zero, CeilingPaint());
        }
    }
    for (float side : {-1.f, 1.f}) {
        // From the wall top (3.2 m, 3.5 m out) to the flat middle's edge (2.5 m out), 0.35 m lower.
        WeaponParts::Part(PrimitiveType::Cube, "Cove", t, {0.f, kCabinHeight - 0.2f, side * (w - 0.5f)},
                          {kCabinLength, 0.04f, 1.1f}, {side * -22.f, 0.f, 0.f}, CeilingPaint());
        Prop(PrimitiveType::Cube, t, "Cornice", {0.f, kCabinHeight - 0.42f, side * (w - 0.12f)},
             {kCabinLength, 0.1f, 0.08f}, kDarkWood);
    }
    const float pane = kCabinLength / static_cast<float>(kWindowsPerSide);
    for (int i = 1; i < kWindowsPerSide; ++i) {
        const float x = -half + pane * static_cast<float>(i);
        Prop(PrimitiveType::Cube, t, "Rib", {x, kCabinHeight - 0.06f, 0.f}, {0.16f, 0.1f, kCabinWidth - 2.f}, kDarkWood);
        for (float side : {-1.f, 1.f}) {
            Prop(PrimitiveType::Cube, t, "Rib", {x, kCabinHeight - 0.24f, side * (w - 0.5f)}, {0.16f, 0.1f, 1.15f},
                 kDarkWood, {side * -22.f, 0.f, 0.f});
            Prop(PrimitiveType::Cube, t, "Rib", {x, (kWindowTop + kCabinHeight) * 0.5f - 0.1f, side * (w - 0.13f)},
                 {0.16f, kCabinHeight - kWindowTop, 0.06f}, kDarkWood);
        }
    }
}

// The bow end has a round window on the sky, the stern end the door to the gangway.
void EndWalls(Transform* t) {
    const float half = kCabinLength * 0.5f;
    for (float side : {-1.f, 1.f}) {
        const float x = side * half;
        Block(t, "End Wall", {x, kCabinHeight * 0.5f, 0.f}, {0.2f, kCabinHeight, kCabinWidth}, kPanel);
        Prop(PrimitiveType::Cube, t, "End Wainscot", {x - side * 0.11f, kSillTop * 0.5f, 0.f},
             {0.02f, kSillTop, kCabinWidth - 0.1f}, kWood);
    }
    Prop(PrimitiveType::Cylinder, t, "Porthole Ring", {half - 0.1f, 1.75f, 0.f}, {1.3f, 0.03f, 1.3f}, kBrass,
         {0.f, 0.f, 90.f});
    Prop(PrimitiveType::Cylinder, t, "Porthole", {half - 0.12f, 1.75f, 0.f}, {1.1f, 0.03f, 1.1f},
         Color(0.62f, 0.78f, 0.93f), {0.f, 0.f, 90.f});
    Prop(PrimitiveType::Cube, t, "Door", {-half + 0.12f, 1.05f, 0.f}, {0.04f, 2.1f, 1.1f}, kDarkWood);
    Prop(PrimitiveType::Cube, t, "Door Frame", {-half + 0.12f, 2.14f, 0.f}, {0.06f, 0.1f, 1.3f}, kBrass);
    Prop(PrimitiveType::Sphere, t, "Door Knob", {-half + 0.17f, 1.0f, 0.42f}, {0.08f, 0.08f, 0.08f}, kBrass);
}

// Outside: the envelope the cabin hangs under, its rigging, the fins and two engines aft;
// the clouds the ship sails through.
void Exterior(Transform* t) {
    const float w = kCabinWidth * 0.5f;
    const float envelopeY = kCabinHeight + 6.6f;  // its belly just clears the roof
    Prop(PrimitiveType::Sphere, t, "Envelope", {0.f, envelopeY, 0.f}, {44.f, 12.f, 20.f}, kCanvas);
    for (float x : {-14.f, 0.f, 14.f}) {
        Prop(PrimitiveType::Sphere, t, "Band", {x, envelopeY, 0.f},
             {0.5f, 12.f * std::sqrt(1.f - (2.f * x / 44.f) * (2.f * x / 44.f)) + 0.05f,
              20.f * std::sqrt(1.f - (2.f * x / 44.f) * (2.f * x / 44.f)) + 0.05f},
             kTrim);
    }
    for (float side : {-1.f, 1.f}) {
        Prop(PrimitiveType::Cube, t, "Fin", {-21.f, envelopeY + 3.5f * side, 0.f}, {5.f, 4.f, 0.3f}, kTrim,
             {0.f, 0.f, side * -12.f});
        Prop(PrimitiveType::Cube, t, "Fin", {-21.f, envelopeY, 3.5f * side}, {5.f, 0.3f, 4.f}, kTrim);
        for (float x : {-6.f, -2.f, 2.f, 6.f}) {
            // The cabin hangs from the envelope's flanks: cables from its lower edge, past the
            // windows, up and out to the envelope.
            Line(t, "Cable", {x, 0.1f, side * (w + 0.12f)}, {x * 1.2f, envelopeY - 2.f, side * 9.1f}, 0.045f, kRope);
            Line(t, "Cable", {x, kCabinHeight + 0.3f, side * (w - 0.2f)}, {x * 1.2f, envelopeY - 4.f, side * 6.f}, 0.04f,
                 kRope);
        }
        // An engine on an outrigger aft of the windows, its propeller turned to the stern.
        const Vector3 engine{-5.5f, 1.8f, side * (w + 3.2f)};
        Line(t, "Outrigger", {-5.5f, 1.2f, side * w}, engine, 0.14f, kDarkWood);
        Line(t, "Outrigger", {-5.5f, kCabinHeight, side * w}, engine, 0.1f, kDarkWood);
        Prop(PrimitiveType::Capsule, t, "Nacelle", engine, {0.9f, 1.3f, 0.9f}, kHull, {0.f, 0.f, 90.f});
        Prop(PrimitiveType::Cylinder, t, "Cowling", engine + Vector3(0.55f, 0.f, 0.f), {0.95f, 0.12f, 0.95f}, kTrim,
             {0.f, 0.f, 90.f});
        Prop(PrimitiveType::Sphere, t, "Hub", engine + Vector3(-1.35f, 0.f, 0.f), {0.3f, 0.3f, 0.3f}, kBrass);
        for (float a : {20.f, 110.f}) {
            Prop(PrimitiveType::Cube, t, "Blade", engine + Vector3(-1.4f, 0.f, 0.f), {0.06f, 2.4f, 0.18f}, kDarkWood,
                 {a, 0.f, 0.f});
        }
    }
}

// Cloud banks at several distances and heights round the ship, most of them below it. They
// belong to the interior, so they go with it when the round starts: beside the map they
// would hang in its streets at head height.
void Clouds(Transform* t) {
    struct Puff {
        float angle, distance, height, size;
    };
    constexpr Puff kClouds[] = {
        {10.f, 46.f, -6.f, 9.f},  {48.f, 70.f, -14.f, 14.f}, {95.f, 38.f, -9.f, 7.f},  {140.f, 60.f, -3.f, 10.f},
        {185.f, 52.f, -12.f, 12.f}, {230.f, 34.f, -5.f, 6.f}, {275.f, 66.f, -16.f, 15.f}, {320.f, 44.f, 2.f, 8.f},
        {350.f, 80.f, -20.f, 18.f}, {160.f, 90.f, -24.f, 20.f}, {70.f, 30.f, -12.f, 5.f}, {300.f, 30.f, -10.f, 5.f},
    };
    Transform* sky = Empty(t, "Clouds", Vector3::zero);
    for (const Puff& p : kClouds) {
        const Vector3 c = Quaternion::Euler(0.f, p.angle, 0.f) * Vector3(0.f, 0.f, p.distance) + Vector3(0.f, p.height, 0.f);
        // A flat-bottomed bank of four puffs, the middle one the tallest.
        Prop(PrimitiveType::Sphere, sky, "Cloud", c, {p.size * 1.6f, p.size * 0.55f, p.size}, kCloud);
        Prop(PrimitiveType::Sphere, sky, "Cloud", c + Vector3(p.size * 0.35f, p.size * 0.22f, 0.f),
             {p.size * 0.8f, p.size * 0.6f, p.size * 0.7f}, kCloud);
        Prop(PrimitiveType::Sphere, sky, "Cloud", c + Vector3(-p.size * 0.45f, p.size * 0.12f, p.size * 0.1f),
             {p.size * 0.7f, p.size * 0.45f, p.size * 0.6f}, kCloud);
        Prop(PrimitiveType::Sphere, sky, "Cloud", c + Vector3(0.f, p.size * 0.05f, -p.size * 0.3f),
             {p.size * 0.9f, p.size * 0.4f, p.size * 0.7f}, kCloud);
    }
}

// The shell stays with the area after the round starts; the furnishings are the interior
// the round removes.
void CabinShell(Transform* t) {
    Block(t, "Deck", {0.f, -0.15f, 0.f}, {kCabinLength + 0.4f, 0.3f, kCabinWidth + 0.4f}, kDeck);
    Prop(PrimitiveType::Cube, t, "Keel", {0.f, -0.45f, 0.f}, {kCabinLength - 1.f, 0.3f, kCabinWidth - 1.f}, kHull);
    WindowWall(t, -1.f);
    WindowWall(t, 1.f);
    Ceiling(t);
    EndWalls(t);
    Exterior(t);
}

// A leather armchair with its back to the wall, facing the aisle (`side` is the wall's).
void Armchair(Transform* t, float x, float side) {
    const float z = side * 2.85f;
    Block(t, "Chair", {x, 0.22f, z}, {0.9f, 0.44f, 0.8f}, kDarkWood);
    Prop(PrimitiveType::Cube, t, "Seat", {x, 0.5f, z - side * 0.05f}, {0.8f, 0.14f, 0.72f}, kLeather);
    Prop(PrimitiveType::Cube, t, "Back", {x, 0.88f, z + side * 0.33f}, {0.8f, 0.7f, 0.16f}, kLeather,
         {side * 8.f, 0.f, 0.f});
    for (float arm : {-1.f, 1.f}) {
        Prop(PrimitiveType::Cube, t, "Arm", {x + arm * 0.42f, 0.62f, z}, {0.12f, 0.26f, 0.76f}, kDarkWood);
    }
}

// A pendant lamp: brass rod, a glowing shade and the light itself.
void PendantLamp(Transform* t, float x, float z) {
    Prop(PrimitiveType::Cylinder, t, "Lamp Rod", {x, kCabinHeight - 0.2f, z}, {0.03f, 0.2f, 0.03f}, kBrass);
    Prop(PrimitiveType::Cylinder, t, "Lamp Cap", {x, kCabinHeight - 0.42f, z}, {0.34f, 0.04f, 0.34f}, kBrass);
    WeaponParts::Part(PrimitiveType::Sphere, "Lamp Globe", t, {x, kCabinHeight - 0.56f, z}, {0.3f, 0.26f, 0.3f},
                      Vector3::zero, LampGlow());
    Lamp(t, "Lamp", {x, kCabinHeight - 0.8f, z}, Color(1.f, 0.82f, 0.58f), 6.5f, 1.1f);
}

GameObject* CabinInterior(Transform* area) {
    GameObject* go = GameObject::Create("Airship Interior");
    go->transform()->SetParent(area, false);
    Transform* t = go->transform();
    Clouds(t);
    const float half = kCabinLength * 0.5f;
    // Armchairs in pairs under the windows with a side table between each pair, a round
    // chart table in the aisle, a carpet down the middle and lamps along the ceiling.
    for (float side : {-1.f, 1.f}) {
        for (float x : {-6.3f, -4.7f, -0.8f, 0.8f, 4.7f, 6.3f}) Armchair(t, x, side);
        for (float x : {-5.5f, 0.f, 5.5f}) {
            Block(t, "Side Table", {x, 0.3f, side * 2.95f}, {0.5f, 0.6f, 0.5f}, kWood);
            Prop(PrimitiveType::Cylinder, t, "Table Lamp", {x, 0.72f, side * 2.95f}, {0.1f, 0.12f, 0.1f}, kBrass);
            WeaponParts::Part(PrimitiveType::Sphere, "Table Lamp Shade", t, {x, 0.9f, side * 2.95f},
                              {0.22f, 0.18f, 0.22f}, Vector3::zero, LampGlow());
        }
        for (float x : {-2.6f, 2.6f}) {
            // Hat racks above the windows, a case or two on them.
            Prop(PrimitiveType::Cube, t, "Rack", {x, kWindowTop + 0.2f, side * 3.1f}, {2.2f, 0.04f, 0.36f}, kBrass);
        }
        Prop(PrimitiveType::Cube, t, "Case", {-2.9f, kWindowTop + 0.36f, side * 3.1f}, {0.7f, 0.28f, 0.3f},
             Color(0.45f, 0.3f, 0.18f));
    }
    Block(t, "Chart Table", {0.f, 0.4f, 0.f}, {1.f, 0.8f, 1.f}, kDarkWood);
    Prop(PrimitiveType::Cylinder, t, "Table Top", {0.f, 0.82f, 0.f}, {1.5f, 0.03f, 1.5f}, kWood);
    Prop(PrimitiveType::Cube, t, "Chart", {0.f, 0.86f, 0.f}, {0.9f, 0.01f, 0.6f}, Color(0.88f, 0.82f, 0.64f),
         {0.f, 12.f, 0.f});
    Prop(PrimitiveType::Cube, t, "Carpet", {0.f, 0.01f, 0.f}, {kCabinLength - 1.f, 0.02f, 2.2f}, kCarpet);
    for (float side : {-1.f, 1.f}) {
        Prop(PrimitiveType::Cube, t, "Carpet Edge", {0.f, 0.015f, side * 1.05f}, {kCabinLength - 1.f, 0.02f, 0.08f},
             kBrass);
    }
    Block(t, "Crate", {-half + 0.8f, 0.4f, -2.6f}, {0.8f, 0.8f, 0.8f}, kWood);
    Block(t, "Crate", {-half + 0.9f, 1.1f, -2.55f}, {0.6f, 0.6f, 0.6f}, kWood, {0.f, 20.f, 0.f});
    for (int i = 0; i < 4; ++i) {
        // Between the waiting places, so nobody waits with a lamp over his head.
        PendantLamp(t, -6.75f + 4.5f * static_cast<float>(i), 0.f);
    }
    return go;
}

// Balloons and streamers for the first of April, off until the director shows them.
GameObject* AprilFools(Transform* area) {
    GameObject* go = GameObject::Create("April Fools Decoration");
    go->transform()->SetParent(area, false);
    constexpr std::array<Color, 4> kParty = {Color(0.95f, 0.3f, 0.4f), Color(0.3f, 0.7f, 0.95f),
                                             Color(0.98f, 0.8f, 0.2f), Color(0.5f, 0.85f, 0.4f)};
    for (int i = 0; i < 8; ++i) {
        const float x = -6.f + 12.f * static_cast<float>(i) / 7.f;
        const float z = i % 2 == 0 ? -1.6f : 1.6f;
        Prop(PrimitiveType::Sphere, go->transform(), "Balloon", {x, kCabinHeight - 0.6f, z}, {0.5f, 0.6f, 0.5f},
             kParty[static_cast<std::size_t>(i) % kParty.size()]);
        Prop(PrimitiveType::Cube, go->transform(), "Streamer", {x, kCabinHeight - 0.2f, 0.f}, {0.06f, 0.02f, 3.2f},
             kParty[static_cast<std::size_t>(i + 1) % kParty.size()], {0.f, 0.f, 12.f});
    }
    go->SetActive(false);
    return go;
}

// ---- the cameras ----

GameObject* CameraObject(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Camera>([](Camera& c) { c.clearFlags = CameraClearFlags::Skybox; });
    go->SetActive(false);
    return go;
}

}  // namespace

Vector3 MapCentre(int mapId) {
    if (mapId == 0) return {1000.f, -8.39f, 0.f};
    if (mapId == 2) return {360.f, -2.81f, 600.f};
    return Vector3::zero;
}

Built Build() {
    // Each map comes with its vehicles on their places, its taxi riders' places and its people.
    auto furnished = [](int mapId, GameObject* map) {
        MatchVehicles::Furnish(map, mapId);
        return map;
    };
    static const std::array<const Prefab*, 3> kMaps = {
        Prefab::Register("Noob Town Map", [furnished] { return furnished(0, NoobTown::Build()); }),
        Prefab::Register("Jack's Street Map", [furnished] { return furnished(1, JackStreet::Build()); }),
        Prefab::Register("Parkour Playground Map", [furnished] { return furnished(2, ParkourPlayGround::Build()); }),
    };
    Built b;
    b.mapPrefabs.assign(kMaps.begin(), kMaps.end());

    GameObject* area = GameObject::Create("Waiting Area");
    Transform* at = area->transform();
    at->SetPosition(kWaitingArea);
    AprilFools(at);  // child 0: shown on the first of April
    b.airShipInterior = CabinInterior(at);
    CabinShell(at);
    for (int i = 0; i < 6; ++i) {
        // Two rows across the cabin's aisle, each facing the windows on the other side.
        const float x = -4.5f + 4.5f * static_cast<float>(i % 3);
        const bool north = i >= 3;
        b.waitSpawnPoints.emplace_back(
            Empty(at, "Wait Point " + std::to_string(i), {x, 0.f, north ? 1.6f : -1.6f}, north ? 180.f : 0.f));
    }
    b.spawner = BuildSpawnPoints(b.waitSpawnPoints);
    b.podium = PodiumStage::Build();
    b.deathCam = CameraObject("Death Camera")->transform();
    b.deathCam->gameObject()->SetTag("MainCamera");  // the view while dead: name tags draw through it
    b.disconnectionCamera = CameraObject("Disconnection Camera");
    return b;
}

}  // namespace MatchWorld
