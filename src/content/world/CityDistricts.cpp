#include "content/world/CityDistricts.h"
#include "content/minigames/Bowling.h"

// Sections: the grid and its owners; the look of each district's lots; landmarks (the
// safehouse terrace, the two sleeping spots, the park, the police headquarters); the harbour
// front; Build.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "content/vehicles/SpikeStrip.h"
#include "content/world/Buildings.h"
#include "content/world/GeometryBatch.h"
#include "content/world/Props.h"
#include "content/world/StreetKit.h"
#include "content/world/TailGates.h"
#include "content/world/WorldLayout.h"
#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace CityDistricts {
namespace {

using namespace WorldLayout;

constexpr int kBlocks = kCityStreets - 1;

float StreetX(int i) { return kCityX0 + kCityPitch * i; }
float StreetZ(int j) { return kCityZ0 + kCityPitch * j; }

struct Rect {
    float x0, z0, x1, z1;
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// ---- palettes --------------------------------------------------------------------------------

Color Pick(RandomGenerator& rng, std::initializer_list<Color> colours) {
    const int n = static_cast<int>(colours.size());
    return *(colours.begin() + rng.Range(0, n));
}

Color OfficeTint(RandomGenerator& rng) {
    return Pick(rng, {Color(0.92f, 0.95f, 1.f), Color(0.85f, 0.92f, 0.98f), Color(1.f, 0.97f, 0.9f),
                      Color(0.9f, 0.9f, 0.92f), Color(0.8f, 0.88f, 0.86f), Color(0.98f, 0.93f, 0.85f)});
}
Color FlatsTint(RandomGenerator& rng) {
    return Pick(rng, {Color(1.f, 0.93f, 0.8f), Color(0.95f, 0.82f, 0.72f), Color(0.86f, 0.9f, 0.95f),
                      Color(0.98f, 0.98f, 0.95f), Color(0.85f, 0.93f, 0.82f), Color(1.f, 0.85f, 0.78f),
                      Color(0.92f, 0.86f, 0.95f)});
}
Color BrickTint(RandomGenerator& rng) {
    return Pick(rng, {Color(0.78f, 0.42f, 0.32f), Color(0.70f, 0.36f, 0.28f), Color(0.82f, 0.58f, 0.42f),
                      Color(0.62f, 0.40f, 0.34f), Color(0.75f, 0.66f, 0.56f)});
}
// Shop fronts take the sign colour softened, so glass and frames keep their own look.
Color SignTint(RandomGenerator& rng) {
    return Color::Lerp(Color::white, Pick(rng, {Color(0.9f, 0.22f, 0.2f), Color(0.2f, 0.45f, 0.85f), Color(0.95f, 0.75f, 0.15f),
                      Color(0.2f, 0.65f, 0.35f), Color(0.95f, 0.95f, 0.95f), Color(0.85f, 0.4f, 0.7f),
                      Color(0.95f, 0.5f, 0.15f)}), 0.55f);
}
Color RoofTint(RandomGenerator& rng) {
    return Pick(rng, {Color(0.42f, 0.43f, 0.45f), Color(0.55f, 0.55f, 0.53f), Color(0.36f, 0.38f, 0.42f),
                      Color(0.62f, 0.6f, 0.56f), Color(0.38f, 0.5f, 0.36f)});
}

BuildingPlan Styled(Rect r, float height, RandomGenerator& rng, int officeOdds, bool shops) {
    BuildingPlan b;
    b.x0 = r.x0, b.z0 = r.z0, b.x1 = r.x1, b.z1 = r.z1;
    b.base = kKerb;
    b.height = height;
    const int roll = rng.Range(0, 10);
    if (roll < officeOdds) {
        b.facade = Surface::Office;
        b.wall = OfficeTint(rng);
    } else if (roll < officeOdds + (10 - officeOdds) / 2 + 1) {
        b.facade = Surface::Flats;
        b.wall = FlatsTint(rng);
    } else {
        b.facade = Surface::Brick;
        b.wall = BrickTint(rng);
    }
    b.roof = RoofTint(rng);
    b.shops = shops;
    b.shopSign = SignTint(rng);
    return b;
}

// ---- lots --------------------------------------------------------------------------------------

// The inner area of block (i, j): inside its sidewalk ring.
Rect Inner(int i, int j) {
    const float e = kRoadWidth * 0.5f + kSidewalk;
    return {StreetX(i) + e, StreetZ(j) + e, StreetX(i + 1) - e, StreetZ(j + 1) - e};
}

bool Blocked(const Rect& r, const std::vector<Rect>& reserved) {
    return std::any_of(reserved.begin(), reserved.end(), [&](const Rect& o) { return r.Overlaps(o); });
}

Color GlassTint(RandomGenerator& rng) {
    return Pick(rng, {Color(0.78f, 0.88f, 1.f), Color(0.72f, 0.92f, 0.9f), Color(1.f, 0.9f, 0.74f),
                      Color(0.92f, 0.93f, 0.96f), Color(0.8f, 0.95f, 0.82f), Color(0.86f, 0.84f, 0.98f)});
}

// Downtown: towers rising towards the avenues' crossing. A block holds one tower on a plaza,
// two slabs or four smaller towers; anything above fourteen storeys is glass.
void Towers(GeometryBatch& g, Rect in, RandomGenerator& rng, Transform* props) {
    const float cx = (in.x0 + in.x1) * 0.5f, cz = (in.z0 + in.z1) * 0.5f;
    const float dist = Vector3::Distance({cx, 0, cz}, kCityCentre);
    const float peak = Mathf::Clamp(140.f - dist * 0.38f, 30.f, 140.f);
    std::vector<Rect> lots;
    const int split = rng.Range(0, 3);
    const float gap = 3.f;
    if (split == 0) {
        const float half = rng.Range(20.f, 26.f);
        lots = {{cx - half, cz - half, cx + half, cz + half}};
        // The plaza round it: planters with trees at the corners, benches on the sides.
        for (float ox : {-1.f, 1.f}) {
            for (float oz : {-1.f, 1.f}) {
                const Vector3 p(cx + ox * (half + 7), kKerb, cz + oz * (half + 7));
                g.Block(Surface::Plain, p + Vector3(0, 0.25f, 0), {3.f, 0.5f, 3.f}, Color(0.7f, 0.68f, 0.64f));
                Props::Tree(p + Vector3(0, 0.5f, 0), Props::TreeKind::Broadleaf, rng.Range(0.9f, 1.2f), props);
            }
            Props::Bench(g, {cx + ox * (half + 6), kKerb, cz}, ox > 0 ? -90.f : 90.f);
        }
    } else if (split == 1) {
        const bool alongX = rng.Range(0, 2) == 0;
        const float m = alongX ? cz : cx;
        lots = alongX ? std::vector<Rect>{{in.x0 + 2, in.z0 + 2, in.x1 - 2, m - gap}, {in.x0 + 2, m + gap, in.x1 - 2, in.z1 - 2}}
                      : std::vector<Rect>{{in.x0 + 2, in.z0 + 2, m - gap, in.z1 - 2}, {m + gap, in.z0 + 2, in.x1 - 2, in.z1 - 2}};
    } else {
        lots = {{in.x0, in.z0, cx - gap, cz - gap}, {cx + gap, in.z0, in.x1, cz - gap},
                {in.x0, cz + gap, cx - gap, in.z1}, {cx + gap, cz + gap, in.x1, in.z1}};
    }
    for (const Rect& lot : lots) {
        const float scale = split == 0 ? rng.Range(0.8f, 1.1f) : split == 1 ? rng.Range(0.35f, 0.75f) : rng.Range(0.3f, 0.9f);
        const float h = std::max(5.f, std::round(peak * scale / kFloorHeight)) * kFloorHeight;
        BuildingPlan b = Styled(lot, h, rng, 6, rng.Range(0, 10) < 8);
        if (h > 14 * kFloorHeight) {
            b.facade = Surface::Office;
            b.wall = GlassTint(rng);
        }
        if (h > 60 && rng.Range(0, 2) == 0) b.setback = h * rng.Range(0.45f, 0.7f);
        b.antenna = h > 110;
        Buildings::Add(g, b, rng);
    }
}

// A ring of buildings along the block's edges round a courtyard with trees.
void Perimeter(GeometryBatch& g, Rect in, RandomGenerator& rng, float minH, float maxH, int officeOdds,
               bool shops, const std::vector<Rect>& reserved, Transform* props, bool gables) {
    const float depth = 16.f;
    auto row = [&](bool alongX, float from, float to, float a0, float a1) {
        float p = from;
        while (to - p > 8) {
            float w = std::min(to - p, rng.Range(12.f, 26.f));
            if (to - p - w < 8) w = to - p;
            const Rect r = alongX ? Rect{p, a0, p + w, a1} : Rect{a0, p, a1, p + w};
            p += w;
            if (Blocked(r, reserved)) continue;
            const int floors = static_cast<int>(rng.Range(minH, maxH) / kFloorHeight);
            BuildingPlan b = Styled(r, std::max(2, floors) * kFloorHeight, rng, officeOdds, shops && rng.Range(0, 3));
            if (gables && b.height < 14 && rng.Range(0, 2) == 0) b.roofKind = RoofKind::Gable;
            Buildings::Add(g, b, rng);
        }
    };
    row(true, in.x0, in.x1, in.z1 - depth, in.z1);
    row(true, in.x0, in.x1, in.z0, in.z0 + depth);
    row(false, in.z0 + depth, in.z1 - depth, in.x0, in.x0 + depth);
    row(false, in.z0 + depth, in.z1 - depth, in.x1 - depth, in.x1);
    // The courtyard.
    const Rect yard{in.x0 + depth, in.z0 + depth, in.x1 - depth, in.z1 - depth};
    StreetKit::Patch(g, Surface::Grass, yard.x0, yard.z0, yard.x1, yard.z1, kKerb + 0.01f, Color::white, 8.f);
    for (int k = 0; k < 4; ++k) {
        const Vector3 p(rng.Range(yard.x0 + 4, yard.x1 - 4), kKerb, rng.Range(yard.z0 + 4, yard.z1 - 4));
        if (Blocked({p.x - 2, p.z - 2, p.x + 2, p.z + 2}, reserved)) continue;
        Props::Tree(p, k % 3 ? Props::TreeKind::Broadleaf : Props::TreeKind::Conifer, rng.Range(0.9f, 1.3f), props);
    }
}

void MixedLots(GeometryBatch& g, Rect in, RandomGenerator& rng, float minH, float maxH,
               const std::vector<Rect>& reserved) {
    const float mx = (in.x0 + in.x1) * 0.5f + rng.Range(-10.f, 10.f);
    const float mz = (in.z0 + in.z1) * 0.5f + rng.Range(-10.f, 10.f);
    const Rect lots[4] = {{in.x0, in.z0, mx - 2, mz - 2}, {mx + 2, in.z0, in.x1, mz - 2},
                          {in.x0, mz + 2, mx - 2, in.z1}, {mx + 2, mz + 2, in.x1, in.z1}};
    for (const Rect& lot : lots) {
        if (Blocked(lot, reserved)) continue;
        const float h = std::round(rng.Range(minH, maxH) / kFloorHeight) * kFloorHeight;
        Buildings::Add(g, Styled(lot, h, rng, 4, true), rng);
    }
}

// ---- landmarks ---------------------------------------------------------------------------------

// Steps from a raised edge down to kerb height, `rise` high, descending along x by `outward`
// (+1 or -1) from `edge`.
void Steps(GeometryBatch& g, Vector3 edge, float rise, float width, Color c, float outward) {
    const int n = std::max(1, static_cast<int>(std::ceil(rise / 0.25f)));
    for (int k = 0; k < n; ++k) {
        const float h = rise * (n - k) / n;
        g.Block(Surface::Plain, edge + Vector3(outward * (k * 0.4f + 0.2f), h * 0.5f, 0), {0.4f, h, width}, c);
    }
}

// The second hero's home: a two-room house in the south row whose flat roof is a terrace
// (its floor is the final mission's standing point, one metre below the body's centre).
Rect SafehouseTerrace(GeometryBatch& g, RandomGenerator& rng) {
    const float floorY = kFinalMissionStandPoint.y - 1.f;
    const Rect r{kFinalMissionStandPoint.x - 12, kFinalMissionStandPoint.z - 12.4f, kFinalMissionStandPoint.x + 12,
                 kFinalMissionStandPoint.z + 7.6f};
    BuildingPlan b = Styled(r, floorY - kKerb, rng, 0, false);
    b.facade = Surface::Brick;
    b.wall = Color(0.85f, 0.55f, 0.42f);
    b.roofKind = RoofKind::Terrace;
    b.roof = Color(0.62f, 0.5f, 0.38f);
    Buildings::Add(g, b, rng);
    // Outside stairs up to the terrace from the courtyard.
    Steps(g, {r.x0, kKerb, r.z1 - 2.f}, floorY - kKerb, 1.6f, Color(0.6f, 0.58f, 0.55f), -1.f);
    // Plant tubs and a parasol on the terrace.
    g.Block(Surface::Plain, {r.x1 - 2, floorY + 0.4f, r.z1 - 2}, {1.2f, 0.8f, 1.2f}, Color(0.6f, 0.35f, 0.25f));
    g.Ball(Surface::Plain, {r.x1 - 2, floorY + 1.3f, r.z1 - 2}, {0.8f, 0.7f, 0.8f}, Color(0.3f, 0.55f, 0.25f));
    g.Column(Surface::Plain, {r.x0 + 5, floorY, r.z0 + 5}, 0.05f, 2.2f, 4, Color(0.3f, 0.3f, 0.3f), false);
    g.Cone(Surface::Plain, {r.x0 + 5, floorY + 2.0f, r.z0 + 5}, 1.6f, 0.6f, 8, Color(0.95f, 0.45f, 0.25f));
    return {r.x0 - 8, r.z0 - 1, r.x1 + 1, r.z1 + 3};
}

// A porch one metre up at a sleeping spot with its bed, and the building it belongs to behind it.
Rect SleepPorch(GeometryBatch& g, RandomGenerator& rng, Vector3 spot, Vector3 bed, float bedYaw, Surface facade,
                Color wall, float storeys, bool motel) {
    const float floorY = spot.y - 1.f;
    const Rect porch{spot.x - 4, spot.z - 4, spot.x + 4, spot.z + 4};
    g.Block(Surface::Plain, {spot.x, (floorY + kKerb) * 0.5f, spot.z}, {8, floorY - kKerb, 8},
            Color(0.62f, 0.48f, 0.34f));
    Steps(g, {porch.x1, kKerb, spot.z}, floorY - kKerb, 2.f, Color(0.6f, 0.58f, 0.55f), 1.f);
    const float w = motel ? 44.f : 14.f;
    const Rect house{porch.x0 - w, spot.z - 8, porch.x0, spot.z + 8};
    BuildingPlan b = Styled(house, storeys * kFloorHeight, rng, 0, false);
    b.facade = facade;
    b.wall = wall;
    b.roofKind = motel ? RoofKind::Flat : RoofKind::Gable;
    b.roof = motel ? Color(0.4f, 0.4f, 0.42f) : Color(0.55f, 0.28f, 0.22f);
    Buildings::Add(g, b, rng);
    // A porch roof on posts.
    g.Block(Surface::Plain, {spot.x, floorY + 3.f, spot.z}, {8.4f, 0.25f, 8.4f}, b.wall * 0.8f, false);
    for (float ox : {-3.8f, 3.8f}) {
        for (float oz : {-3.8f, 3.8f}) {
            g.Block(Surface::Plain, {spot.x + ox, floorY + 1.5f, spot.z + oz}, {0.2f, 3.f, 0.2f}, Color::white);
        }
    }
    // The bed the sleep button offers, where the sleep scene lays the hero down (its bed lies
    // 0.65 m along the placement's x): a bit narrower and lower than the scene's own, so that
    // one covers it while it shows. The motel's placement stands low, so there it is a
    // mattress on the boards.
    const Vector3 bedAt = bed + Quaternion::Euler(0.f, bedYaw, 0.f) * Vector3(0.65f, 0.f, 0.f);
    const float bedTop = std::max(std::min(floorY + 0.5f, bed.y + 0.16f), floorY + 0.14f);
    const float frame = std::max(bedTop - floorY - 0.12f, 0.f);
    const Color wood(0.45f, 0.3f, 0.18f), sheet(0.93f, 0.92f, 0.88f);
    if (frame > 0.05f) {
        g.Block(Surface::Plain, {bedAt.x, floorY + frame * 0.5f, bedAt.z}, {0.98f, frame, 2.08f}, wood, true, bedYaw);
    }
    g.Block(Surface::Plain, {bedAt.x, bedTop - 0.06f, bedAt.z}, {0.94f, 0.12f, 2.f}, sheet, true, bedYaw);
    const Vector3 pillow = bedAt + Quaternion::Euler(0.f, bedYaw, 0.f) * Vector3(0.f, 0.f, -0.78f);
    g.Block(Surface::Plain, {pillow.x, bedTop + 0.04f, pillow.z}, {0.66f, 0.08f, 0.32f}, Color::white, false, bedYaw);
    if (motel) {
        // The motel's sign on a pole by the street.
        g.Column(Surface::Metal, {spot.x - 10, kKerb, house.z0 - 8}, 0.2f, 8.f, 6, Color(0.3f, 0.3f, 0.32f), true);
        g.Box(Surface::Glow, {spot.x - 10, kKerb + 8.8f, house.z0 - 8}, {5.f, 1.8f, 0.4f}, Color(1.f, 0.35f, 0.45f),
              false);
    }
    return {house.x0 - 2, house.z0 - 2, porch.x1 + 6, house.z1 + 2};
}

// The central park: lawns, crossing paths, a fountain, trees and the basketball court.
void Park(GeometryBatch& g, Rect in, RandomGenerator& rng, Transform* props) {
    const float cx = (in.x0 + in.x1) * 0.5f, cz = (in.z0 + in.z1) * 0.5f, y = kKerb + 0.01f;
    StreetKit::Patch(g, Surface::Grass, in.x0, in.z0, in.x1, in.z1, y, Color::white, 8.f);
    StreetKit::Patch(g, Surface::Sidewalk, cx - 2.5f, in.z0, cx + 2.5f, in.z1, y + 0.01f, Color(0.95f, 0.9f, 0.8f), 3.f);
    StreetKit::Patch(g, Surface::Sidewalk, in.x0, cz - 2.5f, in.x1, cz + 2.5f, y + 0.01f, Color(0.95f, 0.9f, 0.8f), 3.f);
    StreetKit::Patch(g, Surface::Sidewalk, cx - 9, cz - 9, cx + 9, cz + 9, y + 0.02f, Color(0.95f, 0.9f, 0.8f), 3.f);
    g.Column(Surface::Plain, {cx, y, cz}, 6.f, 0.8f, 16, Color(0.75f, 0.74f, 0.72f));
    g.Column(Surface::Glow, {cx, y + 0.05f, cz}, 5.4f, 0.8f, 16, Color(0.45f, 0.7f, 0.85f), false);
    g.Column(Surface::Plain, {cx, y + 0.8f, cz}, 0.8f, 2.2f, 8, Color(0.8f, 0.79f, 0.76f), false);
    g.Ball(Surface::Glow, {cx, y + 3.2f, cz}, {0.9f, 0.6f, 0.9f}, Color(0.7f, 0.88f, 0.95f));
    for (int k = 0; k < 8; ++k) {
        const float a = k * Mathf::PI / 4 + Mathf::PI / 8;
        Props::Bench(g, {cx + std::sin(a) * 8.f, y, cz + std::cos(a) * 8.f}, a * Mathf::Rad2Deg + 180.f);
    }
    // The helipad in the south-west lawn: a dark square, a white ring and the H.
    const Vector3 pad = kCityHelipad;
    const float padY = y + 0.02f, markY = y + 0.03f;
    StreetKit::Patch(g, Surface::Plain, pad.x - 8, pad.z - 8, pad.x + 8, pad.z + 8, padY, Color(0.3f, 0.32f, 0.3f), 1.f);
    for (int k = 0; k < 24; ++k) {
        const float a = k * Mathf::PI / 12;
        const float cx2 = pad.x + std::sin(a) * 6.f, cz2 = pad.z + std::cos(a) * 6.f;
        StreetKit::Patch(g, Surface::Plain, cx2 - 0.4f, cz2 - 0.4f, cx2 + 0.4f, cz2 + 0.4f, markY, Color::white, 1.f);
    }
    StreetKit::Patch(g, Surface::Plain, pad.x - 2.5f, pad.z - 3.f, pad.x - 1.5f, pad.z + 3.f, markY, Color::white, 1.f);
    StreetKit::Patch(g, Surface::Plain, pad.x + 1.5f, pad.z - 3.f, pad.x + 2.5f, pad.z + 3.f, markY, Color::white, 1.f);
    StreetKit::Patch(g, Surface::Plain, pad.x - 1.5f, pad.z - 0.5f, pad.x + 1.5f, pad.z + 0.5f, markY, Color::white, 1.f);
    const Rect padClear{pad.x - kCityHelipadClear, pad.z - kCityHelipadClear, pad.x + kCityHelipadClear,
                        pad.z + kCityHelipadClear};
    // Trees in the four lawns, kept off the paths, the court and the helipad.
    const Rect court{in.x1 - 34, in.z1 - 22, in.x1 - 4, in.z1 - 4};
    for (int k = 0; k < 26; ++k) {
        const float x = rng.Range(in.x0 + 3, in.x1 - 3), z = rng.Range(in.z0 + 3, in.z1 - 3);
        const Rect crown{x - 3, z - 3, x + 3, z + 3};
        if (std::abs(x - cx) < 6 || std::abs(z - cz) < 6 || crown.Overlaps(court) || crown.Overlaps(padClear)) continue;
        const auto kind = k % 4 == 0 ? Props::TreeKind::Conifer : k % 4 == 1 ? Props::TreeKind::Birch
                                                                            : Props::TreeKind::Broadleaf;
        Props::Tree({x, y, z}, kind, rng.Range(0.9f, 1.4f), props);
    }
    // Basketball court: coloured floor, white lines, two posts and boards (the rings and nets
    // come with the basketball game, in the base scene).
    StreetKit::Patch(g, Surface::Plain, court.x0, court.z0, court.x1, court.z1, y + 0.02f, Color(0.25f, 0.45f, 0.7f), 1.f);
    StreetKit::Patch(g, Surface::Plain, court.x0 + 2, court.z0 + 2, court.x1 - 2, court.z1 - 2, y + 0.03f,
                     Color(0.8f, 0.42f, 0.25f), 1.f);
    const float ccx = (court.x0 + court.x1) * 0.5f, ccz = (court.z0 + court.z1) * 0.5f;
    StreetKit::Patch(g, Surface::Plain, ccx - 0.1f, court.z0 + 2, ccx + 0.1f, court.z1 - 2, y + 0.04f, Color::white, 1.f);
    for (float side : {-1.f, 1.f}) {
        const float hx = ccx + side * 12.5f;
        g.Block(Surface::Metal, {hx, y + 1.6f, ccz}, {0.2f, 3.2f, 0.2f}, Color(0.3f, 0.3f, 0.32f));
        g.Block(Surface::Plain, {hx - side * 0.3f, y + 3.3f, ccz}, {0.1f, 1.1f, 1.8f}, Color::white, false);
    }
    g.Box(Surface::Metal, {ccx, y + 1.5f, court.z0 - 0.5f}, {court.x1 - court.x0, 3.f, 0.05f}, Color(0.3f, 0.35f, 0.3f),
          true);
}

// The gun shop's plaza: paving for the shop, the lock-ups and the garages to stand on.
void GunShopPlaza(GeometryBatch& g, Rect in) {
    StreetKit::Patch(g, Surface::Sidewalk, in.x0, in.z0, in.x1, in.z1, kKerb + 0.005f, Color(0.9f, 0.88f, 0.84f), 6.f);
}

// Police headquarters on the plaza block: a stone building with a blue band and a car park.
void PoliceHeadquarters(GeometryBatch& g, Rect in, RandomGenerator& rng) {
    const Rect hq{in.x0 + 4, in.z1 - 36, in.x1 - 20, in.z1 - 4};
    BuildingPlan b = Styled(hq, 5 * kFloorHeight, rng, 0, false);
    b.facade = Surface::Flats;
    b.wall = Color(0.86f, 0.86f, 0.9f);
    Buildings::Add(g, b, rng);
    g.Block(Surface::Glow, {(hq.x0 + hq.x1) * 0.5f, kKerb + 4.2f, hq.z0 - 0.1f}, {hq.x1 - hq.x0 - 6, 1.f, 0.3f},
            Color(0.15f, 0.35f, 0.85f), false);
    StreetKit::Patch(g, Surface::Asphalt, in.x0 + 4, in.z0 + 4, in.x1 - 4, hq.z0 - 4, kKerb + 0.01f, Color::white, 4.f);
    for (float x = in.x0 + 8; x < in.x1 - 8; x += 3.f) {
        StreetKit::Patch(g, Surface::Plain, x, in.z0 + 8, x + 0.15f, in.z0 + 14, kKerb + 0.02f, Color::white, 1.f);
    }
    TailGates::CarParkEntrance(g, in.x0 + 4, in.x1 - 4, in.z0 + 4.5f, kKerb + 0.01f);
    BuildingPlan tower = Styled({in.x1 - 18, in.z1 - 30, in.x1 - 4, in.z1 - 4}, 9 * kFloorHeight, rng, 10, false);
    Buildings::Add(g, tower, rng);
}

// ---- the harbour front -----------------------------------------------------------------------------

void Crane(GeometryBatch& g, float x, float z, Color paint) {
    const float legH = 26.f, spread = 7.f;
    for (float ox : {-spread, spread}) {
        for (float oz : {-6.f, 6.f}) g.Block(Surface::Metal, {x + ox, legH * 0.5f, z + oz}, {0.9f, legH, 0.9f}, paint);
        g.Beam(Surface::Metal, {x + ox, 2, z - 6}, {x + ox, legH - 2, z + 6}, 0.4f, paint);
    }
    g.Block(Surface::Metal, {x, legH + 1, z - 8}, {2 * spread + 1, 2.f, 44.f}, paint, false);  // boom over the water
    g.Block(Surface::Plain, {x, legH - 1.5f, z - 2}, {4.f, 3.f, 4.f}, Color(0.9f, 0.9f, 0.88f), false);  // cab
    g.Block(Surface::Metal, {x, legH + 5, z + 6}, {2.f, 8.f, 2.f}, paint, false);
    g.Beam(Surface::Metal, {x, legH + 9, z + 6}, {x, legH + 2, z - 29}, 0.25f, Color(0.2f, 0.2f, 0.2f));
    g.Beam(Surface::Metal, {x, legH, z - 22}, {x, 6, z - 22}, 0.08f, Color(0.15f, 0.15f, 0.15f));
}

// A face turned so that it looks away from `inside` (a point within the solid).
void Outward(GeometryBatch& g, Surface s, std::array<Vector3, 4> p, Color c, Vector3 inside) {
    const Vector3 n = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
    if (Vector3::Dot(n, (p[0] + p[2]) * 0.5f - inside) < 0) std::swap(p[1], p[3]);
    g.Quad(s, p, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, c);
}

// A moored motor boat or yacht along z, bow to +z: a hull that narrows to a pointed bow and
// in towards the keel, a white sheer line, a deck, a cabin with windows and a flying bridge,
// and on some a mast with its boom.
void Boat(GeometryBatch& g, Vector3 at, float length, Color hull, RandomGenerator& rng) {
    const float w = length * 0.32f, L = length;
    const float deckY = 1.6f, keelY = -0.6f;
    // The deck's outline and the keel's, stern left round by the bow to stern right.
    const std::array<Vector2, 5> deck = {{{-w * 0.5f, -L * 0.5f}, {-w * 0.5f, L * 0.15f}, {0.f, L * 0.5f},
                                          {w * 0.5f, L * 0.15f}, {w * 0.5f, -L * 0.5f}}};
    const std::array<Vector2, 5> keel = {{{-w * 0.28f, -L * 0.47f}, {-w * 0.22f, L * 0.12f}, {0.f, L * 0.4f},
                                          {w * 0.22f, L * 0.12f}, {w * 0.28f, -L * 0.47f}}};
    auto top = [&](int i, float y) { return at + Vector3(deck[i].x, y, deck[i].y); };
    auto low = [&](int i) { return at + Vector3(keel[i].x, keelY, keel[i].y); };
    const Vector3 inside = at + Vector3(0, 0.5f, 0);
    const float sheer = deckY - 0.3f;
    for (int i = 0; i + 1 < 5; ++i) {
        Outward(g, Surface::Plain, {low(i), top(i, sheer), top(i + 1, sheer), low(i + 1)}, hull, inside);
        Outward(g, Surface::Plain, {top(i, sheer), top(i, deckY), top(i + 1, deckY), top(i + 1, sheer)}, Color::white,
                inside);
    }
    // The transom, and the deck laid over the top.
    Outward(g, Surface::Plain, {low(0), top(0, deckY), top(4, deckY), low(4)}, hull * 0.85f, inside);
    const Color teak(0.72f, 0.58f, 0.4f);
    Outward(g, Surface::Plain, {top(0, deckY), top(1, deckY), top(3, deckY), top(4, deckY)}, teak, at);
    g.Triangle(Surface::Plain, {top(1, deckY), top(2, deckY), top(3, deckY)},
               {Vector2(0, 0), Vector2(0.5f, 1), Vector2(1, 0)}, teak);
    g.SolidBox(at + Vector3(0, (deckY + keelY) * 0.5f, 0), {w, deckY - keelY, L * 0.9f});
    // Cabin with a window band all round and a flying bridge on its roof.
    const float cz = -L * 0.08f, cl = L * 0.36f, cw = w * 0.72f;
    const Color white(0.95f, 0.95f, 0.93f);
    g.Block(Surface::Plain, at + Vector3(0, deckY + 0.7f, cz), {cw, 1.4f, cl}, white, false);
    g.Block(Surface::Office, at + Vector3(0, deckY + 0.95f, cz), {cw + 0.04f, 0.5f, cl + 0.04f}, Color(0.55f, 0.65f, 0.75f),
            false);
    g.Block(Surface::Plain, at + Vector3(0, deckY + 1.45f, cz - 0.2f), {cw + 0.3f, 0.1f, cl + 0.6f}, white, false);
    g.Block(Surface::Plain, at + Vector3(0, deckY + 1.75f, cz + cl * 0.15f), {cw * 0.6f, 0.5f, 0.15f},
            Color(0.3f, 0.4f, 0.5f), false);  // the bridge's screen
    // Rails round the foredeck.
    for (int side : {1, 3}) {
        const Vector3 a = top(side, deckY + 0.6f), b = top(2, deckY + 0.6f);
        g.Beam(Surface::Metal, a, b, 0.04f, Color(0.85f, 0.86f, 0.88f));
        g.Beam(Surface::Metal, a, top(side == 1 ? 0 : 4, deckY + 0.6f), 0.04f, Color(0.85f, 0.86f, 0.88f));
    }
    if (rng.Range(0, 2)) {
        // A sailing yacht: mast, boom and the furled sail along it.
        const Vector3 foot = at + Vector3(0, deckY + 1.5f, cz + cl * 0.5f + 0.4f);
        g.Column(Surface::Metal, foot, 0.09f, L * 0.75f, 6, Color::white, false);
        g.Beam(Surface::Metal, foot + Vector3(0, 0.9f, 0), foot + Vector3(0, 0.9f, -L * 0.38f), 0.08f, Color::white);
        g.Beam(Surface::Plain, foot + Vector3(0, 1.05f, -0.2f), foot + Vector3(0, 1.05f, -L * 0.36f), 0.22f,
               Color(0.2f, 0.3f, 0.55f));
        g.Beam(Surface::Metal, foot + Vector3(0, L * 0.75f, 0), top(2, deckY), 0.02f, Color(0.7f, 0.7f, 0.7f));
    } else {
        // A motor boat: a radar arch over the cabin roof.
        const Vector3 arch = at + Vector3(0, deckY + 1.5f, cz - cl * 0.3f);
        for (float sx : {-1.f, 1.f}) g.Beam(Surface::Metal, arch + Vector3(sx * cw * 0.45f, 0, 0),
                                            arch + Vector3(sx * cw * 0.3f, 1.2f, 0), 0.08f, Color::white);
        g.Beam(Surface::Metal, arch + Vector3(-cw * 0.3f, 1.2f, 0), arch + Vector3(cw * 0.3f, 1.2f, 0), 0.08f,
               Color::white);
        g.Column(Surface::Plain, arch + Vector3(0, 1.25f, 0), 0.25f, 0.15f, 8, Color(0.2f, 0.2f, 0.22f), false);
    }
}

void HarbourFront(GeometryBatch& g, RandomGenerator& rng, Transform* props) {
    const float xa = kCityX0, xb = StreetX(kBlocks) + 6, za = kCoastZ, zb = StreetZ(0) - kRoadWidth * 0.5f;
    // The apron on both sides of the bridge avenue, which runs on to the bridge.
    StreetKit::Patch(g, Surface::Asphalt, xa, za, kBridgeX - 6, zb, 0, Color(0.92f, 0.9f, 0.86f), 4.f);
    StreetKit::Patch(g, Surface::Asphalt, kBridgeX + 6, za, xb, zb, 0, Color(0.92f, 0.9f, 0.86f), 4.f);
    StreetKit::Road(g, {kBridgeX, 0, zb}, {kBridgeX, 0, za}, kRoadWidth);
    StreetKit::RoadSkirt(g, {kBridgeX, 0, za}, {kBridgeX, 0, za - kSeamSkirt}, kRoadWidth);  // onto the bridge
    // Quay wall and a yellow safety edge.
    g.Quad(Surface::Plain, {Vector3(xa, kSeabed, za), Vector3(xa, 0, za), Vector3(xb, 0, za), Vector3(xb, kSeabed, za)},
           {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, Color(0.5f, 0.5f, 0.48f), true);
    StreetKit::Patch(g, Surface::Plain, xa, za, xb, za + 0.6f, 0.02f, Color(0.95f, 0.8f, 0.2f), 1.f);
    for (float x = xa + 10; x < xb; x += 18) {
        if (std::abs(x - kBridgeX) < 10) continue;
        g.Column(Surface::Plain, {x, 0, za + 1.2f}, 0.3f, 0.7f, 6, Color(0.2f, 0.2f, 0.22f), true);  // bollard
    }
    // Cranes and container stacks east of the bridge.
    const Color cranePaint[3] = {Color(0.9f, 0.35f, 0.15f), Color(0.85f, 0.2f, 0.18f), Color(0.95f, 0.6f, 0.1f)};
    for (int k = 0; k < 3; ++k) Crane(g, 190.f + k * 65.f, za + 14, cranePaint[k]);
    const Color boxes[] = {Color(0.75f, 0.2f, 0.16f), Color(0.15f, 0.35f, 0.7f), Color(0.2f, 0.55f, 0.3f),
                           Color(0.9f, 0.55f, 0.12f), Color(0.85f, 0.85f, 0.82f), Color(0.45f, 0.45f, 0.5f),
                           Color(0.55f, 0.2f, 0.5f)};
    for (float x = 150; x < 390; x += 14) {
        for (float z = za + 40; z < zb - 12; z += 3.2f) {
            if (rng.Range(0, 6) == 0) continue;
            const int high = rng.Range(1, 4);
            for (int k = 0; k < high; ++k) {
                g.Block(Surface::Metal, {x, 1.3f + k * 2.6f, z}, {12.f, 2.6f, 2.5f}, boxes[rng.Range(0, 7)]);
            }
        }
    }
    // Wooden piers to the west with boats alongside.
    const Color wood(0.55f, 0.42f, 0.3f);
    for (float px : {-320.f, -200.f, -80.f}) {
        g.Block(Surface::Plain, {px, -0.2f, za - 45}, {8.f, 0.4f, 90.f}, wood, true);
        for (float z = za - 5; z > za - 90; z -= 10) {
            for (float ox : {-3.6f, 3.6f}) g.Block(Surface::Plain, {px + ox, (kSeabed - 0.4f) * 0.5f, z},
                                                  {0.5f, -kSeabed, 0.5f}, wood * 0.7f, false);
        }
        for (int k = 0; k < 3; ++k) {
            const Color hull = boxes[rng.Range(0, 7)];
            Boat(g, {px + (k % 2 ? 9.f : -9.f), kSeaLevel, za - 20 - k * 25}, rng.Range(10.f, 16.f), hull, rng);
        }
        for (float z = za - 10; z > za - 90; z -= 20) Props::Lamp(g, {px + 3.5f, 0, z}, Vector3::left);
    }
    // Breakwater and lighthouse east of the cranes.
    for (float x = xb; x < xb + 110; x += 7) {
        g.Block(Surface::Plain, {x, (kSeabed + 1.2f) * 0.5f, za - 3 - (x - xb) * 0.3f}, {7.5f, 1.2f - kSeabed, 9.f},
                Color(0.55f, 0.54f, 0.52f) * rng.Range(0.85f, 1.05f));
    }
    const Vector3 light(xb + 112, 1.2f, za - 36);
    g.Column(Surface::Plain, light, 3.2f, 2.f, 12, Color(0.6f, 0.6f, 0.58f));
    for (int k = 0; k < 5; ++k) {
        g.Column(Surface::Plain, light + Vector3(0, 2 + k * 4.f, 0), 2.4f - k * 0.2f, 4.f, 12,
                 k % 2 ? Color(0.95f, 0.95f, 0.93f) : Color(0.85f, 0.15f, 0.12f));
    }
    g.Column(Surface::Glow, light + Vector3(0, 22, 0), 1.3f, 2.f, 8, Color(1.f, 0.95f, 0.7f), false);
    g.Cone(Surface::Metal, light + Vector3(0, 24, 0), 1.8f, 2.f, 8, Color(0.2f, 0.22f, 0.2f));
    // A goods line along the apron: two rails on sleepers.
    for (float x = xa; x < xb; x += 40) {
        const float x1 = std::min(xb, x + 40);
        for (float side : {-0.75f, 0.75f}) {
            g.Beam(Surface::Metal, {x, 0.08f, za + 62 + side}, {x1, 0.08f, za + 62 + side}, 0.12f, Color(0.35f, 0.33f, 0.32f));
        }
        for (float sx = x; sx < x1; sx += 1.2f) {
            g.Block(Surface::Plain, {sx + 0.6f, 0.03f, za + 62}, {0.3f, 0.06f, 2.4f}, Color(0.42f, 0.34f, 0.26f), false);
        }
    }
    // Fish market and sheds on the west apron, with crates, pallets and parked lorries.
    BuildingPlan market;
    market.x0 = -390, market.x1 = -250, market.z0 = za + 18, market.z1 = za + 44, market.base = 0;
    market.height = 7.f, market.facade = Surface::Brick, market.wall = Color(0.72f, 0.45f, 0.36f);
    market.roofKind = RoofKind::Gable, market.roof = Color(0.35f, 0.45f, 0.5f);
    Buildings::Add(g, market, rng);
    for (int k = 0; k < 3; ++k) {
        BuildingPlan shed;
        shed.x0 = -230 + k * 55.f, shed.x1 = shed.x0 + 40, shed.z0 = za + 16, shed.z1 = za + 46, shed.base = 0;
        shed.height = rng.Range(8.f, 11.f), shed.facade = Surface::Flats;
        shed.wall = Pick(rng, {Color(0.62f, 0.7f, 0.74f), Color(0.8f, 0.78f, 0.7f), Color(0.6f, 0.66f, 0.58f)});
        shed.roofKind = RoofKind::Gable, shed.roof = Color(0.5f, 0.52f, 0.55f);
        Buildings::Add(g, shed, rng);
        for (float x = shed.x0 + 4; x < shed.x1 - 6; x += 12) {
            g.Block(Surface::Metal, {x + 3, 2.5f, shed.z1 + 0.05f}, {6.f, 5.f, 0.1f}, Color(0.45f, 0.47f, 0.5f), false);
        }
    }
    for (int k = 0; k < 40; ++k) {
        const Vector3 p(rng.Range(-390.f, -80.f), 0, rng.Range(za + 50.f, za + 56.f));
        const int high = rng.Range(1, 4);
        for (int h = 0; h < high; ++h) {
            g.Block(Surface::Plain, p + Vector3(0, 0.45f + h * 0.9f, 0), {1.2f, 0.9f, 1.2f},
                    Pick(rng, {Color(0.62f, 0.48f, 0.32f), Color(0.7f, 0.56f, 0.38f), Color(0.3f, 0.45f, 0.65f)}));
        }
    }
    for (int k = 0; k < 6; ++k) {
        const float x = -370.f + k * 48.f;
        g.Block(Surface::Metal, {x, 1.8f, za + 76}, {2.5f, 2.6f, 8.f}, boxes[k % 7]);
        g.Block(Surface::Plain, {x, 1.6f, za + 81.5f}, {2.5f, 2.2f, 2.4f}, Color(0.9f, 0.9f, 0.88f));
        for (float oz : {-2.5f, 2.5f, 81.5f - 76.f}) {
            for (float ox : {-1.25f, 1.25f}) {
                g.Block(Surface::Plain, {x + ox, 0.5f, za + 76 + oz}, {0.35f, 1.f, 1.f}, Color(0.12f, 0.12f, 0.12f), false);
            }
        }
    }
    // Harbour master's office on the apron and a few lamps.
    BuildingPlan office = Styled({-30, za + 20, 20, za + 45}, 3 * kFloorHeight, rng, 0, true);
    office.base = 0;
    office.facade = Surface::Flats;
    office.wall = Color(0.95f, 0.93f, 0.88f);
    office.shopSign = Color(0.2f, 0.45f, 0.8f);
    Buildings::Add(g, office, rng);
    for (float x = xa + 30; x < xb; x += 45) Props::Lamp(g, {x, 0, za + 3}, Vector3::back);
    (void)props;
}

void Warehouses(GeometryBatch& g, Rect in, RandomGenerator& rng, const std::vector<Rect>& reserved) {
    const float mx = (in.x0 + in.x1) * 0.5f + rng.Range(-8.f, 8.f);
    const Rect halves[2] = {{in.x0, in.z0, mx - 3, in.z1 - 6}, {mx + 3, in.z0 + 6, in.x1, in.z1}};
    for (const Rect& r : halves) {
        if (Blocked(r, reserved)) continue;
        BuildingPlan b;
        b.x0 = r.x0, b.z0 = r.z0, b.x1 = r.x1, b.z1 = r.z1, b.base = kKerb;
        b.height = rng.Range(8.f, 14.f);
        if (rng.Range(0, 2)) {
            b.facade = Surface::Brick;
            b.wall = BrickTint(rng);
        } else {
            b.facade = Surface::Flats;
            b.wall = Pick(rng, {Color(0.7f, 0.75f, 0.78f), Color(0.82f, 0.8f, 0.72f), Color(0.6f, 0.68f, 0.62f)});
        }
        b.roofKind = rng.Range(0, 2) ? RoofKind::Gable : RoofKind::Flat;
        b.roof = Pick(rng, {Color(0.5f, 0.52f, 0.55f), Color(0.45f, 0.3f, 0.25f), Color(0.3f, 0.42f, 0.5f)});
        Buildings::Add(g, b, rng);
        // Loading doors.
        for (float x = r.x0 + 4; x < r.x1 - 6; x += 9) {
            g.Block(Surface::Metal, {x + 2, kKerb + 2.2f, r.z0 - 0.05f}, {4.f, 4.4f, 0.1f}, Color(0.4f, 0.42f, 0.45f),
                    false);
        }
    }
}

// ---- the grid --------------------------------------------------------------------------------------

bool InGrid(int i, int j) { return i >= 0 && j >= 0 && i < kBlocks && j < kBlocks; }

// Which part of a street between two blocks district d lays: all of it when both sides are
// d's (or the only side is), its own half when the sides belong to different districts, so
// the seam between two districts' navigation tiles runs along the centre line.
std::optional<StreetKit::RoadPart> PartOf(District d, int ai, int aj, int bi, int bj, StreetKit::RoadPart aHalf,
                                          StreetKit::RoadPart bHalf) {
    const bool a = InGrid(ai, aj) && DistrictOf(ai, aj) == d, b = InGrid(bi, bj) && DistrictOf(bi, bj) == d;
    const bool aOther = InGrid(ai, aj) && !a, bOther = InGrid(bi, bj) && !b;
    if (a && (b || !InGrid(bi, bj))) return StreetKit::RoadPart::Whole;
    if (b && !InGrid(ai, aj)) return StreetKit::RoadPart::Whole;
    if (a && bOther) return aHalf;
    if (b && aOther) return bHalf;
    return std::nullopt;
}

// The block that owns a quarter of crossing (i, j): the one that quarter touches, or the
// nearest one along the border streets.
District QuarterOwner(int i, int j, int dx, int dz) {
    return DistrictOf(std::clamp(i + (dx > 0 ? 0 : -1), 0, kBlocks - 1), std::clamp(j + (dz > 0 ? 0 : -1), 0, kBlocks - 1));
}

StreetKit::RoadPart Other(StreetKit::RoadPart p) {
    return p == StreetKit::RoadPart::Left ? StreetKit::RoadPart::Right : StreetKit::RoadPart::Left;
}

void Streets(GeometryBatch& g, District d) {
    using StreetKit::RoadPart;
    const float h = kRoadWidth * 0.5f;
    for (int i = 0; i < kCityStreets; ++i) {
        for (int j = 0; j < kCityStreets; ++j) {
            const float x = StreetX(i), z = StreetZ(j);
            unsigned quarters = 0;
            for (unsigned q = 0; q < 4; ++q) {
                const bool highwayHalf = i == kBlocks && (q & 1) && z == kHighwayZ;  // laid by the highway
                if (!highwayHalf && QuarterOwner(i, j, q & 1 ? 1 : -1, q & 2 ? 1 : -1) == d) quarters |= 1u << q;
            }
            StreetKit::CrossingFloor(g, x, z, kRoadWidth, quarters);
            if (quarters != 0 && quarters != 0xF) StreetKit::CrossingSkirt(g, x, z, kRoadWidth, ~quarters & 0xF);
            if (DistrictOf(std::clamp(i, 0, kBlocks - 1), std::clamp(j, 0, kBlocks - 1)) == d) {
                StreetKit::Zebras(g, x, z, kRoadWidth, j < kBlocks, i < kBlocks, j > 0 || i == 5, i > 0);
                // Signals where streets cross inside the grid (not on its edges).
                if (i > 0 && j > 0 && i < kBlocks && j < kBlocks) StreetKit::TrafficLights(g, x, z, kRoadWidth);
            }
            // North-south piece above this crossing, between blocks (i-1, j) and (i, j).
            if (j < kBlocks) {
                if (auto part = PartOf(d, i - 1, j, i, j, RoadPart::Left, RoadPart::Right)) {
                    const Vector3 a(x, 0, z + h), b(x, 0, StreetZ(j + 1) - h);
                    StreetKit::Road(g, a, b, kRoadWidth, *part);
                    if (*part != RoadPart::Whole) StreetKit::RoadSkirt(g, a, b, kRoadWidth, Other(*part));
                }
            }
            // East-west piece right of this crossing, between blocks (i, j-1) and (i, j).
            if (i < kBlocks) {
                if (auto part = PartOf(d, i, j - 1, i, j, RoadPart::Right, RoadPart::Left)) {
                    const Vector3 a(x + h, 0, z), b(StreetX(i + 1) - h, 0, z);
                    StreetKit::Road(g, a, b, kRoadWidth, *part);
                    if (*part != RoadPart::Whole) StreetKit::RoadSkirt(g, a, b, kRoadWidth, Other(*part));
                }
            }
        }
    }
}

void Blocks(GeometryBatch& g, District d, Transform* props) {
    RandomGenerator rng(1000u + static_cast<uint32_t>(d) * 97u);
    for (int i = 0; i < kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j) {
            if (DistrictOf(i, j) != d) continue;
            const float e = kRoadWidth * 0.5f;
            const float bx0 = StreetX(i) + e, bz0 = StreetZ(j) + e, bx1 = StreetX(i + 1) - e, bz1 = StreetZ(j + 1) - e;
            const Rect in = Inner(i, j);
            std::vector<Rect> reserved;
            const bool park = d == District::Centre && i == 4 && j == 4;
            const bool plaza = d == District::Centre && i == 3 && j == 3;
            // The gun shop, its lock-ups and the garages stand here, built with the base scene.
            const bool gunShopPlaza = d == District::Centre && i == 2 && j == 3;
            const bool avenue = i == 3 || i == 4 || j == 4;  // blocks along the two main avenues
            StreetKit::Block(g, bx0, bz0, bx1, bz1, kSidewalk, Surface::Sidewalk);
            const uint32_t seed = static_cast<uint32_t>(i * 31 + j * 7 + 1);
            switch (d) {
                case District::Centre:
                    StreetKit::Furnish(g, bx0, bz0, bx1, bz1, 30.f, avenue || park, true, props, seed);
                    if (park) Park(g, in, rng, props);
                    else if (plaza) PoliceHeadquarters(g, in, rng);
                    else if (gunShopPlaza) GunShopPlaza(g, in);
                    else Towers(g, in, rng, props);
                    break;
                case District::West:
                    StreetKit::Furnish(g, bx0, bz0, bx1, bz1, 28.f, true, false, props, seed);
                    if (i == 1 && j == 2) reserved.push_back(SafehouseTerrace(g, rng));
                    Perimeter(g, in, rng, 9.f, 30.f, 1, i == 1, reserved, props, true);
                    break;
                case District::East:
                    StreetKit::Furnish(g, bx0, bz0, bx1, bz1, 30.f, j % 2 == 0, true, props, seed);
                    // The car showroom stands on this block's street side, built with the base scene.
                    if (i == 7 && j == 2) reserved.push_back({330.f, -366.f, 370.f, -336.f});
                    // The bowling alley stands on the same block's north side, built with the base scene.
                    if (i == 7 && j == 2) reserved.push_back({Bowling::kHallLot[0], Bowling::kHallLot[1], Bowling::kHallLot[2], Bowling::kHallLot[3]});
                    if (i == 6 && j == 7) {
                        reserved.push_back(SleepPorch(g, rng, kSleepSpots[0], GameManager::kSleepSpotNear, 0.f, Surface::Flats,
                                                      Color(0.98f, 0.9f, 0.75f), 2, false));
                        Perimeter(g, in, rng, 8.f, 18.f, 2, false, reserved, props, true);
                    } else if ((i + j) % 3 == 0) {
                        Perimeter(g, in, rng, 12.f, 34.f, 3, true, reserved, props, false);
                    } else {
                        MixedLots(g, in, rng, 14.f, 52.f, reserved);
                    }
                    break;
                case District::Harbour:
                    StreetKit::Furnish(g, bx0, bz0, bx1, bz1, 34.f, false, false, props, seed);
                    if (i == 1) reserved.push_back(SleepPorch(g, rng, kSleepSpots[1], GameManager::kSleepSpotFar,
                                                              GameManager::kSleepFarYaw, Surface::Flats,
                                                              Color(0.95f, 0.85f, 0.6f), 1, true));
                    Warehouses(g, in, rng, reserved);
                    break;
            }
        }
    }
    if (d == District::Harbour) HarbourFront(g, rng, props);
}

}  // namespace

District DistrictOf(int i, int j) {
    if (j == 0) return District::Harbour;
    if (i <= 1) return District::West;
    if (i >= 6) return District::East;
    return District::Centre;
}

namespace {

// Spike strips the police left across one lane, mid-block on streets a driver leaving the
// centre takes (none on the two main avenues by the start). Each lies with the district of
// the block that owns its street piece: the block east of a north-south street, north of an
// east-west one.
struct StripSpot {
    int i, j;
    Vector3 pos;
    float yaw;
};
const StripSpot kSpikeStrips[] = {
    {5, 3, {StreetX(5) + 3.f, 0, -225.f}, 0.f},     // northbound, a block east of the start
    {6, 4, {StreetX(6) + 3.f, 0, -125.f}, 0.f},     // northbound, two blocks east
    {1, 2, {-250.f, 0, StreetZ(2) - 3.f}, 90.f},    // eastbound, in the west
};

}  // namespace

Vector3 SpikeStripSpot(int n) { return kSpikeStrips[n].pos; }
int SpikeStripCount() { return static_cast<int>(std::size(kSpikeStrips)); }

void Build(District d) {
    GeometryBatch g;
    GameObject* props = GameObject::Create("Trees And Fences");
    Streets(g, d);
    Blocks(g, d, props->transform());
    for (const StripSpot& s : kSpikeStrips) {
        if (DistrictOf(s.i, s.j) == d) SpikeStrip::Place(s.pos, s.yaw);
    }
    const char* names[] = {"City Centre", "City West", "City East", "Harbour"};
    g.Emit(names[static_cast<int>(d)]);
}

}  // namespace CityDistricts
