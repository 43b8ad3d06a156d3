/*
 * Builds each long road as a run of sections inside one GeometryBatch, emitted once at the end.
 * StreetKit supplies the surface and the navigation strips past the ends; Props supplies the lamps
 * and the highway's trees. On the bridge, z falls as the distance s grows, and DeckHeight is
 * sampled at both ends of each section, so anything fixed to the deck must take its height from
 * there too.
 */
#include "content/world/WorldSites.h"

// The two long roads out of the city: the highway east to the small town, and the bridge
// south from the harbour to the island.

#include <cmath>

#include "content/world/GeometryBatch.h"
#include "content/world/Props.h"
#include "content/world/StreetKit.h"
#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace WorldSites {
namespace {

using namespace WorldLayout;

const Color kRail(0.72f, 0.74f, 0.76f);

void Billboard(GeometryBatch& g, Vector3 foot, Color face, Color stripe) {
    for (float ox : {-3.f, 3.f}) g.Column(Surface::Metal, foot + Vector3(ox, 0, 0), 0.25f, 7.f, 6, kRail);
    g.Block(Surface::Plain, foot + Vector3(0, 9.5f, 0.2f), {14.f, 5.f, 0.3f}, Color(0.25f, 0.25f, 0.27f), false);
    g.Box(Surface::Glow, foot + Vector3(0, 9.5f, -0.02f), {13.f, 4.2f, 0.1f}, face, false);
    g.Box(Surface::Glow, foot + Vector3(-2.f, 10.2f, -0.1f), {7.f, 1.2f, 0.05f}, stripe, false);
    g.Box(Surface::Glow, foot + Vector3(3.5f, 8.6f, -0.1f), {4.f, 1.6f, 0.05f}, Color::white, false);
}

// The bridge deck's height at distance s from the harbour end.
float DeckHeight(float s) { return BridgeDeckHeight(kBridgeZ0 - s); }

}  // namespace

void Highway() {
    GeometryBatch g;
    RandomGenerator rng(606);
    GameObject* props = GameObject::Create("Trees And Fences");
    const float z = kHighwayZ, h = kRoadWidth * 0.5f;
    // The east half of the city's last crossing is the highway's, and each end reaches a
    // little under its neighbour for the navigation bake.
    const float cityEdge = kCityX0 + kCityPitch * (kCityStreets - 1);
    // Bit 0 of a quarter's number means east and bit 1 north. 0b1010 picks quarters 1 and 3, the
    // east half, to be drawn; 0b0101 leaves the west half with a navigation surface only.
    StreetKit::CrossingFloor(g, cityEdge, z, kRoadWidth, 0b1010);
    StreetKit::CrossingSkirt(g, cityEdge, z, kRoadWidth, 0b0101);
    StreetKit::RoadSkirt(g, {kHighwayX1, 0, z}, {kHighwayX1 + kSeamSkirt, 0, z}, kRoadWidth);
    for (float x = kHighwayX0; x < kHighwayX1; x += 60.f) {
        const float x1 = std::min(kHighwayX1, x + 60.f);
        StreetKit::Road(g, {x, 0, z}, {x1, 0, z}, kRoadWidth);
        // Verges, rails on posts and lamps.
        StreetKit::Patch(g, Surface::Grass, x, z + h, x1, z + h + 12, 0, Color(0.95f, 1.f, 0.9f), 8.f);
        StreetKit::Patch(g, Surface::Grass, x, z - h - 12, x1, z - h, 0, Color(0.95f, 1.f, 0.9f), 8.f);
        for (float side : {-1.f, 1.f}) {
            const float rz = z + side * (h + 0.8f);
            g.Beam(Surface::Metal, {x, 0.7f, rz}, {x1, 0.7f, rz}, 0.3f, kRail, true);
            // Stops before x1, where the next section sets its own first post: 60 m gives 15
            // posts, at 0 to 56 m.
            for (float px = x; px < x1; px += 4.f) {
                g.Block(Surface::Metal, {px, 0.35f, rz}, {0.15f, 0.7f, 0.15f}, kRail * 0.8f, false);
            }
        }
        Props::Lamp(g, {x + 30, 0, z + h + 1.6f}, Vector3::back);
        // Lamps change sides every 30 m; the test drops one that would stand at or past the road's
        // end.
        if (x + 60 < kHighwayX1) Props::Lamp(g, {x + 60, 0, z - h - 1.6f}, Vector3::forward);
    }
    // Pines in loose rows beyond the verges.
    for (float x = kHighwayX0 + 20; x < kHighwayX1 - 20; x += rng.Range(14.f, 26.f)) {
        for (float side : {-1.f, 1.f}) {
            // The integer Range leaves out its upper bound, so one spot in three stays empty, and
            // two trees in three are conifers.
            if (rng.Range(0, 3) == 0) continue;
            Props::Tree({x + rng.Range(-4.f, 4.f), 0, z + side * rng.Range(h + 8, h + 18)},
                        rng.Range(0, 3) ? Props::TreeKind::Conifer : Props::TreeKind::Broadleaf, rng.Range(1.f, 1.6f),
                        props->transform());
        }
    }
    Billboard(g, {560, 0, z + h + 14}, Color(0.95f, 0.55f, 0.1f), Color(0.15f, 0.2f, 0.6f));
    Billboard(g, {760, 0, z - h - 14}, Color(0.2f, 0.6f, 0.85f), Color(0.95f, 0.95f, 0.3f));
    g.Emit("Highway");
}

