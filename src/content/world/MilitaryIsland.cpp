#include "content/world/WorldSites.h"

// The island with the military base: a low green island with beaches and palms, the bridge
// road up to the base's gate, and inside the walls hangars, barracks, a helipad, fuel tanks,
// a radar and watchtowers. The base point the director checks sits in the middle of the
// parade ground (a little below it: the check is a plain distance within 70 m).

#include <cmath>
#include <string>

#include "content/vehicles/Airfield.h"
#include "content/world/Buildings.h"
#include "content/world/GeometryBatch.h"
#include "content/world/Props.h"
#include "content/world/StreetKit.h"
#include "content/world/TailGates.h"
#include "content/world/HeightField.h"
#include "content/world/WorldLayout.h"
#include "content/art/Painter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace WorldSites {
namespace {

using namespace WorldLayout;

const Color kConcrete(0.74f, 0.72f, 0.66f);
// Paving lies this far over the flattened ground, enough not to flicker from the air.
constexpr float kPaving = 0.12f;
const Color kOlive(0.45f, 0.5f, 0.36f);

// 0 inside the island's ellipse, 1 on its shore line.
float ShoreRatio(float x, float z) {
    const float dx = (x - kIslandCentre.x) / kIslandRadiusX, dz = (z - kIslandCentre.z) / kIslandRadiusZ;
    const float wobble = (Mathf::PerlinNoise(x * 0.006f, z * 0.006f) - 0.5f) * 0.18f;
    return std::sqrt(dx * dx + dz * dz) + wobble;
}

float IslandHeight(float x, float z) {
    const float r = ShoreRatio(x, z);
    if (r < 0.82f) {
        // Gentle rises away from the base and the road, flat where they stand.
        const float bx = std::abs(x - kMilitaryBasePoint.x), bz = std::abs(z - kMilitaryBasePoint.z);
        const float clear = Mathf::Clamp01((std::max(bx, bz) - kBaseHalf - 15) / 60.f);
        const float road = Mathf::Clamp01((std::abs(x - kBaseGateX) - 12) / 30.f);
        const float strip = Mathf::Clamp01((std::abs(z - kRunwayZ) - kRunwayHalfWidth - 10) / 30.f);
        return 7.f * Mathf::PerlinNoise(x * 0.01f + 3, z * 0.01f) * clear * road * strip * Mathf::Clamp01((0.82f - r) * 6);
    }
    return Mathf::Lerp(0.f, -7.f, Mathf::InverseLerp(0.82f, 1.08f, r));
}

Color IslandColour(float x, float z, float h) {
    const float r = ShoreRatio(x, z);
    const float n = 0.9f + Mathf::PerlinNoise(x * 0.05f, z * 0.05f) * 0.2f;
    const Color sand = Color(0.90f, 0.83f, 0.62f) * n, grass = Color(0.46f + h * 0.01f, 0.56f, 0.34f) * n;
    return Color::Lerp(grass, sand, HeightField::Ramp(0.78f, 0.86f, r));
}

void Hangar(GeometryBatch& g, float cx, float z0, float z1, float radius) {
    // A half-round roof along z, made of flat strips; the open ends get a wall with a door.
    const int strips = 12;
    const Color roof(0.55f, 0.58f, 0.55f), end(0.5f, 0.53f, 0.46f);
    for (int k = 0; k < strips; ++k) {
        const float a0 = Mathf::PI * k / strips, a1 = Mathf::PI * (k + 1) / strips;
        const Vector3 p0(cx + std::cos(a0) * radius, std::sin(a0) * radius, 0);
        const Vector3 p1(cx + std::cos(a1) * radius, std::sin(a1) * radius, 0);
        // From the east foot over the top to the west foot, corners clockwise seen from outside.
        g.Quad(Surface::Metal, {Vector3(p0.x, p0.y, z0), Vector3(p1.x, p1.y, z0), Vector3(p1.x, p1.y, z1),
                                Vector3(p0.x, p0.y, z1)},
               {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}, roof * (k % 2 ? 0.95f : 1.f));
        for (float zz : {z0, z1}) {
            const bool north = zz == z1;
            const Vector3 c(cx, 0, zz), q0(p0.x, p0.y, zz), q1(p1.x, p1.y, zz);
            if (north) g.Triangle(Surface::Plain, {c, q0, q1}, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 0)}, end);
            else g.Triangle(Surface::Plain, {c, q1, q0}, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 0)}, end);
        }
    }
    // The mouth stands open: the doors slid aside, and inside a lit hall (a pale floor and
    // back wall, rows of ceiling lamps and a parked jet's dark shape) instead of a black hole.
    const float doorW = radius * 1.3f, doorH = radius * 0.7f, inner = z1 + 0.05f;
    for (float side : {-1.f, 1.f}) {
        g.Block(Surface::Metal, {cx + side * (doorW * 0.5f + 1.2f), doorH * 0.5f, z1 + 0.35f}, {2.6f, doorH, 0.25f},
                Color(0.42f, 0.46f, 0.42f), false);
    }
    g.Block(Surface::Plain, {cx, doorH * 0.5f, inner}, {doorW, doorH, 0.1f}, Color(0.72f, 0.72f, 0.68f), false);
    g.Block(Surface::Plain, {cx, doorH * 0.97f, inner + 0.1f}, {doorW, doorH * 0.1f, 0.1f}, Color(0.35f, 0.36f, 0.34f),
            false);  // the roof beams' shadow along the top
    for (int row = 0; row < 3; ++row) {
        const float y = doorH * (0.62f + row * 0.1f);
        for (int k = -2; k <= 2; ++k) {
            g.Box(Surface::Glow, {cx + k * doorW * 0.18f, y, inner + 0.12f}, {doorW * 0.1f, 0.18f, 0.05f},
                  Color(1.f, 0.97f, 0.88f), false);
        }
    }
    // A jet inside, nose out: fuselage, wings and fin in dark grey against the lit wall.
    const Color jet(0.28f, 0.3f, 0.32f);
    g.Block(Surface::Plain, {cx, 1.8f, inner + 0.2f}, {2.2f, 1.6f, 0.1f}, jet, false);
    g.Block(Surface::Plain, {cx, 1.7f, inner + 0.22f}, {doorW * 0.7f, 0.3f, 0.1f}, jet, false);
    g.Block(Surface::Plain, {cx, 3.3f, inner + 0.22f}, {0.35f, 2.2f, 0.1f}, jet, false);
    g.Box(Surface::Glow, {cx, 1.95f, inner + 0.28f}, {1.f, 0.35f, 0.05f}, Color(0.45f, 0.6f, 0.7f), false);
    // The hall's light spills out onto the apron after dark.
    g.AddNightLight({{cx, doorH * 0.8f, z1 + 3.f}, Color(1.f, 0.95f, 0.85f, 0.7f), 0.f, 22.f, 2.f});
    g.SolidBox({cx, radius * 0.5f, (z0 + z1) * 0.5f}, {radius * 2, radius, z1 - z0});
}

