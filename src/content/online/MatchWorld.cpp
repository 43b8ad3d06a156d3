#include "content/online/MatchWorld.h"

// Sections: small builders; the fixture maps; spawn points; the waiting area; the podium
// and the cameras.

#include <array>
#include <string>

#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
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

// ---- the fixture maps ----

struct MapLook {
    const char* name;
    Color ground, edge, block, accent;
};
constexpr std::array<MapLook, 3> kLooks = {{
    {"Noob Town", Color(0.47f, 0.55f, 0.36f), Color(0.72f, 0.66f, 0.52f), Color(0.78f, 0.62f, 0.44f),
     Color(0.62f, 0.3f, 0.24f)},
    {"Jack's Street", Color(0.32f, 0.33f, 0.35f), Color(0.7f, 0.7f, 0.66f), Color(0.56f, 0.58f, 0.62f),
     Color(0.86f, 0.7f, 0.2f)},
    {"Parkour Playground", Color(0.55f, 0.5f, 0.44f), Color(0.85f, 0.82f, 0.74f), Color(0.26f, 0.55f, 0.78f),
     Color(0.9f, 0.42f, 0.2f)},
}};

// Cover on each map, in metres from its centre: x, z, width, height, depth, accent colour.
struct Cover {
    float x, z, w, h, d;
    bool accent;
};
constexpr Cover kCover[] = {
    {-12.f, 8.f, 6.f, 3.f, 6.f, false}, {14.f, -10.f, 8.f, 4.f, 4.f, false}, {0.f, 0.f, 3.f, 1.2f, 10.f, true},
    {-24.f, -18.f, 2.f, 2.f, 12.f, false}, {22.f, 20.f, 10.f, 2.5f, 2.f, true}, {-6.f, -26.f, 5.f, 6.f, 5.f, false},
    {28.f, -2.f, 3.f, 1.f, 3.f, true}, {-30.f, 24.f, 4.f, 3.5f, 4.f, false},
};

GameObject* BuildMap(int mapId) {
    const MapLook& look = kLooks[static_cast<std::size_t>(mapId)];
    const Vector3 c = MapCentre(mapId);
    GameObject* root = GameObject::Create(std::string(look.name) + " Map");
    Transform* t = root->transform();
    const float size = 2.f * kMapHalfSize;
    Block(t, "Ground", c + Vector3(0.f, -0.5f, 0.f), {size, 1.f, size}, look.ground);
    for (int i = 0; i < 4; ++i) {
        // A low wall round the ground, so nobody walks off the edge of the world.
        const float side = i < 2 ? 1.f : -1.f;
        const bool alongX = i % 2 == 0;
        const Vector3 pos = alongX ? Vector3(0.f, 0.6f, kMapHalfSize * side) : Vector3(kMapHalfSize * side, 0.6f, 0.f);
        const Vector3 scale = alongX ? Vector3(size, 1.2f, 0.6f) : Vector3(0.6f, 1.2f, size);
        Block(t, "Edge", c + pos, scale, look.edge);
    }
    for (const Cover& k : kCover) {
        // Each map turns the same cover a quarter further, so the three read differently.
        const Quaternion turn = Quaternion::Euler(0.f, 90.f * static_cast<float>(mapId), 0.f);
        const Vector3 at = turn * Vector3(k.x, k.h * 0.5f, k.z);
        Block(t, "Cover", c + at, {k.w, k.h, k.d}, k.accent ? look.accent : look.block,
              {0.f, 90.f * static_cast<float>(mapId), 0.f});
    }
    return root;
}

// ---- spawn points ----

// Six points open to everybody on a ring round the middle, three for each team's base at
// the west and east edges; every point faces the middle.
MapSpawnPoints MapPoints(int mapId, Transform* parent) {
    const Vector3 c = MapCentre(mapId);
    auto point = [&](const std::string& name, Vector3 offset) {
        const float yaw = Quaternion::LookRotation(Vector3(-offset.x, 0.f, -offset.z)).eulerAngles().y;
        return Ref<Transform>(Empty(parent, name, c + offset, yaw));
    };
    MapSpawnPoints m;
    for (int i = 0; i < 6; ++i) {
        const Vector3 ring = Quaternion::Euler(0.f, 60.f * static_cast<float>(i) + 30.f, 0.f) * Vector3(0.f, 0.f, 20.f);
        m.randomPoints.push_back(point("Random " + std::to_string(i), ring));
    }
    for (int i = 0; i < 3; ++i) {
        const float z = -8.f + 8.f * static_cast<float>(i);
        m.teamOnePoints.push_back(point("Team One " + std::to_string(i), {-38.f, 0.f, z}));
        m.teamTwoPoints.push_back(point("Team Two " + std::to_string(i), {38.f, 0.f, z}));
    }
    return m;
}

