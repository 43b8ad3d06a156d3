#include "content/world/StuntPark.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/world/GeometryBatch.h"
#include "content/world/StreetKit.h"
#include "content/world/WorldLayout.h"
#include "engine/math/Vector2.h"

namespace StuntPark {
namespace {

using namespace WorldLayout;

// The north edge of the small town's last east-west street, where its west street ends.
constexpr float kTownStreetEndZ = kTownZ0 + kTownPitch * (kTownStreets - 1) + kTownRoadWidth * 0.5f;

const Color kPaint(0.95f, 0.95f, 0.92f);
const Color kRampFace(0.93f, 0.45f, 0.12f);
const Color kRampSide(0.25f, 0.26f, 0.3f);
const Color kStripe(0.98f, 0.85f, 0.15f);
const Color kTyre(0.12f, 0.12f, 0.13f);
const Color kConeRed(0.95f, 0.3f, 0.1f);
const Color kRampBand(0.72f, 0.27f, 0.07f);

// A painted line on the lot, a hair above it; not solid (the tyres feel the lot).
void Line(GeometryBatch& g, float x0, float z0, float x1, float z1) {
    const float y = 0.02f;
    g.Quad(Surface::Plain, {Vector3(x0, y, z0), Vector3(x0, y, z1), Vector3(x1, y, z1), Vector3(x1, y, z0)},
           {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, kPaint, false);
}

// The lot stands on its own paving at 0 over ground a little lower: on the three open sides a
// gentle apron takes a car down and back up instead of a step.
void Aprons(GeometryBatch& g) {
    constexpr float kDrop = 0.5f, kRun = 4.f;
    const Color c(0.55f, 0.55f, 0.57f);
    const std::array<Vector2, 4> uv{Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
    g.Quad(Surface::Asphalt, {Vector3(kX0, 0, kZ0), Vector3(kX0, 0, kZ1), Vector3(kX0 - kRun, -kDrop, kZ1),
                              Vector3(kX0 - kRun, -kDrop, kZ0)}, uv, c, true);
    g.Quad(Surface::Asphalt, {Vector3(kX0 - kRun, -kDrop, kZ1 + kRun), Vector3(kX1, -kDrop, kZ1 + kRun), Vector3(kX1, 0, kZ1),
                              Vector3(kX0, 0, kZ1)}, uv, c, true);
    g.Quad(Surface::Asphalt, {Vector3(kX0 - kRun, -kDrop, kZ0 - kRun), Vector3(kX0, 0, kZ0), Vector3(kX1, 0, kZ0),
                              Vector3(kX1, -kDrop, kZ0 - kRun)}, uv, c, true);
    // East of the lot the town's west street runs level with it as far as its last crossing;
    // north of that the apron again.
    const float streetEnd = kTownStreetEndZ;
    g.Quad(Surface::Asphalt, {Vector3(kX1, 0, streetEnd), Vector3(kX1, 0, kZ1), Vector3(kX1 + kRun, -kDrop, kZ1 + kRun),
                              Vector3(kX1 + kRun, -kDrop, streetEnd)}, uv, c, true);
}

// A wedge from the lot up to its lip at kLipZ: a sloping top (twisted when the two sides
// differ), two side faces and the upright back the car flies off.
void Wedge(GeometryBatch& g, const Ramp& r) {
    const float x0 = r.x - r.width * 0.5f, x1 = r.x + r.width * 0.5f;
    const float z0 = kLipZ - r.length, z1 = kLipZ;
    const Vector3 fl(x0, 0.f, z0), fr(x1, 0.f, z0);
    const Vector3 bl(x0, r.leftHeight, z1), br(x1, r.rightHeight, z1);
    const Vector3 bl0(x0, 0.f, z1), br0(x1, 0.f, z1);
    const std::array<Vector2, 3> uv3{Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    // The top as two triangles, so a banked ramp's face stays true.
    g.Triangle(Surface::Plain, {fl, bl, br}, uv3, kRampFace, true);
    g.Triangle(Surface::Plain, {fl, br, fr}, uv3, kRampFace, true);
    g.Triangle(Surface::Plain, {fl, bl0, bl}, uv3, kRampSide, true);
    g.Triangle(Surface::Plain, {fr, br, br0}, uv3, kRampSide, true);
    g.Quad(Surface::Plain, {bl0, bl, br, br0}, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, kRampSide,
           true);
    // Darker bands across the slope and white edges, so the slope reads as one from the
    // run-up and not as an orange wall.
    {
        const Vector3 lift(0, 0.015f, 0), in(0.35f, 0.f, 0.f);
        auto at = [&](Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t) + lift; };
        const std::array<Vector2, 4> uv{Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
        const int bands = std::max(4, static_cast<int>(r.length / 1.2f));
        for (int i = 0; i + 1 < bands; i += 2) {
            const float t0 = static_cast<float>(i) / bands, t1 = static_cast<float>(i + 1) / bands;
            g.Quad(Surface::Plain, {at(fl, bl, t0), at(fl, bl, t1), at(fr, br, t1), at(fr, br, t0)}, uv, kRampBand, false);
        }
        g.Quad(Surface::Plain, {at(fl, bl, 0.f), at(fl, bl, 1.f), at(fl + in, bl + in, 1.f), at(fl + in, bl + in, 0.f)}, uv,
               kPaint, false);
        g.Quad(Surface::Plain, {at(fr - in, br - in, 0.f), at(fr - in, br - in, 1.f), at(fr, br, 1.f), at(fr, br, 0.f)}, uv,
               kPaint, false);
    }
    // A yellow band along the lip, so the take-off reads from the run-up.
    const Vector3 up(0, 0.02f, 0);
    const float t = 1.f - 0.6f / r.length;  // 0.6 m down the slope from the lip
    const Vector3 ml = Vector3::Lerp(fl, bl, t) + up, mr = Vector3::Lerp(fr, br, t) + up;
    g.Quad(Surface::Glow, {ml, bl + up, br + up, mr}, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)},
           kStripe, false);
    // Lane arrows on the run-up: chevrons of paint every 12 m.
    for (float z = z0 - 14.f; z > kZ0 + 10.f; z -= 12.f) {
        Line(g, r.x - 0.2f, z, r.x + 0.2f, z + 3.f);
        Line(g, r.x - 1.2f, z + 2.2f, r.x + 1.2f, z + 2.6f);
    }
}

// A stack of tyres standing on the lot: solid, so the drift square's corners are marked by
// something a car bumps.
void Tyres(GeometryBatch& g, Vector3 at) {
    for (int i = 0; i < 3; ++i) g.Column(Surface::Plain, at + Vector3(0, 0.3f * i, 0), 0.45f, 0.28f, 10, kTyre);
}

void Cone(GeometryBatch& g, Vector3 at) { g.Cone(Surface::Plain, at, 0.22f, 0.7f, 8, kConeRed); }

void DriftSquare(GeometryBatch& g) {
    const float cx = kDriftSquare.x, cz = kDriftSquare.z, h = kDriftHalf, w = 0.3f;
    Line(g, cx - h, cz - h, cx + h, cz - h + w);
    Line(g, cx - h, cz + h - w, cx + h, cz + h);
    Line(g, cx - h, cz - h, cx - h + w, cz + h);
    Line(g, cx + h - w, cz - h, cx + h, cz + h);
    // The ring to drift round: a painted yellow circle of 14 m with cones on it and a tyre
    // stack in the middle.
    constexpr int kRing = 64;
    for (int i = 0; i < kRing; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / kRing, a1 = 6.2831853f * static_cast<float>(i + 1) / kRing;
        auto p = [&](float rad, float a) { return Vector3(cx + rad * std::cos(a), 0.025f, cz + rad * std::sin(a)); };
        g.Quad(Surface::Plain, {p(13.6f, a0), p(13.6f, a1), p(14.4f, a1), p(14.4f, a0)},
               {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, kStripe, false);
    }
    constexpr int kCones = 16;
    for (int i = 0; i < kCones; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kCones;
        Cone(g, {cx + 14.f * std::cos(a), 0.f, cz + 14.f * std::sin(a)});
    }
    Tyres(g, {cx, 0.f, cz});
    for (float sx : {-1.f, 1.f}) {
        for (float sz : {-1.f, 1.f}) Tyres(g, {cx + sx * (h + 2.f), 0.f, cz + sz * (h + 2.f)});
    }
}

// The gate where the lot meets the town's west street.
void Gate(GeometryBatch& g) {
    const float x = kX1 - 2.f, z0 = -88.f, z1 = -52.f;
    for (float z : {z0, z1}) g.Column(Surface::Metal, {x, 0.f, z}, 0.45f, 7.f, 8, kRampSide);
    g.Block(Surface::Plain, {x, 7.6f, (z0 + z1) * 0.5f}, {0.6f, 1.4f, z1 - z0 + 1.2f}, kRampFace, false);
    g.Box(Surface::Glow, {x + 0.32f, 7.6f, (z0 + z1) * 0.5f}, {0.05f, 0.5f, z1 - z0 - 4.f}, kStripe, false);
}

}  // namespace

void Build() {
    GeometryBatch g;
    StreetKit::Patch(g, Surface::Asphalt, kX0, kZ0, kX1, kZ1, 0.f, Color(0.92f, 0.92f, 0.95f), 4.f);
    Aprons(g);
    // White edge lines round the lot.
    Line(g, kX0, kZ0, kX1, kZ0 + 0.3f);
    Line(g, kX0, kZ1 - 0.3f, kX1, kZ1);
    Line(g, kX0, kZ0, kX0 + 0.3f, kZ1);
    DriftSquare(g);
    for (const Ramp& r : kRamps) Wedge(g, r);
    Gate(g);
    g.Emit(kRootName);
}

}  // namespace StuntPark