void WatchTower(GeometryBatch& g, Vector3 foot) {
    const float h = 9.f;
    for (float ox : {-1.6f, 1.6f}) {
        for (float oz : {-1.6f, 1.6f}) g.Block(Surface::Plain, foot + Vector3(ox, h * 0.5f, oz), {0.35f, h, 0.35f}, kOlive * 0.8f);
    }
    g.Block(Surface::Plain, foot + Vector3(0, h, 0), {4.4f, 0.3f, 4.4f}, kOlive, true);
    g.Block(Surface::Plain, foot + Vector3(0, h + 0.6f, 0), {4.2f, 1.2f, 4.2f}, kOlive * 0.9f, false);
    g.Block(Surface::Plain, foot + Vector3(0, h + 2.6f, 0), {4.8f, 0.3f, 4.8f}, Color(0.35f, 0.37f, 0.3f), false);
    for (float ox : {-2.f, 2.f}) {
        for (float oz : {-2.f, 2.f}) g.Block(Surface::Plain, foot + Vector3(ox, h + 1.9f, oz), {0.2f, 1.4f, 0.2f}, kOlive);
    }
    g.Box(Surface::Glow, foot + Vector3(0, h + 2.9f, 0), {0.5f, 0.3f, 0.5f}, Color(1.f, 0.9f, 0.6f), false);
}

