#include "content/online/maps/ParkourPlayGround.h"

// Sections: the layout tables (map-local metres, x east, z north, ground at 0); the
// footprints the minimap is drawn from; builders; the template; spawn points; the picture;
// the airspace.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/director/WorldProps.h"
#include "content/online/maps/MapKit.h"
#include "content/vehicles/SurfaceTable.h"
#include "content/world/Buildings.h"
#include "content/world/GeometryBatch.h"
#include "content/world/Props.h"
#include "content/world/WorldPalette.h"
#include "director/Interactable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "online/match/MPGameManager.h"
#include "vehicles/GroundSurfaceMaster.h"

namespace ParkourPlayGround {
namespace {

constexpr Color C(float r, float g, float b) { return {r, g, b, 1.f}; }

// ---- the layout ----
// The west half is written out; the east half is the same turned half round the middle:
// (x, z) becomes (-x, -z). Each row carries a colour for either half.

struct Roof {
    const char* name;
    float x, z, w, d, h;  // footprint centre and size, roof height
    Surface facade;
    Color west, east;
};
constexpr Roof kRoofs[] = {
    {"Base", -49.f, 0.f, 12.f, 28.f, 6.5f, Surface::Brick, C(0.86f, 0.38f, 0.32f), C(0.36f, 0.52f, 0.88f)},
    {"Garage", -30.f, 17.f, 10.f, 10.f, 3.5f, Surface::Flats, C(0.95f, 0.64f, 0.36f), C(0.96f, 0.82f, 0.4f)},
    {"Workshop", -30.f, 3.f, 10.f, 14.f, 5.5f, Surface::Flats, C(0.55f, 0.74f, 0.88f), C(0.76f, 0.58f, 0.84f)},
    {"Warehouse", -12.f, 30.f, 12.f, 8.f, 8.f, Surface::Brick, C(0.88f, 0.8f, 0.54f), C(0.82f, 0.52f, 0.46f)},
    {"Shed", -20.f, -24.f, 14.f, 9.f, 4.f, Surface::Flats, C(0.62f, 0.82f, 0.56f), C(0.52f, 0.78f, 0.78f)},
};
// The tower in the middle: a deck on a deck, the upper one with the helicopter pad.
constexpr float kDeckLow = 5.f, kDeckHigh = 9.f;
constexpr float kDeckLowHalf = 7.f, kDeckHighHalf = 4.f;

// A ramp's top runs straight from (x0, y0, z0) to (x1, y1, z1); `w` wide.
struct Ramp {
    float x0, z0, y0, x1, z1, y1, w;
};
constexpr Ramp kRamps[] = {
    {-41.5f, -16.f, 0.f, -41.5f, 4.f, 6.5f, 3.f},   // up the base's yard side
    {-36.5f, 26.f, 0.f, -36.5f, 16.f, 3.5f, 3.f},   // the garage, from the north
    {-23.5f, -12.f, 0.f, -23.5f, 6.f, 5.5f, 3.f},   // the workshop's yard side
    {2.f, 24.5f, 0.f, -16.f, 24.5f, 8.f, 3.f},      // the warehouse, along its front
    {-9.f, -18.f, 0.f, -21.f, -18.f, 4.f, 3.f},     // the shed
    {-17.f, -8.5f, 0.f, 1.f, -8.5f, kDeckLow, 3.f},  // the tower's lower deck
    {-6.f, -5.5f, kDeckLow, 2.f, -5.5f, kDeckHigh, 3.f},  // and on to the upper deck
};

// Steel boxes to hide behind and climb (containers), concrete barriers and crate stacks.
struct Cover {
    float x, y, z, w, h, d, yaw;
    bool steel;
    Color west, east;
};
constexpr Cover kCover[] = {
    {6.f, 0.f, 18.f, 2.4f, 2.6f, 6.1f, 0.f, true, C(0.78f, 0.28f, 0.22f), C(0.2f, 0.45f, 0.7f)},
    {-44.f, 0.f, -30.f, 6.1f, 2.6f, 2.4f, 0.f, true, C(0.2f, 0.55f, 0.4f), C(0.85f, 0.6f, 0.18f)},
    {-44.f, 2.6f, -30.f, 6.1f, 2.6f, 2.4f, 12.f, true, C(0.3f, 0.35f, 0.7f), C(0.75f, 0.3f, 0.5f)},
    {-48.f, 0.f, 24.f, 2.4f, 2.6f, 6.1f, 0.f, true, C(0.85f, 0.5f, 0.18f), C(0.25f, 0.6f, 0.55f)},
    {-18.f, 0.f, -4.f, 3.f, 1.1f, 0.6f, 0.f, false, C(0.82f, 0.8f, 0.76f), C(0.82f, 0.8f, 0.76f)},
    {-40.f, 0.f, 20.f, 3.f, 1.1f, 0.6f, 90.f, false, C(0.82f, 0.8f, 0.76f), C(0.82f, 0.8f, 0.76f)},
    {-25.f, 0.f, -38.f, 3.f, 1.1f, 0.6f, 0.f, false, C(0.82f, 0.8f, 0.76f), C(0.82f, 0.8f, 0.76f)},
    {-8.f, 0.f, 16.f, 3.f, 1.1f, 0.6f, 90.f, false, C(0.82f, 0.8f, 0.76f), C(0.82f, 0.8f, 0.76f)},
};

// Spawn places: map-local feet and the way they face.
struct Place {
    float x, y, z, yaw;
};
constexpr Place kRandom[] = {
    {-30.f, 5.5f, 0.f, 90.f},  {-30.f, 3.5f, 17.f, 120.f}, {-12.f, 8.f, 30.f, 180.f}, {-20.f, 4.f, -24.f, 45.f},
    {0.f, 0.f, -15.f, 0.f},    {-14.f, 0.f, 14.f, 135.f},  {-38.f, 0.f, -30.f, 60.f}, {-3.f, 0.f, 37.f, 180.f},
    {-5.5f, kDeckLow, 5.5f, -45.f},  // on the low deck, looking out over the yard
};
// Base points in the lane between the base's ramp and the workshop face down the open lanes
// (south-east past the workshop, north along the ramp), the roof ones out over the yard.
constexpr Place kTeamOne[] = {
    {-37.f, 0.f, -13.f, 95.f}, {-37.f, 0.f, -4.5f, 150.f}, {-37.5f, 0.f, 4.f, 0.f},
    {-37.5f, 0.f, 12.5f, 0.f}, {-49.f, 6.5f, -8.f, 90.f},  {-49.f, 6.5f, 8.f, 90.f},
};

constexpr Vector3 kPortalWest{-50.f, 0.f, -36.f};
constexpr Vector3 kJukebox{-8.6f, 0.f, 0.f};
constexpr std::array<float, 5> kTreesNorth = {-48.f, -38.f, 6.f, 18.f, 44.f};  // along z 38.5
constexpr float kTreeRow = 38.5f;
constexpr float kWallHeight = 3.5f, kWallThickness = 0.6f;
constexpr float kGateHalf = 4.f;  // the south wall's gate to the runway, either side of x 0
constexpr float kGroundHalf = 200.f;  // the lot round the yard, metres each way

Vector3 Mirror(Vector3 p) { return {-p.x, p.y, -p.z}; }
Vector3 W(Vector3 local) { return kCentre + local; }

// ---- footprints (the minimap) ----

struct Footprint {
    float x, z, w, d, yaw, top;
    Color colour;
};

// ---- builders ----

class Yard {
public:
    explicit Yard(bool pictureOnly) : pictureOnly_(pictureOnly), rng_(55), clutterRng_(56) {}

