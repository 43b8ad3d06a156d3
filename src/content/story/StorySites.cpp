#include "content/story/StorySites.h"

// Sections: the pickups (the parts, the battery, the catwalk under the bridge, the steps to
// the breakwater); the gang's yard; the jail wing and the alarm lights; Richie's house; the
// intro's trigger.

#include <array>
#include <cmath>
#include <string>

#include "content/characters/HeadLook.h"
#include "content/characters/Humanoid.h"
#include "content/population/Hostiles.h"
#include "content/story/StoryKit.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "content/fx/EngineParticles.h"
#include "population/ManAI.h"

namespace StorySites {
namespace {

using StoryKit::Box;
using StoryKit::Cylinder;
using StoryKit::Glow;
using WorldLayout::kKerb;

constexpr Color kSteel{0.36f, 0.38f, 0.4f, 1.f};
constexpr Color kGold{1.f, 0.8f, 0.25f, 1.f};

// A box tilted `pitch` degrees about x (ramps), with its collider.
GameObject* Ramp(Transform* parent, const std::string& name, Vector3 centre, Vector3 size, float pitch, Color c) {
    GameObject* go = WeaponParts::Part(PrimitiveType::Cube, name, parent, centre, size, {pitch, 0.f, 0.f},
                                       WeaponParts::Paint(c));
    go->AddComponent<BoxCollider>();
    return go;
}

// ---- the pickups --------------------------------------------------------------------------------

// A pickup: the "CLT" volume with a glowing pad under the prop, the prop itself (what bobs)
// built by `make` round its own origin.
template <class F>
GameObject* Pickup(Transform* parent, Vector3 at, Color halo, F make, Transform*& device) {
    GameObject* clt = StoryKit::TriggerSphere(kPickupName, at, 1.1f, parent);
    GameObject* prop = GameObject::Create("Device");
    prop->transform()->SetParent(clt->transform(), false);
    make(prop->transform());
    StoryKit::Ball(prop->transform(), "Halo", {}, 1.25f, Color(halo.r, halo.g, halo.b, 0.22f), true);
    Glow(clt->transform(), "Pad", {0.f, -0.85f, 0.f}, {1.3f, 0.02f, 1.3f}, halo * 0.8f);
    StoryKit::Lamp(clt->transform(), "Pickup Light", {0.f, 0.4f, 0.f}, halo, 5.f, 1.6f);
    device = prop->transform();
    return clt;
}

void Gear(Transform* t) {
    const auto gold = WeaponParts::Paint(kGold);
    WeaponParts::Part(PrimitiveType::Cylinder, "Gear", t, {}, {0.62f, 0.06f, 0.62f}, {90.f, 0.f, 0.f}, gold);
    for (int k = 0; k < 10; ++k) {
        const float a = 36.f * static_cast<float>(k);
        const Vector3 p = Quaternion::Euler(0.f, 0.f, a) * Vector3(0.f, 0.34f, 0.f);
        WeaponParts::Part(PrimitiveType::Cube, "Tooth", t, p, {0.09f, 0.1f, 0.11f}, {0.f, 0.f, a}, gold);
    }
    WeaponParts::Part(PrimitiveType::Cylinder, "Hub", t, {}, {0.16f, 0.08f, 0.16f}, {90.f, 0.f, 0.f},
                      WeaponParts::Paint(Color(0.3f, 0.3f, 0.32f)));
}

void Coil(Transform* t) {
    const auto copper = WeaponParts::Paint(Color(0.85f, 0.45f, 0.2f));
    WeaponParts::Part(PrimitiveType::Cylinder, "Core", t, {}, {0.16f, 0.32f, 0.16f}, {}, WeaponParts::Paint(kSteel));
    for (int k = 0; k < 7; ++k) {
        WeaponParts::Part(PrimitiveType::Cylinder, "Winding", t, {0.f, -0.24f + 0.08f * static_cast<float>(k), 0.f},
                          {0.34f, 0.03f, 0.34f}, {}, copper);
    }
    WeaponParts::Part(PrimitiveType::Sphere, "Spark", t, {0.f, 0.4f, 0.f}, Vector3::one * 0.14f, {},
                      WeaponParts::Glow(Color(0.5f, 0.8f, 1.f)));
}

void Tube(Transform* t) {
    WeaponParts::Part(PrimitiveType::Cylinder, "Base", t, {0.f, -0.28f, 0.f}, {0.24f, 0.06f, 0.24f}, {},
                      WeaponParts::Paint(Color(0.15f, 0.15f, 0.16f)));
    WeaponParts::Part(PrimitiveType::Capsule, "Glass", t, {0.f, 0.02f, 0.f}, {0.22f, 0.22f, 0.22f}, {},
                      WeaponParts::Glow(Color(1.f, 0.55f, 0.2f, 0.8f)));
    WeaponParts::Part(PrimitiveType::Cylinder, "Filament", t, {0.f, 0.02f, 0.f}, {0.04f, 0.16f, 0.04f}, {},
                      WeaponParts::Glow(Color(1.f, 0.95f, 0.7f)));
}

void Battery(Transform* t) {
    WeaponParts::Part(PrimitiveType::Cube, "Case", t, {}, {0.7f, 0.45f, 0.4f}, {}, WeaponParts::Paint(Color(0.12f, 0.13f, 0.15f)));
    WeaponParts::Part(PrimitiveType::Cube, "Lid", t, {0.f, 0.24f, 0.f}, {0.72f, 0.05f, 0.42f}, {},
                      WeaponParts::Paint(Color(0.85f, 0.2f, 0.15f)));
    for (const float dx : {-0.22f, 0.22f}) {
        WeaponParts::Part(PrimitiveType::Cylinder, "Terminal", t, {dx, 0.31f, 0.f}, {0.08f, 0.05f, 0.08f}, {},
                          WeaponParts::Paint(dx < 0 ? Color(0.8f, 0.1f, 0.1f) : Color(0.2f, 0.2f, 0.22f)));
    }
    // A lightning bolt on its front.
    WeaponParts::Part(PrimitiveType::Cube, "Bolt", t, {-0.03f, 0.05f, 0.205f}, {0.07f, 0.22f, 0.01f}, {0.f, 0.f, 25.f},
                      WeaponParts::Glow(kGold));
    WeaponParts::Part(PrimitiveType::Cube, "Bolt", t, {0.03f, -0.07f, 0.205f}, {0.07f, 0.2f, 0.01f}, {0.f, 0.f, 25.f},
                      WeaponParts::Glow(kGold));
}

void CatwalkUnderTheBridge(Transform* root) {
    // From the quay beside the bridge's west edge, a ramp down and a walkway south along the
    // bridge to a pontoon under its deck, on posts from the seabed, with a rail on the sea side.
    Transform* t = VenueKit::Group(root, "Bridge Catwalk", {});
    const float x = 87.5f, w = 3.f, top = -1.2f, z0 = WorldLayout::kCoastZ;
    const float rampLen = 8.f;
    const float slope = std::atan2(-top, rampLen) * 57.29578f;
    Ramp(t, "Catwalk Ramp", {x, top * 0.5f - 0.1f, z0 - rampLen * 0.5f}, {w, 0.2f, std::hypot(rampLen, top)}, -slope, kSteel);
    const float zEnd = -786.f;
    Box(t, "Catwalk", {x, top - 0.1f, (z0 - rampLen + zEnd) * 0.5f}, {w, 0.2f, z0 - rampLen - zEnd}, kSteel);
    Box(t, "Pontoon", {95.f, top - 0.15f, -792.f}, {18.f, 0.3f, 12.f}, Color(0.5f, 0.42f, 0.32f));
    for (float z = z0 - 6.f; z > zEnd; z -= 8.f) {
        Cylinder(t, "Catwalk Post", {x - w * 0.5f + 0.1f, WorldLayout::kSeabed, z}, 0.2f, top - WorldLayout::kSeabed, kSteel);
        Cylinder(t, "Catwalk Post", {x + w * 0.5f - 0.1f, WorldLayout::kSeabed, z}, 0.2f, top - WorldLayout::kSeabed, kSteel);
        Cylinder(t, "Rail Post", {x - w * 0.5f + 0.05f, top, z}, 0.06f, 1.f, Color(0.9f, 0.75f, 0.15f));
    }
    Box(t, "Rail", {x - w * 0.5f + 0.05f, top + 1.f, (z0 - 6.f + zEnd) * 0.5f}, {0.08f, 0.08f, z0 - 6.f - zEnd},
        Color(0.9f, 0.75f, 0.15f));
    for (const Vector3 p : {Vector3(87.f, top, -786.f), Vector3(103.f, top, -786.f), Vector3(87.f, top, -798.f),
                            Vector3(103.f, top, -798.f)}) {
        Cylinder(t, "Pontoon Float", p + Vector3(0.f, -1.2f, 0.f), 1.f, 1.1f, Color(0.95f, 0.45f, 0.15f));
    }
    // A work lamp and a few crates left by the bridge's painters.
    Glow(t, "Work Lamp", {96.f, 3.2f, -792.f}, {0.5f, 0.2f, 0.5f}, Color(1.f, 0.9f, 0.7f));
    StoryKit::Lamp(t, "Work Light", {96.f, 2.8f, -792.f}, Color(1.f, 0.85f, 0.65f), 12.f, 1.5f);
    Box(t, "Paint Crate", {91.f, top + 0.3f, -795.f}, {0.9f, 0.6f, 0.7f}, Color(0.55f, 0.42f, 0.28f));
    Box(t, "Paint Crate", {91.6f, top + 0.85f, -795.2f}, {0.7f, 0.5f, 0.6f}, Color(0.6f, 0.46f, 0.3f));
    Cylinder(t, "Paint Tin", {90.2f, top, -796.2f}, 0.35f, 0.45f, Color(0.82f, 0.3f, 0.22f));
    Transform* sign = VenueKit::Group(t, "Keep Out Sign", {x, top + 1.6f, z0 - 2.f}, 0.f);
    Box(sign, "Board", {}, {1.6f, 0.6f, 0.05f}, Color(0.95f, 0.85f, 0.15f), false);
    VenueKit::Sign(sign, "Letters", "STAFF ONLY. PROBABLY.", {0.f, 0.f, 0.03f}, 1.5f, 0.5f, 22, Color(0.1f, 0.1f, 0.1f));
}

void StepsToTheBreakwater(Transform* root) {
    // The breakwater's first stone stands 1.2 m over the quay: three steps up to it.
    Transform* t = VenueKit::Group(root, "Breakwater Steps", {});
    for (int k = 0; k < 3; ++k) {
        const float h = 0.3f * static_cast<float>(k + 1);
        Box(t, "Step", {404.f, h * 0.5f, -696.9f - 0.6f * static_cast<float>(k)}, {3.f, h, 0.6f}, Color(0.6f, 0.59f, 0.56f));
    }
}

}  // namespace

Pickups BuildPickups() {
    Pickups p;
    Transform* root = VenueKit::Group(nullptr, "Story Pickups", {});
    CatwalkUnderTheBridge(root);
    StepsToTheBreakwater(root);
    p.parts = GameObject::Create("Object Collect Mission");
    Transform* parts = p.parts->transform();
    Transform* d = nullptr;
    Pickup(parts, kRoofPart, kGold, &Gear, d);
    p.devices.push_back(d);
    Pickup(parts, kPierPart, Color(0.95f, 0.55f, 0.25f), &Coil, d);
    p.devices.push_back(d);
    Pickup(parts, kBridgePart, Color(1.f, 0.6f, 0.25f), &Tube, d);
    p.devices.push_back(d);
    p.battery = GameObject::Create("Battery Collect Mission");
    Pickup(p.battery->transform(), kBattery, Color(0.4f, 0.85f, 1.f), &Battery, d);
    p.devices.push_back(d);
    p.parts->SetActive(false);
    p.battery->SetActive(false);
    return p;
}

// ---- the gang's yard ------------------------------------------------------------------------------

namespace {

void GangFence(Transform* t, Vector3 a, Vector3 b) {
    const Vector3 d = b - a;
    const float len = d.magnitude();
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    const std::array<Color, 4> paint = {Color(0.35f, 0.2f, 0.45f), Color(0.2f, 0.22f, 0.25f), Color(0.55f, 0.85f, 0.2f),
                                        Color(0.25f, 0.24f, 0.3f)};
    const int n = std::max(1, static_cast<int>(len / 3.f));
    for (int i = 0; i < n; ++i) {
        const Vector3 mid = a + d * ((static_cast<float>(i) + 0.5f) / static_cast<float>(n));
        Box(t, "Fence Panel", mid + Vector3(0.f, 1.1f, 0.f), {0.08f, 2.2f, len / n - 0.05f}, paint[static_cast<std::size_t>(i % 4)],
            true, yaw);
        // Tags sprayed over the sheets.
        if (i % 2 == 0) {
            Glow(t, "Tag", mid + Vector3(0.f, 1.2f, 0.f), {0.1f, 0.4f, len / n * 0.6f},
                 i % 4 ? Color(1.f, 0.3f, 0.7f, 0.5f) : Color(0.3f, 1.f, 0.5f, 0.5f));
        }
    }
}

void GangProps(Transform* t) {
    const Vector3 c = kGangYard;
    // The burning barrel they stand round.
    Cylinder(t, "Fire Barrel", c, 0.6f, 0.9f, Color(0.3f, 0.2f, 0.15f), true);
    Glow(t, "Flames", c + Vector3(0.f, 1.05f, 0.f), {0.4f, 0.35f, 0.4f}, Color(1.f, 0.5f, 0.1f));
    Glow(t, "Flames", c + Vector3(0.05f, 1.3f, 0.f), {0.22f, 0.3f, 0.22f}, Color(1.f, 0.85f, 0.3f));
    StoryKit::Lamp(t, "Fire Light", c + Vector3(0.f, 1.5f, 0.f), Color(1.f, 0.55f, 0.2f), 9.f, 2.f);
    if (ParticleSystem* s = EngineParticles::EngineSmoke(t, c + Vector3(0.f, 1.2f, 0.f), 0.5f)) s->rateOverTime = 9.f;
    // A sofa that has seen things, a coffee table made of a cable drum, and a graffiti container.
    const Vector3 sofa = c + Vector3(-6.f, 0.f, 3.f);
    Box(t, "Sofa Seat", sofa + Vector3(0.f, 0.25f, 0.f), {2.4f, 0.5f, 0.9f}, Color(0.6f, 0.12f, 0.14f), true, 100.f);
    Box(t, "Sofa Back", sofa + Vector3(-0.45f, 0.7f, 0.08f), {0.25f, 0.7f, 2.4f}, Color(0.55f, 0.1f, 0.12f), false, 10.f);
    Cylinder(t, "Cable Drum", c + Vector3(-3.5f, 0.f, 4.f), 1.4f, 0.7f, Color(0.55f, 0.4f, 0.25f), true);
    const Vector3 box = c + Vector3(12.f, 1.3f, 8.f);
    Box(t, "Gang Container", box, {2.45f, 2.6f, 12.f}, Color(0.32f, 0.18f, 0.42f));
    Glow(t, "Container Tag", box + Vector3(-1.24f, 0.1f, 0.f), {0.02f, 1.4f, 7.f}, Color(0.35f, 1.f, 0.45f, 0.6f));
    Transform* name = VenueKit::Group(t, "Crew Name", box + Vector3(-1.26f, 0.2f, 0.f), -90.f);
    VenueKit::Sign(name, "Letters", "420 CREW", {}, 8.f, 1.6f, 120, Color(1.f, 0.4f, 0.8f));
    // A burnt-out car on bricks, a pile of tyres and their weights bench.
    const Vector3 wreck = c + Vector3(7.f, 0.f, -9.f);
    Box(t, "Wreck Body", wreck + Vector3(0.f, 0.75f, 0.f), {1.9f, 0.7f, 4.3f}, Color(0.22f, 0.2f, 0.19f), true, 20.f);
    Box(t, "Wreck Cabin", wreck + Vector3(0.f, 1.35f, -0.2f), {1.6f, 0.55f, 2.f}, Color(0.18f, 0.17f, 0.16f), false, 20.f);
    for (const Vector3 o : {Vector3(-0.7f, 0.f, -1.3f), Vector3(0.7f, 0.f, -1.3f), Vector3(-0.7f, 0.f, 1.3f),
                            Vector3(0.7f, 0.f, 1.3f)}) {
        Box(t, "Brick Stack", wreck + Quaternion::Euler(0.f, 20.f, 0.f) * o + Vector3(0.f, 0.2f, 0.f), {0.3f, 0.4f, 0.3f},
            Color(0.65f, 0.3f, 0.22f), false);
    }
    for (int k = 0; k < 5; ++k) {
        Cylinder(t, "Tyre", c + Vector3(-12.f + 0.15f * k, 0.28f * k, -12.f), 0.9f, 0.28f, Color(0.07f, 0.07f, 0.08f), k == 0);
    }
    Box(t, "Bench", c + Vector3(-10.f, 0.35f, -4.f), {0.4f, 0.7f, 1.6f}, Color(0.2f, 0.2f, 0.22f));
    Cylinder(t, "Barbell", c + Vector3(-10.f, 1.f, -4.f), 0.05f, 1.8f, Color(0.7f, 0.7f, 0.72f), false, {90.f, 0.f, 0.f});
    for (const float dz : {-0.9f, 0.9f}) {
        Cylinder(t, "Weight", c + Vector3(-10.f, 1.f, -4.f + dz), 0.45f, 0.08f, Color(0.1f, 0.1f, 0.1f), false, {90.f, 0.f, 0.f});
    }
    // The sign at their gate.
    Transform* sign = VenueKit::Group(t, "Gate Sign", {kGangYard.x - kGangYardSize.x * 0.5f - 0.3f, 2.6f, -619.5f}, -90.f);
    Box(sign, "Board", {}, {3.2f, 0.9f, 0.06f}, Color(0.1f, 0.1f, 0.1f), false);
    VenueKit::Sign(sign, "Letters", "NO KIRILS ALLOWED", {0.f, 0.f, 0.04f}, 3.f, 0.8f, 34, Color(1.f, 0.25f, 0.2f));
}

}  // namespace

GameObject* BuildGangYard() {
    Transform* yard = VenueKit::Group(nullptr, "Gang Yard", {});
    const float x0 = kGangYard.x - kGangYardSize.x * 0.5f, x1 = kGangYard.x + kGangYardSize.x * 0.5f;
    const float z0 = kGangYard.z - kGangYardSize.z * 0.5f, z1 = kGangYard.z + kGangYardSize.z * 0.5f;
    Box(yard, "Yard Ground", {kGangYard.x, 0.01f, kGangYard.z}, {kGangYardSize.x, 0.02f, kGangYardSize.z},
        Color(0.45f, 0.43f, 0.4f), false);
    // Fenced all round but for the gate on the avenue side.
    GangFence(yard, {x0, 0.f, z0}, {x1, 0.f, z0});
    GangFence(yard, {x0, 0.f, z1}, {x1, 0.f, z1});
    GangFence(yard, {x1, 0.f, z0}, {x1, 0.f, z1});
    GangFence(yard, {x0, 0.f, z0}, {x0, 0.f, -622.f});
    GangFence(yard, {x0, 0.f, -610.f}, {x0, 0.f, z1});
    GangProps(yard);

    // The volume with the crew inside it, round their barrel. Built active so the members
    // are made whole, then held off until step 5 arms it.
    GameObject* zone = StoryKit::TriggerBox(kGangZoneName, kGangYard + Vector3(0.f, kGangYardSize.y * 0.5f, 0.f),
                                            kGangYardSize - Vector3(2.f, 0.f, 2.f));
    const std::array<Vector3, kGangSize> spots = {{{2.5f, 0.f, 1.2f}, {-1.8f, 0.f, 2.4f}, {-2.6f, 0.f, -1.5f},
                                                   {1.2f, 0.f, -2.8f}, {-5.6f, 0.f, 3.2f}}};
    for (int i = 0; i < kGangSize; ++i) {
        const Vector3 at = kGangYard + spots[static_cast<std::size_t>(i)];
        Vector3 look = kGangYard - at;
        look.y = 0.f;
        GameObject* g = Object::Instantiate(*Hostiles::Gangster(), at, Quaternion::LookRotation(look), zone->transform());
        if (!g) continue;
        g->SetName("Crew Member " + std::to_string(i + 1));
        if (ManAI* m = g->GetComponent<ManAI>()) {
            m->gangID = kStoryGang;
            m->IsShooter = i % 2 == 0;  // three with pistols, two with bats
        }
    }
    zone->SetActive(false);
    return zone;
}

// ---- the jail wing --------------------------------------------------------------------------------

namespace {

// Behind the police headquarters, on its car park: two storeys, three cells opening on the
// car park behind bars, Mike in the middle one (17) under its number plate, a flat roof with
// a parapet reached by steel steps up the east end.
constexpr float kJX0 = -62.f, kJX1 = -36.f, kJZ0 = -248.f, kJZ1 = -233.f, kJH = 7.f;
constexpr float kCellW = 3.4f, kCellD = 2.4f, kCellH = 3.f;
constexpr std::array<float, 3> kCells = {-55.f, -49.f, -43.f};
constexpr std::array<const char*, 3> kCellNumbers = {"15", kJailNumberText, "19"};
constexpr Color kJailWall{0.78f, 0.76f, 0.7f, 1.f};

GameObject* Bars(Transform* t, const std::string& name, Vector3 at) {
    // The bars are one object with one collider, so the whole door can go at once.
    GameObject* door = GameObject::Create(name);
    door->transform()->SetParent(t, false);
    door->transform()->SetLocalPosition(at);
    door->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({kCellW, kCellH, 0.12f}); });
    for (int k = 0; k < 15; ++k) {
        Cylinder(door->transform(), "Bar", {-kCellW * 0.5f + 0.13f + 0.225f * static_cast<float>(k), -kCellH * 0.5f, 0.f},
                 0.05f, kCellH, Color(0.2f, 0.2f, 0.22f));
    }
    for (const float y : {-1.2f, 0.3f, 1.42f}) {
        Box(door->transform(), "Band", {0.f, y, 0.f}, {kCellW, 0.08f, 0.08f}, Color(0.18f, 0.18f, 0.2f), false);
    }
    return door;
}

