/*
 * Turns a building plan into geometry in a batch: shop storey, walls, an optional narrower tower,
 * roof and antenna. Add works from the ground up and keeps the footprint and height of the topmost
 * tier, so that the crown, roof and antenna land on whichever tier ends the building. The drawn
 * walls are backed by separate solid boxes, one for each tier. Roof clutter takes its numbers from
 * the caller's generator, so adding, removing or reordering draws changes the buildings that
 * follow from the same seed.
 */
#include "content/world/Buildings.h"

#include <algorithm>
#include <cmath>

namespace Buildings {

// Draws the four sides of a box without top or bottom. It needs x0 < x1 and z0 < z1, otherwise the
// faces would turn inward. The texture starts afresh at the left edge of each face.
void Walls(GeometryBatch& g, Surface s, float x0, float z0, float x1, float z1, float y0, float y1, Color c,
           float uPerMetre, float vPerMetre, float vOffset) {
    // `vOffset` lets a wall that starts higher up carry on the pattern of the wall below instead
    // of starting again at 0.
    const float v0 = vOffset, v1 = vOffset + (y1 - y0) * vPerMetre;
    const float ux = (x1 - x0) * uPerMetre, uz = (z1 - z0) * uPerMetre;
    // Corners clockwise seen from outside, each face starting at its left edge.
    g.Quad(s, {Vector3(x1, y0, z1), Vector3(x1, y1, z1), Vector3(x0, y1, z1), Vector3(x0, y0, z1)},
           {Vector2(0, v0), Vector2(0, v1), Vector2(ux, v1), Vector2(ux, v0)}, c);  // north
    g.Quad(s, {Vector3(x0, y0, z0), Vector3(x0, y1, z0), Vector3(x1, y1, z0), Vector3(x1, y0, z0)},
           {Vector2(0, v0), Vector2(0, v1), Vector2(ux, v1), Vector2(ux, v0)}, c);  // south
    g.Quad(s, {Vector3(x1, y0, z0), Vector3(x1, y1, z0), Vector3(x1, y1, z1), Vector3(x1, y0, z1)},
           {Vector2(0, v0), Vector2(0, v1), Vector2(uz, v1), Vector2(uz, v0)}, c);  // east
    g.Quad(s, {Vector3(x0, y0, z1), Vector3(x0, y1, z1), Vector3(x0, y1, z0), Vector3(x0, y0, z0)},
           {Vector2(0, v0), Vector2(0, v1), Vector2(uz, v1), Vector2(uz, v0)}, c);  // west
}

// A pitched roof whose ridge runs along the longer side, or along x for a square plan. `y` is the
// top of the walls and `rise` the ridge's height above it. The slopes run 0.4 m past the walls and
// end 0.2 m below `y`, which covers the joint.
void Gable(GeometryBatch& g, float x0, float z0, float x1, float z1, float y, float rise, Color roof, Color gable) {
    const float o = 0.4f;  // eaves overhang
    if (x1 - x0 >= z1 - z0) {
        const float zm = (z0 + z1) * 0.5f;
        const Vector3 r0(x0 - o, y + rise, zm), r1(x1 + o, y + rise, zm);
        // South slope, north slope (seen from outside: from above and that side).
        g.Quad(Surface::Plain, {Vector3(x0 - o, y - 0.2f, z0 - o), r0, r1, Vector3(x1 + o, y - 0.2f, z0 - o)},
               {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, roof);
        // A tenth darker than the other slope, so the ridge stays visible even in flat light.
        g.Quad(Surface::Plain, {Vector3(x1 + o, y - 0.2f, z1 + o), r1, r0, Vector3(x0 - o, y - 0.2f, z1 + o)},
               {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, roof * 0.9f);
        // The end triangles stay flush with the walls while the ridge and slopes reach beyond
        // them.
        g.Triangle(Surface::Plain, {Vector3(x1, y, z0), Vector3(x1, y + rise, zm), Vector3(x1, y, z1)},
                   {Vector2(0, 0), Vector2(0.5f, 1), Vector2(1, 0)}, gable);
        g.Triangle(Surface::Plain, {Vector3(x0, y, z1), Vector3(x0, y + rise, zm), Vector3(x0, y, z0)},
                   {Vector2(0, 0), Vector2(0.5f, 1), Vector2(1, 0)}, gable);
    } else {
        // The same roof with the ridge along z; the corner order is changed to match, so that the
        // faces still look outward.
        const float xm = (x0 + x1) * 0.5f;
        const Vector3 r0(xm, y + rise, z0 - o), r1(xm, y + rise, z1 + o);
        g.Quad(Surface::Plain, {Vector3(x0 - o, y - 0.2f, z1 + o), r1, r0, Vector3(x0 - o, y - 0.2f, z0 - o)},
               {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, roof);
        g.Quad(Surface::Plain, {Vector3(x1 + o, y - 0.2f, z0 - o), r0, r1, Vector3(x1 + o, y - 0.2f, z1 + o)},
               {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, roof * 0.9f);
        g.Triangle(Surface::Plain, {Vector3(x1, y, z1), Vector3(xm, y + rise, z1), Vector3(x0, y, z1)},
                   {Vector2(0, 0), Vector2(0.5f, 1), Vector2(1, 0)}, gable);
        g.Triangle(Surface::Plain, {Vector3(x0, y, z0), Vector3(xm, y + rise, z0), Vector3(x1, y, z0)},
                   {Vector2(0, 0), Vector2(0.5f, 1), Vector2(1, 0)}, gable);
    }
}

namespace {

// One repeat of the facade texture covers four window cells across, and in FacadeV four floors up.
// The surface is not read, so facades share one scale.
float FacadeU(Surface) { return 1.f / (kWindowCell * 4.f); }
float FacadeV(Surface) { return 1.f / (kFloorHeight * 4.f); }

void FlatRoof(GeometryBatch& g, float x0, float z0, float x1, float z1, float y, Color roof, Color wall,
              bool clutter, RandomGenerator& rng) {
    g.Quad(Surface::Plain, {Vector3(x0, y, z0), Vector3(x0, y, z1), Vector3(x1, y, z1), Vector3(x1, y, z0)},
           {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, roof);
    // Parapet round the edge.
    const float t = 0.35f, h = 0.9f;
    const Color lip = wall * 0.86f;
    const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f, w = x1 - x0, d = z1 - z0;
    g.Block(Surface::Plain, {cx, y + h * 0.5f, z1 - t * 0.5f}, {w, h, t}, lip, false);
    g.Block(Surface::Plain, {cx, y + h * 0.5f, z0 + t * 0.5f}, {w, h, t}, lip, false);
    // The side strips are shortened by both end strips so that they do not overlap at the corners:
    // a roof 10 m deep gets side strips of 9.3 m.
    g.Block(Surface::Plain, {x0 + t * 0.5f, y + h * 0.5f, cz}, {t, h, d - 2 * t}, lip, false);
    g.Block(Surface::Plain, {x1 - t * 0.5f, y + h * 0.5f, cz}, {t, h, d - 2 * t}, lip, false);
    // Clutter keeps 3 m from the edges, so a roof under 8 m would leave hardly any room to place
    // it. Leaving here also takes nothing from the generator.
    if (!clutter || w < 8 || d < 8) return;
    const int units = rng.Range(1, 4);
    for (int i = 0; i < units; ++i) {
        const float ux = rng.Range(x0 + 3, x1 - 3), uz = rng.Range(z0 + 3, z1 - 3);
        const float s = rng.Range(1.5f, 3.f);
        g.Block(Surface::Metal, {ux, y + 0.6f, uz}, {s, 1.2f, s * 0.7f}, Color(0.78f, 0.79f, 0.8f), false);
    }
    if (rng.Range(0, 3) == 0) {
        const float tx = rng.Range(x0 + 3, x1 - 3), tz = rng.Range(z0 + 3, z1 - 3);
        g.Column(Surface::Plain, {tx, y + 2.f, tz}, 1.6f, 2.8f, 8, Color(0.55f, 0.40f, 0.28f), false);
        // Four legs, 1 m from the centre along each axis, rise from the roof to y + 2, the height
        // of the tank's middle.
        for (float ox : {-1.f, 1.f}) {
            for (float oz : {-1.f, 1.f}) {
                g.Block(Surface::Plain, {tx + ox, y + 1.f, tz + oz}, {0.2f, 2.f, 0.2f}, Color(0.3f, 0.3f, 0.3f),
                        false);
            }
        }
    }
    if (rng.Range(0, 2) == 0) {
        const float hx = rng.Range(x0 + 3, x1 - 3), hz = rng.Range(z0 + 3, z1 - 3);
        g.Block(Surface::Plain, {hx, y + 1.4f, hz}, {3.f, 2.8f, 3.5f}, wall * 0.8f, false);
    }
}

// Lit shop windows spill light onto the pavement in front of them after dark: one soft light
// every two units along each front, out over the pavement.
void ShopLights(GeometryBatch& g, const BuildingPlan& b, float y0) {
    const Color warm(1.f, 0.88f, 0.68f, 1.f);
    const float step = kShopUnit * 2.f, out = 1.6f, y = y0 + 2.4f;
    auto along = [&](Vector3 a, Vector3 d, float len) {
        // The first light stands half a step in, so the row is centred on a front that is a whole
        // number of steps long. A front of four shop units gets two lights, at one and three
        // units.
        for (float t = step * 0.5f; t < len; t += step) g.AddNightLight({a + d * t, warm, 0.f, 8.f, 1.1f});
    };
    // Each row starts at a corner of the plan, moved 1.6 m out from its wall, and runs along +x or
    // +z.
    along({b.x0, y, b.z0 - out}, Vector3::right, b.x1 - b.x0);
    along({b.x0, y, b.z1 + out}, Vector3::right, b.x1 - b.x0);
    along({b.x0 - out, y, b.z0}, Vector3::forward, b.z1 - b.z0);
    along({b.x1 + out, y, b.z0}, Vector3::forward, b.z1 - b.z0);
}

}  // namespace

void Add(GeometryBatch& g, const BuildingPlan& b, RandomGenerator& rng) {
    const float y0 = b.base;
    const float top = b.base + b.height;
    float wallFrom = y0;
    if (b.shops) {
        // The shop texture holds four units side by side and, with the vertical scale of 1 /
        // kShopHeight, exactly one storey.
        const float u = 1.f / (kShopUnit * 4.f);
        Walls(g, Surface::Shop, b.x0, b.z0, b.x1, b.z1, y0, y0 + kShopHeight, b.shopSign, u, 1.f / kShopHeight);
        wallFrom = y0 + kShopHeight;
        // A canopy lip between the shops and the floors above.
        const float cx = (b.x0 + b.x1) * 0.5f, cz = (b.z0 + b.z1) * 0.5f;
        g.Block(Surface::Plain, {cx, wallFrom, cz}, {b.x1 - b.x0 + 0.6f, 0.3f, b.z1 - b.z0 + 0.6f}, b.wall * 0.75f,
                false);
        ShopLights(g, b, y0);
    }
    // `setback` is the height of the lower tier above the base; 0 means a single tier. The minimum
    // stops the tier from rising above the building's full height.
    const float tierTop = b.setback > 0 ? std::min(top, y0 + b.setback) : top;
    // The offset counts from the base, not from the top of the shops, so rows of windows keep the
    // same heights with or without a shop storey.
    Walls(g, b.facade, b.x0, b.z0, b.x1, b.z1, wallFrom, tierTop, b.wall, FacadeU(b.facade), FacadeV(b.facade),
          (wallFrom - y0) * FacadeV(b.facade));
    // Starts at the base rather than at `wallFrom`, so the one box covers the shop storey as well.
    g.SolidBox({(b.x0 + b.x1) * 0.5f, (y0 + tierTop) * 0.5f, (b.z0 + b.z1) * 0.5f},
               {b.x1 - b.x0, tierTop - y0, b.z1 - b.z0});

    float rx0 = b.x0, rz0 = b.z0, rx1 = b.x1, rz1 = b.z1, roofY = tierTop;
    // A tower needs more than 3 m above the lower tier. With less, none is built and the building
    // ends at the tier: a height of 22 with a setback of 20 gives a roof at 20.
    if (b.setback > 0 && top > tierTop + 3) {
        // The roof of the lower tier, then a narrower tower on it.
        FlatRoof(g, b.x0, b.z0, b.x1, b.z1, tierTop, b.roof, b.wall, false, rng);
        // A fifth of the shorter side is taken off all round: a 20 by 30 m plan loses 4 m on each
        // side and leaves a tower of 12 by 22 m.
        const float inset = std::min(b.x1 - b.x0, b.z1 - b.z0) * 0.2f;
        rx0 += inset, rz0 += inset, rx1 -= inset, rz1 -= inset;
        Walls(g, b.facade, rx0, rz0, rx1, rz1, tierTop, top, b.wall, FacadeU(b.facade), FacadeV(b.facade),
              (tierTop - y0) * FacadeV(b.facade));
        g.SolidBox({(rx0 + rx1) * 0.5f, (tierTop + top) * 0.5f, (rz0 + rz1) * 0.5f}, {rx1 - rx0, top - tierTop, rz1 - rz0});
        roofY = top;
    }
    // Tall buildings get a darker crown band round the top floor.
    if (b.roofKind == RoofKind::Flat && b.height > 25) {
        // The band spans from 1.9 m to 0.1 m below the roof and stands out 0.25 m from the walls,
        // so it covers them without touching the roof's surface.
        g.Block(Surface::Plain, {(rx0 + rx1) * 0.5f, roofY - 1.f, (rz0 + rz1) * 0.5f},
                {rx1 - rx0 + 0.5f, 1.8f, rz1 - rz0 + 0.5f}, b.wall * 0.62f, false);
    }
    switch (b.roofKind) {
        case RoofKind::Flat:
        case RoofKind::Terrace:
            // Both kinds share the flat roof and parapet, but clutter is left off a terrace
            // whatever the plan asks for.
            FlatRoof(g, rx0, rz0, rx1, rz1, roofY, b.roof, b.wall, b.roofClutter && b.roofKind == RoofKind::Flat,
                     rng);
            // The solid rails follow the drawn parapet: 0.9 m high, with inner faces 0.35 m from
            // the edge, so whoever walks up there is stopped where the parapet appears to be.
            if (b.roofKind == RoofKind::Terrace) {
                // A walkable roof: the collider top is the roof itself; a rail instead of clutter.
                g.SolidBox({(rx0 + rx1) * 0.5f, roofY + 0.45f, rz1 - 0.2f}, {rx1 - rx0, 0.9f, 0.3f});
                g.SolidBox({(rx0 + rx1) * 0.5f, roofY + 0.45f, rz0 + 0.2f}, {rx1 - rx0, 0.9f, 0.3f});
                g.SolidBox({rx0 + 0.2f, roofY + 0.45f, (rz0 + rz1) * 0.5f}, {0.3f, 0.9f, rz1 - rz0});
                g.SolidBox({rx1 - 0.2f, roofY + 0.45f, (rz0 + rz1) * 0.5f}, {0.3f, 0.9f, rz1 - rz0});
            }
            break;
        case RoofKind::Gable: {
            // Tied to the shorter side, which the slopes span, so the pitch stays alike on small
            // and large houses: 10 m across gives a rise of 3.5 m.
            const float rise = std::min(rx1 - rx0, rz1 - rz0) * 0.35f;
            Gable(g, rx0, rz0, rx1, rz1, roofY, rise, b.roof, b.wall);
            break;
        }
    }
    if (b.antenna) {
        const float ax = (rx0 + rx1) * 0.5f, az = (rz0 + rz1) * 0.5f;
        // The mast is centred 9 m up, so its 18 m start at `roofY`; under a gable the lowest part
        // is hidden inside the roof. The red lamp sits on the tip, from 18 to 18.6 m.
        g.Block(Surface::Metal, {ax, roofY + 9.f, az}, {0.5f, 18.f, 0.5f}, Color(0.75f, 0.75f, 0.78f), false);
        g.Box(Surface::Glow, {ax, roofY + 18.3f, az}, {0.8f, 0.6f, 0.8f}, Color(1.f, 0.2f, 0.15f), false);
    }
}

}  // namespace Buildings