void Truck(GeometryBatch& g, Vector3 at, float yaw) {
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    g.Block(Surface::Plain, at + q * Vector3(0, 1.4f, -1.f), {2.4f, 2.2f, 5.f}, kOlive, true, yaw);
    g.Block(Surface::Plain, at + q * Vector3(0, 1.3f, 2.4f), {2.4f, 2.f, 1.8f}, kOlive * 0.9f, true, yaw);
    g.Block(Surface::Office, at + q * Vector3(0, 1.8f, 3.31f), {2.f, 0.7f, 0.05f}, Color(0.5f, 0.6f, 0.65f), false, yaw);
    for (float oz : {-2.5f, 0.f, 2.4f}) {
        for (float ox : {-1.2f, 1.2f}) {
            g.Block(Surface::Plain, at + q * Vector3(ox, 0.5f, oz), {0.4f, 1.f, 1.f}, Color(0.12f, 0.12f, 0.12f), false, yaw);
        }
    }
}

void Base(GeometryBatch& g, RandomGenerator& rng) {
    const float cx = kMilitaryBasePoint.x, cz = kMilitaryBasePoint.z, H = kBaseHalf;
    const float wallH = 4.5f, t = 0.8f;
    StreetKit::Patch(g, Surface::Asphalt, cx - H, cz - H, cx + H, cz + H, kPaving, Color(0.95f, 0.93f, 0.88f), 4.f);
    // Walls, the north one broken by the gate on the bridge road.
    const float g0 = kBaseGateX - 10, g1 = kBaseGateX + 10;
    auto wall = [&](float x0, float z0, float x1, float z1) {
        g.Block(Surface::Plain, {(x0 + x1) * 0.5f, wallH * 0.5f, (z0 + z1) * 0.5f}, {x1 - x0, wallH, z1 - z0}, kConcrete);
        g.Block(Surface::Plain, {(x0 + x1) * 0.5f, wallH + 0.15f, (z0 + z1) * 0.5f}, {x1 - x0 + 0.4f, 0.3f, z1 - z0 + 0.4f},
                kConcrete * 0.85f, false);
    };
    wall(cx - H, cz - H, cx + H, cz - H + t);
    wall(cx - H, cz - H, cx - H + t, cz + H);
    wall(cx + H - t, cz - H, cx + H, cz + H);
    wall(cx - H, cz + H - t, g0, cz + H);
    wall(g1, cz + H - t, cx + H, cz + H);
    // Wire on top of the walls.
    for (float x = cx - H; x < cx + H; x += 3) {
        if (x > g0 - 1 && x < g1 + 1) continue;
        g.Block(Surface::Metal, {x, wallH + 0.8f, cz + H - t * 0.5f}, {0.08f, 1.f, 0.08f}, Color(0.3f, 0.3f, 0.3f), false);
    }
    // The gate: two pillars, a barrier arm, a guard hut and a sign.
    for (float gx : {g0, g1}) g.Block(Surface::Plain, {gx, 3.f, cz + H - t * 0.5f}, {1.6f, 6.f, 1.6f}, kConcrete * 0.9f);
    // A red-and-white tail gate across the road, opening for someone at its reader: on foot or
    // in a car (the driver rides along with it), coming in or going out.
    TailGates::Build(g, {kBaseGateX, kPaving + 0.02f, cz + H + 1.5f}, 0.f, (g1 - g0) - 2.6f, TailGates::kRoadReach,
                     true);
    BuildingPlan hut;
    hut.x0 = g1 + 3, hut.x1 = g1 + 9, hut.z0 = cz + H + 1, hut.z1 = cz + H + 7, hut.base = 0;
    hut.height = 3.2f, hut.facade = Surface::Flats, hut.wall = Color(0.8f, 0.82f, 0.7f), hut.roofClutter = false;
    Buildings::Add(g, hut, rng);
    // The base's sign on the wall beside the gate: a dark board with a yellow panel.
    g.Box(Surface::Plain, {g0 - 6, 3.f, cz + H + 0.1f}, {8.f, 2.2f, 0.2f}, Color(0.2f, 0.2f, 0.2f), false);
    g.Box(Surface::Glow, {g0 - 6, 3.f, cz + H + 0.25f}, {7.4f, 1.6f, 0.1f}, Color(0.95f, 0.8f, 0.15f), false);
    // Sandbags either side of the road outside the gate.
    for (float side : {-1.f, 1.f}) {
        for (int k = 0; k < 6; ++k) {
            g.Ball(Surface::Plain, {kBaseGateX + side * 13, 0.35f + (k / 3) * 0.5f, cz + H + 4 + (k % 3) * 1.1f},
                   {0.7f, 0.3f, 0.55f}, Color(0.72f, 0.65f, 0.48f), 2, 6);
        }
        g.SolidBox({kBaseGateX + side * 13, 0.6f, cz + H + 5.1f}, {1.4f, 1.2f, 3.4f});
    }
    // Watchtowers at the corners.
    for (float ox : {-1.f, 1.f}) {
        for (float oz : {-1.f, 1.f}) WatchTower(g, {cx + ox * (H - 4), 0, cz + oz * (H - 4)});
    }
    // Three hangars along the south wall, facing north onto the apron.
    for (int k = 0; k < 3; ++k) Hangar(g, cx - 46 + k * 46, cz - H + 6, cz - H + 40, 17);
    // Barracks in the north-west, fuel tanks in the north-east.
    for (int k = 0; k < 3; ++k) {
        BuildingPlan b;
        b.x0 = cx - H + 8, b.x1 = cx - H + 44, b.z0 = cz + 14 + k * 18, b.z1 = b.z0 + 11, b.base = kPaving;
        b.height = 2 * kFloorHeight, b.facade = Surface::Flats, b.wall = Color(0.66f, 0.7f, 0.56f);
        b.roof = Color(0.38f, 0.42f, 0.34f);
        Buildings::Add(g, b, rng);
    }
    for (int k = 0; k < 3; ++k) {
        const Vector3 p(cx + H - 14 - k * 13, 0, cz + H - 20);
        g.Column(Surface::Metal, p, 5.f, 8.f, 14, Color(0.92f, 0.92f, 0.9f));
        g.Cone(Surface::Metal, p + Vector3(0, 8, 0), 5.f, 1.2f, 14, Color(0.8f, 0.8f, 0.78f));
    }
    // Helipad with an H, and a radar on a mast.
    const Vector3 pad(cx + 40, kPaving, cz + 5);
    const float py = kPaving + 0.02f, hy = kPaving + 0.04f;
    StreetKit::Patch(g, Surface::Plain, pad.x - 11, pad.z - 11, pad.x + 11, pad.z + 11, py, Color(0.3f, 0.32f, 0.3f), 1.f);
    StreetKit::Patch(g, Surface::Plain, pad.x - 4, pad.z - 5, pad.x - 2.5f, pad.z + 5, hy, Color::white, 1.f);
    StreetKit::Patch(g, Surface::Plain, pad.x + 2.5f, pad.z - 5, pad.x + 4, pad.z + 5, hy, Color::white, 1.f);
    StreetKit::Patch(g, Surface::Plain, pad.x - 2.5f, pad.z - 0.75f, pad.x + 2.5f, pad.z + 0.75f, hy, Color::white, 1.f);
    const Vector3 radar(cx - 10, 0, cz + 50);
    g.Block(Surface::Metal, radar + Vector3(0, 7, 0), {1.2f, 14.f, 1.2f}, Color(0.6f, 0.62f, 0.6f));
    g.Ball(Surface::Metal, radar + Vector3(0, 15.5f, 0), {3.5f, 1.2f, 3.5f}, Color(0.92f, 0.92f, 0.9f), 3, 10);
    // Flag pole and parked trucks on the parade ground.
    g.Column(Surface::Metal, {cx, kPaving, cz + 20}, 0.12f, 14.f, 6, Color(0.85f, 0.85f, 0.85f), true);
    g.Box(Surface::Plain, {cx + 1.6f, 12.8f, cz + 20}, {3.f, 1.8f, 0.05f}, Color(0.2f, 0.45f, 0.3f), false);
    for (int k = 0; k < 4; ++k) Truck(g, {cx + 10 + k * 5.f, kPaving, cz + 45}, 0);
}