GameObject* Prisoner(Transform* t, Vector3 at) {
    Humanoid::Proportions p = Humanoid::Proportions::For(Humanoid::Build::Man);
    p.sleeves = 0.35f;
    p.bald = true;
    Humanoid::Clothes c;
    c.skin = Color(0.78f, 0.56f, 0.42f);
    c.shirt = Color(0.98f, 0.5f, 0.12f);
    c.trousers = Color(0.98f, 0.5f, 0.12f);
    c.shoes = Color(0.9f, 0.9f, 0.88f);
    GameObject* mike = Humanoid::Create("Mike", p, c);
    mike->transform()->SetParent(t, false);
    mike->transform()->SetLocalPosition(at);
    mike->transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
    if (Transform* beard = Humanoid::Find(mike, Humanoid::kBeard)) {
        WeaponParts::Part(PrimitiveType::Sphere, "Stubble", beard, {0.f, 0.f, 0.01f}, {0.12f, 0.07f, 0.06f}, {},
                          WeaponParts::Paint(Color(0.2f, 0.15f, 0.1f)));
    }
    mike->AddComponent<HeadLook>();
    return mike;
}

void Cell(Transform* t, float cx, int index, StorySites::Jail& jail) {
    const float floorY = kKerb;
    const float backZ = kJZ0 + kCellD;
    // Inside: a bunk, a steel toilet, a dim lamp.
    Box(t, "Bunk", {cx - 1.05f, floorY + 0.45f, backZ - 0.9f}, {1.f, 0.12f, 1.9f}, Color(0.4f, 0.42f, 0.45f), true, 90.f);
    Box(t, "Blanket", {cx - 1.05f, floorY + 0.54f, backZ - 0.9f}, {0.95f, 0.06f, 1.6f}, Color(0.3f, 0.4f, 0.3f), false, 90.f);
    Cylinder(t, "Toilet", {cx + 1.2f, floorY, backZ - 0.4f}, 0.45f, 0.45f, Color(0.82f, 0.83f, 0.85f));
    StoryKit::Lamp(t, "Cell Light", {cx, floorY + kCellH - 0.4f, backZ - 1.f}, Color(1.f, 0.92f, 0.75f), 4.5f, 1.1f);
    Glow(t, "Cell Lamp", {cx, floorY + kCellH - 0.05f, backZ - 1.f}, {0.5f, 0.06f, 0.2f}, Color(1.f, 0.95f, 0.8f));
    // Bars and the plate above them.
    GameObject* bars = Bars(t, index == 1 ? "Jail Door" : "Cell Bars", {cx, floorY + kCellH * 0.5f, kJZ0 - 0.02f});
    Transform* plate = VenueKit::Group(t, "Cell Plate " + std::string(kCellNumbers[static_cast<std::size_t>(index)]),
                                       {cx, floorY + kCellH + 0.5f, kJZ0 - 0.05f}, 180.f);
    GameObject* board = Box(plate, "Number Plate", {}, {1.3f, 0.62f, 0.05f}, Color(1.f, 0.82f, 0.15f), false);
    Box(plate, "Plate Rim", {0.f, 0.f, -0.02f}, {1.42f, 0.74f, 0.03f}, Color(0.1f, 0.1f, 0.12f), false);
    // The sign's box is taller than its letters, or they would not be drawn at all.
    VenueKit::Sign(plate, "Number", kCellNumbers[static_cast<std::size_t>(index)], {0.f, 0.f, 0.05f}, 1.2f, 0.8f, 48,
                   Color(0.08f, 0.08f, 0.1f));
    if (index == 1) {
        jail.door = bars;
        jail.number = board->GetComponent<MeshRenderer>();
        jail.mike = Prisoner(t, {cx + 0.3f, floorY, kJZ0 + 0.9f});
    }
}

