/*
 * Turns street measurements into quads, beams and solids in the caller's GeometryBatch, keeping no
 * state between calls. Road and RoadSkirt share one corner routine, so a navigation strip matches
 * a drawn one, and CrossingFloor and CrossingSkirt number a crossing's quarters alike. Roads lie
 * at the height they are given, crossings at 0, and blocks rise to kKerb. Flat quads list their
 * corners clockwise seen from above, which makes them face up.
 */
#include "content/world/StreetKit.h"

#include <array>
#include <cmath>

#include "content/world/Props.h"
#include "content/world/WorldLayout.h"
#include "engine/math/Random.h"

namespace StreetKit {

using WorldLayout::kKerb;

namespace {
// The four corners of a road strip from a to b, clockwise seen from above, and its u range.
std::array<Vector3, 4> StripCorners(Vector3 a, Vector3 b, float width, RoadPart part, float& u0, float& u1) {
    // Needs a and b apart to have a direction; both callers turn back strips shorter than 1 cm.
    const Vector3 d = (b - a).normalized();
    // Up crossed with the direction points right and stays level on a slope, so a ramp doesn't
    // tilt sideways.
    const Vector3 r = Vector3::Cross(Vector3::up, d).normalized() * (width * 0.5f);
    u0 = part == RoadPart::Right ? 0.5f : 0.f;
    u1 = part == RoadPart::Left ? 0.5f : 1.f;
    // Maps u from 0..1 to -1..1 across the road. For the right half u0 = 0.5 gives 0, so the strip
    // starts at the centre line and shows the matching half of the texture.
    const Vector3 l = r * (2 * u0 - 1), rr = r * (2 * u1 - 1);
    return {a + l, b + l, b + rr, a + rr};
}
}  // namespace

void Road(GeometryBatch& g, Vector3 a, Vector3 b, float width, RoadPart part) {
    // Measured along the slope, so a ramp doesn't stretch the markings; 60 m gives v = 7.5.
    const float len = Vector3::Distance(a, b);
    if (len < 0.01f) return;
    // The texture is drawn for a 12 m road; v repeats every 8 m.
    const float v = len / 8.f;
    float u0 = 0, u1 = 1;
    const std::array<Vector3, 4> corners = StripCorners(a, b, width, part, u0, u1);
    g.Quad(Surface::Road, corners, {Vector2(u0, 0), Vector2(u0, v), Vector2(u1, v), Vector2(u1, 0)}, Color::white,
           true);
}

void RoadSkirt(GeometryBatch& g, Vector3 a, Vector3 b, float width, RoadPart part) {
    if (Vector3::Distance(a, b) < 0.01f) return;
    float u0, u1;
    g.NavQuad(StripCorners(a, b, width, part, u0, u1));
}

void CrossingSkirt(GeometryBatch& g, float cx, float cz, float width, unsigned quarters) {
    const float h = width * 0.5f;
    for (unsigned q = 0; q < 4; ++q) {
        if (!(quarters & (1u << q))) continue;
        // Bit 0 of q moves the quarter east and bit 1 north: 0 is south-west, 3 north-east.
        const float x0 = q & 1 ? cx : cx - h, z0 = q & 2 ? cz : cz - h;
        g.NavQuad({Vector3(x0, 0, z0), Vector3(x0, 0, z0 + h), Vector3(x0 + h, 0, z0 + h), Vector3(x0 + h, 0, z0)});
    }
}

// Texture coordinates come from world position, so touching patches continue one pattern: with
// uvMetres 4, x = 10 gives u = 2.5 in each. uvMetres must not be 0, and x0 < x1 and z0 < z1 keep
// the corners clockwise.
void Patch(GeometryBatch& g, Surface s, float x0, float z0, float x1, float z1, float y, Color c, float uvMetres) {
    const float k = 1.f / uvMetres;
    g.Quad(s, {Vector3(x0, y, z0), Vector3(x0, y, z1), Vector3(x1, y, z1), Vector3(x1, y, z0)},
           {Vector2(x0 * k, z0 * k), Vector2(x0 * k, z1 * k), Vector2(x1 * k, z1 * k), Vector2(x1 * k, z0 * k)}, c,
           true);
}

void CrossingFloor(GeometryBatch& g, float cx, float cz, float width, unsigned quarters) {
    const float h = width * 0.5f;
    for (unsigned q = 0; q < 4; ++q) {
        if (!(quarters & (1u << q))) continue;
        const float x0 = q & 1 ? cx : cx - h, z0 = q & 2 ? cz : cz - h;
        Patch(g, Surface::Asphalt, x0, z0, x0 + h, z0 + h, 0, Color::white, 4.f);
    }
}

void Zebras(GeometryBatch& g, float cx, float cz, float width, bool n, bool e, bool s, bool w) {
    const float h = width * 0.5f;
    const Color paint(0.93f, 0.93f, 0.9f);
    const float y = 0.02f, depth = 3.f, stripe = 0.5f;
    auto stripes = [&](bool alongX, float at) {
        // On a 12 m road o runs from -5 to 4.9, ten stripes with 0.6 m between them. The limit
        // keeps the last stripe's 0.5 m inside the road edge.
        for (float o = -h + 1.f; o < h - 0.6f; o += 1.1f) {
            if (alongX) {
                g.Quad(Surface::Plain, {Vector3(cx + o, y, at), Vector3(cx + o, y, at + depth),
                                        Vector3(cx + o + stripe, y, at + depth), Vector3(cx + o + stripe, y, at)},
                       {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, paint);
            } else {
                g.Quad(Surface::Plain, {Vector3(at, y, cz + o), Vector3(at, y, cz + o + stripe),
                                        Vector3(at + depth, y, cz + o + stripe), Vector3(at + depth, y, cz + o)},
                       {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, paint);
            }
        }
    };
    // The second argument is the stripes' low edge, so south and west subtract the depth too. The
    // stripes lie half a metre outside the crossing's square, on the road leading to it.
    if (n) stripes(true, cz + h + 0.5f);
    if (s) stripes(true, cz - h - 0.5f - depth);
    if (e) stripes(false, cx + h + 0.5f);
    if (w) stripes(false, cx - h - 0.5f - depth);
}

void TrafficLights(GeometryBatch& g, float cx, float cz, float width) {
    const float h = width * 0.5f + 0.9f;
    const Color pole(0.2f, 0.21f, 0.22f), housing(0.12f, 0.12f, 0.13f);
    const Color red(1.f, 0.18f, 0.12f), amber(0.35f, 0.25f, 0.05f), green(0.1f, 1.f, 0.45f), off(0.15f, 0.15f, 0.15f);
    // Corner, the way its arm reaches (across the road it faces), and whether it shows green.
    struct Corner {
        Vector3 foot, arm;
        bool go;
    };
    // Only two opposite corners carry signals, and their states are fixed: north-east shows green,
    // south-west red.
    const Corner corners[2] = {{{cx + h, kKerb, cz + h}, Vector3::left, true}, {{cx - h, kKerb, cz - h}, Vector3::right, false}};
    for (const Corner& c : corners) {
        g.Column(Surface::Metal, c.foot, 0.11f, 5.6f, 6, pole, false);
        g.SolidBox(c.foot + Vector3(0, 2.8f, 0), {0.22f, 5.6f, 0.22f});
        // On a 12 m road the pole stands 6.9 m from the centre line, so the 4.5 m arm holds the
        // head 2.4 m from it.
        const Vector3 top = c.foot + Vector3(0, 5.4f, 0), end = top + c.arm * 4.5f;
        g.Beam(Surface::Metal, top, end, 0.1f, pole);
        // The signal faces the traffic coming along the arm's road; lamps on both faces.
        const Vector3 box = end + Vector3(0, -0.55f, 0);
        g.Block(Surface::Plain, box, {0.35f, 1.05f, 0.35f}, housing, false);
        for (float side : {-1.f, 1.f}) {
            // The housing reaches 0.175 m each way, so a 0.04 m lamp centred at 0.19 stands out by
            // 0.035 m.
            const Vector3 face(0, 0, side * 0.19f);
            g.Box(Surface::Glow, box + face + Vector3(0, 0.3f, 0), {0.2f, 0.2f, 0.04f}, c.go ? off : red, false);
            g.Box(Surface::Glow, box + face, {0.2f, 0.2f, 0.04f}, amber, false);
            g.Box(Surface::Glow, box + face + Vector3(0, -0.3f, 0), {0.2f, 0.2f, 0.04f}, c.go ? green : off, false);
            // The lit lamp glows after dark.
            const Vector3 lit = box + face * 1.6f + Vector3(0, c.go ? -0.3f : 0.3f, 0);
            const Color glow = c.go ? Color(0.2f, 1.f, 0.5f, 0.9f) : Color(1.f, 0.25f, 0.15f, 0.9f);
            g.AddNightLight({lit, glow, 0.9f, 0.f, 0.f});
        }
        // A second head low on the pole for people on foot.
        const Vector3 walk = c.foot + Vector3(0, 2.6f, 0) - c.arm * 0.2f;
        g.Block(Surface::Plain, walk, {0.25f, 0.5f, 0.25f}, housing, false);
        g.Box(Surface::Glow, walk + Vector3(0, 0.1f, 0) - c.arm * 0.13f, {0.05f, 0.16f, 0.16f}, c.go ? off : red, false);
    }
}

void Crossing(GeometryBatch& g, float cx, float cz, float width, bool n, bool e, bool s, bool w) {
    CrossingFloor(g, cx, cz, width);
    Zebras(g, cx, cz, width, n, e, s, w);
}

// The solid at the end reaches from 1 m below the road to kerb height. Both sides of the block
// must be longer than twice the sidewalk, or the inner corners change places.
void Block(GeometryBatch& g, float x0, float z0, float x1, float z1, float sidewalk, Surface interior,
           Color interiorColour) {
    const float y = kKerb, k = 1.f / 3.f;
    auto walk = [&](float a0, float b0, float a1, float b1) {
        g.Quad(Surface::Sidewalk, {Vector3(a0, y, b0), Vector3(a0, y, b1), Vector3(a1, y, b1), Vector3(a1, y, b0)},
               {Vector2(a0 * k, b0 * k), Vector2(a0 * k, b1 * k), Vector2(a1 * k, b1 * k), Vector2(a1 * k, b0 * k)},
               Color::white);
    };
    // North and south strips run the full length and the other two fit between them, so no corner
    // is covered twice.
    walk(x0, z1 - sidewalk, x1, z1);
    walk(x0, z0, x1, z0 + sidewalk);
    walk(x0, z0 + sidewalk, x0 + sidewalk, z1 - sidewalk);
    walk(x1 - sidewalk, z0 + sidewalk, x1, z1 - sidewalk);
    const float i0 = x0 + sidewalk, j0 = z0 + sidewalk, i1 = x1 - sidewalk, j1 = z1 - sidewalk;
    // One repeat covers 8 m of grass, 3 m of paving or 4 m of anything else.
    const float ik = interior == Surface::Grass ? 1.f / 8.f : interior == Surface::Sidewalk ? 1.f / 3.f : 1.f / 4.f;
    g.Quad(interior, {Vector3(i0, y, j0), Vector3(i0, y, j1), Vector3(i1, y, j1), Vector3(i1, y, j0)},
           {Vector2(i0 * ik, j0 * ik), Vector2(i0 * ik, j1 * ik), Vector2(i1 * ik, j1 * ik), Vector2(i1 * ik, j0 * ik)},
           interiorColour);
    // Kerb faces.
    const Color kerb(0.62f, 0.62f, 0.6f);
    const std::array<Vector2, 4> uv = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
    // Corners run clockwise seen from the street, so each face looks outwards.
    g.Quad(Surface::Plain, {Vector3(x1, 0, z1), Vector3(x1, y, z1), Vector3(x0, y, z1), Vector3(x0, 0, z1)}, uv, kerb);
    g.Quad(Surface::Plain, {Vector3(x0, 0, z0), Vector3(x0, y, z0), Vector3(x1, y, z0), Vector3(x1, 0, z0)}, uv, kerb);
    g.Quad(Surface::Plain, {Vector3(x1, 0, z0), Vector3(x1, y, z0), Vector3(x1, y, z1), Vector3(x1, 0, z1)}, uv, kerb);
    g.Quad(Surface::Plain, {Vector3(x0, 0, z1), Vector3(x0, y, z1), Vector3(x0, y, z0), Vector3(x0, 0, z0)}, uv, kerb);
    // One solid for the whole block: tyres read it as pavement, or as grass on a park.
    g.SolidBox({(x0 + x1) * 0.5f, (y - 1.f) * 0.5f, (z0 + z1) * 0.5f}, {x1 - x0, 1.f + y, z1 - z0}, 0.f,
               interior == Surface::Grass ? Surface::Grass : Surface::Sidewalk);
}

void Furnish(GeometryBatch& g, float x0, float z0, float x1, float z1, float spacing, bool trees, bool benches,
             Transform* propsParent, int seed) {
    RandomGenerator rng(static_cast<uint32_t>(seed));
    const float inset = 0.7f, treeInset = 1.4f, y = kKerb;
    struct Edge {
        Vector3 a, b, out;
    };
    // Edges stop 6 m short of the corners, so each side must be longer than 12 m for len to be
    // positive.
    const Edge edges[4] = {
        {{x0 + 6, y, z1 - inset}, {x1 - 6, y, z1 - inset}, Vector3::forward},
        {{x0 + 6, y, z0 + inset}, {x1 - 6, y, z0 + inset}, Vector3::back},
        {{x1 - inset, y, z0 + 6}, {x1 - inset, y, z1 - 6}, Vector3::right},
        {{x0 + inset, y, z0 + 6}, {x0 + inset, y, z1 - 6}, Vector3::left},
    };
    for (const Edge& e : edges) {
        const float len = Vector3::Distance(e.a, e.b);
        // Rounding down widens the gaps: 58 m at a spacing of 24 gives n = 2, with lamps at 0, 29
        // and 58 m. The minimum of 1 puts a lamp at both ends of a short edge.
        const int n = std::max(1, static_cast<int>(len / spacing));
        const Vector3 dir = (e.b - e.a) * (1.f / len);
        for (int i = 0; i <= n; ++i) {
            const Vector3 p = e.a + dir * (len * i / n);
            Props::Lamp(g, p, e.out);
            if (i == n) break;
            // Halfway between two lamps and 0.7 m further in, which is 1.4 m from the kerb.
            const Vector3 mid = e.a + dir * (len * (i + 0.5f) / n) - e.out * (treeInset - inset);
            if (trees) {
                const Props::TreeKind kind = rng.Range(0, 4) == 0 ? Props::TreeKind::Birch : Props::TreeKind::Broadleaf;
                Props::Tree(mid, kind, rng.Range(0.85f, 1.15f), propsParent);
            } else if (benches && rng.Range(0, 3) == 0) {
                // Quarter turns give a bench the same stance towards its own street on each edge.
                const float yaw = e.out == Vector3::forward ? 180.f : e.out == Vector3::back ? 0.f
                                 : e.out == Vector3::right ? -90.f : 90.f;
                Props::Bench(g, mid, yaw);
            } else if (rng.Range(0, 4) == 0) {
                // Reached only without trees and when no bench was placed. With benches on, a gap
                // gets a bin 2/3 x 1/4, one time in six; with them off, one in four, as the bench
                // draw isn't made.
                Props::Bin(g, mid);
            }
        }
    }
}

}  // namespace StreetKit