void Runway(GeometryBatch& g) {
    const float y = kPaving + 0.03f;
    StreetKit::Patch(g, Surface::Asphalt, kRunwayX0, kRunwayZ - kRunwayHalfWidth, kRunwayX1, kRunwayZ + kRunwayHalfWidth, y,
                     Color(0.85f, 0.85f, 0.85f), 4.f);
    const Color paint = Color::white;
    for (float x = kRunwayX0 + 40; x < kRunwayX1 - 40; x += 30) {
        StreetKit::Patch(g, Surface::Plain, x, kRunwayZ - 0.4f, x + 15, kRunwayZ + 0.4f, y + 0.02f, paint, 1.f);
    }
    for (float x : {kRunwayX0 + 6, kRunwayX1 - 26}) {  // threshold bars at both ends
        for (float z = kRunwayZ - kRunwayHalfWidth + 2; z < kRunwayZ + kRunwayHalfWidth - 2; z += 3) {
            StreetKit::Patch(g, Surface::Plain, x, z, x + 20, z + 1.5f, y + 0.02f, paint, 1.f);
        }
    }
    // Edge lights and a taxiway up to the base's south wall.
    for (float x = kRunwayX0; x <= kRunwayX1; x += 40) {
        for (float side : {-1.f, 1.f}) {
            g.Box(Surface::Glow, {x, y + 0.2f, kRunwayZ + side * (kRunwayHalfWidth + 1)}, {0.4f, 0.4f, 0.4f},
                  Color(1.f, 0.85f, 0.4f), false);
        }
    }
    StreetKit::Patch(g, Surface::Asphalt, kMilitaryBasePoint.x - 8, kRunwayZ + kRunwayHalfWidth, kMilitaryBasePoint.x + 8,
                     kMilitaryBasePoint.z - kBaseHalf, y, Color(0.85f, 0.85f, 0.85f), 4.f);
}

}  // namespace