    GeometryBatch& g() { return g_; }
    std::vector<Footprint>& marks() { return marks_; }
    bool pictureOnly() const { return pictureOnly_; }

    void Mark(float x, float z, float w, float d, float yaw, float top, Color c) {
        marks_.push_back({x, z, w, d, yaw, top, c});
    }

    void Roofs() {
        for (const Roof& r : kRoofs) {
            for (bool east : {false, true}) {
                const float x = east ? -r.x : r.x, z = east ? -r.z : r.z;
                const Color wall = east ? r.east : r.west;
                const Color roof = wall * 0.62f + C(0.18f, 0.18f, 0.2f) * 0.38f;
                Mark(x, z, r.w, r.d, 0.f, r.h, roof);
                if (pictureOnly_) continue;
                RoofBlock(x - r.w * 0.5f, z - r.d * 0.5f, x + r.w * 0.5f, z + r.d * 0.5f, 0.f, r.h, r.facade, wall, roof);
            }
        }
        // The tower: a white lower deck, the glass upper deck and the pad on top.
        Mark(0.f, 0.f, kDeckLowHalf * 2.f, kDeckLowHalf * 2.f, 0.f, kDeckLow, C(0.78f, 0.78f, 0.76f));
        Mark(0.f, 0.f, kDeckHighHalf * 2.f, kDeckHighHalf * 2.f, 0.f, kDeckHigh, C(0.36f, 0.5f, 0.62f));
        if (pictureOnly_) return;
        RoofBlock(-kDeckLowHalf, -kDeckLowHalf, kDeckLowHalf, kDeckLowHalf, 0.f, kDeckLow, Surface::Shop,
                  C(0.92f, 0.92f, 0.9f), C(0.7f, 0.7f, 0.68f));
        RoofBlock(-kDeckHighHalf, -kDeckHighHalf, kDeckHighHalf, kDeckHighHalf, kDeckLow, kDeckHigh - kDeckLow,
                  Surface::Office, C(0.7f, 0.85f, 0.95f), C(0.3f, 0.32f, 0.34f));
        // The pad: a yellow ring and an H on the upper deck's roof.
        const float y = kCentre.y + kDeckHigh + 0.02f;
        PaintQuad(-3.4f, -3.4f, 3.4f, 3.4f, y, C(0.95f, 0.78f, 0.2f));
        PaintQuad(-3.f, -3.f, 3.f, 3.f, y + 0.005f, C(0.3f, 0.32f, 0.34f));
        PaintQuad(-1.4f, -1.6f, -0.9f, 1.6f, y + 0.01f, Color::white);
        PaintQuad(0.9f, -1.6f, 1.4f, 1.6f, y + 0.01f, Color::white);
        PaintQuad(-0.9f, -0.25f, 0.9f, 0.25f, y + 0.01f, Color::white);
    }

    void Ramps() {
        for (const Ramp& r : kRamps) {
            for (bool east : {false, true}) {
                Vector3 a{r.x0, r.y0, r.z0}, b{r.x1, r.y1, r.z1};
                if (east) a = Mirror(a), b = Mirror(b);
                const Color c = east ? C(0.28f, 0.5f, 0.86f) : C(0.92f, 0.42f, 0.2f);
                const bool alongX = std::fabs(b.x - a.x) > std::fabs(b.z - a.z);
                Mark((a.x + b.x) * 0.5f, (a.z + b.z) * 0.5f, alongX ? std::fabs(b.x - a.x) : r.w,
                     alongX ? r.w : std::fabs(b.z - a.z), 0.f, std::max(a.y, b.y) - 0.5f, c * 0.85f);
                if (!pictureOnly_) Wedge(W(a), W(b), r.w, c);
            }
        }
    }