void IslandBridge() {
    GeometryBatch g;
    const float length = kBridgeZ0 - kBridgeZ1, x = kBridgeX;
    const float h = kRoadWidth * 0.5f, walk = 2.5f, step = 25.f;
    const Color concrete(0.78f, 0.77f, 0.74f), steel(0.82f, 0.3f, 0.22f);
    // The 0.01 margin keeps rounding from adding a sliver of a section at the end.
    for (float s = 0; s < length - 0.01f; s += step) {
        const float s1 = std::min(length, s + step);
        const float y0 = DeckHeight(s), y1 = DeckHeight(s1), z0 = kBridgeZ0 - s, z1 = kBridgeZ0 - s1;
        StreetKit::Road(g, {x, y0, z0}, {x, y1, z1}, kRoadWidth);
        for (float side : {-1.f, 1.f}) {
            const float a = x + side * h, b = x + side * (h + walk);
            // Sorting the edges gives both walkways the same corner order, so both face up. The
            // slab below lists its corners the other way round and faces down.
            const float lo = std::min(a, b), hi = std::max(a, b);
            // Walkway a kerb above the road.
            g.Quad(Surface::Sidewalk, {Vector3(hi, y0 + 0.2f, z0), Vector3(hi, y1 + 0.2f, z1), Vector3(lo, y1 + 0.2f, z1),
                                       Vector3(lo, y0 + 0.2f, z0)},
                   {Vector2(0, 0), Vector2(0, step / 3), Vector2(1, step / 3), Vector2(1, 0)}, Color::white, true);
            // Deck edge (fascia) and railing.
            const float ex = x + side * (h + walk);
            // 1.6 m thick and centred 0.6 m below the road, it reaches from the slab at -1.4 to
            // the walkway's top at +0.2.
            g.Beam(Surface::Plain, {ex, y0 - 0.6f, z0}, {ex, y1 - 0.6f, z1}, 1.6f, concrete, false);
            g.Beam(Surface::Metal, {ex, y0 + 1.3f, z0}, {ex, y1 + 1.3f, z1}, 0.15f, kRail, true);
            g.Beam(Surface::Metal, {ex, y0 + 0.7f, z0}, {ex, y1 + 0.7f, z1}, 0.1f, kRail, false);
        }
        // The slab under the road.
        g.Quad(Surface::Plain, {Vector3(x - h - walk, y0 - 1.4f, z0), Vector3(x - h - walk, y1 - 1.4f, z1),
                                Vector3(x + h + walk, y1 - 1.4f, z1), Vector3(x + h + walk, y0 - 1.4f, z0)},
               {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, concrete * 0.8f);
        // Piers where the deck is up over the water.
        if (y0 > 3 && static_cast<int>(s) % 50 == 0) {
            // s is a multiple of 25, so the cast is exact and piers can stand at every second
            // section. With the deck at 10 m the columns end at 8.6 m, the slab's height, and the
            // cap fills 7.4 to 8.6 m.
            for (float side : {-1.f, 1.f}) {
                g.Column(Surface::Plain, {x + side * 6, kSeabed, z0}, 1.4f, y0 - 1.4f - kSeabed, 8, concrete);
            }
            g.Block(Surface::Plain, {x, y0 - 2.f, z0}, {h * 2 + walk * 2, 1.2f, 2.5f}, concrete * 0.9f, false);
        }
        if (static_cast<int>(s) % 50 == 0) {
            // At s = 0 and 100 the lamp is on the +x side, at s = 50 on the other, its arm turned
            // in over the road.
            const float side = static_cast<int>(s) % 100 == 0 ? 1.f : -1.f;
            Props::Lamp(g, {x + side * (h + 0.6f), y0 + 0.2f, z0}, side > 0 ? Vector3::left : Vector3::right);
        }
    }
    // Two towers with fans of cables down to the deck.
    for (float st : {500.f, 1050.f}) {
        const float zt = kBridgeZ0 - st, yd = DeckHeight(st), top = yd + 62;
        for (float side : {-1.f, 1.f}) {
            const float tx = x + side * (h + walk + 1.5f);
            g.Block(Surface::Metal, {tx, (kSeabed + top) * 0.5f, zt}, {2.4f, top - kSeabed, 3.2f}, steel);
        }
        for (float y : {yd + 20, yd + 44, top - 1}) {
            g.Block(Surface::Metal, {x, y, zt}, {2 * (h + walk + 1.5f), 2.f, 2.4f}, steel, false);
        }
        for (float side : {-1.f, 1.f}) {
            const float cx = x + side * (h + walk + 1.5f);
            for (float d = 30; d <= 270; d += 30) {
                for (float dir : {-1.f, 1.f}) {
                    // The tower at 500 m reaches out to 770 m and the one at 1050 m back to 780 m,
                    // so the fans nearly meet. Anchors past either end of the deck are skipped;
                    // the rest land on the top rail.
                    const float s2 = st + dir * d;
                    if (s2 < 0 || s2 > length) continue;
                    g.Beam(Surface::Metal, {cx, top - 3, zt}, {x + side * (h + walk), DeckHeight(s2) + 1.3f, kBridgeZ0 - s2},
                           0.18f, Color(0.9f, 0.9f, 0.9f));
                }
            }
        }
        g.Box(Surface::Glow, {x - h - walk - 1.5f, top + 0.6f, zt}, {0.6f, 0.6f, 0.6f}, Color(1.f, 0.2f, 0.15f), false);
        g.Box(Surface::Glow, {x + h + walk + 1.5f, top + 0.6f, zt}, {0.6f, 0.6f, 0.6f}, Color(1.f, 0.2f, 0.15f), false);
    }
    StreetKit::RoadSkirt(g, {x, 0, kBridgeZ0 + kSeamSkirt}, {x, 0, kBridgeZ0}, kRoadWidth);
    StreetKit::RoadSkirt(g, {x, 0, kBridgeZ1}, {x, 0, kBridgeZ1 - kSeamSkirt}, kRoadWidth);
    g.Emit("Island Bridge");
}

}  // namespace WorldSites