// The base's name on the yellow board beside the gate, facing the road in.
void BaseSign(Transform* parent) {
    // 640 x 140: the board's own shape (7.2 m by 1.55 m).
    Painter p(640, 140, Color(0.95f, 0.8f, 0.15f, 1.f));
    p.FillRect(0, 0, 640, 6, Color(0.12f, 0.12f, 0.12f));
    p.FillRect(0, 134, 640, 140, Color(0.12f, 0.12f, 0.12f));
    p.CentredLine("KORVATH ISLAND BASE", 44.f, 66.f, Color(0.1f, 0.1f, 0.1f));
    p.CentredLine("MILITARY AREA - NO ENTRY", 26.f, 112.f, Color(0.55f, 0.08f, 0.05f));
    auto tex = p.ToTexture();
    tex->name = "Base Sign";
    tex->filterMode = FilterMode::Trilinear;
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->Apply();
    auto mat = Material::Create("Unlit/Texture");
    mat->name = "Base Sign";
    mat->SetMainTexture(tex);
    GameObject* sign = Primitives::CreatePrimitive(PrimitiveType::Quad, "Base Sign");
    if (Collider* c = sign->GetComponent<Collider>()) Object::Destroy(c);
    sign->transform()->SetParent(parent, false);
    const float H = kBaseHalf, g0 = kBaseGateX - 10;
    // On the board's face (the board's front is 0.3 m out from the wall); a quad faces -z, so
    // it is turned round to face north, towards the bridge.
    sign->transform()->SetPosition({g0 - 6, 3.f, kMilitaryBasePoint.z + H + 0.32f});
    sign->transform()->SetRotation(Quaternion::Euler(0, 180.f, 0));
    sign->transform()->SetLocalScale({7.2f, 1.55f, 1.f});
    sign->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
}