    void CoverPieces() {
        for (const Cover& k : kCover) {
            for (bool east : {false, true}) {
                Vector3 at{k.x, k.y, k.z};
                if (east) at = Mirror(at);
                const Color c = east ? k.east : k.west;
                Mark(at.x, at.z, k.w, k.d, k.yaw, at.y + k.h, c);
                if (pictureOnly_) continue;
                const Vector3 centre = W(at + Vector3(0.f, k.h * 0.5f, 0.f));
                if (k.steel) {
                    Container(centre, {k.w, k.h, k.d}, k.yaw, c);
                } else {
                    // A concrete barrier: a wide foot, a narrow top, a stripe of paint.
                    g_.Block(Surface::Plain, centre + Vector3(0.f, -k.h * 0.25f, 0.f), {k.w, k.h * 0.5f, k.d}, c, true,
                             k.yaw);
                    g_.Block(Surface::Plain, centre + Vector3(0.f, k.h * 0.25f, 0.f), {k.w, k.h * 0.5f, k.d * 0.6f},
                             c * 0.95f, true, k.yaw);
                    g_.Box(Surface::Plain, centre + Vector3(0.f, k.h * 0.3f, 0.f), {k.w + 0.02f, 0.12f, k.d * 0.62f},
                           C(0.95f, 0.6f, 0.15f), false, k.yaw);
                }
            }
        }
    }

    void Ground() {
        // The lot round the yard in asphalt, the yard's floor in concrete slabs, the team
        // zones painted in their colours, grass strips for the trees.
        Mark(0.f, 0.f, 400.f, 400.f, 0.f, -1.f, C(0.3f, 0.31f, 0.33f));
        Mark(0.f, 0.f, kHalfX * 2.f, kHalfZ * 2.f, 0.f, -0.9f, C(0.74f, 0.72f, 0.68f));
        Mark(-40.5f, 0.f, 5.f, 28.f, 0.f, -0.8f, C(0.78f, 0.42f, 0.38f));
        Mark(40.5f, 0.f, 5.f, 28.f, 0.f, -0.8f, C(0.4f, 0.52f, 0.8f));
        Mark(0.f, 40.f, kHalfX * 2.f, 4.f, 0.f, -0.7f, C(0.42f, 0.58f, 0.32f));
        Mark(0.f, -40.f, kHalfX * 2.f, 4.f, 0.f, -0.7f, C(0.42f, 0.58f, 0.32f));
        Mark(0.f, -75.f, 240.f, 14.f, 0.f, -0.85f, C(0.22f, 0.22f, 0.24f));
        if (pictureOnly_) return;
        const float y = kCentre.y;
        auto quad = [&](Surface s, float x0, float z0, float x1, float z1, float h, Color c, bool solid, float uv) {
            const Vector3 p0 = W({x0, h, z0}), p1 = W({x1, h, z0}), p2 = W({x1, h, z1}), p3 = W({x0, h, z1});
            g_.Quad(s, {p0, p3, p2, p1}, {Vector2(x0 / uv, z0 / uv), Vector2(x0 / uv, z1 / uv), Vector2(x1 / uv, z1 / uv),
                                          Vector2(x1 / uv, z0 / uv)},
                    c, solid);
        };
        g_.SetPlainGround(true);
        quad(Surface::Asphalt, -kGroundHalf, -kGroundHalf, kGroundHalf, kGroundHalf, 0.f, C(0.9f, 0.9f, 0.92f), true, 4.f);
        g_.SetPlainGround(false);
        quad(Surface::Sidewalk, -kHalfX, -kHalfZ + 4.f, kHalfX, kHalfZ - 4.f, 0.01f, C(1.f, 0.98f, 0.95f), false, 3.f);
        quad(Surface::Grass, -kHalfX, kHalfZ - 4.f, kHalfX, kHalfZ, 0.01f, Color::white, false, 8.f);
        quad(Surface::Grass, -kHalfX, -kHalfZ, kHalfX, -kHalfZ + 4.f, 0.01f, Color::white, false, 8.f);
        quad(Surface::Plain, -43.f, -14.f, -38.f, 14.f, 0.02f, C(0.82f, 0.4f, 0.36f), false, 1.f);
        quad(Surface::Plain, 38.f, -14.f, 43.f, 14.f, 0.02f, C(0.38f, 0.5f, 0.84f), false, 1.f);
        // Running lines round the middle: a yellow lane that reads from the roofs.
        for (float r : {12.f, 12.6f}) {
            quad(Surface::Plain, -r - 0.12f, -r, -r + 0.12f, r, 0.02f, C(0.96f, 0.8f, 0.2f), false, 1.f);
            quad(Surface::Plain, r - 0.12f, -r, r + 0.12f, r, 0.02f, C(0.96f, 0.8f, 0.2f), false, 1.f);
            quad(Surface::Plain, -r, -r - 0.12f, r, -r + 0.12f, 0.02f, C(0.96f, 0.8f, 0.2f), false, 1.f);
            quad(Surface::Plain, -r, r - 0.12f, r, r + 0.12f, 0.02f, C(0.96f, 0.8f, 0.2f), false, 1.f);
        }
        // The runway outside the south gate, with its centre line.
        quad(Surface::Asphalt, -120.f, -82.f, 120.f, -68.f, 0.015f, C(0.62f, 0.62f, 0.66f), false, 4.f);
        for (int i = -11; i <= 11; ++i) {
            const float x = static_cast<float>(i) * 10.f;
            quad(Surface::Plain, x - 2.5f, -75.2f, x + 2.5f, -74.8f, 0.03f, Color::white, false, 1.f);
        }
        (void)y;
    }