void JailStairs(Transform* t) {
    // Up the east end from the south, each step a block standing on the car park.
    const float x = kJX1 + 0.85f, rise = 0.25f, run = 0.3f;
    const int steps = static_cast<int>(kJH / rise);
    for (int k = 0; k < steps; ++k) {
        const float h = rise * static_cast<float>(k + 1);
        Box(t, "Stair Step", {x, kKerb + h * 0.5f, kJZ0 + 0.5f + run * (static_cast<float>(k) + 0.5f)}, {1.6f, h, run}, kSteel);
    }
    const float landingZ0 = kJZ0 + 0.5f + run * static_cast<float>(steps);
    Box(t, "Stair Landing", {x, kKerb + kJH - 0.1f, (landingZ0 + kJZ1) * 0.5f}, {1.6f, 0.2f, kJZ1 - landingZ0}, kSteel);
    // The rail on the outer side.
    const Vector3 low{x + 0.78f, kKerb + 1.f, kJZ0 + 0.5f}, high{x + 0.78f, kKerb + kJH + 1.f, landingZ0};
    WeaponParts::Part(PrimitiveType::Cube, "Stair Rail", t, (low + high) * 0.5f,
                      {0.06f, 0.06f, Vector3::Distance(low, high)},
                      {-std::atan2(high.y - low.y, high.z - low.z) * 57.29578f, 0.f, 0.f},
                      WeaponParts::Paint(Color(0.9f, 0.75f, 0.15f)));
    for (int k = 0; k <= steps; k += 4) {
        const float h = rise * static_cast<float>(k);
        Cylinder(t, "Rail Post", {x + 0.78f, kKerb + h, kJZ0 + 0.5f + run * static_cast<float>(k)}, 0.05f, 1.f,
                 Color(0.9f, 0.75f, 0.15f));
    }
}