SpawnManager* BuildSpawnPoints(const std::vector<Ref<Transform>>& waiting) {
    GameObject* go = GameObject::Create("Spawn Manager");
    std::vector<MapSpawnPoints> maps;
    for (int i = 0; i < 3; ++i) maps.push_back(MapPoints(i, Empty(go->transform(), kLooks[i].name, Vector3::zero)));
    return go->AddComponent<SpawnManager>([&](SpawnManager& s) {
        s.mapPoints = maps;
        // A player without a team yet waits where everybody waits before the round.
        s.waitSpawnPoints = waiting;
        s.UpdateSpawnPoints();
    });
}

// ---- the waiting area: an airship's cabin ----

constexpr Color kHull{0.86f, 0.84f, 0.78f}, kTrim{0.55f, 0.18f, 0.16f}, kWood{0.52f, 0.36f, 0.22f},
    kBrass{0.82f, 0.66f, 0.3f}, kCanvas{0.92f, 0.9f, 0.84f}, kDeck{0.44f, 0.3f, 0.2f}, kSeat{0.3f, 0.36f, 0.5f};
constexpr float kCabinLength = 16.f, kCabinWidth = 7.f, kCabinHeight = 3.2f;

// One long wall with a row of windows: sill, lintel and the posts between the panes.
void WindowWall(Transform* t, float z) {
    const float half = kCabinLength * 0.5f;
    Block(t, "Sill", {0.f, 0.5f, z}, {kCabinLength, 1.f, 0.2f}, kHull);
    Block(t, "Lintel", {0.f, 2.75f, z}, {kCabinLength, 0.9f, 0.2f}, kHull);
    Prop(PrimitiveType::Cube, t, "Trim", {0.f, 1.02f, z}, {kCabinLength, 0.06f, 0.24f}, kTrim);
    for (int i = 0; i <= 5; ++i) {
        const float x = -half + kCabinLength * static_cast<float>(i) / 5.f;
        Block(t, "Post", {x, 1.65f, z}, {0.35f, 1.3f, 0.22f}, kHull);
    }
}

// The shell stays with the area; the furnishings are the interior the round removes.
void CabinShell(Transform* t) {
    const float half = kCabinLength * 0.5f;
    Block(t, "Deck", {0.f, -0.15f, 0.f}, {kCabinLength + 0.4f, 0.3f, kCabinWidth + 0.4f}, kDeck);
    Block(t, "Roof", {0.f, kCabinHeight + 0.1f, 0.f}, {kCabinLength + 0.4f, 0.2f, kCabinWidth + 0.4f}, kHull);
    WindowWall(t, -kCabinWidth * 0.5f);
    WindowWall(t, kCabinWidth * 0.5f);
    for (float side : {-1.f, 1.f}) {
        Block(t, "End Wall", {half * side, kCabinHeight * 0.5f, 0.f}, {0.2f, kCabinHeight, kCabinWidth}, kHull);
    }
    // The envelope above the cabin, its fins and the engines on their struts.
    Prop(PrimitiveType::Sphere, t, "Envelope", {0.f, kCabinHeight + 7.f, 0.f}, {34.f, 11.f, 12.f}, kCanvas);
    Prop(PrimitiveType::Cube, t, "Band", {0.f, kCabinHeight + 7.f, 0.f}, {0.6f, 11.2f, 12.2f}, kTrim);
    for (float side : {-1.f, 1.f}) {
        Prop(PrimitiveType::Cube, t, "Fin", {-16.f, kCabinHeight + 7.f + 4.f * side, 0.f}, {4.f, 4.f, 0.3f}, kTrim);
        Prop(PrimitiveType::Cube, t, "Strut", {0.f, 1.6f, side * (kCabinWidth * 0.5f + 1.2f)}, {0.2f, 0.2f, 2.4f},
             kBrass);
        Prop(PrimitiveType::Cylinder, t, "Engine", {0.f, 1.6f, side * (kCabinWidth * 0.5f + 2.6f)},
             {1.f, 1.4f, 1.f}, kBrass, {0.f, 0.f, 90.f});
        Prop(PrimitiveType::Cube, t, "Propeller", {-1.5f, 1.6f, side * (kCabinWidth * 0.5f + 2.6f)},
             {0.08f, 2.6f, 0.25f}, Color(0.25f, 0.2f, 0.16f), {35.f, 0.f, 0.f});
    }
}