    void Walls() {
        const Color wall = C(0.66f, 0.64f, 0.6f), cap = C(0.5f, 0.48f, 0.46f);
        auto run = [&](float x0, float z0, float x1, float z1) {
            const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
            const float w = std::max(std::fabs(x1 - x0), kWallThickness), d = std::max(std::fabs(z1 - z0), kWallThickness);
            Mark(cx, cz, w, d, 0.f, kWallHeight, C(0.4f, 0.38f, 0.36f));
            if (pictureOnly_) return;
            g_.Block(Surface::Brick, W({cx, kWallHeight * 0.5f, cz}), {w, kWallHeight, d}, wall, true, 0.f, 3.f);
            g_.Box(Surface::Plain, W({cx, kWallHeight + 0.1f, cz}), {w + 0.2f, 0.2f, d + 0.2f}, cap, true);
        };
        const float x = kHalfX + kWallThickness * 0.5f, z = kHalfZ + kWallThickness * 0.5f;
        run(-x, z, x, z);
        run(-x, -z, -kGateHalf, -z);
        run(kGateHalf, -z, x, -z);
        run(-x, -z, -x, z);
        run(x, -z, x, z);
        if (pictureOnly_) return;
        // The lot's edge, far out: nobody runs off the world.
        for (int i = 0; i < 4; ++i) {
            const float s = i < 2 ? 1.f : -1.f;
            const bool alongX = i % 2 == 0;
            const Vector3 at = alongX ? Vector3(0.f, 20.f, s * kGroundHalf) : Vector3(s * kGroundHalf, 20.f, 0.f);
            g_.SolidBox(W(at), alongX ? Vector3(kGroundHalf * 2.f, 40.f, 1.f) : Vector3(1.f, 40.f, kGroundHalf * 2.f));
        }
    }

    // Blocks round the yard, across the lot's roads: what the yard is in the middle of.
    void Skyline() {
        struct Row {
            float x0, z0, x1, z1;  // along which the blocks stand
            float depth, minH, maxH;
        };
        const Row rows[] = {
            {-110.f, 56.f, 110.f, 56.f, 16.f, 14.f, 38.f},
            {-110.f, -100.f, 110.f, -100.f, 14.f, 8.f, 18.f},
            {-72.f, -46.f, -72.f, 46.f, 14.f, 12.f, 30.f},
            {72.f, -46.f, 72.f, 46.f, 14.f, 12.f, 30.f},
        };
        const Color walls[] = {C(0.92f, 0.86f, 0.74f), C(0.76f, 0.8f, 0.86f), C(0.86f, 0.66f, 0.52f),
                               C(0.7f, 0.76f, 0.66f), C(0.9f, 0.9f, 0.92f), C(0.62f, 0.58f, 0.66f)};
        const Surface facades[] = {Surface::Flats, Surface::Office, Surface::Brick, Surface::Flats};
        int n = 0;
        for (const Row& row : rows) {
            const bool alongX = row.z0 == row.z1;
            const float len = alongX ? row.x1 - row.x0 : row.z1 - row.z0;
            float at = 0.f;
            while (at < len - 6.f) {
                const float width = rng_.Range(14.f, 24.f);
                const float h = rng_.Range(row.minH, row.maxH);
                const float a = at, b = std::min(at + width, len);
                at = b + rng_.Range(2.f, 6.f);
                float x0, x1, z0, z1;
                if (alongX) {
                    x0 = row.x0 + a, x1 = row.x0 + b, z0 = row.z0 - row.depth * 0.5f, z1 = row.z0 + row.depth * 0.5f;
                } else {
                    z0 = row.z0 + a, z1 = row.z0 + b, x0 = row.x0 - row.depth * 0.5f, x1 = row.x0 + row.depth * 0.5f;
                }
                const Color wall = walls[static_cast<std::size_t>(n) % std::size(walls)];
                const Surface facade = facades[static_cast<std::size_t>(n) % std::size(facades)];
                ++n;
                Mark((x0 + x1) * 0.5f, (z0 + z1) * 0.5f, x1 - x0, z1 - z0, 0.f, h, wall * 0.6f);
                if (pictureOnly_) continue;
                BuildingPlan p;
                p.x0 = kCentre.x + x0;
                p.x1 = kCentre.x + x1;
                p.z0 = kCentre.z + z0;
                p.z1 = kCentre.z + z1;
                p.base = kCentre.y;
                p.height = h;
                p.facade = facade;
                p.wall = wall;
                p.shops = facade != Surface::Office && n % 2 == 0;
                p.shopSign = walls[static_cast<std::size_t>(n + 2) % std::size(walls)];
                p.antenna = h > 30.f;
                Buildings::Add(g_, p, clutterRng_);  // its own draws: the picture makes the same rows
            }
        }
    }

    void Paint(float x0, float z0, float x1, float z1, float y, Color c) { PaintQuad(x0, z0, x1, z1, y, c); }

private:
    // A flat coloured face at world height y over map-local x0..x1, z0..z1.
    void PaintQuad(float x0, float z0, float x1, float z1, float y, Color c) {
        const Vector3 p0{kCentre.x + x0, y, kCentre.z + z0}, p1{kCentre.x + x1, y, kCentre.z + z0},
            p2{kCentre.x + x1, y, kCentre.z + z1}, p3{kCentre.x + x0, y, kCentre.z + z1};
        g_.Quad(Surface::Plain, {p0, p3, p2, p1}, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, c);
    }