void MilitaryIsland() {
    GeometryBatch g;
    RandomGenerator rng(5005);
    GameObject* props = GameObject::Create("Trees And Fences");
    const float ex = kIslandRadiusX * 1.15f, ez = kIslandRadiusZ * 1.15f;
    // Finer ground along the beach so the waterline runs smooth, and surf along it.
    const HeightField::ShoreDetail shore{kSeaLevel, 1.5f, 4};
    g.SetPlainGround(true);
    HeightField::Heightfield(g, Surface::Plain, kIslandCentre.x - ex, kIslandCentre.z - ez, kIslandCentre.x + ex,
                         kIslandCentre.z + ez, 12.f, IslandHeight, IslandColour, kSeaLevel - 3.f, 8.f, &shore);
    g.SetPlainGround(false);
    HeightField::ShoreFoam(g, kIslandCentre.x - ex, kIslandCentre.z - ez, kIslandCentre.x + ex, kIslandCentre.z + ez, 4.f,
                       IslandHeight, kSeaLevel);
    // The road from the bridge's end to the gate and on to the parade ground.
    const float ry = kPaving + 0.02f;
    StreetKit::Road(g, {kBaseGateX, ry, kBridgeZ1}, {kBaseGateX, ry, kMilitaryBasePoint.z + kBaseHalf + 8}, kRoadWidth);
    StreetKit::Road(g, {kBaseGateX, ry, kMilitaryBasePoint.z + kBaseHalf + 8}, {kBaseGateX, ry, kMilitaryBasePoint.z + 30},
                    kRoadWidth);
    StreetKit::RoadSkirt(g, {kBaseGateX, 0, kBridgeZ1 + kSeamSkirt}, {kBaseGateX, 0, kBridgeZ1}, kRoadWidth);
    for (float z = kBridgeZ1 - 20; z > kMilitaryBasePoint.z + kBaseHalf + 10; z -= 30) {
        Props::Lamp(g, {kBaseGateX + 7.5f, 0, z}, Vector3::left);
    }
    Base(g, rng);
    Runway(g);
    Airfield::RunwayGround();
    // Palms round the shore, thinned at random.
    for (int k = 0; k < 90; ++k) {
        const float a = 2 * Mathf::PI * k / 90 + rng.Range(-0.02f, 0.02f);
        const float r = rng.Range(0.66f, 0.8f);
        const Vector3 p(kIslandCentre.x + std::sin(a) * kIslandRadiusX * r, 0, kIslandCentre.z + std::cos(a) * kIslandRadiusZ * r);
        if (std::abs(p.x - kBaseGateX) < 14 && p.z > kMilitaryBasePoint.z) continue;
        if (ShoreRatio(p.x, p.z) > 0.8f || rng.Range(0, 3) == 0) continue;
        Props::Tree({p.x, IslandHeight(p.x, p.z), p.z}, Props::TreeKind::Palm, rng.Range(0.9f, 1.3f), props->transform());
    }
    BaseSign(props->transform());
    g.Emit("Military Island");
}

}  // namespace WorldSites
