/*
 * Lays out one street map by making calls on a MapBuilder, with +x as east and +z as north, in
 * metres from the map's centre. Build and Picture both run Lay, one on a builder that makes the
 * scene and one on a builder that only records footprints, so the map and its minimap come from
 * the same calls. The two Front tables drive the shop rows, while the alleys, yards and spawn
 * places are literal coordinates written to fit them. Moving a building therefore means checking
 * the ground patches, the loose objects and Spawns as well.
 */
#include "content/online/maps/JackStreet.h"

// Sections: the shop rows; the street's furniture; the market square and the courtyards;
// the service yards behind the south row; the edge and the city beyond; spawn places.

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"

namespace JackStreet {
namespace {

using MapKit::LooseKind;
using MapKit::MapBuilder;
using MapKit::VehicleKind;
using Props::TreeKind;

// The rows fill z from 7 to 21 on the north side and -21 to -7 on the south. The lanes and alleys
// are computed from these two constants, but the café wall at z -21 and the spawn places are plain
// numbers that must be moved by hand.
constexpr float kFront = 7.f;   // each shop row's front, metres from the street's middle
constexpr float kDepth = 14.f;  // how deep the rows are

// One building of a row: its span along the street, storeys above the shop band, look.
struct Front {
    // x0 must be the smaller, since widths are taken as x1 - x0. The width should also stay well
    // above 4 m, because the name board is cut to width - 4.
    float x0, x1;
    int storeys;
    Color wall, sign;
    Surface facade;
};

// The gaps are part of the layout: the 4 m ones starting at x -62, 14, 38 and 62 are the alleys
// NorthSide paves, and the wide one from -40 to -6 is the market square. Changing a span here
// means changing the matching numbers there.
const Front kNorthRow[] = {
    {-84.f, -62.f, 3, Color(0.86f, 0.55f, 0.42f), Color(0.85f, 0.2f, 0.2f), Surface::Brick},
    {-58.f, -40.f, 2, Color(0.95f, 0.9f, 0.78f), Color(0.2f, 0.45f, 0.8f), Surface::Flats},
    {-6.f, 14.f, 4, Color(0.78f, 0.84f, 0.9f), Color(0.95f, 0.7f, 0.15f), Surface::Flats},
    {18.f, 38.f, 3, Color(0.72f, 0.45f, 0.36f), Color(0.25f, 0.65f, 0.35f), Surface::Brick},
    {42.f, 62.f, 2, Color(0.98f, 0.85f, 0.7f), Color(0.85f, 0.3f, 0.6f), Surface::Flats},
    {66.f, 84.f, 3, Color(0.82f, 0.88f, 0.78f), Color(0.3f, 0.3f, 0.85f), Surface::Flats},
};
// The gaps starting at x -66, -16 and 66 are SouthSide's alleys, and 30 to 50 is the café court.
// The fronts that meet at -38 share a wall line with no way through.
const Front kSouthRow[] = {
    {-84.f, -66.f, 2, Color(0.9f, 0.8f, 0.62f), Color(0.9f, 0.45f, 0.1f), Surface::Flats},
    {-62.f, -38.f, 3, Color(0.68f, 0.42f, 0.34f), Color(0.2f, 0.55f, 0.75f), Surface::Brick},
    {-38.f, -16.f, 5, Color(0.85f, 0.85f, 0.82f), Color(0.8f, 0.15f, 0.2f), Surface::Office},
    {-12.f, 10.f, 3, Color(0.95f, 0.75f, 0.65f), Color(0.15f, 0.5f, 0.4f), Surface::Flats},
    {10.3f, 30.f, 2, Color(0.75f, 0.5f, 0.45f), Color(0.95f, 0.8f, 0.2f), Surface::Brick},
    {50.f, 66.f, 3, Color(0.88f, 0.92f, 0.96f), Color(0.6f, 0.25f, 0.7f), Surface::Flats},
    {70.f, 84.f, 2, Color(0.93f, 0.88f, 0.7f), Color(0.2f, 0.6f, 0.6f), Surface::Flats},
};
// Row and the car park both pick from this list with a literal % 5, so the list must keep at least
// five colours, and a sixth is not used until those two places change.
const Color kAwnings[] = {Color(0.8f, 0.2f, 0.2f), Color(0.2f, 0.5f, 0.35f), Color(0.95f, 0.75f, 0.2f),
                          Color(0.25f, 0.4f, 0.75f), Color(0.9f, 0.5f, 0.6f)};

// ---- the shop rows ----

void Row(MapBuilder& m, const Front* fronts, int count, bool north) {
    // The sign mirrors one set of offsets for both rows: face - side * d lies d metres out from
    // the shop front towards the street's middle. With d = 0.9 that is z 6.1 on the north and -6.1
    // on the south.
    const float side = north ? 1.f : -1.f;
    const float face = side * kFront;  // the row's street face
    for (int i = 0; i < count; ++i) {
        const Front& f = fronts[i];
        BuildingPlan b;
        b.x0 = f.x0, b.x1 = f.x1;
        // The south row counts from its back to its face, -21 to -7, so that z0 stays below z1 on
        // both sides.
        b.z0 = north ? kFront : -kFront - kDepth, b.z1 = north ? kFront + kDepth : -kFront;
        b.height = kShopHeight + kFloorHeight * static_cast<float>(f.storeys);
        b.facade = f.facade;
        b.wall = f.wall;
        b.shops = true;
        b.shopSign = f.sign;
        // A gable needs both a low building and an even place in the row. In the north row the
        // two-storey front at index 4 gets one while the one at index 1 stays flat; in the south
        // row indices 0, 4 and 6 get one.
        b.roofKind = f.storeys <= 2 && i % 2 == 0 ? RoofKind::Gable : RoofKind::Flat;
        b.roof = i % 2 ? Color(0.42f, 0.42f, 0.45f) : Color(0.55f, 0.3f, 0.24f);
        b.antenna = f.storeys >= 4;
        m.Building(b);
        const float mid = (f.x0 + f.x1) * 0.5f, width = f.x1 - f.x0;
        // An awning over the shop windows and the shop's name board above it.
        const Color awning = kAwnings[(i * 2 + (north ? 0 : 1)) % 5];
        // Centred 0.9 m out and 1.8 m deep, the awning runs from the wall to 1.8 m over the
        // pavement. The last argument leaves it without collision.
        m.Block(Surface::Plain, {mid, 3.3f, face - side * 0.9f}, {width - 2.f, 0.12f, 1.8f}, awning, false);
        m.Block(Surface::Plain, {mid, 3.05f, face - side * 1.78f}, {width - 2.f, 0.5f, 0.06f}, awning * 0.85f, false);
        // A sign's lit face looks along its own +z, so the north row needs 180 degrees to face the
        // street. The board is 9 m wide unless the front is narrower than 13 m; a 12 m front would
        // get 8 m.
        m.Sign({mid, kShopHeight + 0.9f, face - side * 0.16f}, north ? 180.f : 0.f, std::min(9.f, width - 4.f), 1.1f,
               Color(0.15f, 0.15f, 0.17f), f.sign * 1.2f);
    }
}

// ---- the street's furniture ----

void Street(MapBuilder& m) {
    // The paving of the whole street, a darker band down its middle.
    m.Patch(Surface::Sidewalk, -kHalfX, -kFront, kHalfX, kFront, 0.01f, Color(0.95f, 0.9f, 0.82f), 3.f);
    // The band sits 1 cm above the paving. The height matters twice: it keeps the two surfaces
    // apart in the scene, and it makes DrawPicture paint the band after the paving.
    m.Patch(Surface::Sidewalk, -kHalfX, -1.5f, kHalfX, 1.5f, 0.02f, Color(0.72f, 0.66f, 0.62f), 3.f);
    // The fountain at the street's middle: a rim to crouch behind and a lit basin.
    const Color stone(0.8f, 0.77f, 0.7f), water(0.25f, 0.55f, 0.8f);
    // Shapes added straight to the batch skip the builder's own methods, so they leave no
    // footprint and are added in picture mode too, where the batch is never emitted.
    m.batch().Column(Surface::Plain, {0.f, 0.f, 0.f}, 3.6f, 0.8f, 12, stone);
    m.batch().Column(Surface::Plain, {0.f, 0.8f, 0.f}, 3.2f, 0.02f, 12, water, false);
    m.batch().Column(Surface::Plain, {0.f, 0.8f, 0.f}, 0.45f, 1.2f, 8, stone);
    m.batch().Cone(Surface::Plain, {0.f, 1.7f, 0.f}, 1.5f, -0.4f, 10, stone);
    m.batch().Column(Surface::Plain, {0.f, 1.75f, 0.f}, 1.25f, 0.03f, 10, water, false);
    m.batch().Ball(Surface::Plain, {0.f, 2.2f, 0.f}, {0.35f, 0.5f, 0.35f}, water * 1.3f, 3, 6);
    // Puts the fountain on the minimap, since the batch calls above record nothing. The height of
    // 2.5 m lifts it over the paving band and past the 1 m mark where the picture adds a dark rim.
    m.AddFootprint({0.f, 2.5f, 0.f}, 7.2f, 7.2f, 45.f, Color(0.5f, 0.65f, 0.8f));
    // Planters with trees, kiosks and benches down the middle: cover for crossing the street.
    for (float x : {-70.f, -46.f, 22.f, 46.f, 70.f}) {
        m.Block(Surface::Plain, {x, 0.4f, 0.f}, {3.f, 0.8f, 3.f}, Color(0.55f, 0.5f, 0.46f));
        // The planter is 0.8 m high and the tree is rooted on its top, so the two numbers go
        // together.
        m.Tree({x, 0.8f, 0.f}, x < 0 ? TreeKind::Broadleaf : TreeKind::Birch, 0.9f);
    }
    // k steps once for each kiosk, so a third position in the loop below needs a third colour
    // here.
    const Color kiosk[] = {Color(0.15f, 0.4f, 0.3f), Color(0.6f, 0.2f, 0.2f)};
    int k = 0;
    for (float x : {-58.f, 34.f}) {
        m.Block(Surface::Plain, {x, 1.3f, 0.f}, {3.2f, 2.6f, 2.4f}, kiosk[k]);
        m.Block(Surface::Plain, {x, 2.75f, 0.f}, {3.8f, 0.3f, 3.f}, kiosk[k] * 0.7f, false);
        // The roof slab's top is at 2.9 m. With its frame the board is 0.9 m high, so its lower
        // edge at 2.85 m sinks slightly into the roof and no gap shows.
        m.Sign({x, 3.3f, 0.f}, 0.f, 2.8f, 0.6f, kiosk[k] * 0.6f, Color(1.f, 0.92f, 0.6f));
        ++k;
    }
    for (float x : {-64.f, -40.f, -10.f, 10.f, 28.f, 52.f, 76.f}) {
        m.Bench({x, 0.f, 2.2f}, 180.f);
        // The south bench is shifted 3 m along the street, so the two of a pair do not stand back
        // to back.
        m.Bench({x + 3.f, 0.f, -2.2f}, 0.f);
    }
    // Lamps by the shop fronts, bins and bollards.
    for (float x = -80.f; x <= 80.f; x += 16.f) {
        // The two sides are half a spacing apart: the first north lamp is at x -80 and the first
        // south one at -72.
        m.Lamp({x, 0.f, kFront - 2.2f}, Vector3::back);
        m.Lamp({x + 8.f, 0.f, -kFront + 2.2f}, Vector3::forward);
        m.Bin({x + 5.f, 0.f, kFront - 2.6f});
    }
    // A phone box and a street sign at the square's corner.
    m.Block(Surface::Plain, {-8.f, 1.25f, 4.f}, {1.1f, 2.5f, 1.1f}, Color(0.8f, 0.1f, 0.1f));
    // The phone box's street side is at z 3.45, so the sign's frame is half buried in it and only
    // the front part stands out.
    m.Sign({-8.f, 2.3f, 3.44f}, 180.f, 0.8f, 0.25f, Color(0.8f, 0.1f, 0.1f), Color(1.f, 1.f, 0.9f));
    m.Sign({-38.f, 3.2f, kFront - 0.5f}, 180.f, 3.f, 0.6f, Color(0.9f, 0.9f, 0.9f), Color(0.1f, 0.2f, 0.5f));
    m.Loose(LooseKind::Cone, {-25.f, 0.f, -4.f});
    m.Loose(LooseKind::Cone, {-24.f, 0.f, -4.6f});
}

// ---- the market square and the courtyards ----

void NorthSide(MapBuilder& m) {
    // The back lane behind the north row, end to end.
    m.Patch(Surface::Asphalt, -kHalfX, kFront + kDepth, kHalfX, 30.f, 0.01f, Color(0.95f, 0.95f, 0.95f), 4.f);
    // Alleys from the street to the lane.
    for (float x0 : {-62.f, 14.f, 38.f, 62.f}) {
        // The height of 0.015 puts the alley just over the lane's 0.01 where surfaces meet. The x
        // positions are the 4 m gaps in kNorthRow.
        m.Patch(Surface::Asphalt, x0, kFront, x0 + 4.f, kFront + kDepth, 0.015f, Color(0.85f, 0.85f, 0.85f), 4.f);
        m.Loose(LooseKind::Box, {x0 + 1.f, 0.f, kFront + 6.f});
        // The block takes x0 + 2.6 to x0 + 3.8 and is solid, which leaves 2.6 m of the alley to
        // walk through beside it.
        m.Block(Surface::Metal, {x0 + 3.2f, 0.6f, kFront + 10.f}, {1.2f, 1.2f, 1.6f}, Color(0.25f, 0.4f, 0.3f));
    }
    // The market square, open to the street, where the podium goes up after a match.
    const float sx0 = -40.f, sx1 = -6.f, sz0 = kFront, sz1 = 40.f;
    m.Patch(Surface::Sidewalk, sx0, sz0, sx1, sz1, 0.02f, Color(0.88f, 0.8f, 0.7f), 3.f);
    m.Patch(Surface::Sidewalk, -30.f, 10.f, -14.f, 26.f, 0.03f, Color(0.75f, 0.65f, 0.6f), 3.f);
    // Market stalls along its west and east sides.
    const Color canvas[] = {Color(0.9f, 0.3f, 0.3f), Color(0.95f, 0.95f, 0.9f), Color(0.3f, 0.55f, 0.85f),
                            Color(0.95f, 0.8f, 0.3f)};
    // Counts over both loops, so neighbouring stalls differ in colour; the six stalls take
    // canvases 0, 1, 2, 3, 0, 1.
    int c = 0;
    for (float z : {14.f, 22.f, 30.f}) {
        for (float x : {-37.f, -9.f}) {
            m.Block(Surface::Plain, {x, 0.5f, z}, {2.4f, 1.f, 4.f}, Color(0.55f, 0.38f, 0.22f));
            m.Block(Surface::Plain, {x, 2.5f, z}, {3.f, 0.1f, 4.6f}, canvas[c++ % 4], false);
            for (float dz : {-2.1f, 2.1f}) m.Block(Surface::Plain, {x - 1.3f, 1.25f, z + dz}, {0.08f, 2.5f, 0.08f}, Color(0.3f, 0.3f, 0.3f), false);
        }
    }
    m.Loose(LooseKind::Crate, {-34.f, 0.f, 35.f});
    m.Loose(LooseKind::Crate, {-33.f, 0.f, 36.2f}, 30.f);
    m.Tree({-38.f, 0.f, 38.f}, TreeKind::Broadleaf, 1.2f);
    m.Tree({-8.f, 0.f, 38.f}, TreeKind::Broadleaf, 1.1f);
    m.Lamp({-23.f, 0.f, 38.f}, Vector3::back);
    // The square's north end: a garden with hedges up to the wall.
    m.Patch(Surface::Grass, sx0, sz1, sx1, kHalfZ, 0.02f, Color::white, 8.f);
    m.Block(Surface::Plain, {-28.f, 0.6f, 46.f}, {10.f, 1.2f, 1.2f}, Color(0.22f, 0.42f, 0.2f));
    m.Block(Surface::Plain, {-14.f, 0.6f, 52.f}, {8.f, 1.2f, 1.2f}, Color(0.22f, 0.42f, 0.2f));
    m.Tree({-36.f, 0.f, 54.f}, TreeKind::Conifer, 1.2f);
    m.Tree({-10.f, 0.f, 44.f}, TreeKind::Birch, 1.f);
    // The two runs leave x -31 to -15 open as the way from the square into the garden.
    m.FenceRun({-40.f, 0.f, 41.f}, {-31.f, 0.f, 41.f});
    m.FenceRun({-15.f, 0.f, 41.f}, {-6.f, 0.f, 41.f});

    // Back blocks beyond the lane, courtyards between them.
    struct Back {
        float x0, x1;
        int storeys;
        Color wall;
    };
    // The spaces between these blocks are used: the laundry yard starts at x -60 and the beer
    // garden fills x 50 to 60.
    const Back backs[] = {
        {-84.f, -60.f, 2, Color(0.82f, 0.8f, 0.74f)},
        {28.f, 50.f, 3, Color(0.9f, 0.78f, 0.6f)},
        {60.f, 84.f, 2, Color(0.72f, 0.6f, 0.55f)},
    };
    for (const Back& b : backs) {
        BuildingPlan p;
        p.x0 = b.x0, p.x1 = b.x1, p.z0 = 34.f, p.z1 = 55.f;
        // These houses have no shop band, so kShopHeight is left out of the sum that Row uses.
        p.height = kFloorHeight * static_cast<float>(b.storeys);
        p.facade = Surface::Flats;
        p.wall = b.wall;
        p.roofKind = b.storeys == 2 ? RoofKind::Gable : RoofKind::Flat;
        p.roof = Color(0.4f, 0.32f, 0.28f);
        m.Building(p);
    }
    // The garage block with stairs onto its roof: the high ground on the north side.
    BuildingPlan garage;
    garage.x0 = -2.f, garage.x1 = 22.f, garage.z0 = 36.f, garage.z1 = 54.f;
    // Spawns has a place at (10, kShopHeight, 46) on this roof. A different height here would
    // leave players hanging above the roof or inside the block.
    garage.height = kShopHeight;
    garage.facade = Surface::Plain;
    garage.wall = Color(0.7f, 0.72f, 0.74f);
    garage.roofClutter = false;
    m.Building(garage);
    for (float x = 0.f; x < 20.f; x += 4.f) {
        m.Block(Surface::Metal, {x + 1.8f, 1.4f, 35.97f}, {3.2f, 2.8f, 0.06f}, Color(0.45f, 0.5f, 0.58f), false);
    }
    const Color parapet(0.6f, 0.6f, 0.62f);
    // Only the north and east edges get a parapet. The west edge stays open because the stairs
    // come up along it.
    m.Wall({-2.f, kShopHeight, 54.f}, {22.f, kShopHeight, 54.f}, 0.9f, 0.3f, parapet);
    m.Wall({22.f, kShopHeight, 36.f}, {22.f, kShopHeight, 54.f}, 0.9f, 0.3f, parapet);
    m.Stairs({-3.f, 0.f, 36.f}, 0.f, kShopHeight, 1.6f);
    // The landing's top is level with the roof, but its z is a plain number. The stairs are 0.4 m
    // long for each 0.25 m of kShopHeight, rounded up, so a change of that height means moving the
    // landing.
    m.Block(Surface::Plain, {-3.f, kShopHeight - 0.1f, 45.6f}, {1.6f, 0.2f, 1.2f}, Color(0.6f, 0.6f, 0.62f));
    // The courtyards: a laundry yard west, a beer garden east.
    m.Patch(Surface::Grass, -60.f, 30.f, -40.f, kHalfZ, 0.02f, Color(1.f, 1.05f, 0.95f), 8.f);
    m.FenceRun({-60.f, 0.f, 44.f}, {-47.f, 0.f, 44.f}, Color(0.8f, 0.65f, 0.5f));
    m.Tree({-44.f, 0.f, 36.f}, TreeKind::Broadleaf, 1.f);
    m.Loose(LooseKind::Barrel, {-57.f, 0.f, 34.f});
    m.Patch(Surface::Sidewalk, 50.f, 30.f, 60.f, kHalfZ, 0.02f, Color(0.8f, 0.72f, 0.62f), 3.f);
    for (float z : {40.f, 48.f}) {
        m.Block(Surface::Plain, {55.f, 0.4f, z}, {2.f, 0.8f, 1.f}, Color(0.5f, 0.35f, 0.2f));
    }
    m.ActProp({58.5f, 0.f, 52.f}, 270.f);
    m.Sign({50.2f, 3.f, 44.f}, 90.f, 3.f, 0.8f, Color(0.2f, 0.15f, 0.1f), Color(1.f, 0.75f, 0.3f));
    // Finish pairs portals in the order they are made. This one becomes portal1, and the one in
    // SouthSide becomes portal2 because Lay runs NorthSide first.
    m.Portal({-52.f, 0.f, 52.f}, 180.f, Color(0.4f, 0.85f, 1.f));
}

// ---- the service yards ----

void SouthSide(MapBuilder& m) {
    // The service road behind the south row, then the yards down to the wall.
    m.Road({-kHalfX, 0.f, -27.f}, {kHalfX, 0.f, -27.f}, 10.f);
    // Fills the 1 m strip between the shops' backs at z -21 and the road's edge at -22, which
    // follows from its middle at -27 and its width of 10.
    m.Patch(Surface::Asphalt, -kHalfX, -kFront - kDepth, kHalfX, -22.f, 0.005f, Color(0.9f, 0.9f, 0.9f), 4.f);
    for (float x0 : {-66.f, -16.f, 66.f}) {
        m.Patch(Surface::Asphalt, x0, -kFront - kDepth, x0 + 4.f, -kFront, 0.015f, Color(0.85f, 0.85f, 0.85f), 4.f);
        m.Loose(LooseKind::Crate, {x0 + 2.f, 0.f, -kFront - 5.f}, 15.f);
    }
    // The café court between the rows, open to the street.
    m.Patch(Surface::Sidewalk, 30.f, -kFront - kDepth, 50.f, -kFront, 0.02f, Color(0.85f, 0.75f, 0.65f), 3.f);
    for (float x : {34.f, 40.f, 46.f}) {
        for (float z : {-12.f, -17.f}) {
            m.batch().Column(Surface::Plain, {x, 0.f, z}, 0.5f, 0.75f, 8, Color(0.95f, 0.95f, 0.95f));
            m.batch().Column(Surface::Plain, {x, 0.75f, z}, 0.05f, 1.6f, 4, Color(0.4f, 0.4f, 0.4f), false);
            // The row of tables at z -17 gets green parasols and the one at -12 orange. Like the
            // fountain these go straight to the batch, but no footprint is added, so the minimap
            // does not show them.
            m.batch().Cone(Surface::Plain, {x, 2.3f, z}, 1.4f, 0.5f, 8, z < -14.f ? Color(0.2f, 0.5f, 0.4f) : Color(0.9f, 0.4f, 0.2f));
        }
    }
    m.Wall({30.f, 0.f, -21.f}, {50.f, 0.f, -21.f}, 1.1f, 0.4f, Color(0.7f, 0.45f, 0.35f), Surface::Brick);
    m.Loose(LooseKind::Box, {31.f, 0.f, -19.f});

    const float yz0 = -kHalfZ, yz1 = -33.f;
    // The car park in the west.
    m.Patch(Surface::Asphalt, -84.f, yz0, -40.f, yz1, 0.01f, Color::white, 4.f);
    for (int i = 0; i < 13; ++i) {
        const float x = -80.f + 3.f * static_cast<float>(i);
        // Every third bay from i = 1 is a marked place for a usable car, which makes four (i = 1,
        // 4, 7, 10); the other nine hold parked cars that are merged scenery.
        if (i % 3 != 1) m.ParkedCar({x, 0.01f, -38.f}, 180.f, kAwnings[i % 5] * 0.9f);
        else m.VehiclePlace(VehicleKind::Car, {x, 0.01f, -38.f}, 180.f);
    }
    m.ParkedCar({-70.f, 0.01f, -52.f}, 0.f, Color(0.92f, 0.92f, 0.9f));
    m.ParkedCar({-52.f, 0.01f, -52.f}, 0.f, Color(0.2f, 0.22f, 0.3f));
    m.Block(Surface::Plain, {-61.f, 0.5f, -46.f}, {14.f, 1.f, 1.f}, Color(0.8f, 0.78f, 0.72f));
    // The loading yard: a dock with a ramp, containers to play round.
    m.Patch(Surface::Asphalt, -34.f, yz0, 22.f, yz1, 0.01f, Color(0.85f, 0.85f, 0.82f), 4.f);
    m.Block(Surface::Plain, {-16.f, 0.6f, -52.f}, {24.f, 1.2f, 8.f}, Color(0.6f, 0.6f, 0.6f));
    for (int i = 0; i < 6; ++i) {
        const float rise = 0.2f * static_cast<float>(i + 1);
        m.Block(Surface::Plain, {-5.f + 0.8f * static_cast<float>(i), rise * 0.5f, -52.f}, {0.8f, rise, 6.f},
                Color(0.55f, 0.55f, 0.56f));
    }
    m.Block(Surface::Metal, {-20.f, 1.3f, -40.f}, {12.f, 2.6f, 2.4f}, Color(0.75f, 0.3f, 0.2f));
    m.Block(Surface::Metal, {-2.f, 1.3f, -44.f}, {2.4f, 2.6f, 12.f}, Color(0.2f, 0.45f, 0.7f));
    m.Block(Surface::Metal, {12.f, 1.3f, -38.f}, {12.f, 2.6f, 2.4f}, Color(0.3f, 0.6f, 0.35f));
    // The upper container's centre is the lower one's height of 2.6 plus half its own, so it rests
    // exactly on top.
    m.Block(Surface::Metal, {12.f, 3.9f, -38.f}, {12.f, 2.6f, 2.4f}, Color(0.85f, 0.7f, 0.2f));
    m.Loose(LooseKind::Barrel, {-30.f, 0.f, -36.f});
    m.Loose(LooseKind::Barrel, {-29.f, 0.f, -37.f});
    m.Loose(LooseKind::Crate, {6.f, 0.f, -50.f});
    // The helipad and the plane stand in the east.
    m.Patch(Surface::Asphalt, 22.f, yz0, kHalfX, yz1, 0.01f, Color(0.95f, 0.95f, 0.95f), 4.f);
    m.VehiclePlace(VehicleKind::Helicopter, {36.f, 0.01f, -46.f}, 0.f);
    m.VehiclePlace(VehicleKind::Plane, {64.f, 0.01f, -46.f}, 270.f);
    m.Portal({54.f, 0.f, -54.f}, 0.f, Color(1.f, 0.55f, 0.9f));
    m.Block(Surface::Metal, {82.f, 2.5f, -40.f}, {4.f, 5.f, 10.f}, Color(0.55f, 0.6f, 0.62f));
}

// ---- the edge and the city beyond ----

void Edge(MapBuilder& m) {
    const Color brick(0.6f, 0.4f, 0.34f);
    // The walls' centre lines stand half a metre outside the limits. Being 0.6 m thick, their
    // inner faces are 0.2 m beyond kHalfX and kHalfZ.
    const float x = kHalfX + 0.5f, z = kHalfZ + 0.5f;
    m.Wall({-x, 0.f, -z}, {x, 0.f, -z}, 3.f, 0.6f, brick, Surface::Brick);
    m.Wall({-x, 0.f, z}, {x, 0.f, z}, 3.f, 0.6f, brick, Surface::Brick);
    m.Wall({-x, 0.f, -z}, {-x, 0.f, z}, 3.f, 0.6f, brick, Surface::Brick);
    m.Wall({x, 0.f, -z}, {x, 0.f, z}, 3.f, 0.6f, brick, Surface::Brick);
    // The brick wall is only 3 m high, so solid boxes with no surface of their own rise to 50 m
    // behind it. The extra 2 m of length closes the corners.
    m.Barrier({0.f, 25.f, -z - 0.5f}, {2.f * x + 2.f, 50.f, 1.f});
    m.Barrier({0.f, 25.f, z + 0.5f}, {2.f * x + 2.f, 50.f, 1.f});
    m.Barrier({-x - 0.5f, 25.f, 0.f}, {1.f, 50.f, 2.f * z + 2.f});
    m.Barrier({x + 0.5f, 25.f, 0.f}, {1.f, 50.f, 2.f * z + 2.f});
    // The ground beyond and towers of the city all round (none near the airship's mooring).
    m.Patch(Surface::Asphalt, -240.f, -240.f, 240.f, 240.f, -0.02f, Color(0.8f, 0.8f, 0.8f), 4.f);
    // Buildings are handed this same generator as they are built, but not in picture mode, so
    // tower heights can differ between the map and its picture. Adding a building before this
    // point can also change them.
    RandomGenerator& rng = m.rng();
    const Color towers[] = {Color(0.7f, 0.78f, 0.85f), Color(0.85f, 0.82f, 0.75f), Color(0.6f, 0.65f, 0.72f),
                            Color(0.9f, 0.9f, 0.92f)};
    for (int i = 0; i < 26; ++i) {
        const float a = static_cast<float>(i) / 26.f * 6.2832f;
        // Angle 0 is north, and the towers stand on an ellipse, about 14 degrees apart. Their
        // centres are 150 m out along x and 115 m along z, well outside the walls.
        const Vector3 p(std::sin(a) * 150.f, 0.f, std::cos(a) * 115.f);
        BuildingPlan b;
        b.x0 = p.x - 12.f, b.x1 = p.x + 12.f, b.z0 = p.z - 10.f, b.z1 = p.z + 10.f;
        b.height = rng.Range(18.f, 48.f);
        b.facade = i % 3 ? Surface::Office : Surface::Flats;
        b.wall = towers[i % 4];
        // Uses the same i % 4 as the wall colour, so the towers with an antenna are those in the
        // first colour.
        b.antenna = i % 4 == 0;
        m.Building(b);
    }
}

}  // namespace

// Runs in both modes. In picture mode Tree, Loose, ActProp, VehiclePlace and Portal return null,
// so code added here must not use their results unchecked.
void Lay(MapBuilder& m) {
    Street(m);
    Row(m, kNorthRow, static_cast<int>(std::size(kNorthRow)), true);
    Row(m, kSouthRow, static_cast<int>(std::size(kSouthRow)), false);
    NorthSide(m);
    SouthSide(m);
    Edge(m);
}

// Finish has to come last, because it emits the merged geometry and joins the portals from what
// Lay has added.
GameObject* Build() {
    MapBuilder m("Jack's Street", kCentre);
    Lay(m);
    return m.Finish();
}

// ---- spawn places ----

MapKit::SpawnSpots Spawns() {
    // Each place is a position and a heading in degrees, where 0 looks north and 90 east. The
    // positions are map-local and kCentre is not added, which holds only while it is zero.
    MapKit::SpawnSpots s;
    s.random = {
        {{-30.f, 0.f, 0.f}, 90.f},    {{8.f, 0.f, -4.f}, 270.f},    {{40.f, 0.f, 0.f}, 270.f},
        {{62.f, 0.f, 3.f}, 270.f},    {{-52.f, 0.f, 2.f}, 90.f},    {{-34.f, 0.f, 16.f}, 120.f},
        {{-22.f, 0.f, 30.f}, 180.f},  {{-50.f, 0.f, 26.f}, 90.f},   {{0.f, 0.f, 27.f}, 270.f},
        {{25.f, 0.f, 27.f}, 270.f},   {{50.f, 0.f, 26.f}, 270.f},   {{-50.f, 0.f, 50.f}, 150.f},
        {{55.f, 0.f, 44.f}, 200.f},   {{-20.f, 0.f, 50.f}, 180.f},  {{10.f, kShopHeight, 46.f}, 200.f},
        {{-50.f, 0.f, -27.f}, 90.f},  {{-10.f, 0.f, -46.f}, 0.f},   {{36.f, 0.f, -40.f}, 0.f},
        {{66.f, 0.f, -38.f}, 300.f},  {{42.f, 0.f, -17.f}, 0.f},   {{-26.f, 0.f, -28.f}, 90.f},
        {{10.f, 0.f, -28.f}, 270.f},
    };
    // Team one looks broadly east and team two broadly west: each heading of team two is 360 minus
    // its partner's, such as 110 and 250.
    s.teamOne = {{{-79.f, 0.f, 4.f}, 90.f}, {{-76.f, 0.f, 26.f}, 110.f}, {{-76.f, 0.f, -28.f}, 70.f},
                 {{-62.f, 0.f, -51.f}, 45.f}};
    s.teamTwo = {{{79.f, 0.f, -4.f}, 270.f}, {{76.f, 0.f, 26.f}, 250.f}, {{76.f, 0.f, -28.f}, 290.f},
                 {{75.f, 0.f, -50.f}, 315.f}};
    return s;
}

std::shared_ptr<Texture2D> Picture(int pixels) {
    // The last argument selects picture mode: no objects are created and only the footprints are
    // kept for DrawPicture.
    MapBuilder m("Jack's Street", kCentre, true);
    Lay(m);
    return MapKit::DrawPicture(m, pixels, Color(0.42f, 0.42f, 0.44f));
}

}  // namespace JackStreet