    // A block to run on, map-local from x0,z0 to x1,z1, from `base` up by `h`: windowed walls,
    // a flat solid roof with a kerb low enough to step over, one box collider.
    void RoofBlock(float x0, float z0, float x1, float z1, float base, float h, Surface facade, Color wall, Color roof) {
        const Vector3 a = W({x0, base, z0}), b = W({x1, base + h, z1});
        Buildings::Walls(g_, facade, a.x, a.z, b.x, b.z, a.y, b.y, wall, 1.f / (kWindowCell * 4.f),
                         1.f / (kFloorHeight * 4.f));
        g_.Quad(Surface::Plain, {Vector3(a.x, b.y, a.z), Vector3(a.x, b.y, b.z), Vector3(b.x, b.y, b.z), Vector3(b.x, b.y, a.z)},
                {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, roof);
        g_.SolidBox((a + b) * 0.5f, b - a);
        const float t = 0.2f, k = 0.22f, y = b.y + k * 0.5f;
        const float cx = (a.x + b.x) * 0.5f, cz = (a.z + b.z) * 0.5f, w = b.x - a.x, d = b.z - a.z;
        const Color lip = wall * 0.8f;
        g_.Block(Surface::Plain, {cx, y, b.z - t * 0.5f}, {w, k, t}, lip, false);
        g_.Block(Surface::Plain, {cx, y, a.z + t * 0.5f}, {w, k, t}, lip, false);
        g_.Block(Surface::Plain, {a.x + t * 0.5f, y, cz}, {t, k, d - 2.f * t}, lip, false);
        g_.Block(Surface::Plain, {b.x - t * 0.5f, y, cz}, {t, k, d - 2.f * t}, lip, false);
    }

    // A ramp: its sloping top (solid, so feet and shots meet it), the two sides and the tall
    // end, standing on whatever is under its low end.
    void Wedge(Vector3 a, Vector3 b, float width, Color c) {
        Vector3 along = b - a;
        along.y = 0.f;
        const Vector3 side = Vector3::Cross(Vector3::up, along.normalized()) * (width * 0.5f);
        const Vector3 aL = a - side, aR = a + side, bL = b - side, bR = b + side;
        const float foot = a.y;  // the ramp stands on the level its low end starts from
        auto down = [foot](Vector3 p) { return Vector3(p.x, foot, p.z); };
        const float len = along.magnitude();
        g_.Quad(Surface::Metal, {aL, bL, bR, aR}, {Vector2(0, 0), Vector2(0, len), Vector2(1, len), Vector2(1, 0)}, c,
                true);
        g_.Triangle(Surface::Plain, {aL, down(bL), bL}, {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)}, c * 0.7f, true);
        g_.Triangle(Surface::Plain, {aR, bR, down(bR)}, {Vector2(0, 0), Vector2(1, 1), Vector2(1, 0)}, c * 0.7f, true);
        g_.Quad(Surface::Plain, {down(bL), down(bR), bR, bL}, {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)},
                c * 0.6f, true);
        // Hand rails along both sides, yellow-black at the low end.
        for (Vector3 s : {side * -1.f, side}) {
            const Vector3 r0 = a + s + Vector3(0.f, 1.f, 0.f), r1 = b + s + Vector3(0.f, 1.f, 0.f);
            g_.Beam(Surface::Metal, r0, r1, 0.06f, C(0.86f, 0.86f, 0.84f));
            for (float t : {0.f, 0.5f, 1.f}) {
                const Vector3 p = a + (b - a) * t + s;
                g_.Beam(Surface::Metal, p, p + Vector3(0.f, 1.f, 0.f), 0.06f, C(0.86f, 0.86f, 0.84f));
            }
        }
    }

    // A shipping container: ribbed walls, darker doors at one end.
    void Container(Vector3 centre, Vector3 size, float yaw, Color c) {
        g_.Box(Surface::Metal, centre, size, c, true, yaw);
        const Quaternion q = Quaternion::Euler(0.f, yaw, 0.f);
        const bool longX = size.x > size.z;
        const float length = longX ? size.x : size.z;
        const int ribs = static_cast<int>(length / 0.6f);
        for (int i = 1; i < ribs; ++i) {
            const float t = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(ribs);
            const Vector3 off = longX ? Vector3(t, 0.f, 0.f) : Vector3(0.f, 0.f, t);
            const Vector3 rib = longX ? Vector3(0.08f, size.y - 0.2f, size.z + 0.06f) : Vector3(size.x + 0.06f, size.y - 0.2f, 0.08f);
            g_.Box(Surface::Metal, centre + q * off, rib, c * 0.85f, false, yaw);
        }
        const Vector3 doorOff = longX ? Vector3(length * 0.5f, 0.f, 0.f) : Vector3(0.f, 0.f, length * 0.5f);
        const Vector3 door = longX ? Vector3(0.06f, size.y - 0.1f, size.z - 0.1f) : Vector3(size.x - 0.1f, size.y - 0.1f, 0.06f);
        g_.Box(Surface::Metal, centre + q * doorOff, door, c * 0.7f, false, yaw);
    }

