#include "content/online/maps/NoobTown.h"

// Sections: streets; the square and the town hall; the houses; the petrol station and the
// shops; the car park, helipad and airstrip; the town's edge; spawn places.

#include <cmath>

#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"

namespace NoobTown {
namespace {

using MapKit::MapBuilder;
using Props::TreeKind;
using WorldLayout::kKerb;

constexpr float kRoad = 10.f;       // Main Street and the side road, metres across
constexpr float kSideRoadX = 12.f;  // where the side road crosses Main Street
constexpr float kWalk = 3.f;        // pavement round each block

// The four blocks: west/east of the side road, north/south of Main Street.
constexpr float kW0 = -kHalfX, kW1 = kSideRoadX - kRoad * 0.5f, kE0 = kSideRoadX + kRoad * 0.5f, kE1 = kHalfX;
constexpr float kS0 = -kHalfZ, kS1 = -kRoad * 0.5f, kN0 = kRoad * 0.5f, kN1 = kHalfZ;

const Color kHouseWalls[] = {Color(1.f, 0.93f, 0.78f), Color(0.8f, 0.9f, 0.98f), Color(0.98f, 0.82f, 0.78f),
                             Color(0.86f, 0.95f, 0.82f), Color(0.98f, 0.98f, 0.94f), Color(0.95f, 0.85f, 0.62f)};
const Color kRoofs[] = {Color(0.62f, 0.25f, 0.2f), Color(0.33f, 0.35f, 0.42f), Color(0.5f, 0.32f, 0.24f),
                        Color(0.26f, 0.42f, 0.38f)};

// ---- streets ----

void Streets(MapBuilder& m) {
    const float h = kRoad * 0.5f;
    m.Road({kW0, 0.f, 0.f}, {kSideRoadX - h, 0.f, 0.f}, kRoad);
    m.Road({kSideRoadX + h, 0.f, 0.f}, {kE1, 0.f, 0.f}, kRoad);
    m.Road({kSideRoadX, 0.f, kS0}, {kSideRoadX, 0.f, -h}, kRoad);
    m.Road({kSideRoadX, 0.f, h}, {kSideRoadX, 0.f, kN1}, kRoad);
    m.Crossing(kSideRoadX, 0.f, kRoad);
    m.Pavement(kW0, kN0, kW1, kN1, kWalk, Surface::Sidewalk);
    m.Pavement(kE0, kN0, kE1, kN1, kWalk, Surface::Grass);
    m.Pavement(kW0, kS0, kW1, kS1, kWalk, Surface::Sidewalk);
    m.Pavement(kE0, kS0, kE1, kS1, kWalk, Surface::Grass);
    // Street lamps along Main Street, arms over the road, both sides, staggered.
    for (float x = -70.f; x < kHalfX - 4.f; x += 22.f) {
        if (std::fabs(x - kSideRoadX) < 9.f) continue;
        m.Lamp({x, kKerb, kN0 + 0.6f}, Vector3::back);
        m.Lamp({x + 11.f, kKerb, kS1 - 0.6f}, Vector3::forward);
    }
    for (float z : {-40.f, 30.f}) m.Lamp({kE0 + 0.6f, kKerb, z}, Vector3::left);
    // The street names on poles at the crossing.
    m.Block(Surface::Metal, {kW1 - 0.8f, kKerb + 1.5f, kN0 + 0.8f}, {0.1f, 3.f, 0.1f}, Color(0.3f, 0.32f, 0.35f));
    m.Sign({kW1 - 0.8f, kKerb + 3.1f, kN0 + 0.8f}, 0.f, 2.4f, 0.5f, Color(0.9f, 0.9f, 0.9f), Color(0.12f, 0.4f, 0.22f));
    m.Sign({kW1 - 0.8f, kKerb + 3.7f, kN0 + 0.8f}, 90.f, 2.4f, 0.5f, Color(0.9f, 0.9f, 0.9f), Color(0.12f, 0.4f, 0.22f));
    // A bus shelter on the north side and bins along the pavements.
    m.Block(Surface::Plain, {-8.f, kKerb + 1.25f, kN0 + 2.4f}, {4.f, 2.5f, 0.1f}, Color(0.55f, 0.75f, 0.85f));
    m.Block(Surface::Plain, {-8.f, kKerb + 2.55f, kN0 + 1.7f}, {4.4f, 0.12f, 1.8f}, Color(0.2f, 0.45f, 0.3f), false);
    m.Sign({-10.4f, kKerb + 2.f, kN0 + 1.7f}, 90.f, 0.9f, 1.2f, Color(0.2f, 0.45f, 0.3f), Color(1.f, 0.9f, 0.4f));
    m.Bench({-8.f, kKerb, kN0 + 1.9f}, 180.f);
    for (float x : {-30.f, 26.f, 58.f}) m.Bin({x, kKerb, kN0 + 0.7f});
    for (float x : {-52.f, -6.f, 40.f}) m.Bin({x, kKerb, kS1 - 0.7f});
}

// ---- the square and the town hall ----

void Square(MapBuilder& m) {
    const float x0 = -72.f, x1 = -24.f, z0 = 8.f, z1 = 34.f, y = kKerb + 0.01f;
    m.Patch(Surface::Grass, x0, z0, x1, z1, y, Color::white, 8.f);
    // Paved cross paths and an open paved middle where the podium goes up after a match.
    m.Patch(Surface::Sidewalk, x0, 17.f, x1, 21.f, y + 0.01f, Color(0.95f, 0.88f, 0.76f), 3.f);
    m.Patch(Surface::Sidewalk, -49.f, z0, -45.f, z1, y + 0.01f, Color(0.95f, 0.88f, 0.76f), 3.f);
    m.Patch(Surface::Sidewalk, -56.f, 11.f, -38.f, 27.f, y + 0.02f, Color(0.9f, 0.82f, 0.72f), 3.f);
    // Low hedges and planters round the paving: cover at waist height.
    const Color hedge(0.22f, 0.42f, 0.2f), planter(0.7f, 0.62f, 0.5f);
    for (float x : {-66.f, -30.f}) {
        m.Block(Surface::Plain, {x, kKerb + 0.5f, 12.f}, {6.f, 1.f, 1.2f}, hedge);
        m.Block(Surface::Plain, {x, kKerb + 0.5f, 26.f}, {6.f, 1.f, 1.2f}, hedge);
    }
    for (float x : {-58.f, -36.f}) {
        for (float z : {13.f, 25.f}) {
            m.Block(Surface::Plain, {x, kKerb + 0.35f, z}, {1.6f, 0.7f, 1.6f}, planter);
            m.Block(Surface::Plain, {x, kKerb + 0.8f, z}, {1.3f, 0.3f, 1.3f}, Color(0.8f, 0.3f, 0.5f), false);
        }
    }
    // The war memorial: a stepped plinth and an obelisk.
    const Vector3 mem(-64.f, kKerb, 30.f);
    m.Block(Surface::Plain, mem + Vector3(0.f, 0.3f, 0.f), {4.f, 0.6f, 4.f}, Color(0.75f, 0.74f, 0.7f));
    m.Block(Surface::Plain, mem + Vector3(0.f, 0.9f, 0.f), {2.6f, 0.6f, 2.6f}, Color(0.8f, 0.79f, 0.75f));
    m.Block(Surface::Plain, mem + Vector3(0.f, 3.2f, 0.f), {1.f, 4.f, 1.f}, Color(0.85f, 0.84f, 0.8f));
    for (float x : {-69.f, -27.f}) {
        for (float z : {10.5f, 31.5f}) m.Tree({x, kKerb, z}, TreeKind::Broadleaf, 1.15f);
    }
    m.Tree({-40.f, kKerb, 31.f}, TreeKind::Birch, 1.1f);
    for (float x : {-54.f, -40.f}) m.Bench({x, kKerb, 16.2f}, 0.f);
    m.Bench({-52.f, kKerb, 22.f}, 180.f);
    m.Lamp({-49.5f, kKerb, 33.f}, Vector3::back);
    m.Lamp({-44.5f, kKerb, 9.f}, Vector3::forward);

    // The town hall across the north of the block, with a clock tower.
    BuildingPlan hall;
    hall.x0 = -72.f, hall.x1 = -32.f, hall.z0 = 40.f, hall.z1 = 57.f, hall.base = kKerb;
    hall.height = 2.f * kFloorHeight + 1.f;
    hall.facade = Surface::Brick;
    hall.wall = Color(0.93f, 0.88f, 0.8f);
    hall.roofKind = RoofKind::Gable;
    hall.roof = Color(0.3f, 0.4f, 0.42f);
    m.Building(hall);
    m.Block(Surface::Brick, {-52.f, kKerb + 8.f, 39.f}, {5.f, 16.f, 5.f}, Color(0.93f, 0.88f, 0.8f));
    m.batch().Cone(Surface::Plain, {-52.f, kKerb + 16.f, 39.f}, 3.8f, 5.f, 4, Color(0.3f, 0.4f, 0.42f));
    m.batch().Column(Surface::Glow, {-52.f, kKerb + 12.2f, 36.45f}, 1.2f, 0.06f, 12, Color(1.f, 1.f, 0.9f), false);
    m.Sign({-52.f, kKerb + 4.2f, 36.4f}, 180.f, 6.f, 0.9f, Color(0.25f, 0.2f, 0.16f), Color(0.95f, 0.8f, 0.45f));
    // Steps up to its door.
    m.Block(Surface::Plain, {-52.f, kKerb + 0.2f, 38.f}, {8.f, 0.4f, 4.f}, Color(0.8f, 0.78f, 0.74f));
}

// ---- the houses ----

void House(MapBuilder& m, float x0, float z0, float x1, float z1, int look, bool facesSouth) {
    BuildingPlan b;
    b.x0 = x0, b.z0 = z0, b.x1 = x1, b.z1 = z1, b.base = kKerb;
    b.height = kFloorHeight * static_cast<float>(1 + look % 2);
    b.facade = look % 3 == 2 ? Surface::Brick : Surface::Flats;
    b.wall = b.facade == Surface::Brick ? Color(0.8f, 0.5f, 0.4f) : kHouseWalls[look % 6];
    b.roof = kRoofs[look % 4];
    b.roofKind = RoofKind::Gable;
    m.Building(b);
    const float mx = (x0 + x1) * 0.5f, front = facesSouth ? z0 : z1, out = facesSouth ? -1.f : 1.f;
    m.Block(Surface::Brick, {x0 + 2.f, kKerb + b.height + 2.f, (z0 + z1) * 0.5f + 1.f}, {0.8f, 3.f, 0.8f},
            Color(0.7f, 0.4f, 0.32f));
    // A porch roof over the door and a path to the gate.
    m.Block(Surface::Plain, {mx, kKerb + 2.6f, front + out * 0.9f}, {3.f, 0.15f, 1.8f}, b.roof, false);
    m.Block(Surface::Plain, {mx, kKerb + 1.1f, front + out * 0.02f}, {1.1f, 2.2f, 0.06f}, Color(0.45f, 0.25f, 0.15f),
            false);
    m.Patch(Surface::Sidewalk, mx - 0.8f, facesSouth ? z0 - 6.f : z1, mx + 0.8f, facesSouth ? z0 : z1 + 6.f,
            kKerb + 0.03f, Color(0.9f, 0.85f, 0.75f), 3.f);
}

void Houses(MapBuilder& m) {
    // West of the side road, behind the bus stop: two houses on lawns with picket fences.
    const float fz = kN0 + kWalk + 0.6f;
    m.Patch(Surface::Grass, -21.f, kN0 + kWalk, kW1 - kWalk, kN1 - kWalk, kKerb + 0.01f, Color::white, 8.f);
    House(m, -18.f, 14.f, -4.f, 24.f, 0, true);
    House(m, -18.f, 38.f, -4.f, 50.f, 3, true);
    m.FenceRun({-21.f, kKerb, fz}, {-13.f, kKerb, fz});
    m.FenceRun({-9.f, kKerb, fz}, {kW1 - kWalk - 0.5f, kKerb, fz}, Color(0.75f, 0.85f, 0.95f));
    m.FenceRun({-21.f, kKerb, 31.f}, {kW1 - kWalk - 0.5f, kKerb, 31.f});
    m.Tree({-1.f, kKerb, 28.f}, TreeKind::Conifer, 1.1f);
    m.Tree({-20.f, kKerb, 54.f}, TreeKind::Broadleaf, 1.f);

    // East of it: shops and the café on Main Street, back gardens behind, two houses east.
    const float sz0 = kN0 + kWalk + 1.f;
    struct Shop {
        float x0, x1;
        Color wall, sign;
    };
    const Shop shops[] = {
        {kE0 + kWalk, 30.f, Color(0.95f, 0.85f, 0.6f), Color(0.85f, 0.2f, 0.2f)},
        {30.3f, 40.f, Color(0.82f, 0.5f, 0.38f), Color(0.2f, 0.5f, 0.3f)},
        {40.3f, 50.f, Color(0.75f, 0.85f, 0.92f), Color(0.2f, 0.35f, 0.75f)},
    };
    for (const Shop& s : shops) {
        BuildingPlan b;
        b.x0 = s.x0, b.x1 = s.x1, b.z0 = sz0, b.z1 = sz0 + 12.f, b.base = kKerb;
        b.height = kShopHeight + kFloorHeight;
        b.facade = Surface::Brick;
        b.wall = s.wall;
        b.shops = true;
        b.shopSign = s.sign;
        b.roofKind = RoofKind::Flat;
        b.roofClutter = false;
        m.Building(b);
    }
    // The café's awning, tables out front and the jukebox by its door.
    m.Block(Surface::Plain, {24.f, kKerb + 3.2f, sz0 - 1.1f}, {10.f, 0.12f, 2.2f}, Color(0.85f, 0.25f, 0.25f), false);
    for (float x : {21.f, 27.f}) {
        m.batch().Column(Surface::Plain, {x, kKerb, sz0 - 1.3f}, 0.45f, 0.75f, 8, Color(0.95f, 0.95f, 0.95f));
    }
    m.ActProp({24.f, kKerb, sz0 - 0.5f}, 180.f);
    m.Sign({35.f, kKerb + 5.4f, sz0 - 0.2f}, 180.f, 5.f, 0.9f, Color(0.2f, 0.2f, 0.22f), Color(0.98f, 0.75f, 0.25f));

    // Back gardens: fences across the yards make lanes; a shed and a greenhouse for cover.
    const float gy = kKerb + 0.01f;
    m.Patch(Surface::Grass, kE0 + kWalk, 27.f, 50.f, kN1 - kWalk, gy, Color(1.f, 1.05f, 0.95f), 8.f);
    m.FenceRun({kE0 + kWalk + 0.5f, kKerb, 28.f}, {32.f, kKerb, 28.f});
    m.FenceRun({36.f, kKerb, 28.f}, {49.5f, kKerb, 28.f});
    m.FenceRun({33.f, kKerb, 35.f}, {33.f, kKerb, 54.f}, Color(0.8f, 0.7f, 0.55f));
    m.FenceRun({kE0 + kWalk + 0.5f, kKerb, 46.f}, {28.f, kKerb, 46.f}, Color(0.8f, 0.7f, 0.55f));
    m.Block(Surface::Plain, {26.f, kKerb + 1.2f, 38.f}, {4.f, 2.4f, 3.f}, Color(0.45f, 0.55f, 0.4f));
    m.Block(Surface::Plain, {26.f, kKerb + 2.5f, 38.f}, {4.4f, 0.2f, 3.4f}, Color(0.3f, 0.25f, 0.2f), false);
    m.Block(Surface::Plain, {42.f, kKerb + 1.1f, 50.f}, {5.f, 2.2f, 3.f}, Color(0.75f, 0.9f, 0.88f));
    m.Tree({44.f, kKerb, 36.f}, TreeKind::Broadleaf, 1.1f);
    m.Tree({24.f, kKerb, 54.f}, TreeKind::Birch, 1.f);
    m.Loose(MapKit::LooseKind::Barrel, {29.f, kKerb, 38.f});
    m.Loose(MapKit::LooseKind::Crate, {38.f, kKerb, 44.f}, 20.f);

    m.Patch(Surface::Grass, 53.f, kN0 + kWalk, kE1 - kWalk, kN1 - kWalk, gy, Color::white, 8.f);
    House(m, 56.f, 12.f, 72.f, 23.f, 2, true);
    House(m, 56.f, 38.f, 72.f, 50.f, 5, true);
    m.FenceRun({53.f, kKerb, fz}, {62.f, kKerb, fz});
    m.FenceRun({66.f, kKerb, fz}, {kE1 - kWalk - 0.5f, kKerb, fz});
    m.FenceRun({53.f, kKerb, 33.f}, {60.f, kKerb, 33.f}, Color(0.95f, 0.85f, 0.75f));
    m.Tree({54.5f, kKerb, 27.f}, TreeKind::Conifer, 1.2f);
    m.Tree({73.f, kKerb, 55.f}, TreeKind::Broadleaf, 1.2f);
    m.ParkedCar({53.f, kKerb, 55.f}, 90.f, Color(0.2f, 0.45f, 0.75f));
}

// ---- the petrol station and the shops ----

void PetrolStation(MapBuilder& m) {
    const float x0 = -75.f, x1 = -36.f, z0 = -40.f, z1 = -8.f, y = kKerb + 0.01f;
    m.Patch(Surface::Asphalt, x0, z0, x1, z1, y, Color::white, 4.f);
    // The canopy on six posts over two islands of pumps.
    const float cx = -56.f, cz = -20.f;
    m.Block(Surface::Plain, {cx, kKerb + 5.1f, cz}, {22.f, 0.8f, 12.f}, Color(0.96f, 0.96f, 0.96f), false);
    m.batch().Block(Surface::Glow, {cx, kKerb + 5.1f, cz + 6.02f}, {22.f, 0.5f, 0.06f}, Color(0.1f, 0.55f, 0.3f), false);
    m.batch().Block(Surface::Glow, {cx, kKerb + 5.1f, cz - 6.02f}, {22.f, 0.5f, 0.06f}, Color(0.1f, 0.55f, 0.3f), false);
    for (float ox : {-9.f, 0.f, 9.f}) {
        for (float oz : {-3.f, 3.f}) {
            m.Block(Surface::Plain, {cx + ox, kKerb + 2.35f, cz + oz}, {0.4f, 4.7f, 0.4f}, Color(0.92f, 0.92f, 0.92f));
        }
    }
    for (float ox : {-5.f, 5.f}) {
        m.Block(Surface::Plain, {cx + ox, kKerb + 0.12f, cz}, {5.f, 0.24f, 1.6f}, Color(0.85f, 0.8f, 0.2f));
        for (float oz : {-1.4f, 1.4f}) {
            m.Block(Surface::Plain, {cx + ox + oz, kKerb + 1.f, cz}, {0.9f, 1.6f, 0.6f}, Color(0.1f, 0.5f, 0.3f));
            m.batch().Box(Surface::Glow, {cx + ox + oz, kKerb + 1.45f, cz + 0.31f}, {0.6f, 0.3f, 0.02f},
                          Color(0.7f, 0.95f, 1.f), false);
        }
    }
    // The price board at the forecourt's corner.
    m.Block(Surface::Metal, {-38.5f, kKerb + 2.5f, -10.5f}, {0.25f, 5.f, 0.25f}, Color(0.3f, 0.3f, 0.32f));
    m.Sign({-38.5f, kKerb + 5.5f, -10.5f}, 180.f, 2.6f, 2.f, Color(0.1f, 0.45f, 0.25f), Color(0.95f, 0.95f, 0.7f));
    // The kiosk at the back and its car bays.
    BuildingPlan kiosk;
    kiosk.x0 = -73.f, kiosk.x1 = -48.f, kiosk.z0 = -54.f, kiosk.z1 = -43.f, kiosk.base = kKerb;
    kiosk.height = kShopHeight;
    kiosk.facade = Surface::Shop;
    kiosk.shops = true;
    kiosk.shopSign = Color(0.95f, 0.8f, 0.2f);
    kiosk.roofClutter = false;
    m.Building(kiosk);
    m.Patch(Surface::Asphalt, -75.f, -59.f, -48.f, -40.f, y, Color::white, 4.f);
    for (float x : {-45.f, -41.f}) m.VehiclePlace(MapKit::VehicleKind::Car, {x, y, -47.f}, 0.f);
    m.ParkedCar({-37.5f, y, -47.f}, 0.f, Color(0.85f, 0.2f, 0.15f));
    m.VehiclePlace(MapKit::VehicleKind::Car, {-62.f, y, -31.f}, 90.f);
    // Tyres and oil drums by the kiosk.
    m.Loose(MapKit::LooseKind::Barrel, {-46.f, kKerb, -55.f});
    m.Loose(MapKit::LooseKind::Barrel, {-45.2f, kKerb, -56.2f});
    m.Loose(MapKit::LooseKind::Cone, {-40.f, kKerb, -12.f});
    m.Loose(MapKit::LooseKind::Cone, {-42.f, kKerb, -12.f});
}

void ShopRow(MapBuilder& m) {
    // One storey of shops with a flat roof, stairs up its east end: the height to hold.
    const Color walls[] = {Color(0.98f, 0.9f, 0.72f), Color(0.7f, 0.82f, 0.7f), Color(0.95f, 0.72f, 0.62f)};
    const Color signs[] = {Color(0.2f, 0.35f, 0.75f), Color(0.9f, 0.3f, 0.6f), Color(0.95f, 0.6f, 0.15f)};
    for (int i = 0; i < 3; ++i) {
        BuildingPlan b;
        b.x0 = -31.f + 10.f * static_cast<float>(i), b.x1 = b.x0 + 9.8f;
        b.z0 = -24.f, b.z1 = kS1 - kWalk - 1.f, b.base = kKerb;
        b.height = kShopHeight;
        b.facade = Surface::Shop;
        b.wall = walls[i];
        b.shops = true;
        b.shopSign = signs[i];
        b.roofClutter = false;
        m.Building(b);
    }
    // A parapet round the roof (cover up there) and the stairs against the east wall.
    const float top = kKerb + kShopHeight;
    const Color parapet(0.62f, 0.6f, 0.58f);
    m.Wall({-31.f, top, -24.f}, {-1.2f, top, -24.f}, 0.9f, 0.3f, parapet);
    m.Wall({-31.f, top, -9.2f}, {-1.2f, top, -9.2f}, 0.9f, 0.3f, parapet);
    m.Wall({-31.f, top, -24.f}, {-31.f, top, -9.2f}, 0.9f, 0.3f, parapet);
    m.Stairs({1.f, kKerb, -27.f}, 0.f, kShopHeight, 1.6f);
    m.Block(Surface::Plain, {1.f, kKerb + kShopHeight - 0.1f, -16.6f}, {1.6f, 0.2f, 3.8f}, Color(0.6f, 0.6f, 0.62f));
    m.Block(Surface::Plain, {-0.5f, top + 0.05f, -16.5f}, {1.6f, 0.1f, 15.f}, Color(0.55f, 0.55f, 0.56f));

    // The alley behind: bins, a skip, crates, a van.
    m.Patch(Surface::Asphalt, -33.f, -58.f, 3.f, -26.f, kKerb + 0.01f, Color(0.9f, 0.9f, 0.88f), 4.f);
    m.Block(Surface::Metal, {-24.f, kKerb + 0.7f, -29.f}, {3.6f, 1.4f, 1.8f}, Color(0.85f, 0.6f, 0.1f));
    m.Block(Surface::Metal, {-8.f, kKerb + 0.6f, -28.f}, {1.4f, 1.2f, 1.f}, Color(0.2f, 0.45f, 0.25f));
    m.Block(Surface::Metal, {-18.f, kKerb + 1.3f, -44.f}, {2.3f, 2.6f, 5.6f}, Color(0.95f, 0.95f, 0.95f));
    m.Block(Surface::Metal, {-18.f, kKerb + 2.7f, -44.f}, {2.2f, 0.2f, 5.4f}, Color(0.8f, 0.1f, 0.1f), false);
    m.Wall({-33.f, kKerb, -58.f}, {3.f, kKerb, -58.f}, 2.2f, 0.4f, Color(0.7f, 0.45f, 0.35f), Surface::Brick);
    m.Wall({-33.f, kKerb, -58.f}, {-33.f, kKerb, -30.f}, 1.2f, 0.4f, Color(0.7f, 0.45f, 0.35f), Surface::Brick);
    m.Loose(MapKit::LooseKind::Crate, {-12.f, kKerb, -36.f}, 10.f);
    m.Loose(MapKit::LooseKind::Crate, {-11.f, kKerb, -37.2f}, 40.f);
    m.Loose(MapKit::LooseKind::Box, {-4.f, kKerb, -50.f});
    m.Loose(MapKit::LooseKind::Box, {-27.f, kKerb, -40.f});
    m.Tree({-28.f, kKerb, -52.f}, TreeKind::Conifer, 1.f);
}

// ---- the car park, helipad and airstrip ----

void SouthEast(MapBuilder& m) {
    const float y = kKerb + 0.01f;
    m.Patch(Surface::Asphalt, kE0 + kWalk, -32.f, 48.f, kS1 - kWalk, y, Color::white, 4.f);
    for (int i = 0; i < 8; ++i) {
        const float x = 22.f + 3.2f * static_cast<float>(i);
        const bool parked = i % 3 != 1;
        if (parked) m.ParkedCar({x, y, -13.f}, 180.f, x < 30.f ? Color(0.9f, 0.9f, 0.88f) : Color(0.3f, 0.6f, 0.35f));
        else m.VehiclePlace(MapKit::VehicleKind::Car, {x, y, -13.f}, 180.f);
    }
    m.ParkedCar({30.f, y, -26.f}, 0.f, Color(0.75f, 0.7f, 0.2f));
    m.ParkedCar({40.f, y, -26.f}, 0.f, Color(0.3f, 0.3f, 0.34f));
    m.Block(Surface::Plain, {35.f, kKerb + 0.5f, -20.f}, {16.f, 1.f, 1.f}, Color(0.78f, 0.76f, 0.7f));
    m.Tree({21.f, kKerb, -20.f}, TreeKind::Birch, 1.f);
    // The helipad on a low deck with a windsock.
    m.Block(Surface::Plain, {63.f, kKerb + 0.2f, -20.f}, {16.f, 0.4f, 16.f}, Color(0.55f, 0.56f, 0.58f));
    m.VehiclePlace(MapKit::VehicleKind::Helicopter, {63.f, kKerb + 0.4f, -20.f}, 0.f);
    m.Block(Surface::Metal, {72.5f, kKerb + 2.5f, -11.f}, {0.15f, 5.f, 0.15f}, Color(0.8f, 0.8f, 0.8f));
    m.Block(Surface::Plain, {72.5f, kKerb + 4.7f, -12.f}, {0.5f, 0.5f, 1.8f}, Color(1.f, 0.45f, 0.1f), false);
    // The airstrip across the field, and bales and a hangar shed to fight round.
    m.Patch(Surface::Asphalt, 22.f, -52.f, kE1 - kWalk, -42.f, y, Color(0.95f, 0.95f, 0.95f), 4.f);
    for (float x = 30.f; x < 72.f; x += 6.f) m.Paint(x, -47.2f, x + 3.f, -46.8f, y + 0.01f, Color(0.95f, 0.95f, 0.9f));
    m.VehiclePlace(MapKit::VehicleKind::Plane, {27.f, y, -47.f}, 90.f);
    for (float x : {32.f, 46.f, 60.f}) {
        m.batch().Column(Surface::Plain, {x, kKerb, -37.f}, 0.9f, 1.4f, 8, Color(0.85f, 0.75f, 0.4f));
    }
    m.Block(Surface::Metal, {64.f, kKerb + 2.5f, -36.f}, {10.f, 5.f, 6.f}, Color(0.55f, 0.6f, 0.62f));
    m.Block(Surface::Plain, {64.f, kKerb + 5.1f, -36.f}, {10.6f, 0.25f, 6.6f}, Color(0.4f, 0.2f, 0.18f), false);
    m.Loose(MapKit::LooseKind::Barrel, {58.f, kKerb, -33.f});
    m.Loose(MapKit::LooseKind::Crate, {70.f, kKerb, -39.5f});
}

// ---- the town's edge ----

void Edge(MapBuilder& m) {
    // A stone wall round the town (roads end at striped barriers) and a wall nobody sees
    // above it, so nobody walks or jumps off the map.
    const Color stone(0.62f, 0.58f, 0.52f);
    const float x = kHalfX + 0.5f, z = kHalfZ + 0.5f;
    m.Wall({-x, 0.f, -z}, {x, 0.f, -z}, 1.6f, 0.6f, stone);
    m.Wall({-x, 0.f, z}, {x, 0.f, z}, 1.6f, 0.6f, stone);
    m.Wall({-x, 0.f, -z}, {-x, 0.f, z}, 1.6f, 0.6f, stone);
    m.Wall({x, 0.f, -z}, {x, 0.f, z}, 1.6f, 0.6f, stone);
    for (float side : {-1.f, 1.f}) {
        m.Block(Surface::Plain, {side * (x - 1.f), 0.6f, 0.f}, {0.3f, 1.2f, kRoad}, Color(0.95f, 0.2f, 0.15f));
        m.Block(Surface::Plain, {kSideRoadX, 0.6f, side * (z - 1.f)}, {kRoad, 1.2f, 0.3f}, Color(0.95f, 0.2f, 0.15f));
    }
    // 18 m: out of any jump's reach, and clear under the airship's cabin beyond the south wall.
    m.Barrier({0.f, 9.f, -z - 0.5f}, {2.f * x + 2.f, 18.f, 1.f});
    m.Barrier({0.f, 9.f, z + 0.5f}, {2.f * x + 2.f, 18.f, 1.f});
    m.Barrier({-x - 0.5f, 9.f, 0.f}, {1.f, 18.f, 2.f * z + 2.f});
    m.Barrier({x + 0.5f, 9.f, 0.f}, {1.f, 18.f, 2.f * z + 2.f});
    // The country beyond: fields under the whole picture and a ring of woods and hills.
    m.Patch(Surface::Grass, -240.f, -240.f, 240.f, 240.f, -0.03f, Color(0.95f, 1.f, 0.9f), 8.f);
    RandomGenerator& rng = m.rng();
    for (int i = 0; i < 70; ++i) {
        const float a = static_cast<float>(i) / 70.f * 6.2832f;
        const float r = rng.Range(100.f, 150.f);
        const Vector3 p(std::sin(a) * r * 1.1f, 0.f, std::cos(a) * r);
        const float s = rng.Range(1.f, 1.8f);
        m.batch().Column(Surface::Plain, p, 0.3f * s, 2.f * s, 5, Color(0.4f, 0.3f, 0.22f), false);
        m.batch().Cone(Surface::Plain, p + Vector3(0.f, 1.5f * s, 0.f), 2.4f * s, 6.f * s, 7,
                       Color(0.18f, 0.36f, 0.2f) * rng.Range(0.85f, 1.15f));
    }
    for (int i = 0; i < 9; ++i) {
        const float a = static_cast<float>(i) / 9.f * 6.2832f + 0.3f;
        const Vector3 p(std::sin(a) * 210.f, -6.f, std::cos(a) * 200.f);
        m.batch().Ball(Surface::Plain, p, {60.f, 28.f + 4.f * static_cast<float>(i % 3), 45.f},
                       Color(0.35f, 0.5f, 0.3f) * (0.9f + 0.05f * static_cast<float>(i % 3)), 4, 9);
    }
}

}  // namespace

void Lay(MapBuilder& m) {
    Streets(m);
    Square(m);
    Houses(m);
    PetrolStation(m);
    ShopRow(m);
    SouthEast(m);
    Edge(m);
}

GameObject* Build() {
    MapBuilder m("Noob Town", kCentre);
    Lay(m);
    return m.Finish();
}

// ---- spawn places ----

MapKit::SpawnSpots Spawns() {
    const float k = kKerb;
    MapKit::SpawnSpots s;
    // Everybody's places, spread so no two lie within a spawn distance of each other.
    s.random = {
        {{-48.f, k, 12.f}, 0.f},    {{-10.f, 0.f, 0.f}, 90.f},   {{12.f, 0.f, 30.f}, 180.f},
        {{12.f, 0.f, -30.f}, 0.f},  {{-12.f, k, 28.f}, 180.f},   {{38.f, k, 40.f}, 200.f},
        {{32.f, 0.f, 0.f}, 270.f},  {{54.f, 0.f, 0.f}, 270.f},   {{-54.f, k, -26.f}, 45.f},
        {{-20.f, k, -50.f}, 60.f},  {{-40.f, k, -36.f}, 20.f},   {{34.f, k, -17.5f}, 300.f},
        {{40.f, k, -40.f}, 320.f},  {{-26.f, k, 50.f}, 150.f},   {{-16.f, k + kShopHeight, -16.f}, 180.f},
        {{47.f, k, 55.f}, 230.f},
    };
    // Team one's base at the west end, team two's at the east end (on the helipad's corner,
    // clear of the helicopter).
    s.teamOne = {{{-66.f, k, 15.f}, 90.f}, {{-68.f, k, 35.f}, 120.f}, {{-70.f, 0.f, -1.f}, 90.f},
                 {{-70.f, k, -32.f}, 60.f}};
    s.teamTwo = {{{66.f, k, 28.f}, 240.f}, {{72.f, 0.f, 1.f}, 270.f}, {{69.f, k + 0.4f, -26.f}, 300.f},
                 {{70.f, k, -54.f}, 300.f}};
    return s;
}

std::shared_ptr<Texture2D> Picture(int pixels) {
    MapBuilder m("Noob Town", kCentre, true);
    Lay(m);
    return MapKit::DrawPicture(m, pixels, Color(0.36f, 0.52f, 0.28f));
}

}  // namespace NoobTown