GameObject* CabinInterior(Transform* area) {
    GameObject* go = GameObject::Create("Airship Interior");
    go->transform()->SetParent(area, false);
    Transform* t = go->transform();
    const float half = kCabinLength * 0.5f;
    // Benches under the windows, a chart table in the middle, lamps along the ceiling.
    for (float side : {-1.f, 1.f}) {
        for (int i = 0; i < 3; ++i) {
            const float x = -5.f + 5.f * static_cast<float>(i);
            Block(t, "Bench", {x, 0.25f, side * 2.85f}, {3.2f, 0.5f, 0.9f}, kWood);
            Prop(PrimitiveType::Cube, t, "Cushion", {x, 0.55f, side * 2.85f}, {3.f, 0.1f, 0.8f}, kSeat);
        }
    }
    Block(t, "Chart Table", {0.f, 0.45f, 0.f}, {2.4f, 0.9f, 1.2f}, kWood);
    Prop(PrimitiveType::Cube, t, "Chart", {0.f, 0.91f, 0.f}, {2.f, 0.02f, 0.9f}, Color(0.84f, 0.78f, 0.6f));
    Block(t, "Crate", {-half + 1.f, 0.45f, -2.2f}, {0.9f, 0.9f, 0.9f}, kWood);
    Block(t, "Crate", {-half + 1.1f, 1.3f, -2.1f}, {0.7f, 0.7f, 0.7f}, kWood, {0.f, 20.f, 0.f});
    Prop(PrimitiveType::Cube, t, "Runner", {0.f, 0.01f, 0.f}, {kCabinLength - 2.f, 0.02f, 1.4f}, kTrim);
    for (int i = 0; i < 4; ++i) {
        // Between the seats, so nobody waits with a lamp over his head.
        const float x = -6.75f + 4.5f * static_cast<float>(i);
        Prop(PrimitiveType::Sphere, t, "Lamp Globe", {x, kCabinHeight - 0.3f, 0.f}, {0.32f, 0.32f, 0.32f},
             Color(1.f, 0.9f, 0.7f));
        Lamp(t, "Lamp", {x, kCabinHeight - 0.6f, 0.f}, Color(1.f, 0.84f, 0.6f), 6.f, 0.9f);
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

// ---- the podium and the cameras ----

GameObject* Podium() {
    GameObject* go = GameObject::Create("Victory Podium");
    go->transform()->SetPositionAndRotation({-22.f, 0.f, 18.f}, Quaternion::Euler(0.f, 35.f, 0.f));
    Transform* t = go->transform();
    Block(t, "First", {0.f, 0.6f, 0.f}, {2.2f, 1.2f, 2.f}, Color(0.9f, 0.74f, 0.24f));
    Block(t, "Second", {-2.3f, 0.4f, 0.f}, {2.2f, 0.8f, 2.f}, Color(0.75f, 0.77f, 0.8f));
    Block(t, "Third", {2.3f, 0.25f, 0.f}, {2.2f, 0.5f, 2.f}, Color(0.72f, 0.46f, 0.26f));
    Block(t, "Backdrop", {0.f, 2.5f, -1.6f}, {8.f, 5.f, 0.3f}, Color(0.2f, 0.24f, 0.4f));
    GameObject* cam = GameObject::Create("Podium Camera");
    cam->transform()->SetParent(t, false);
    cam->transform()->SetLocalPosition({0.f, 3.f, 9.f});
    cam->transform()->SetLocalRotation(Quaternion::Euler(10.f, 180.f, 0.f));
    cam->AddComponent<Camera>([](Camera& c) { c.clearFlags = CameraClearFlags::Skybox; });
    go->SetActive(false);
    return go;
}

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
    static const std::array<const Prefab*, 3> kMaps = {
        Prefab::Register("Noob Town Map", [] { return BuildMap(0); }),
        Prefab::Register("Jack's Street Map", [] { return BuildMap(1); }),
        Prefab::Register("Parkour Playground Map", [] { return BuildMap(2); }),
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
    b.podium = Podium();
    b.deathCam = CameraObject("Death Camera")->transform();
    b.disconnectionCamera = CameraObject("Disconnection Camera");
    return b;
}

}  // namespace MatchWorld