    bool pictureOnly_;
    RandomGenerator rng_, clutterRng_;
    GeometryBatch g_{120.f};
    std::vector<Footprint> marks_;
};

// ---- objects of their own ----

Transform* Group(Transform* root, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(root, false);
    return go->transform();
}

// A steel drum, a traffic cone or a crate: loose, tagged "Phzx", pushed by blasts.
enum class Loose { Drum, Cone, Crate };
GameObject* LooseProp(Transform* parent, Loose kind, Vector3 at, Color c) {
    const PrimitiveType type = kind == Loose::Drum ? PrimitiveType::Cylinder : PrimitiveType::Cube;
    const char* name = kind == Loose::Drum ? "Drum" : kind == Loose::Cone ? "Cone" : "Crate";
    GameObject* go = Primitives::CreatePrimitive(type, name);
    go->SetTag("Phzx");
    go->SetLayer(Props::kPropsLayer);
    // No parent: a blast pushes only bodies without one.
    static_cast<void>(parent);
    Vector3 size = kind == Loose::Drum ? Vector3(0.6f, 0.45f, 0.6f) : kind == Loose::Cone ? Vector3(0.4f, 0.7f, 0.4f)
                                                                                        : Vector3(0.9f, 0.9f, 0.9f);
    const float height = kind == Loose::Drum ? 0.9f : size.y;
    go->transform()->SetPosition(W(at) + Vector3(0.f, height * 0.5f, 0.f));
    go->transform()->SetRotation(Quaternion::Euler(0.f, std::fmod(at.x * 41.f + at.z * 17.f, 360.f), 0.f));
    go->transform()->SetLocalScale(size);
    auto mat = Material::Create("Standard");
    mat->SetColor(c);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
    if (!go->GetComponent<Collider>()) go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>([kind](Rigidbody& rb) { rb.SetMass(kind == Loose::Crate ? 25.f : kind == Loose::Drum ? 40.f : 3.f); });
    return go;
}

// The jukebox by the tower, tagged "Act": a music box that sings when shot or used.
GameObject* Jukebox(Transform* parent) {
    GameObject* go = GameObject::Create("Jukebox");
    go->SetTag("Act");
    go->transform()->SetParent(parent, false);
    go->transform()->SetPosition(W(kJukebox));
    go->transform()->SetRotation(Quaternion::Euler(0.f, -90.f, 0.f));
    go->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetSize({1.f, 1.7f, 0.7f});
        c.SetCenter({0.f, 0.85f, 0.f});
    });
    auto part = [&](PrimitiveType t, Vector3 pos, Vector3 size, Color c, bool glow) {
        GameObject* p = Primitives::CreatePrimitive(t, "Jukebox Part");  // the box's own collider is the solid
        p->transform()->SetParent(go->transform(), false);
        p->transform()->SetLocalPosition(pos);
        p->transform()->SetLocalScale(size);
        auto m = Material::Create(glow ? "Unlit/Color" : "Standard");
        m->SetColor(c);
        p->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    };
    part(PrimitiveType::Cube, {0.f, 0.6f, 0.f}, {1.f, 1.2f, 0.7f}, C(0.55f, 0.12f, 0.14f), false);
    part(PrimitiveType::Cylinder, {0.f, 1.2f, 0.f}, {1.f, 0.35f, 0.7f}, C(0.55f, 0.12f, 0.14f), false);
    part(PrimitiveType::Cube, {0.f, 0.85f, 0.36f}, {0.7f, 0.5f, 0.02f}, C(1.f, 0.75f, 0.3f), true);
    part(PrimitiveType::Cube, {0.f, 0.35f, 0.36f}, {0.8f, 0.3f, 0.02f}, C(0.2f, 0.8f, 0.9f), true);
    go->AddComponent<Interactable>([](Interactable& i) { i.voices = WorldProps::SingingVoices(2, 3); });
    return go;
}

// A portal: an arch of two posts and a lintel round a glowing sheet; the trigger inside it
// is the object named "Portal".
Transform* Portal(Transform* parent, Vector3 at, float yaw, Color glow) {
    GameObject* arch = GameObject::Create("Portal Arch");
    arch->transform()->SetParent(parent, false);
    arch->transform()->SetPosition(W(at));
    arch->transform()->SetRotation(Quaternion::Euler(0.f, yaw, 0.f));
    auto piece = [&](Vector3 pos, Vector3 size, const std::shared_ptr<Material>& m, bool solid) {
        GameObject* p = Primitives::CreatePrimitive(PrimitiveType::Cube, "Arch");
        if (solid) p->AddComponent<BoxCollider>();
        p->transform()->SetParent(arch->transform(), false);
        p->transform()->SetLocalPosition(pos);
        p->transform()->SetLocalScale(size);
        p->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    };
    auto stone = Material::Create("Standard");
    stone->SetColor(C(0.25f, 0.24f, 0.3f));
    auto sheet = Material::Create("Particles/Additive");
    sheet->SetColor(glow * 0.8f);
    piece({-1.5f, 1.6f, 0.f}, {0.5f, 3.2f, 0.6f}, stone, true);
    piece({1.5f, 1.6f, 0.f}, {0.5f, 3.2f, 0.6f}, stone, true);
    piece({0.f, 3.45f, 0.f}, {3.5f, 0.5f, 0.7f}, stone, true);
    piece({0.f, 1.6f, 0.f}, {2.5f, 3.2f, 0.05f}, sheet, false);
    GameObject* trigger = GameObject::Create("Portal");
    trigger->SetLayer(Physics::kIgnoreRaycastLayer);
    trigger->transform()->SetParent(arch->transform(), false);
    trigger->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetSize({2.4f, 3.f, 1.f});
        c.SetCenter({0.f, 1.5f, 0.f});
        c.SetIsTrigger(true);
    });
    return trigger->transform();
}

Transform* VehiclePlace(Transform* places, const char* name, Vector3 at, float yaw) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(places, false);
    go->transform()->SetPosition(W(at));
    go->transform()->SetRotation(Quaternion::Euler(0.f, yaw, 0.f));
    return go->transform();
}

// Swaps the merged steel and glass to this map's own copies, the ones the quality
// switch reshades.
void UseQualityMaterials(Transform* t) {
    const auto mats = QualityMaterials();
    for (int i = 0; i < t->childCount(); ++i) UseQualityMaterials(t->GetChild(i));
    const std::string& name = t->gameObject()->name();
    MeshRenderer* r = t->GetComponent<MeshRenderer>();
    if (!r) return;
    if (name == SurfaceName(Surface::Metal)) r->SetSharedMaterial(mats[0]);
    if (name == SurfaceName(Surface::Office)) r->SetSharedMaterial(mats[1]);
}