GameObject* AlarmLights(Transform* t) {
    // Red and blue beacons on the wing's roof corners and along the headquarters' front, each
    // a glowing head and a light that flash in turn once the alarm goes.
    GameObject* alarms = GameObject::Create("Police Alarm Lights");
    alarms->transform()->SetParent(t, false);
    const std::array<Vector3, 6> spots = {{{kJX0 + 0.5f, kKerb + kJH + 1.1f, kJZ0 + 0.5f},
                                           {kJX1 - 0.5f, kKerb + kJH + 1.1f, kJZ0 + 0.5f},
                                           {-80.f, 17.8f, -221.6f}, {-66.f, 17.8f, -221.6f},
                                           {-50.f, 17.8f, -221.6f}, {-36.f, 17.8f, -221.6f}}};
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const Vector3 at = spots[i];
        const Color c = i % 2 ? Color(0.2f, 0.35f, 1.f) : Color(1.f, 0.12f, 0.1f);
        Transform* lamp = VenueKit::Group(alarms->transform(), "Alarm Lamp", at);
        Box(t, "Alarm Base", at - Vector3(0.f, 0.35f, 0.f), {0.4f, 0.2f, 0.4f}, Color(0.15f, 0.15f, 0.17f), false);
        StoryKit::Ball(lamp, "Alarm Head", {}, 0.45f, c, true);
        StoryKit::Lamp(lamp, "Alarm Light", {0.f, 0.f, -0.6f}, c, 16.f, 3.f);
    }
    alarms->AddComponent<AlarmBlink>();
    alarms->SetActive(false);
    return alarms;
}

}  // namespace

