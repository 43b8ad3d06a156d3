/*
 * Builds the town on a square grid. SmallTown lays crossings and streets along the lines TX and
 * TZ, then gives each block a kerbed slab and street furniture and hands its inner rectangle to a
 * builder chosen by grid position. Shapes collect in one GeometryBatch, emitted last, while trees
 * and fences hang under an object of their own. One generator passes from builder to builder, so a
 * draw added in one block changes the blocks after it. Ground layers on a block lie a centimetre
 * apart above kKerb, so they don't flicker.
 */
#include "content/world/WorldSites.h"

// The small town east of the city: three by three blocks round a square with the town hall,
// a main street of shops, houses with gardens and picket fences, the police station (where a
// busted player is put down), a filling station, a football pitch and a water tower.

#include <cmath>

#include "content/world/Buildings.h"
#include "content/world/GeometryBatch.h"
#include "content/world/Props.h"
#include "content/world/StreetKit.h"
#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

namespace WorldSites {
namespace {

using namespace WorldLayout;

// Centre line of street i. With h as half the road width, a block runs from TX(i) + h to TX(i + 1)
// - h.
float TX(int i) { return kTownX0 + kTownPitch * i; }
float TZ(int j) { return kTownZ0 + kTownPitch * j; }

Color HouseColour(RandomGenerator& rng) {
    const Color c[] = {Color(1.f, 0.95f, 0.82f), Color(0.85f, 0.92f, 0.98f), Color(0.98f, 0.85f, 0.8f),
                       Color(0.88f, 0.95f, 0.85f), Color(1.f, 1.f, 0.96f), Color(0.95f, 0.88f, 0.7f)};
    // The upper bound is left out, so it must equal the number of colours in the table, here and
    // in RoofColour.
    return c[rng.Range(0, 6)];
}
Color RoofColour(RandomGenerator& rng) {
    const Color c[] = {Color(0.62f, 0.25f, 0.2f), Color(0.35f, 0.36f, 0.42f), Color(0.5f, 0.33f, 0.25f),
                       Color(0.28f, 0.42f, 0.38f)};
    return c[rng.Range(0, 4)];
}

void House(GeometryBatch& g, float x0, float z0, float x1, float z1, RandomGenerator& rng) {
    BuildingPlan b;
    b.x0 = x0, b.z0 = z0, b.x1 = x1, b.z1 = z1, b.base = kKerb;
    b.height = kFloorHeight * rng.Range(1, 3);
    b.facade = rng.Range(0, 4) ? Surface::Flats : Surface::Brick;
    // Brick has a fixed colour and draws nothing here, so the two facades use up the generator
    // differently.
    b.wall = b.facade == Surface::Brick ? Color(0.8f, 0.5f, 0.4f) : HouseColour(rng);
    b.roof = RoofColour(rng);
    b.roofKind = RoofKind::Gable;
    Buildings::Add(g, b, rng);
    // Chimney.
    g.Block(Surface::Brick, {x0 + 2, kKerb + b.height + 2.f, (z0 + z1) * 0.5f + 1}, {0.8f, 3.f, 0.8f},
            Color(0.7f, 0.4f, 0.32f));
}

// Four houses on a block, each in a garden with a picket fence along the street.
void Houses(GeometryBatch& g, float x0, float z0, float x1, float z1, RandomGenerator& rng, Transform* props) {
    const float mx = (x0 + x1) * 0.5f, mz = (z0 + z1) * 0.5f;
    // Each lot is x0, z0, x1, z1. The first two lie at low z and the last two at high z, which the
    // k < 2 tests below rely on.
    const float lots[4][4] = {{x0, z0, mx, mz}, {mx, z0, x1, mz}, {x0, mz, mx, z1}, {mx, mz, x1, z1}};
    for (int k = 0; k < 4; ++k) {
        const float* l = lots[k];
        StreetKit::Patch(g, Surface::Grass, l[0] + 0.5f, l[1] + 0.5f, l[2] - 0.5f, l[3] - 0.5f, kKerb + 0.01f,
                         Color::white, 8.f);
        const float hx = (l[0] + l[2]) * 0.5f, hz = (l[1] + l[3]) * 0.5f;
        House(g, hx - 6, hz - 5, hx + 6, hz + 5, rng);
        // Garden fence on the street side (north lots face north, south lots south).
        const float fz = k < 2 ? l[1] + 0.8f : l[3] - 0.8f;
        const Color paint = rng.Range(0, 3) ? Color::white : Color(0.75f, 0.85f, 0.95f);
        // The two runs leave a 4 m opening round hx for the 2 m wide path.
        Props::FenceRun({l[0] + 1.f, kKerb, fz}, {hx - 2.f, kKerb, fz}, paint, props);
        Props::FenceRun({hx + 2.f, kKerb, fz}, {l[2] - 1.f, kKerb, fz}, paint, props);
        // Six metres from the lot's centre on the side away from the street, clear of the house's
        // 5 m half depth.
        Props::Tree({l[0] + 4.f, kKerb, hz + (k < 2 ? 6.f : -6.f)},
                    rng.Range(0, 2) ? Props::TreeKind::Broadleaf : Props::TreeKind::Conifer, rng.Range(0.8f, 1.2f),
                    props);
        // A garden path to the door.
        StreetKit::Patch(g, Surface::Sidewalk, hx - 1, k < 2 ? l[1] + 0.5f : hz + 5, hx + 1, k < 2 ? hz - 5 : l[3] - 0.5f,
                         kKerb + 0.02f, Color(0.9f, 0.85f, 0.75f), 3.f);
    }
}

void MainStreet(GeometryBatch& g, float x0, float z0, float x1, float z1, RandomGenerator& rng) {
    // A row of narrow two- and three-storey shops on each long side.
    for (float x = x0; x < x1 - 6; ) {
        // One width serves the shops on both sides. With 8 m left, w is cut to 8 and each shop is
        // 7.7 m wide after the gap; a rest of 6 m or less stays empty.
        const float w = std::min(x1 - x, rng.Range(9.f, 14.f));
        for (int side = 0; side < 2; ++side) {
            BuildingPlan b;
            b.x0 = x, b.x1 = x + w - 0.3f;
            b.z0 = side ? z1 - 14 : z0, b.z1 = side ? z1 : z0 + 14;
            b.base = kKerb;
            b.height = kShopHeight + kFloorHeight * rng.Range(1, 3);
            b.facade = rng.Range(0, 2) ? Surface::Brick : Surface::Flats;
            b.wall = b.facade == Surface::Brick ? Color(0.82f, 0.5f, 0.38f) * rng.Range(0.85f, 1.1f) : HouseColour(rng);
            b.roofKind = rng.Range(0, 2) ? RoofKind::Gable : RoofKind::Flat;
            b.roof = RoofColour(rng);
            b.shops = true;
            const Color signs[] = {Color(0.85f, 0.2f, 0.2f), Color(0.2f, 0.5f, 0.3f), Color(0.2f, 0.35f, 0.75f),
                                   Color(0.95f, 0.8f, 0.3f)};
            b.shopSign = signs[rng.Range(0, 4)];
            Buildings::Add(g, b, rng);
        }
        x += w;
    }
    // The yard starts 2 m behind the 14 m deep shops, so the block must be more than 32 m deep for
    // the corners to stay in order.
    StreetKit::Patch(g, Surface::Asphalt, x0 + 2, z0 + 16, x1 - 2, z1 - 16, kKerb + 0.01f, Color::white, 4.f);
}

void TownSquare(GeometryBatch& g, float x0, float z0, float x1, float z1, RandomGenerator& rng, Transform* props) {
    const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
    StreetKit::Patch(g, Surface::Grass, x0, z0, x1, z1, kKerb + 0.01f, Color::white, 8.f);
    StreetKit::Patch(g, Surface::Sidewalk, x0, cz - 2, x1, cz + 2, kKerb + 0.02f, Color(0.95f, 0.9f, 0.8f), 3.f);
    // Town hall with a clock tower on the north half.
    BuildingPlan hall;
    // The front wall leaves 4 m to the path's edge, while the back follows the block, so the
    // hall's depth varies with z1.
    hall.x0 = cx - 14, hall.x1 = cx + 14, hall.z0 = cz + 6, hall.z1 = z1 - 2, hall.base = kKerb;
    hall.height = 2 * kFloorHeight + 1;
    hall.facade = Surface::Brick;
    hall.wall = Color(0.95f, 0.9f, 0.82f);
    hall.roofKind = RoofKind::Gable;
    hall.roof = Color(0.3f, 0.4f, 0.42f);
    Buildings::Add(g, hall, rng);
    const Vector3 tower(cx, kKerb, cz + 7);
    // The tower's front lies at cz + 4.5, 1.5 m ahead of the hall's wall. The clock plate, 0.1 m
    // thick and centred 2.55 m out, sits flush against it.
    g.Block(Surface::Brick, tower + Vector3(0, 9, 0), {5, 18, 5}, Color(0.95f, 0.9f, 0.82f));
    g.Box(Surface::Glow, tower + Vector3(0, 15, -2.55f), {2.4f, 2.4f, 0.1f}, Color(1, 1, 0.92f), false);
    g.Cone(Surface::Plain, tower + Vector3(0, 18, 0), 3.8f, 6.f, 4, Color(0.3f, 0.4f, 0.42f));
    // A bandstand and trees on the south half.
    g.Column(Surface::Plain, {cx, kKerb, cz - 12}, 5.f, 0.6f, 8, Color(0.85f, 0.84f, 0.8f));
    for (int k = 0; k < 8; ++k) {
        // Steps of an eighth of a turn: k = 2 gives about 1.57, a post 4.5 m east of the middle.
        // Posts stand on the 0.6 m platform and end at 3.6 m, where the roof begins.
        const float a = k * 3.14159f / 4;
        g.Column(Surface::Plain, {cx + std::sin(a) * 4.5f, kKerb + 0.6f, cz - 12 + std::cos(a) * 4.5f}, 0.12f, 3.f, 4,
                 Color::white, false);
    }
    g.Cone(Surface::Plain, {cx, kKerb + 3.6f, cz - 12}, 5.6f, 2.2f, 8, Color(0.75f, 0.3f, 0.25f));
    for (float ox : {-18.f, 18.f}) {
        for (float oz : {-18.f, -6.f}) Props::Tree({cx + ox, kKerb, cz + oz}, Props::TreeKind::Broadleaf, 1.2f, props);
    }
    for (float ox : {-8.f, 8.f}) Props::Bench(g, {cx + ox, kKerb, cz - 2.8f}, 0);
}

void PoliceStation(GeometryBatch& g, float x0, float z0, float x1, float z1, RandomGenerator& rng) {
    BuildingPlan b;
    // The building ends at x0 + 30. The fascia and the asphalt are placed from that same figure,
    // so all three must move together.
    b.x0 = x0 + 2, b.x1 = x0 + 30, b.z0 = z0 + 2, b.z1 = z1 - 2, b.base = kKerb;
    b.height = 2 * kFloorHeight;
    b.facade = Surface::Flats;
    b.wall = Color(0.9f, 0.9f, 0.94f);
    Buildings::Add(g, b, rng);
    // The force's blue fascia along the car-park front, flush under the roof line.
    g.Block(Surface::Glow, {x0 + 30.05f, b.base + b.height - 0.35f, (z0 + z1) * 0.5f}, {0.1f, 0.7f, z1 - z0 - 4.f},
            Color(0.15f, 0.35f, 0.85f), false);
    StreetKit::Patch(g, Surface::Asphalt, x0 + 31, z0 + 2, x1 - 2, z1 - 2, kKerb + 0.01f, Color::white, 4.f);
    for (float z = z0 + 5; z < z1 - 5; z += 3) {
        StreetKit::Patch(g, Surface::Plain, x1 - 9, z, x1 - 3, z + 0.15f, kKerb + 0.02f, Color::white, 1.f);
    }
}

void FillingStation(GeometryBatch& g, float x0, float z0, float x1, float z1, RandomGenerator& rng) {
    StreetKit::Patch(g, Surface::Asphalt, x0 + 1, z0 + 1, x1 - 1, z1 - 1, kKerb + 0.01f, Color::white, 4.f);
    const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
    // The canopy's underside is at 5.5 - 0.4 = 5.1 m; the 5.2 m pillars run 0.1 m into it and
    // leave no gap.
    g.Block(Surface::Plain, {cx, kKerb + 5.5f, cz}, {24, 0.8f, 14}, Color(0.95f, 0.95f, 0.95f), false);
    g.Block(Surface::Glow, {cx, kKerb + 5.5f, cz - 7.05f}, {24, 0.5f, 0.1f}, Color(0.9f, 0.15f, 0.15f), false);
    for (float ox : {-8.f, 0.f, 8.f}) {
        g.Block(Surface::Plain, {cx + ox, kKerb + 2.6f, cz}, {0.5f, 5.2f, 0.5f}, Color(0.9f, 0.9f, 0.9f));
        g.Block(Surface::Plain, {cx + ox, kKerb + 0.8f, cz + 2.5f}, {1.f, 1.6f, 0.6f}, Color(0.85f, 0.2f, 0.2f));
    }
    BuildingPlan shop;
    // The canopy reaches cz + 7 and the shop starts at z1 - 13, so they stay apart only on a block
    // more than 40 m deep.
    shop.x0 = x0 + 3, shop.x1 = x1 - 3, shop.z0 = z1 - 13, shop.z1 = z1 - 3, shop.base = kKerb;
    shop.height = kShopHeight;
    shop.facade = Surface::Shop;
    shop.shops = true;
    shop.shopSign = Color(0.95f, 0.8f, 0.2f);
    shop.roofClutter = false;
    Buildings::Add(g, shop, rng);
}

void Outskirts(GeometryBatch& g, RandomGenerator& rng, Transform* props) {
    // Football pitch north of the town.
    const float px = kTownX0 + 105, pz = 35;
    // Outside the kerbed blocks heights are absolute: grass at 0.05, lines at 0.07. The near edge
    // is at 35 - 25 = 10, the z where SmallTown ends the road to the pitch, so the two must change
    // together.
    StreetKit::Patch(g, Surface::Grass, px - 40, pz - 25, px + 40, pz + 25, 0.05f, Color(0.85f, 1.f, 0.85f), 8.f);
    const Color line = Color::white;
    StreetKit::Patch(g, Surface::Plain, px - 36, pz - 22, px + 36, pz - 21.8f, 0.07f, line, 1.f);
    StreetKit::Patch(g, Surface::Plain, px - 36, pz + 21.8f, px + 36, pz + 22, 0.07f, line, 1.f);
    StreetKit::Patch(g, Surface::Plain, px - 36, pz - 22, px - 35.8f, pz + 22, 0.07f, line, 1.f);
    StreetKit::Patch(g, Surface::Plain, px + 35.8f, pz - 22, px + 36, pz + 22, 0.07f, line, 1.f);
    StreetKit::Patch(g, Surface::Plain, px - 0.1f, pz - 22, px + 0.1f, pz + 22, 0.07f, line, 1.f);
    for (float side : {-1.f, 1.f}) {
        const float gx = px + side * 36;
        for (float oz : {-3.7f, 3.7f}) g.Block(Surface::Plain, {gx, 1.2f, pz + oz}, {0.15f, 2.4f, 0.15f}, line);
        // The posts are 7.4 m apart and 0.15 m thick; the 7.5 m bar is centred on their tops.
        g.Block(Surface::Plain, {gx, 2.4f, pz}, {0.15f, 0.15f, 7.5f}, line);
    }
    // Water tower.
    const Vector3 wt(kTownX0 + 255, 0, 0);
    for (float ox : {-3.f, 3.f}) {
        // The legs lean inwards: an offset of 3 m at the foot shrinks to 1.8 m under the tank,
        // within its 5 m radius.
        for (float oz : {-3.f, 3.f}) g.Beam(Surface::Metal, wt + Vector3(ox, 0, oz), wt + Vector3(ox * 0.6f, 18, oz * 0.6f),
                                           0.5f, Color(0.5f, 0.52f, 0.55f), true);
    }
    g.Column(Surface::Metal, wt + Vector3(0, 18, 0), 5.f, 6.f, 12, Color(0.75f, 0.8f, 0.85f));
    g.Cone(Surface::Metal, wt + Vector3(0, 24, 0), 5.2f, 2.5f, 12, Color(0.6f, 0.3f, 0.25f));
    // A row of pines round the pitch.
    for (float x = px - 50; x <= px + 50; x += 12) {
        Props::Tree({x, 0, pz + 34}, Props::TreeKind::Conifer, rng.Range(1.f, 1.5f), props);
    }
}

}  // namespace

void SmallTown() {
    GeometryBatch g;
    RandomGenerator rng(2024);
    GameObject* props = GameObject::Create("Trees And Fences");
    const float h = kTownRoadWidth * 0.5f;
    const int last = kTownStreets - 1;
    for (int i = 0; i < kTownStreets; ++i) {
        // The four flags ask for zebra stripes to the north, east, south and west, so they are set
        // only where a road leaves the crossing.
        for (int j = 0; j < kTownStreets; ++j) {
            // The main avenue's crossing at the town's west edge is where the highway arrives.
            StreetKit::Crossing(g, TX(i), TZ(j), kTownRoadWidth, j < last, i < last, j > 0, i > 0 || j == 1);
            // Each crossing builds only the roads to its north and east, so no stretch is laid
            // twice. Cutting h off both ends stops them at the crossings' floors.
            if (j < last) StreetKit::Road(g, {TX(i), 0, TZ(j) + h}, {TX(i), 0, TZ(j + 1) - h}, kTownRoadWidth);
            if (i < last) StreetKit::Road(g, {TX(i) + h, 0, TZ(j)}, {TX(i + 1) - h, 0, TZ(j)}, kTownRoadWidth);
        }
    }
    // Signals on the main street's crossings.
    for (int i = 1; i < last; ++i) StreetKit::TrafficLights(g, TX(i), TZ(1), kTownRoadWidth);
    // Under the highway's last metres, for the navigation bake.
    StreetKit::RoadSkirt(g, {kTownX0 - h - kSeamSkirt, 0, TZ(1)}, {kTownX0 - h, 0, TZ(1)}, kTownRoadWidth);
    // The road north out to the pitch.
    // It meets the pitch's grass, so one can walk from the road onto the pitch.
    StreetKit::Road(g, {TX(1) + 35, 0, TZ(last) + h}, {TX(1) + 35, 0, 10}, kTownRoadWidth);
    for (int i = 0; i < last; ++i) {
        for (int j = 0; j < last; ++j) {
            // The b values bound the block between carriageways; the i values below bound what the
            // pavement leaves for the builders.
            const float bx0 = TX(i) + h, bz0 = TZ(j) + h, bx1 = TX(i + 1) - h, bz1 = TZ(j + 1) - h;
            const float ix0 = bx0 + kSidewalk, iz0 = bz0 + kSidewalk, ix1 = bx1 - kSidewalk, iz1 = bz1 - kSidewalk;
            StreetKit::Block(g, bx0, bz0, bx1, bz1, kSidewalk, Surface::Sidewalk);
            const bool square = i == 1 && j == 1;
            // The middle row gets benches, the other rows trees. The seed differs from block to
            // block while j stays under 5, (2, 1) giving 11, and Furnish makes its own generator
            // from it, so it takes no draws from rng.
            StreetKit::Furnish(g, bx0, bz0, bx1, bz1, 24.f, !square && j != 1, j == 1, props->transform(), i * 5 + j);
            // The square also has j == 1, so it must be tested before the main street.
            if (square) TownSquare(g, ix0, iz0, ix1, iz1, rng, props->transform());
            else if (j == 1) MainStreet(g, ix0, iz0, ix1, iz1, rng);
            else if (i == 0 && j == 0) PoliceStation(g, ix0, iz0, ix1, iz1, rng);
            else if (i == 2 && j == 0) FillingStation(g, ix0, iz0, ix1, iz1, rng);
            else Houses(g, ix0, iz0, ix1, iz1, rng, props->transform());
        }
    }
    Outskirts(g, rng, props->transform());
    g.Emit("Small Town");
}

}  // namespace WorldSites