void Lay(Yard& y) {
    y.Ground();
    y.Walls();
    y.Roofs();
    y.Ramps();
    y.CoverPieces();
    y.Skyline();
    // Trees and fences and portals on the picture too.
    for (float x : kTreesNorth) {
        y.Mark(x, kTreeRow, 3.f, 3.f, 0.f, 6.f, C(0.25f, 0.45f, 0.2f));
        y.Mark(-x, -kTreeRow, 3.f, 3.f, 0.f, 6.f, C(0.25f, 0.45f, 0.2f));
    }
    y.Mark(kPortalWest.x, kPortalWest.z, 3.5f, 1.f, 45.f, 4.f, C(0.95f, 0.3f, 0.9f));
    y.Mark(-kPortalWest.x, -kPortalWest.z, 3.5f, 1.f, 45.f, 4.f, C(0.3f, 0.9f, 0.95f));
}

}  // namespace

// ---- the template ----

GameObject* Build() {
    Yard yard(false);
    Lay(yard);
    GameObject* root = GameObject::Create("Parkour Playground");
    Transform* t = root->transform();
    // The ground's colliders tell tyres what they run on: a scene without the vehicles'
    // table of surfaces gets it with the map.
    if (GroundSurfaceMaster::surfaceTypesStatic().empty()) {
        root->AddComponent<GroundSurfaceMaster>([](GroundSurfaceMaster& g) { g.surfaceTypes = SurfaceTable::Build(); });
    }
    GameObject* geometry = yard.g().Emit("Parkour Playground Geometry");
    geometry->transform()->SetParent(t, true);
    UseQualityMaterials(geometry->transform());

    Transform* green = Group(t, "Trees");
    for (float x : kTreesNorth) {
        Props::Tree(W({x, 0.f, kTreeRow}), x > 0.f ? Props::TreeKind::Broadleaf : Props::TreeKind::Birch, 1.1f, green);
        Props::Tree(W({-x, 0.f, -kTreeRow}), x > 0.f ? Props::TreeKind::Broadleaf : Props::TreeKind::Conifer, 1.f, green);
    }
    Transform* fences = Group(t, "Fences");
    const Color picket = C(0.95f, 0.93f, 0.88f);
    Props::FenceRun(W({20.f, 0.f, 36.5f}), W({40.f, 0.f, 36.5f}), picket, fences);
    Props::FenceRun(W({-20.f, 0.f, -36.5f}), W({-40.f, 0.f, -36.5f}), picket, fences);
    Props::FenceRun(W({-44.f, 0.f, 18.f}), W({-44.f, 0.f, 33.f}), C(0.6f, 0.42f, 0.26f), fences);
    Props::FenceRun(W({44.f, 0.f, -18.f}), W({44.f, 0.f, -33.f}), C(0.6f, 0.42f, 0.26f), fences);

    Transform* loose = Group(t, "Loose Props");
    struct L {
        Loose kind;
        Vector3 at;
        Color c;
    };
    const L looseProps[] = {
        {Loose::Drum, {-41.f, 0.f, -26.f}, C(0.2f, 0.42f, 0.7f)}, {Loose::Drum, {-41.9f, 0.f, -25.3f}, C(0.8f, 0.25f, 0.2f)},
        {Loose::Drum, {-41.2f, 0.f, -24.4f}, C(0.95f, 0.75f, 0.2f)}, {Loose::Cone, {-20.f, 0.f, -12.f}, C(1.f, 0.45f, 0.1f)},
        {Loose::Cone, {-18.5f, 0.f, -12.2f}, C(1.f, 0.45f, 0.1f)}, {Loose::Crate, {-33.f, 0.f, 25.f}, C(0.66f, 0.48f, 0.28f)},
        {Loose::Crate, {-33.2f, 0.9f, 25.1f}, C(0.6f, 0.44f, 0.26f)}, {Loose::Crate, {-31.9f, 0.f, 25.4f}, C(0.7f, 0.52f, 0.3f)},
    };
    for (const L& l : looseProps) {
        LooseProp(loose, l.kind, l.at, l.c);
        LooseProp(loose, l.kind, Mirror(l.at), l.c);
    }
    Jukebox(t);

    Transform* portals = Group(t, "Portals");
    Transform* p1 = Portal(portals, kPortalWest, 45.f, C(0.95f, 0.3f, 0.9f));
    Transform* p2 = Portal(portals, Mirror(kPortalWest), 225.f, C(0.3f, 0.9f, 0.95f));
    // The director takes the pair as the map is made, as on the towns.
    root->AddComponent<MapPortals>([&](MapPortals& m) {
        m.portal1 = p1;
        m.portal2 = p2;
    });

    Transform* places = Group(t, "Vehicle Places");
    VehiclePlace(places, "Car Place", {-10.f, 0.f, -35.f}, 90.f);
    VehiclePlace(places, "Car Place", {10.f, 0.f, 35.f}, 270.f);
    VehiclePlace(places, "Helicopter Place", {0.f, kDeckHigh, 0.f}, 0.f);
    VehiclePlace(places, "Plane Place", {-60.f, 0.f, -75.f}, 90.f);

    root->AddComponent<MapAirspace>([](MapAirspace& a) {
        a.min = W({-90.f, -5.f, -50.f});
        a.max = W({90.f, 45.f, 80.f});
    });
    return root;
}

// ---- spawn points ----

MapSpawnPoints SpawnPoints(Transform* parent) {
    MapSpawnPoints m;
    auto point = [parent](const std::string& name, Vector3 local, float yaw) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(W(local));
        go->transform()->SetRotation(Quaternion::Euler(0.f, yaw, 0.f));
        return Ref<Transform>(go->transform());
    };
    int i = 0;
    for (const Place& p : kRandom) {
        m.randomPoints.push_back(point("Random " + std::to_string(i++), {p.x, p.y, p.z}, p.yaw));
        m.randomPoints.push_back(point("Random " + std::to_string(i++), Mirror({p.x, p.y, p.z}), p.yaw + 180.f));
    }
    i = 0;
    for (const Place& p : kTeamOne) {
        m.teamOnePoints.push_back(point("Team One " + std::to_string(i), {p.x, p.y, p.z}, p.yaw));
        m.teamTwoPoints.push_back(point("Team Two " + std::to_string(i), Mirror({p.x, p.y, p.z}), p.yaw + 180.f));
        ++i;
    }
    return m;
}