Jail BuildJail() {
    Jail jail;
    Transform* t = VenueKit::Group(nullptr, "Jail Wing", {});
    const float y0 = kKerb;
    // The block behind the cells, the storey over them and the piers between them.
    Box(t, "Wing Back", {(kJX0 + kJX1) * 0.5f, y0 + kJH * 0.5f, (kJZ0 + kCellD + kJZ1) * 0.5f},
        {kJX1 - kJX0, kJH, kJZ1 - kJZ0 - kCellD}, kJailWall);
    Box(t, "Wing Upper", {(kJX0 + kJX1) * 0.5f, y0 + (kCellH + kJH) * 0.5f, kJZ0 + kCellD * 0.5f},
        {kJX1 - kJX0, kJH - kCellH, kCellD}, kJailWall);
    float from = kJX0;
    for (const float cx : kCells) {
        const float to = cx - kCellW * 0.5f;
        Box(t, "Wing Pier", {(from + to) * 0.5f, y0 + kCellH * 0.5f, kJZ0 + kCellD * 0.5f}, {to - from, kCellH, kCellD},
            kJailWall * 0.95f);
        Box(t, "Cell Floor", {cx, y0 + 0.01f, kJZ0 + kCellD * 0.5f}, {kCellW, 0.02f, kCellD}, Color(0.45f, 0.45f, 0.47f), false);
        from = cx + kCellW * 0.5f;
    }
    Box(t, "Wing Pier", {(from + kJX1) * 0.5f, y0 + kCellH * 0.5f, kJZ0 + kCellD * 0.5f}, {kJX1 - from, kCellH, kCellD},
        kJailWall * 0.95f);
    // A blue band and the wing's name over the cells, small barred windows upstairs.
    Glow(t, "Blue Band", {(kJX0 + kJX1) * 0.5f, y0 + kCellH + 1.35f, kJZ0 - 0.03f}, {kJX1 - kJX0, 0.3f, 0.04f},
         Color(0.15f, 0.35f, 0.85f));
    // The name between the band and the windows, clear of both.
    Transform* name = VenueKit::Group(t, "Wing Name", {(kJX0 + kJX1) * 0.5f, y0 + kCellH + 2.1f, kJZ0 - 0.06f}, 180.f);
    VenueKit::Sign(name, "Letters", "CITY JAIL  -  NO VISITORS", {}, 16.f, 1.2f, 80, Color(0.12f, 0.2f, 0.45f));
    for (float x = kJX0 + 2.f; x < kJX1 - 1.f; x += 3.f) {
        Box(t, "Upstairs Window", {x, y0 + kJH - 0.85f, kJZ0 - 0.03f}, {1.f, 0.6f, 0.04f}, Color(0.2f, 0.24f, 0.3f), false);
    }
    // The roof's parapet, open at the east end where the steps arrive.
    const float roofY = y0 + kJH;
    Box(t, "Roof", {(kJX0 + kJX1) * 0.5f, roofY + 0.02f, (kJZ0 + kJZ1) * 0.5f}, {kJX1 - kJX0, 0.04f, kJZ1 - kJZ0},
        Color(0.4f, 0.4f, 0.42f), false);
    Box(t, "Parapet", {(kJX0 + kJX1) * 0.5f, roofY + 0.4f, kJZ0 + 0.15f}, {kJX1 - kJX0, 0.8f, 0.3f}, kJailWall * 0.9f);
    Box(t, "Parapet", {(kJX0 + kJX1) * 0.5f, roofY + 0.4f, kJZ1 - 0.15f}, {kJX1 - kJX0, 0.8f, 0.3f}, kJailWall * 0.9f);
    Box(t, "Parapet", {kJX0 + 0.15f, roofY + 0.4f, (kJZ0 + kJZ1) * 0.5f}, {0.3f, 0.8f, kJZ1 - kJZ0}, kJailWall * 0.9f);
    Box(t, "Parapet", {kJX1 - 0.15f, roofY + 0.4f, kJZ0 + 4.f}, {0.3f, 0.8f, 8.f}, kJailWall * 0.9f);
    // Roof clutter: an air-conditioning unit and a vent.
    Box(t, "Air Unit", {-57.f, roofY + 0.6f, -237.f}, {2.f, 1.2f, 1.4f}, Color(0.75f, 0.76f, 0.78f));
    Cylinder(t, "Vent", {-42.f, roofY, -236.f}, 0.6f, 1.1f, Color(0.6f, 0.6f, 0.62f), true);
    for (int i = 0; i < 3; ++i) Cell(t, kCells[static_cast<std::size_t>(i)], i, jail);
    JailStairs(t);
    jail.alarms = AlarmLights(t);
    return jail;
}