std::vector<std::shared_ptr<Material>> QualityMaterials() {
    static ContextLocal<std::vector<std::shared_ptr<Material>>> mats;
    auto& m = mats.get();
    if (m.empty()) {
        for (Surface s : {Surface::Metal, Surface::Office}) {
            const auto palette = WorldPalette::Get(s);
            auto own = Material::Create("Mobile/Bumped Specular");
            own->CopyPropertiesFromMaterial(*palette);
            own->name = std::string("Parkour ") + SurfaceName(s);
            m.push_back(own);
        }
    }
    return m;
}

// ---- the picture ----

std::shared_ptr<Texture2D> MinimapTexture(int pixels) {
    Yard yard(true);
    Lay(yard);
    std::vector<Footprint> marks = yard.marks();
    std::stable_sort(marks.begin(), marks.end(), [](const Footprint& a, const Footprint& b) { return a.top < b.top; });
    auto tex = std::make_shared<Texture2D>(pixels, pixels);
    tex->name = "Parkour Playground Picture";
    std::vector<Color> px(static_cast<std::size_t>(pixels * pixels), C(0.3f, 0.31f, 0.33f));
    const float metresPerPixel = kPictureMetres / static_cast<float>(pixels);
    const float left = -kPictureMetres * 0.5f;
    for (const Footprint& f : marks) {
        // Higher roofs a touch lighter, so the climb reads from above.
        const float lift = Mathf::Clamp01(f.top / 12.f) * 0.18f;
        const Color c = Color::Lerp(f.colour, Color::white, lift);
        const float rad = f.yaw * Mathf::Deg2Rad;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const float reach = std::sqrt(f.w * f.w + f.d * f.d) * 0.5f;
        const int x0 = std::max(0, static_cast<int>((f.x - reach - left) / metresPerPixel));
        const int x1 = std::min(pixels - 1, static_cast<int>((f.x + reach - left) / metresPerPixel));
        const int z0 = std::max(0, static_cast<int>((f.z - reach - left) / metresPerPixel));
        const int z1 = std::min(pixels - 1, static_cast<int>((f.z + reach - left) / metresPerPixel));
        for (int pz = z0; pz <= z1; ++pz) {
            for (int pxi = x0; pxi <= x1; ++pxi) {
                const float wx = left + (static_cast<float>(pxi) + 0.5f) * metresPerPixel - f.x;
                const float wz = left + (static_cast<float>(pz) + 0.5f) * metresPerPixel - f.z;
                // Into the footprint's own axes (yaw turns clockwise seen from above).
                const float lx = wx * cs - wz * sn, lz = wx * sn + wz * cs;
                if (std::fabs(lx) > f.w * 0.5f || std::fabs(lz) > f.d * 0.5f) continue;
                const bool rim = std::fabs(lx) > f.w * 0.5f - metresPerPixel || std::fabs(lz) > f.d * 0.5f - metresPerPixel;
                px[static_cast<std::size_t>(pz * pixels + pxi)] = rim && f.top > 0.f ? c * 0.7f : c;
            }
        }
    }
    for (Color& c : px) c.a = 1.f;
    tex->SetPixels(px);
    tex->Apply();
    return tex;
}

void DressMinimap(GameObject* picture) {
    if (!picture) return;
    Image* image = picture->GetComponent<Image>();
    RectTransform* rect = picture->GetComponent<RectTransform>();
    if (!image || !rect) return;
    // The placeholder's drawn blocks go: the picture is the map.
    for (int i = picture->transform()->childCount() - 1; i >= 0; --i) {
        Object::Destroy(picture->transform()->GetChild(i)->gameObject());
    }
    image->SetSprite(Sprite::FromTexture(MinimapTexture()));
    image->SetColor(Color::white);
    rect->SetAnchoredPosition(Vector2(kCentre.x, kCentre.z) * kMinimapScale);
    rect->SetSizeDelta(Vector2(kPictureMetres, kPictureMetres) * kMinimapScale);
}

}  // namespace ParkourPlayGround

// ---- the airspace ----

void MapAirspace::Start() {
    // The waiting area is the root of the director's first waiting point (a preview without
    // a director: the object of that name).
    const MPGameManager* gm = MPGameManager::Instance();
    Transform* area = nullptr;
    if (gm && !gm->waitSpawnPoints.empty() && gm->waitSpawnPoints.front()) area = gm->waitSpawnPoints.front()->root();
    if (!area) {
        GameObject* named = GameObject::Find("Waiting Area");
        area = named ? named->transform() : nullptr;
    }
    // The clouds hang with the cabin's interior, one level or more below the area.
    Transform* clouds = nullptr;
    std::vector<Transform*> open = {area};
    while (!clouds && !open.empty() && open.back()) {
        Transform* t = open.back();
        open.pop_back();
        clouds = t->Find("Clouds");
        for (int i = 0; !clouds && i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
    if (!clouds) return;
    for (int i = 0; i < clouds->childCount(); ++i) {
        Transform* c = clouds->GetChild(i);
        const Vector3 p = c->position();
        const Vector3 r = c->lossyScale() * 0.5f;
        const bool inside = p.x + r.x > min.x && p.x - r.x < max.x && p.y + r.y > min.y && p.y - r.y < max.y &&
                            p.z + r.z > min.z && p.z - r.z < max.z;
        if (inside) c->gameObject()->SetActive(false);
    }
}