// ---- Richie's house --------------------------------------------------------------------------------

namespace {

// The second hero's house is the terrace house in the west district's south row; its street
// door is on the south face, on the sidewalk of the street at z = -375.
constexpr Vector3 kRichieHinge{-242.6f, kKerb, -365.04f};
constexpr float kDoorW = 1.2f, kDoorH = 2.3f;

std::shared_ptr<PhysicsMesh> DoorShape() {
    // The leaf's box beside its hinge (the door swings about its own origin).
    auto m = std::make_shared<PhysicsMesh>();
    for (int i = 0; i < 8; ++i) {
        m->vertices.push_back({i & 1 ? kDoorW : 0.f, i & 2 ? kDoorH : 0.f, i & 4 ? 0.05f : -0.05f});
    }
    m->triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return m;
}

}  // namespace

RichiesHouse BuildRichiesHouse() {
    RichiesHouse h;
    Transform* t = VenueKit::Group(nullptr, "Richie's House", {});
    Box(t, "Door Frame", kRichieHinge + Vector3(kDoorW * 0.5f, kDoorH * 0.5f + 0.05f, -0.02f), {kDoorW + 0.3f, kDoorH + 0.2f, 0.06f},
        Color(0.95f, 0.95f, 0.92f), false);
    Box(t, "Door Step", kRichieHinge + Vector3(kDoorW * 0.5f, 0.06f, -0.5f), {kDoorW + 0.8f, 0.12f, 0.8f},
        Color(0.6f, 0.58f, 0.55f));
    h.door = GameObject::Create("Richie Door");
    h.door->transform()->SetParent(t, false);
    h.door->transform()->SetPosition(kRichieHinge + Vector3(0.f, 0.f, -0.07f));
    h.door->AddComponent<MeshCollider>([](MeshCollider& c) {
        c.SetConvex(true);
        c.SetSharedMesh(DoorShape());
    });
    Box(h.door->transform(), "Leaf", {kDoorW * 0.5f, kDoorH * 0.5f, 0.f}, {kDoorW, kDoorH, 0.08f}, Color(0.2f, 0.42f, 0.3f), false);
    StoryKit::Ball(h.door->transform(), "Knob", {kDoorW - 0.12f, 1.05f, -0.07f}, 0.08f, Color(0.95f, 0.78f, 0.25f));
    Glow(t, "Porch Lamp", kRichieHinge + Vector3(kDoorW + 0.4f, 2.3f, -0.1f), {0.18f, 0.3f, 0.14f}, Color(1.f, 0.9f, 0.65f));
    Transform* plate = VenueKit::Group(t, "House Number", kRichieHinge + Vector3(-0.45f, 1.7f, -0.08f), 180.f);
    VenueKit::Sign(plate, "Number", "7", {}, 0.4f, 0.4f, 30, Color(0.2f, 0.2f, 0.2f));
    // The finale's trigger on the sidewalk at his door, off until the police are shaken off.
    h.trigger = StoryKit::TriggerBox(kCutSceneTriggerName, kRichieHinge + Vector3(kDoorW * 0.5f, 1.5f, -2.f), {3.f, 3.f, 2.5f}, t);
    h.trigger->SetActive(false);
    return h;
}

// ---- the intro's trigger --------------------------------------------------------------------------

GameObject* BuildIntroTrigger(Vector3 spawn) {
    // Tight round the spawn: the intro hands the body back 2 m west of where it stood, which
    // is outside, so it does not start again at once.
    return StoryKit::TriggerBox(kCutSceneTriggerName, spawn, {2.f, 3.f, 3.f});
}

}  // namespace StorySites
