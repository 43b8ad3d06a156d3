/*
 * Builds and hands out a table of vehicle models, one entry per kind, with the driving numbers,
 * looks, seat, size and camera settings of each. `Get` builds the whole table on its first call
 * and serves entries from it afterwards. For the vehicles defined here, a tune function fills a
 * `Saloon::Tuning`, and a body function is stored beside it as a pointer, to be run with a root
 * transform and a tuning. The bodies hang primitives, colliders and exhausts under the root, and
 * many take wheel and axle numbers from the tuning. Ready-made and hover models join them, which
 * makes the order inside `BuildTable` matter.
 */
#include "content/vehicles/FleetLooks.h"

// Sections: shell helpers (lower body with wheel arches, glass cabin, lights), the closed
// cars (drift car, supercar, ramp truck, hypercar, muscle car, time car, cyber truck), the
// open ones (quad, formula racer, monster truck, sleigh, dune buggy, tuk-tuk, cart), the
// table of models.
//
// Every body is laid out in root space: the root sits at the suspension mounts, a wheel at
// rest hangs about 0.6 of its travel below, so the road is near -(0.6 × travel + tyre radius).

#include <array>
#include <cmath>

#include "content/vehicles/CarParts.h"
#include "content/vehicles/HoverCars.h"
#include "content/vehicles/Kart.h"
#include "content/vehicles/SportsCar.h"
#include "content/vehicles/Truck.h"
#include "content/vehicles/TwoWheelers.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"

namespace FleetLooks {
namespace {

using P = PrimitiveType;
using CarParts::Piece;
using Mat = std::shared_ptr<Material>;

Mat Paint(Color c) { return WeaponParts::Paint(c); }
Mat Trim() { return Paint(CarParts::kTrim); }
Mat Chrome() { return Paint(CarParts::kChrome); }

// Where the tyre tops sit at rest, root space.
float TyreTop(const Saloon::Tuning& t) { return -0.6f * t.suspensionDistance + t.tireRadius; }

// ---- shell helpers ------------------------------------------------------------------------

// A flat panel from (yA, zA) to (yB, zB) in the car's side view, `width` across.
GameObject* Slab(const char* name, Transform* root, float yA, float zA, float yB, float zB, float width, float thick,
                 const Mat& m, float x = 0.f, bool shadows = true) {
    // The box is centred halfway between the two points and is as long as the distance between
    // them. For the drift car's bonnet, from (0.3, 2.15) to (0.36, 0.62), dy is 0.06 and dz is
    // -1.53, so the length is about 1.531.
    const float dy = yB - yA, dz = zB - zA;
    const float len = std::sqrt(dy * dy + dz * dz);
    // The minus sign turns a climb towards +z into a negative pitch: 1 up over 1 forward gives -45
    // degrees. Swapping the two points only turns the box by half a circle, which looks the same
    // because it is symmetric; the drift car's bonnet is given back to front in this way and gets
    // about -177.8.
    const float pitch = -std::atan2(dy, dz) * Mathf::Rad2Deg;
    // The line between the points runs through the middle of the thickness, so a panel 0.04 thick
    // stands 0.02 above the line it is given. `x` only shifts the panel sideways, which is how
    // pillars, rails and edges are made in pairs.
    return Piece(P::Cube, name, root, {x, (yA + yB) * 0.5f, (zA + zB) * 0.5f}, {width, thick, len}, {pitch, 0, 0}, m,
                 shadows);
}

// The outline shared by the shell helpers, with z forward and y up. It is filled by position in
// braces, so a field added or moved here silently shifts the numbers in the body functions below.
// `Lower` needs rear < front and sill < belt; `Cabin` needs the belt below the roof and the roof's
// ends between the cabin's ends.
struct Shell {
    float front, rear;  // z of nose and tail
    // A full width, as is `cabinWidth`, so the sides lie at half of it: 1.78 puts the drift car's
    // flanks at x = ±0.89.
    float width;
    float sill, belt;   // bottom and top of the lower body
    float cabinFront, cabinRear;  // where the glass meets the belt
    float roof, roofFront, roofRear;
    float cabinWidth;
};

// The lower body from sill to belt, full height between and beyond the wheels, and over each
// axle only what clears the tyre, so the arches show the wheels.
void Lower(Transform* root, const Saloon::Tuning& t, const Shell& s, const Mat& paint, const Mat& under) {
    // The opening reaches 0.1 beyond the tyre fore and aft. With the drift car's radius of 0.32
    // that is 0.42 each way, so its front arch runs from 0.9 to 1.74 around the axle at 1.32.
    const float arch = t.tireRadius + 0.1f;
    // The top of the tyre at rest plus a gap of 0.05, but never below the sill, so a wheel that
    // stays under the sill gets no cut-out. Drift car: -0.6 × 0.18 + 0.32 = 0.212, so its fenders
    // start at 0.262.
    const float clear = std::max(s.sill, TyreTop(t) + 0.05f);
    // Six cuts make five stretches from tail to nose: rear overhang, rear arch, middle, front
    // arch, front overhang. The arches are therefore stretches 1 and 3, which the test on `i`
    // relies on.
    const float zs[] = {s.rear, t.rearAxle - arch, t.rearAxle + arch, t.frontAxle - arch, t.frontAxle + arch, s.front};
    for (int i = 0; i < 5; ++i) {
        const float z0 = zs[i], z1 = zs[i + 1];
        // An arch can reach past the end of the body and leave the overhang with a negative
        // length. The ramp truck's front arch ends at 1.15 + 0.54 = 1.69 while its nose is at 1.6,
        // so its front overhang is dropped here.
        if (z1 - z0 < 0.01f) continue;
        const bool overArch = i == 1 || i == 3;
        const float bottom = overArch ? clear : s.sill;
        // A belt at or under the clearance line would give a box with no height or a negative one.
        // The supercar has its belt at 0.2 against a clearance of 0.294 and gets no boxes over its
        // axles; the drift car's 0.3 - 0.262 leaves a strip 0.038 high.
        if (s.belt - bottom < 0.02f) continue;
        Piece(P::Cube, overArch ? "Fender" : "Body", root, {0, (bottom + s.belt) * 0.5f, (z0 + z1) * 0.5f},
              {s.width, s.belt - bottom, z1 - z0}, {}, paint);
    }
    // A dark floor between the wheels so nothing shows through from below.
    Piece(P::Cube, "Floor", root, {0, s.sill + 0.02f, (s.front + s.rear) * 0.5f},
          {s.width - 2.f * t.tireWidth - 0.1f, 0.04f, s.front - s.rear - 0.2f}, {}, under, false);
    // One box for the whole lower body, so the collision shape does not follow the arches. A body
    // that calls `Lower` already has its Body Collider through this line; the bodies that do not
    // call it add their own.
    CarParts::BoxCollider(root, "Body Collider", {0, (s.sill + s.belt) * 0.5f, (s.front + s.rear) * 0.5f},
                          {s.width, s.belt - s.sill, s.front - s.rear});
}

// The glass house: side glass under the roof, the raked windscreen and back light, pillars.
void Cabin(Transform* root, const Shell& s, const Mat& paint, const Mat& pillar) {
    // One glass box as wide as the cabin stands under the roof, and the two slanted panes close
    // the wedges in front of it and behind it.
    auto glass = CarParts::Glass();
    const float w = s.cabinWidth;
    Piece(P::Cube, "Side Windows", root, {0, (s.belt + s.roof) * 0.5f, (s.roofFront + s.roofRear) * 0.5f},
          {w, s.roof - s.belt, s.roofFront - s.roofRear}, {}, glass, false);
    // Centred on the roof height and 0.05 thick, so the roof's upper surface is 0.025 above
    // `s.roof`. Details laid on the roof count on this: one that is 0.01 thick and centred at
    // `s.roof + 0.03` rests exactly on the surface.
    Piece(P::Cube, "Roof", root, {0, s.roof, (s.roofFront + s.roofRear) * 0.5f}, {w - 0.04f, 0.05f, s.roofFront - s.roofRear + 0.04f},
          {}, paint);
    Slab("Windscreen", root, s.belt, s.cabinFront, s.roof, s.roofFront, w, 0.02f, glass, 0.f, false);
    Slab("Back Light", root, s.belt, s.cabinRear, s.roof, s.roofRear, w, 0.02f, glass, 0.f, false);
    for (float side : {-1.f, 1.f}) {
        // Set in by 0.02 so that a pillar straddles the edge of the glass. With a cabin 1.4 wide,
        // x is 0.68 and the A pillar spans 0.655 to 0.705, which is 0.005 outside the glass. The
        // pillars use the same end points as the panes and so keep to them at any rake.
        const float x = side * (w * 0.5f - 0.02f);
        Slab("A Pillar", root, s.belt, s.cabinFront, s.roof, s.roofFront, 0.05f, 0.05f, pillar, x);
        Slab("C Pillar", root, s.belt, s.cabinRear, s.roof, s.roofRear, 0.06f, 0.05f, pillar, x);
    }
    // A plain box as long as the glass is at the belt, centred under the roof; the slope of the
    // panes is not part of it.
    CarParts::BoxCollider(root, "Cabin Collider", {0, (s.belt + s.roof) * 0.5f, (s.roofFront + s.roofRear) * 0.5f},
                          {w, s.roof - s.belt, s.cabinFront - s.cabinRear});
}

// Head and tail lights at the ends, a pair each, `x` out from the centre.
void Lights(Transform* root, float frontZ, float frontY, float rearZ, float rearY, float x, Vector3 size) {
    // Front and rear lamps share one size and one distance from the centre. Callers pass a z
    // slightly beyond the end of the body: the drift car's 2.205 with a depth of 0.03 sinks the
    // lamp 0.01 into the nose at 2.2 and leaves 0.02 showing.
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Headlight", root, {side * x, frontY, frontZ}, size, {}, Paint(CarParts::kHeadlight), false);
        Piece(P::Cube, "Tail Light", root, {side * x, rearY, rearZ}, size, {}, Paint(CarParts::kTailLight), false);
    }
}

// Each bumper is 0.1 deep and centred 0.04 beyond the end of the body, so it overlaps the body by
// 0.01 and sticks out by 0.09. The extra 0.02 in width keeps its ends from lying in the same plane
// as the flanks.
void Bumpers(Transform* root, const Shell& s, float y, const Mat& m) {
    Piece(P::Cube, "Front Bumper", root, {0, y, s.front + 0.04f}, {s.width + 0.02f, 0.14f, 0.1f}, {}, m);
    Piece(P::Cube, "Rear Bumper", root, {0, y, s.rear - 0.04f}, {s.width + 0.02f, 0.14f, 0.1f}, {}, m);
}

// Seats behind the glass: the driver's on the left and one beside it.
void Seats(Transform* root, float y, float z, float x, const Mat& m) {
    // These are only the visible backrests; the `seat` position in the table is a separate number.
    // The two agree in x for each body that calls this, for example 0.36 here and -0.36 there, so
    // move them together.
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Seat", root, {side * x, y, z}, {0.46f, 0.5f, 0.1f}, {-14.f, 0, 0}, m, false);
    }
}

// ---- the closed cars ------------------------------------------------------------------------

const Color kDriftTeal(0.05f, 0.68f, 0.66f);
const Color kDriftPink(0.95f, 0.25f, 0.55f);

// The flares follow the axles and tyre height of the tuning, but the splitter, skirts, wing and
// disc are placed by hand against this shell. Changing the shell's numbers means moving those as
// well.
void DriftBody(Transform* root, const Saloon::Tuning& t) {
    const Shell s{2.2f, -2.15f, 1.78f, -0.14f, 0.3f, 0.6f, -1.0f, 0.72f, 0.05f, -0.62f, 1.4f};
    auto paint = Paint(kDriftTeal), pink = Paint(kDriftPink), trim = Trim();
    Lower(root, t, s, paint, trim);
    Cabin(root, s, paint, paint);
    Slab("Bonnet", root, 0.3f, 2.15f, 0.36f, 0.62f, 1.7f, 0.04f, paint);
    // Bolt-on arches, wider than the body, in black.
    for (float z : {t.frontAxle, t.rearAxle}) {
        for (float side : {-1.f, 1.f}) {
            // The height is 0.212 + 0.07 = 0.282 with this car's tuning. The flare spans x from
            // 0.86 to 1.0, so it is sunk 0.03 into the flank at 0.89 and juts out by 0.11.
            Piece(P::Cube, "Flare", root, {side * 0.93f, TyreTop(t) + 0.07f, z}, {0.14f, 0.08f, 0.86f}, {}, trim);
        }
    }
    Piece(P::Cube, "Splitter", root, {0, -0.16f, 2.24f}, {1.86f, 0.04f, 0.2f}, {}, trim);
    Piece(P::Cube, "Side Skirt L", root, {-0.91f, -0.12f, 0}, {0.06f, 0.1f, 2.2f}, {}, pink, false);
    Piece(P::Cube, "Side Skirt R", root, {0.91f, -0.12f, 0}, {0.06f, 0.1f, 2.2f}, {}, pink, false);
    // A swan-neck wing on tall posts, and the roof's vent.
    for (float side : {-1.f, 1.f}) Piece(P::Cube, "Wing Post", root, {side * 0.5f, 0.48f, -1.95f}, {0.04f, 0.34f, 0.1f}, {}, trim);
    // The posts end at 0.48 + 0.17 = 0.65, just inside the wing, whose underside is at 0.64 before
    // the tilt. Raising the wing needs taller posts.
    Piece(P::Cube, "Wing", root, {0, 0.66f, -2.0f}, {1.8f, 0.04f, 0.36f}, {-8.f, 0, 0}, pink);
    for (float side : {-1.f, 1.f}) Piece(P::Cube, "Wing End", root, {side * 0.9f, 0.62f, -2.0f}, {0.02f, 0.16f, 0.4f}, {}, pink);
    Piece(P::Cube, "Roof Vent", root, {0, 0.77f, -0.1f}, {0.5f, 0.06f, 0.3f}, {}, trim);
    // Placed on the right flank only. Centred at 0.895 and 0.02 thick, it shows 0.015 outside the
    // flank at 0.89.
    Piece(P::Cube, "Number Disc", root, {0.895f, 0.1f, -0.1f}, {0.02f, 0.34f, 0.34f}, {}, Paint(Color::white), false);
    Lights(root, 2.205f, 0.16f, -2.155f, 0.18f, 0.62f, {0.34f, 0.08f, 0.03f});
    Bumpers(root, s, -0.08f, trim);
    CarParts::Exhaust(root, {0.5f, -0.1f, -2.22f}, Vector3::back, 0.06f);
    Seats(root, 0.15f, -0.35f, 0.36f, pink);
}

const Color kLamboLime(0.55f, 0.85f, 0.08f);

void LamboBody(Transform* root, const Saloon::Tuning& t) {
    const Shell s{2.25f, -2.2f, 1.98f, -0.14f, 0.2f, 1.05f, -1.3f, 0.68f, 0.f, -0.6f, 1.44f};
    auto paint = Paint(kLamboLime), trim = Trim();
    Lower(root, t, s, paint, trim);
    Cabin(root, s, paint, trim);
    // A wedge nose: the bonnet falls straight to the bumper line.
    Slab("Bonnet", root, 0.2f, 1.05f, 0.02f, 2.25f, 1.9f, 0.04f, paint);
    // Starts at the rear edge of the roof, 0.68 high at z = -0.6, and falls slowly to 0.3 at -2.1.
    // It passes over the back light, which drops faster and meets the belt at -1.3. These are
    // plain numbers, so a change to the roof in `s` has to be repeated here.
    Slab("Engine Cover", root, 0.68f, -0.6f, 0.3f, -2.1f, 1.5f, 0.04f, trim);
    for (int i = 0; i < 4; ++i) {
        Piece(P::Cube, "Louvre", root, {0, 0.56f - 0.075f * i, -0.8f - 0.33f * i}, {1.3f, 0.02f, 0.05f}, {-11.f, 0, 0},
              paint, false);
    }
    for (float side : {-1.f, 1.f}) {
        // The big triangle intake behind each door.
        Piece(P::Cube, "Side Intake", root, {side * 1.0f, 0.05f, -0.7f}, {0.03f, 0.24f, 0.7f}, {0, 0, 0}, trim, false);
        // The dark intake panel reaches x = 1.015 and this blade 1.03, so the painted blade stands
        // in front of the panel and does not share a plane with it.
        Slab("Intake Blade", root, -0.1f, -0.3f, 0.2f, -1.05f, 0.06f, 0.05f, paint, side * 1.0f);
        Piece(P::Cube, "Headlight", root, {side * 0.7f, 0.06f, 2.05f}, {0.36f, 0.04f, 0.2f}, {-12.f, side * 10.f, 0},
              Paint(CarParts::kHeadlight), false);
        // Y-shaped tail lights.
        Piece(P::Cube, "Tail Light", root, {side * 0.65f, 0.12f, -2.205f}, {0.5f, 0.05f, 0.03f}, {0, 0, side * 20.f},
              Paint(CarParts::kTailLight), false);
        // The same strip rolled the other way. Being 0.08 apart and tilted by 20 degrees, the two
        // cross about 0.12 from their middle and spread apart towards the other end. Multiplying
        // the roll by `side` mirrors the figure on the other half of the tail.
        Piece(P::Cube, "Tail Light", root, {side * 0.65f, 0.04f, -2.205f}, {0.5f, 0.05f, 0.03f}, {0, 0, -side * 20.f},
              Paint(CarParts::kTailLight), false);
        Piece(P::Cube, "Mirror", root, {side * 1.0f, 0.38f, 0.75f}, {0.12f, 0.06f, 0.1f}, {}, paint);
    }
    Piece(P::Cube, "Splitter", root, {0, -0.15f, 2.26f}, {1.96f, 0.04f, 0.14f}, {}, trim);
    Piece(P::Cube, "Diffuser", root, {0, -0.1f, -2.25f}, {1.7f, 0.14f, 0.1f}, {}, trim);
    CarParts::Exhaust(root, {0, -0.02f, -2.3f}, Vector3::back, 0.07f);
    Seats(root, 0.12f, -0.3f, 0.36f, trim);
}

const Color kRampOrange(0.95f, 0.45f, 0.08f);

// The foot of the ramp is computed from the tuning, while its upper edge, the struts and the bed
// are fixed numbers. Other wheels or springs therefore change the slope of the ramp and not its
// height at the cab.
void RampBody(Transform* root, const Saloon::Tuning& t) {
    const Shell s{1.6f, -2.6f, 2.0f, -0.02f, 0.62f, 0.85f, -0.55f, 1.22f, 0.45f, -0.5f, 1.8f};
    auto paint = Paint(kRampOrange), trim = Trim(), steel = Paint(Color(0.2f, 0.2f, 0.22f));
    Lower(root, t, s, paint, trim);
    Cabin(root, s, paint, paint);
    // The bed behind the cab: sides and a tailgate.
    for (float side : {-1.f, 1.f}) Piece(P::Cube, "Bed Side", root, {side * 0.97f, 0.82f, -1.6f}, {0.06f, 0.4f, 2.0f}, {}, paint);
    // The sides and the tailgate are 0.4 high and centred at 0.82, so they stand on the belt at
    // 0.62 and end at 1.02.
    Piece(P::Cube, "Tailgate", root, {0, 0.82f, -2.58f}, {2.0f, 0.4f, 0.06f}, {}, paint);
    Piece(P::Cube, "Roll Bar", root, {0, 1.32f, -0.65f}, {1.9f, 0.08f, 0.08f}, {}, trim);
    // The ramp: a steel wedge from the road to the cab's roof line, so whatever it meets rides
    // up and over.
    const float road = -0.6f * t.suspensionDistance - t.tireRadius;
    // With this truck's tuning `road` is -0.18 - 0.44 = -0.62. The plate runs from -0.52 at z =
    // 3.1 to 0.95 at z = 1.2: it climbs 1.47 over 1.9, about 37.7 degrees, and is 2.4 long. The
    // 0.1 under its foot keeps it off the road at rest, with some room for the springs to give.
    Slab("Ramp", root, road + 0.1f, 3.1f, 0.95f, 1.2f, 2.1f, 0.06f, steel);
    for (float side : {-1.f, 1.f}) Slab("Ramp Rail", root, road + 0.14f, 3.1f, 0.99f, 1.2f, 0.06f, 0.08f, paint, side * 1.03f);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Ramp Strut", root, {side * 0.7f, 0.3f, 2.2f}, {0.08f, 0.7f, 0.08f}, {}, steel);
    }
    // The collider gets an object of its own because `BoxCollider` is passed only a centre and a
    // size; the tilt has to come from the transform it hangs on.
    GameObject* ramp = GameObject::Create("Ramp Collider");
    ramp->transform()->SetParent(root, false);
    {
        // The same end points and pitch formula as in `Slab`, written out once more. If the
        // plate's numbers change, these must change too, or vehicles will ride on a slope other
        // than the one they see. The box is 0.1 thick against the plate's 0.06, so its surface is
        // 0.02 above the steel.
        const float dy = 0.95f - (road + 0.1f), dz = 1.2f - 3.1f;
        ramp->transform()->SetLocalPosition({0, (road + 0.1f + 0.95f) * 0.5f, (3.1f + 1.2f) * 0.5f});
        ramp->transform()->SetLocalEulerAngles({-std::atan2(dy, dz) * Mathf::Rad2Deg, 0, 0});
        CarParts::BoxCollider(ramp->transform(), "Ramp Face", {}, {2.1f, 0.1f, std::sqrt(dy * dy + dz * dz)});
    }
    Piece(P::Cube, "Light Bar", root, {0, 1.27f, 0.3f}, {1.3f, 0.08f, 0.1f}, {}, Paint(CarParts::kHeadlight), false);
    Lights(root, 1.605f, 0.4f, -2.61f, 0.5f, 0.75f, {0.26f, 0.16f, 0.03f});
    // The ramp takes up the front, so `Bumpers` is not used and only the rear one is built.
    Piece(P::Cube, "Rear Bumper", root, {0, 0.02f, -2.64f}, {2.0f, 0.16f, 0.1f}, {}, steel);
    CarParts::Exhaust(root, {0.7f, -0.08f, -2.68f}, Vector3::back, 0.06f);
    Seats(root, 0.72f, 0.05f, 0.42f, trim);
}

const Color kHyperBlue(0.06f, 0.18f, 0.55f);

// As on the supercar, the belt lies under the clearance line, 0.24 against 0.31, so `Lower` makes
// no fender boxes for this car.
void HyperBody(Transform* root, const Saloon::Tuning& t) {
    const Shell s{2.3f, -2.25f, 2.0f, -0.14f, 0.24f, 0.95f, -1.15f, 0.67f, 0.15f, -0.55f, 1.4f};
    auto paint = Paint(kHyperBlue), black = Paint(Color(0.05f, 0.05f, 0.06f)), chrome = Chrome();
    Lower(root, t, s, paint, black);
    Cabin(root, s, black, black);
    Slab("Bonnet", root, 0.24f, 0.95f, 0.12f, 2.25f, 1.7f, 0.04f, paint);
    // Two-tone: a black sweep from the nose over the cabin sides.
    for (float side : {-1.f, 1.f}) {
        // Standing on the flank, the slab has its 0.03 across the car and its 0.12 as the height
        // of the stripe. At x = 1.005 it shows 0.02 outside the flank at 1.0.
        Slab("Sweep", root, 0.23f, 1.4f, -0.05f, -0.9f, 0.03f, 0.12f, black, side * 1.005f, false);
        Piece(P::Cube, "Headlight", root, {side * 0.72f, 0.16f, 2.15f}, {0.32f, 0.06f, 0.12f}, {-10.f, 0, 0},
              Paint(CarParts::kHeadlight), false);
        for (float x : {0.45f, 0.8f}) {
            // The cylinder is thin along y, which makes it a disc, and the pitch of 90 degrees
            // turns its face along the car. The grille here and the round lamps and vents of other
            // cars are made the same way.
            Piece(P::Cylinder, "Round Tail Light", root, {side * x, 0.1f, -2.255f}, {0.16f, 0.01f, 0.16f}, {90.f, 0, 0},
                  Paint(CarParts::kTailLight), false);
        }
    }
    // The horseshoe grille.
    Piece(P::Cylinder, "Horseshoe", root, {0, 0.02f, 2.31f}, {0.36f, 0.02f, 0.46f}, {90.f, 0, 0}, chrome, false);
    // Smaller than the chrome disc by 0.08 both ways and set 0.015 further out, which leaves a
    // chrome rim 0.04 wide all round. After the pitch the z size is the height, so the shape is
    // taller than it is wide.
    Piece(P::Cylinder, "Grille", root, {0, 0.02f, 2.325f}, {0.28f, 0.02f, 0.38f}, {90.f, 0, 0}, black, false);
    Piece(P::Cube, "Spine Fin", root, {0, 0.5f, -1.0f}, {0.04f, 0.18f, 1.4f}, {-12.f, 0, 0}, paint);
    Piece(P::Cube, "Rear Wing", root, {0, 0.4f, -2.05f}, {1.7f, 0.03f, 0.3f}, {-4.f, 0, 0}, black);
    Piece(P::Cube, "Diffuser", root, {0, -0.1f, -2.28f}, {1.8f, 0.14f, 0.08f}, {}, black);
    CarParts::Exhaust(root, {0, 0.2f, -2.32f}, Vector3::back, 0.08f);
    Seats(root, 0.12f, -0.3f, 0.36f, black);
}

const Color kMuscleRed(0.55f, 0.04f, 0.05f);

void MuscleBody(Transform* root, const Saloon::Tuning& t) {
    const Shell s{2.35f, -2.3f, 1.86f, -0.14f, 0.34f, 0.35f, -1.45f, 0.76f, -0.15f, -0.85f, 1.5f};
    auto paint = Paint(kMuscleRed), white = Paint(Color(0.95f, 0.95f, 0.93f)), trim = Trim(), chrome = Chrome();
    Lower(root, t, s, paint, trim);
    Cabin(root, s, paint, paint);
    // The long bonnet with its scoop, twin stripes nose to tail.
    Piece(P::Cube, "Bonnet", root, {0, 0.36f, 1.35f}, {1.8f, 0.04f, 2.0f}, {}, paint);
    // Rests on the bonnet, whose top is at 0.38: the scoop is 0.1 high around 0.43. The dark mouth
    // begins where the scoop ends, at z = 1.55.
    Piece(P::Cube, "Scoop", root, {0, 0.43f, 1.2f}, {0.6f, 0.1f, 0.7f}, {}, trim);
    Piece(P::Cube, "Scoop Mouth", root, {0, 0.44f, 1.56f}, {0.5f, 0.06f, 0.02f}, {}, Paint(Color(0.02f, 0.02f, 0.02f)), false);
    for (float x : {-0.22f, 0.22f}) {
        // At 0.385 and 0.01 thick, the stripe lies exactly on top of the bonnet at 0.38. The roof
        // stripe below gets its height from the shell but its z from fixed numbers, -0.85 to
        // -0.15, which are the ends of this roof.
        Piece(P::Cube, "Stripe", root, {x, 0.385f, 1.85f}, {0.18f, 0.01f, 1.0f}, {}, white, false);
        Piece(P::Cube, "Stripe", root, {x, s.roof + 0.03f, -0.5f}, {0.18f, 0.01f, 0.7f}, {}, white, false);
        Slab("Stripe", root, s.belt + 0.02f, -2.25f, s.roof + 0.02f, -0.85f, 0.18f, 0.01f, white, x, false);
    }
    Piece(P::Cube, "Grille", root, {0, 0.12f, 2.36f}, {1.6f, 0.24f, 0.03f}, {}, Paint(Color(0.03f, 0.03f, 0.03f)), false);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cylinder, "Headlight", root, {side * 0.65f, 0.13f, 2.375f}, {0.2f, 0.01f, 0.2f}, {90.f, 0, 0},
              Paint(CarParts::kHeadlight), false);
        Piece(P::Cube, "Tail Light", root, {side * 0.55f, 0.2f, -2.305f}, {0.6f, 0.1f, 0.02f}, {}, Paint(CarParts::kTailLight), false);
        Piece(P::Cube, "Side Stripe", root, {side * 0.935f, 0.22f, 0.2f}, {0.01f, 0.06f, 3.6f}, {}, white, false);
        // Inside the loop over the sides, so this car gets two exhausts.
        CarParts::Exhaust(root, {side * 0.55f, -0.14f, -2.38f}, Vector3::back, 0.06f);
    }
    Bumpers(root, s, -0.02f, chrome);
    Seats(root, 0.2f, -0.5f, 0.38f, trim);
}

const Color kSteelGrey(0.7f, 0.71f, 0.73f);

void TimeBody(Transform* root, const Saloon::Tuning& t) {
    const Shell s{2.1f, -2.1f, 1.84f, -0.12f, 0.3f, 0.42f, -0.9f, 0.72f, -0.05f, -0.45f, 1.44f};
    auto steel = Paint(kSteelGrey), black = Paint(Color(0.06f, 0.06f, 0.07f)), glow = Paint(Color(0.35f, 0.95f, 1.f));
    Lower(root, t, s, steel, black);
    Cabin(root, s, steel, black);
    Slab("Bonnet", root, 0.3f, 0.42f, 0.16f, 2.05f, 1.76f, 0.04f, steel);
    // The black waist band and the louvred back light.
    for (float side : {-1.f, 1.f}) Piece(P::Cube, "Waist Band", root, {side * 0.925f, 0.05f, 0}, {0.01f, 0.1f, 4.1f}, {}, black, false);
    // Each slat is 0.07 lower and 0.07 further back than the one before, which keeps close to the
    // back light with its fall of 0.42 over 0.45. The first slat is about 0.05 above the glass and
    // the last, at 0.37 and z = -0.85, about 0.02. Moving the back light in `s` means resetting
    // this slope.
    for (int i = 0; i < 6; ++i) {
        const float z = -0.5f - 0.07f * i;
        Piece(P::Cube, "Louvre", root, {0, 0.72f - 0.07f * i, z}, {1.36f, 0.02f, 0.05f}, {-42.f, 0, 0}, black, false);
    }
    // Gull-wing door seams up the roof.
    for (float side : {-1.f, 1.f}) Piece(P::Cube, "Door Seam", root, {side * 0.3f, s.roof + 0.03f, -0.25f}, {0.01f, 0.01f, 0.45f}, {}, black, false);
    // The reactor on the tail: coils glowing cyan.
    Piece(P::Cube, "Reactor", root, {0, 0.42f, -1.9f}, {1.2f, 0.22f, 0.3f}, {}, black);
    for (float x : {-0.4f, 0.f, 0.4f}) {
        Piece(P::Cylinder, "Coil", root, {x, 0.58f, -1.9f}, {0.14f, 0.08f, 0.14f}, {}, glow, false);
    }
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cylinder, "Vent", root, {side * 0.45f, 0.12f, -2.12f}, {0.22f, 0.03f, 0.22f}, {90.f, 0, 0}, black, false);
        Piece(P::Cube, "Headlight", root, {side * 0.6f, 0.12f, 2.105f}, {0.3f, 0.12f, 0.03f}, {}, Paint(CarParts::kHeadlight), false);
        Piece(P::Cube, "Tail Light", root, {side * 0.72f, 0.2f, -2.105f}, {0.34f, 0.12f, 0.03f}, {}, Paint(CarParts::kTailLight), false);
    }
    Piece(P::Cube, "Grille", root, {0, 0.12f, 2.11f}, {0.8f, 0.1f, 0.03f}, {}, black, false);
    Bumpers(root, s, -0.06f, black);
    // Shares x and y with the left vent, so the exhaust comes out of that one and the right vent
    // is only a shape.
    CarParts::Exhaust(root, {-0.45f, 0.12f, -2.14f}, Vector3::back, 0.07f);
    Seats(root, 0.15f, -0.35f, 0.36f, black);
}

void CyberBody(Transform* root, const Saloon::Tuning& t) {
    auto steel = Paint(Color(0.55f, 0.57f, 0.6f)), black = Paint(Color(0.08f, 0.08f, 0.09f)), glass = CarParts::Glass();
    // Only the first five fields carry values, and `Lower` reads no others. The zeros would give
    // `Cabin` a collapsed shape, so it must not be called with this shell; the upper body is built
    // below instead.
    const Shell s{2.8f, -2.8f, 2.1f, 0.0f, 0.6f, 0, 0, 0, 0, 0, 0};
    Lower(root, t, s, steel, black);
    // The faceted top: one plane from the nose to the apex over the cabin, another down to the
    // tail of the covered bed, and flat sides filled in under them in slices.
    constexpr float kApex = 1.55f, kApexZ = 0.2f, kNoseY = 0.62f, kTailY = 0.95f;
    // Height of the roof line at a given z, falling in straight lines from the apex to nose and
    // tail. Halfway to the nose, at z = 1.5, it gives 1.085. Both branches give 1.55 at the apex,
    // so the line has no jump there.
    auto top = [&](float z) {
        return z > kApexZ ? Mathf::Lerp(kApex, kNoseY, (z - kApexZ) / (s.front - kApexZ))
                          : Mathf::Lerp(kApex, kTailY, (kApexZ - z) / (kApexZ - s.rear));
    };
    Slab("Bonnet Plane", root, kNoseY, s.front, kApex, kApexZ, 2.0f, 0.04f, steel);
    Slab("Windscreen", root, 0.98f, 1.75f, kApex - 0.02f, kApexZ + 0.05f, 1.8f, 0.05f, glass, 0.f, false);
    Slab("Tonneau", root, kApex, kApexZ, kTailY, s.rear, 2.0f, 0.04f, steel);
    constexpr int kSlices = 16;
    // A length of 5.6 in 16 slices makes each 0.35 long. The half step below puts z in the middle
    // of a slice, from -2.625 at the tail to 2.625 at the nose.
    const float step = (s.front - s.rear) / kSlices;
    for (int i = 0; i < kSlices; ++i) {
        const float z = s.rear + step * (static_cast<float>(i) + 0.5f);
        // From the belt up to the roof line, less 0.04 to stay under the steel planes. The
        // foremost slice is left with about 0.04. At the very nose the result would be -0.02, so
        // much finer slices would need a guard against negative heights.
        const float h = top(z) - s.belt - 0.04f;
        // True for slices 5 to 11, with centres from -0.875 to 1.225. These still get their steel
        // panel behind the glass; the panel only stops casting a shadow.
        const bool window = z > -0.9f && z < 1.5f;
        for (float side : {-1.f, 1.f}) {
            Piece(P::Cube, "Side", root, {side * 0.99f, s.belt + h * 0.5f, z}, {0.03f, h, step + 0.01f}, {}, steel, !window);
            // The glass runs from 0.15 above the belt to 0.1 below the top of the panel, hence the
            // height of h - 0.25. The test keeps that height above 0.05 if the roof line is
            // lowered. With the present numbers the lowest window slice has h of about 0.54 and
            // passes.
            if (window && h > 0.3f) {
                Piece(P::Cube, "Side Window", root, {side * 1.0f, s.belt + 0.1f + (h - 0.25f) * 0.5f + 0.05f, z},
                      {0.02f, h - 0.25f, step + 0.01f}, {}, glass, false);
            }
        }
    }
    for (float side : {-1.f, 1.f}) {
        // Edges along the roof line hide the slices' steps.
        Slab("Side Edge", root, kNoseY - 0.06f, s.front, kApex - 0.06f, kApexZ, 0.05f, 0.14f, steel, side * 1.0f);
        Slab("Side Edge", root, kApex - 0.06f, kApexZ, kTailY - 0.06f, s.rear, 0.05f, 0.14f, steel, side * 1.0f);
        // Covers the lower edge of the fender. With this tuning the fender starts at 0.332, and
        // the strip, centred at 0.302 and 0.1 high, reaches from 0.252 to 0.352.
        Piece(P::Cube, "Arch Trim", root, {side * 1.03f, TyreTop(t) + 0.02f, t.frontAxle}, {0.06f, 0.1f, 1.05f}, {}, black);
        Piece(P::Cube, "Arch Trim", root, {side * 1.03f, TyreTop(t) + 0.02f, t.rearAxle}, {0.06f, 0.1f, 1.05f}, {}, black);
    }
    Piece(P::Cube, "Light Strip", root, {0, 0.64f, 2.79f}, {1.9f, 0.03f, 0.04f}, {}, Paint(CarParts::kHeadlight), false);
    Piece(P::Cube, "Tail Strip", root, {0, 0.9f, -2.8f}, {1.9f, 0.03f, 0.04f}, {}, Paint(CarParts::kTailLight), false);
    // Stands in for the collider that `Cabin` would have added. It rises from the belt at 0.6 to
    // 1.5 and covers z from -1.0 to 1.2, the high middle of the wedge and not its thin ends.
    CarParts::BoxCollider(root, "Cabin Collider", {0, 1.05f, 0.1f}, {2.0f, 0.9f, 2.2f});
    // Electric, but the boost flames still need a vent: under the tail.
    CarParts::Exhaust(root, {0, 0.05f, -2.82f}, Vector3::back, 0.05f);
    Seats(root, 0.85f, -0.1f, 0.45f, black);
}

// ---- the open ones ---------------------------------------------------------------------------

const Color kQuadRed(0.85f, 0.15f, 0.1f);

// Mudguards, racks, nose and lamps are placed from `top`, the tyre's height at rest, which is
// 0.192 with this tuning. Frame, tank, seat and handlebar are fixed, so bigger wheels lift the
// first group and leave the second where it is.
void QuadBody(Transform* root, const Saloon::Tuning& t) {
    auto plastic = Paint(kQuadRed), frame = Paint(Color(0.12f, 0.12f, 0.13f)), seat = Paint(Color(0.08f, 0.08f, 0.08f));
    auto chrome = Chrome();
    const float top = TyreTop(t);
    for (float z : {t.frontAxle, t.rearAxle}) {
        for (float side : {-1.f, 1.f}) {
            // `track` is the distance from the centre line to a wheel, not from wheel to wheel, so
            // it serves directly as x.
            Slab("Mudguard", root, top + 0.02f, z + 0.32f, top + 0.08f, z - 0.2f, 0.34f, 0.04f, plastic, side * t.track);
        }
        // Moves each rack outwards from its axle, to 0.63 and -0.63 with axles at ±0.58. The sign
        // of z tells front from rear, so this relies on the axles lying on either side of the
        // root.
        Piece(P::Cube, "Rack", root, {0, top + 0.12f, z + (z > 0 ? 0.05f : -0.05f)}, {0.8f, 0.03f, 0.4f}, {}, frame);
    }
    Piece(P::Cube, "Frame", root, {0, 0.02f, 0}, {0.34f, 0.16f, 1.3f}, {}, frame);
    Piece(P::Cube, "Tank", root, {0, 0.28f, 0.22f}, {0.42f, 0.22f, 0.4f}, {-8.f, 0, 0}, plastic);
    Piece(P::Cube, "Seat", root, {0, 0.32f, -0.25f}, {0.34f, 0.1f, 0.6f}, {}, seat);
    Piece(P::Cube, "Engine", root, {0, -0.04f, -0.05f}, {0.3f, 0.24f, 0.4f}, {}, Paint(CarParts::kSteel));
    Piece(P::Cylinder, "Column", root, {0, 0.4f, 0.45f}, {0.04f, 0.14f, 0.04f}, {-20.f, 0, 0}, chrome, false);
    Piece(P::Cylinder, "Handlebar", root, {0, 0.54f, 0.42f}, {0.035f, 0.36f, 0.035f}, {0, 0, 90.f}, frame, false);
    Piece(P::Cube, "Nose", root, {0, top + 0.02f, 0.72f}, {0.5f, 0.16f, 0.26f}, {20.f, 0, 0}, plastic);
    Piece(P::Cube, "Headlight", root, {0, top + 0.04f, 0.86f}, {0.24f, 0.08f, 0.03f}, {20.f, 0, 0}, Paint(CarParts::kHeadlight), false);
    Piece(P::Cube, "Tail Light", root, {0, top + 0.08f, -0.86f}, {0.2f, 0.06f, 0.03f}, {}, Paint(CarParts::kTailLight), false);
    CarParts::Exhaust(root, {0.2f, 0.12f, -0.8f}, Vector3::back, 0.035f);
    // A low box around the frame. It reaches 0.4 to each side while the wheels are centred at 0.5,
    // so most of each tyre is outside it.
    CarParts::BoxCollider(root, "Body Collider", {0, 0.12f, 0}, {0.8f, 0.36f, 1.6f});
}

const Color kFormulaRed(0.85f, 0.05f, 0.05f);

void FormulaBody(Transform* root, const Saloon::Tuning& t) {
    auto red = Paint(kFormulaRed), white = Paint(Color(0.96f, 0.96f, 0.96f)), black = Paint(Color(0.07f, 0.07f, 0.08f));
    // The tub and the long nose narrowing to the front wing.
    Piece(P::Cube, "Tub", root, {0, 0.02f, -0.2f}, {0.7f, 0.3f, 1.8f}, {}, red);
    Slab("Nose", root, 0.08f, 0.7f, -0.04f, 2.1f, 0.36f, 0.16f, red);
    Piece(P::Cube, "Nose Tip", root, {0, -0.06f, 2.15f}, {0.2f, 0.1f, 0.2f}, {}, white);
    Piece(P::Cube, "Front Wing", root, {0, -0.18f, 2.15f}, {1.9f, 0.03f, 0.34f}, {}, black);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Wing Plate", root, {side * 0.95f, -0.12f, 2.15f}, {0.02f, 0.14f, 0.4f}, {}, red);
        Piece(P::Cube, "Sidepod", root, {side * 0.5f, -0.02f, -0.5f}, {0.36f, 0.26f, 1.2f}, {}, red);
        Piece(P::Cube, "Pod Intake", root, {side * 0.5f, 0.0f, 0.105f}, {0.3f, 0.18f, 0.02f}, {}, black, false);
        Piece(P::Cube, "Wing Plate", root, {side * 0.5f, 0.45f, -1.75f}, {0.02f, 0.4f, 0.5f}, {}, red);
        // Suspension arms out to each wheel.
        for (float z : {t.frontAxle, t.rearAxle}) {
            // Centred at half the track and one track long, so an arm reaches from the centre line
            // to the middle of its wheel, 0 to 0.82 here, and follows the tuning.
            Piece(P::Cube, "Arm", root, {side * t.track * 0.5f, -0.06f, z}, {t.track, 0.025f, 0.06f}, {}, black, false);
        }
    }
    Piece(P::Cube, "Engine Cover", root, {0, 0.24f, -0.95f}, {0.5f, 0.3f, 1.1f}, {}, red);
    Piece(P::Cube, "Airbox", root, {0, 0.48f, -0.55f}, {0.26f, 0.24f, 0.3f}, {}, white);
    // One box a little larger than the engine cover, 0.51 wide against 0.5 and 0.03 higher at the
    // top, so it shows as a white band on both flanks and across the top.
    Piece(P::Cube, "Number", root, {0, 0.36f, -1.2f}, {0.51f, 0.12f, 0.3f}, {}, white, false);
    Piece(P::Cube, "Rear Wing", root, {0, 0.62f, -1.8f}, {1.0f, 0.04f, 0.36f}, {-10.f, 0, 0}, black);
    Piece(P::Cube, "Rear Light", root, {0, 0.05f, -1.95f}, {0.12f, 0.08f, 0.03f}, {}, Paint(CarParts::kTailLight), false);
    CarParts::Exhaust(root, {0, 0.2f, -1.55f}, Vector3::back, 0.06f);
    // The halo over the cockpit.
    Piece(P::Cube, "Halo", root, {0, 0.42f, 0.05f}, {0.5f, 0.04f, 0.04f}, {}, black, false);
    Slab("Halo Strut", root, 0.2f, 0.45f, 0.42f, 0.05f, 0.05f, 0.04f, black);
    Piece(P::Cube, "Cockpit", root, {0, 0.18f, 0.0f}, {0.46f, 0.04f, 0.6f}, {}, black, false);
    // Reaches 0.45 to each side, well inside the tyres, whose inner faces are at 0.82 - 0.18 =
    // 0.64. It ends at z = 1.85, so the front wing and the nose tip are in front of it.
    CarParts::BoxCollider(root, "Body Collider", {0, 0.05f, -0.1f}, {0.9f, 0.36f, 3.9f});
}

const Color kMonsterPurple(0.42f, 0.15f, 0.62f);
const Color kGold(0.92f, 0.7f, 0.16f);

// The shell's heights are counted from the tyre top, 0.45 with this tuning, which gives a sill of
// 0.15, a belt of 0.8 and a roof of 1.45. Larger tyres lift the body, the cabin and whatever else
// is placed from `s`.
void MonsterBody(Transform* root, const Saloon::Tuning& t) {
    // The body stands on a tall frame over the giant tyres.
    const Shell s{2.2f, -2.3f, 2.1f, TyreTop(t) - 0.3f, TyreTop(t) + 0.35f, 0.55f, -0.55f, TyreTop(t) + 1.0f, 0.2f,
                  -0.5f, 1.8f};
    auto paint = Paint(kMonsterPurple), gold = Paint(kGold), trim = Trim();
    // Fenders never dip over these tyres: the lower body sits wholly above them.
    Piece(P::Cube, "Body", root, {0, (s.sill + s.belt) * 0.5f, (s.front + s.rear) * 0.5f}, {s.width, s.belt - s.sill, s.front - s.rear},
          {}, paint);
    CarParts::BoxCollider(root, "Body Collider", {0, (s.sill + s.belt) * 0.5f, (s.front + s.rear) * 0.5f},
                          {s.width, s.belt - s.sill, s.front - s.rear});
    Cabin(root, s, paint, gold);
    // The frame, the shocks and the gold knuckles on the bonnet.
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Frame Rail", root, {side * 0.45f, s.sill - 0.3f, 0}, {0.14f, 0.24f, 4.0f}, {}, trim);
        for (float z : {t.frontAxle, t.rearAxle}) {
            Piece(P::Cylinder, "Shock", root, {side * 0.75f, s.sill - 0.2f, z}, {0.12f, 0.35f, 0.12f}, {0, 0, side * 20.f}, gold);
        }
        Piece(P::Cube, "Side Flame", root, {side * 1.055f, (s.sill + s.belt) * 0.5f, 0.6f}, {0.01f, 0.12f, 1.6f}, {}, gold, false);
    }
    for (int i = 0; i < 4; ++i) {
        // The x values are -0.45, -0.15, 0.15 and 0.45, so the row is centred. Another count needs
        // another starting value.
        Piece(P::Sphere, "Knuckle", root, {-0.45f + 0.3f * i, s.belt + 0.1f, 1.6f}, {0.24f, 0.22f, 0.24f}, {}, gold);
    }
    Piece(P::Cube, "Gauntlet Plate", root, {0, s.belt + 0.03f, 1.4f}, {1.2f, 0.06f, 0.7f}, {}, gold);
    Piece(P::Cube, "Roll Bar", root, {0, s.roof + 0.25f, -0.55f}, {1.8f, 0.08f, 0.08f}, {}, gold);
    for (float side : {-1.f, 1.f}) Piece(P::Cube, "Bar Post", root, {side * 0.88f, s.roof + 0.1f, -0.55f}, {0.08f, 0.3f, 0.08f}, {}, gold);
    Piece(P::Cube, "Light Bar", root, {0, s.roof + 0.1f, 0.15f}, {1.4f, 0.1f, 0.1f}, {}, Paint(CarParts::kHeadlight), false);
    Lights(root, s.front + 0.005f, s.belt - 0.15f, s.rear - 0.005f, s.belt - 0.12f, 0.75f, {0.3f, 0.16f, 0.03f});
    Piece(P::Cube, "Bumper", root, {0, s.sill - 0.05f, s.front + 0.05f}, {2.1f, 0.2f, 0.16f}, {}, gold);
    Piece(P::Cube, "Rear Bumper", root, {0, s.sill - 0.05f, s.rear - 0.05f}, {2.1f, 0.2f, 0.16f}, {}, trim);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cylinder, "Stack", root, {side * 0.95f, s.roof - 0.1f, -0.75f}, {0.12f, 0.4f, 0.12f}, {}, Chrome());
        // Blows upwards, 0.32 above the roof line, where the cars point theirs to the rear. There
        // is one on each side, in line with its stack.
        CarParts::Exhaust(root, {side * 0.95f, s.roof + 0.32f, -0.75f}, Vector3::up, 0.06f);
    }
    Seats(root, s.belt + 0.1f, -0.1f, 0.42f, trim);
}

const Color kSleighRed(0.72f, 0.05f, 0.06f);

void SleighBody(Transform* root, const Saloon::Tuning& t) {
    auto red = Paint(kSleighRed), gold = Paint(kGold), fur = Paint(Color(0.97f, 0.97f, 0.95f));
    auto wood = Paint(Color(0.45f, 0.27f, 0.12f)), sack = Paint(Color(0.55f, 0.35f, 0.18f));
    const float road = -0.6f * t.suspensionDistance - t.tireRadius;
    // The tub: a low box with a tall curled back and a swept front.
    Piece(P::Cube, "Tub", root, {0, 0.15f, -0.2f}, {1.5f, 0.5f, 2.4f}, {}, red);
    Piece(P::Cube, "Back", root, {0, 0.6f, -1.35f}, {1.5f, 0.9f, 0.16f}, {-12.f, 0, 0}, red);
    Piece(P::Cylinder, "Back Curl", root, {0, 1.08f, -1.47f}, {0.3f, 0.75f, 0.3f}, {0, 0, 90.f}, red);
    Slab("Dash", root, 0.4f, 0.95f, 0.7f, 1.6f, 1.5f, 0.12f, red);
    Piece(P::Cylinder, "Front Curl", root, {0, 0.74f, 1.66f}, {0.22f, 0.75f, 0.22f}, {0, 0, 90.f}, red);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Gold Trim", root, {side * 0.755f, 0.38f, -0.2f}, {0.02f, 0.06f, 2.4f}, {}, gold, false);
        Piece(P::Cube, "Fur", root, {side * 0.76f, 0.42f, -0.2f}, {0.06f, 0.06f, 2.44f}, {}, fur, false);
        // Runners along the road, curling up at the front.
        Piece(P::Cube, "Runner", root, {side * 0.82f, road + 0.08f, 0}, {0.06f, 0.05f, 3.0f}, {}, gold);
        // Starts at z = 1.45, 0.05 before the runner ends, so the two overlap without a gap, and
        // climbs to 0.55 above the road.
        Slab("Runner Tip", root, road + 0.08f, 1.45f, road + 0.55f, 1.85f, 0.06f, 0.05f, gold, side * 0.82f);
        Piece(P::Sphere, "Runner Knob", root, {side * 0.82f, road + 0.58f, 1.86f}, {0.1f, 0.1f, 0.1f}, {}, gold);
        for (float z : {-0.9f, 0.0f, 0.9f}) {
            // The two 0.1 terms in the height cancel, so the centre is half of `road`, -0.165.
            // With a length of 0.23 the post spans -0.28 to -0.05, from the runner to a little
            // above the tub's underside at -0.1. The length is only positive while `road` stays
            // below -0.1.
            Piece(P::Cube, "Runner Post", root, {side * 0.8f, (road + 0.1f - 0.1f) * 0.5f, z}, {0.05f, -road - 0.1f, 0.05f}, {}, gold);
        }
    }
    Piece(P::Cube, "Seat", root, {0, 0.42f, -0.7f}, {1.3f, 0.1f, 0.6f}, {}, fur);
    Piece(P::Sphere, "Gift Sack", root, {0, 0.9f, -1.2f}, {0.75f, 0.7f, 0.45f}, {}, sack);
    Piece(P::Cube, "Present", root, {0.4f, 0.6f, -0.95f}, {0.3f, 0.3f, 0.3f}, {0, 20.f, 0}, Paint(Color(0.1f, 0.55f, 0.2f)));
    Piece(P::Cube, "Present", root, {-0.45f, 0.58f, -0.9f}, {0.26f, 0.26f, 0.26f}, {0, -15.f, 0}, gold);
    Piece(P::Cube, "Floor Boards", root, {0, -0.1f, -0.2f}, {1.4f, 0.04f, 2.3f}, {}, wood, false);
    CarParts::Exhaust(root, {0, -0.05f, -1.42f}, Vector3::back, 0.04f);
    Piece(P::Sphere, "Lantern", root, {0.6f, 0.85f, 1.55f}, {0.14f, 0.14f, 0.14f}, {}, Paint(CarParts::kHeadlight), false);
    // Covers y from -0.15 to 0.55, so the tall back, the sack and the curls rise above it.
    CarParts::BoxCollider(root, "Body Collider", {0, 0.2f, -0.1f}, {1.55f, 0.7f, 3.2f});
}

const Color kBuggySand(0.96f, 0.74f, 0.18f);

// The tuning is not read; the parameter is there because the table stores all bodies under one
// signature. All positions are fixed numbers, so a change to wheels or axles in `BuggyTune` has to
// be matched here by hand.
void BuggyBody(Transform* root, const Saloon::Tuning&) {
    auto sand = Paint(kBuggySand), tube = Paint(Color(0.1f, 0.1f, 0.11f)), seat = Paint(Color(0.2f, 0.2f, 0.22f));
    auto rubber = Paint(CarParts::kRubber);
    Piece(P::Cube, "Pan", root, {0, -0.05f, 0}, {1.2f, 0.12f, 2.6f}, {}, tube);
    Slab("Nose", root, 0.05f, 0.8f, 0.2f, 1.8f, 1.0f, 0.25f, sand);
    Piece(P::Cube, "Engine", root, {0, 0.2f, -1.3f}, {0.7f, 0.4f, 0.6f}, {}, Paint(CarParts::kSteel));
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Side Panel", root, {side * 0.6f, 0.1f, -0.1f}, {0.04f, 0.3f, 1.4f}, {}, sand);
        // The roll cage: two hoops joined over the seats.
        Piece(P::Cylinder, "Cage Post", root, {side * 0.58f, 0.6f, 0.55f}, {0.06f, 0.5f, 0.06f}, {-25.f, 0, 0}, tube);
        Piece(P::Cylinder, "Cage Post", root, {side * 0.58f, 0.6f, -0.75f}, {0.06f, 0.55f, 0.06f}, {}, tube);
        Piece(P::Cylinder, "Cage Rail", root, {side * 0.58f, 1.12f, -0.28f}, {0.06f, 0.45f, 0.06f}, {90.f, 0, 0}, tube);
        Piece(P::Cube, "Seat", root, {side * 0.3f, 0.3f, -0.5f}, {0.42f, 0.55f, 0.1f}, {-15.f, 0, 0}, seat, false);
        Piece(P::Cube, "Headlight", root, {side * 0.3f, 1.16f, 0.3f}, {0.16f, 0.12f, 0.06f}, {}, Paint(CarParts::kHeadlight), false);
    }
    Piece(P::Cylinder, "Cage Top", root, {0, 1.13f, 0.2f}, {0.06f, 0.6f, 0.06f}, {0, 0, 90.f}, tube);
    Piece(P::Cylinder, "Cage Top", root, {0, 1.13f, -0.75f}, {0.06f, 0.6f, 0.06f}, {0, 0, 90.f}, tube);
    Piece(P::Cube, "Bull Bar", root, {0, 0.15f, 1.95f}, {1.1f, 0.08f, 0.08f}, {}, tube);
    Piece(P::Cylinder, "Spare Tyre", root, {0, 0.55f, -1.7f}, {0.6f, 0.1f, 0.6f}, {90.f, 0, 0}, rubber);
    CarParts::Exhaust(root, {0.25f, 0.45f, -1.62f}, Vector3::back, 0.05f);
    CarParts::BoxCollider(root, "Body Collider", {0, 0.1f, 0}, {1.25f, 0.4f, 3.8f});
    // A second box from 0.35 to 1.15 for the cage alone. Together with the low box along the full
    // length it leaves the nose and the tail low, which a single box could not do.
    CarParts::BoxCollider(root, "Cage Collider", {0, 0.75f, -0.28f}, {1.2f, 0.8f, 1.5f});
}

const Color kTukYellow(0.98f, 0.78f, 0.08f);

void TukTukBody(Transform* root, const Saloon::Tuning& t) {
    auto yellow = Paint(kTukYellow), green = Paint(Color(0.08f, 0.42f, 0.22f)), black = Paint(Color(0.08f, 0.08f, 0.08f));
    auto seat = Paint(Color(0.35f, 0.1f, 0.08f)), chrome = Chrome();
    // The tub narrows to the nose over the single front wheel.
    Piece(P::Cube, "Tub", root, {0, 0.08f, -0.45f}, {1.3f, 0.36f, 1.5f}, {}, yellow);
    Slab("Floor Front", root, 0.0f, 0.25f, 0.05f, 0.9f, 0.9f, 0.2f, yellow);
    Piece(P::Cube, "Nose", root, {0, 0.35f, 0.95f}, {0.7f, 0.8f, 0.16f}, {-8.f, 0, 0}, yellow);
    // The only part of this body that follows the tuning. It sits over the single front wheel,
    // 0.06 above the tyre's top at 0.156; tub, roof and posts stay put if the wheels change.
    Piece(P::Cube, "Front Mudguard", root, {0, TyreTop(t) + 0.06f, t.frontAxle}, {0.3f, 0.05f, 0.6f}, {}, green);
    Piece(P::Cube, "Windscreen", root, {0, 0.95f, 0.9f}, {1.05f, 0.5f, 0.02f}, {-8.f, 0, 0}, CarParts::Glass(), false);
    Piece(P::Cube, "Headlight", root, {0, 0.55f, 1.04f}, {0.2f, 0.14f, 0.03f}, {-8.f, 0, 0}, Paint(CarParts::kHeadlight), false);
    // The canvas roof on its four posts.
    Piece(P::Cube, "Canvas Roof", root, {0, 1.3f, -0.25f}, {1.34f, 0.06f, 2.3f}, {}, green);
    Piece(P::Cube, "Roof Hood", root, {0, 0.95f, -1.32f}, {1.34f, 0.75f, 0.06f}, {}, green);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cylinder, "Post", root, {side * 0.62f, 0.8f, 0.82f}, {0.04f, 0.5f, 0.04f}, {}, black);
        Piece(P::Cylinder, "Post", root, {side * 0.62f, 0.8f, -1.3f}, {0.04f, 0.5f, 0.04f}, {}, black);
        Piece(P::Cube, "Side Stripe", root, {side * 0.655f, 0.12f, -0.45f}, {0.01f, 0.08f, 1.5f}, {}, green, false);
        Piece(P::Cube, "Tail Light", root, {side * 0.5f, 0.15f, -1.205f}, {0.14f, 0.1f, 0.02f}, {}, Paint(CarParts::kTailLight), false);
        Piece(P::Cube, "Mirror", root, {side * 0.45f, 1.1f, 0.92f}, {0.1f, 0.08f, 0.02f}, {}, chrome, false);
    }
    Piece(P::Cube, "Driver Seat", root, {0, 0.3f, 0.25f}, {0.4f, 0.08f, 0.35f}, {}, seat);
    Piece(P::Cube, "Rear Bench", root, {0, 0.3f, -0.85f}, {1.1f, 0.1f, 0.45f}, {}, seat);
    Piece(P::Cube, "Bench Back", root, {0, 0.55f, -1.1f}, {1.1f, 0.45f, 0.08f}, {-8.f, 0, 0}, seat);
    Piece(P::Cylinder, "Handlebar", root, {0, 0.75f, 0.72f}, {0.03f, 0.3f, 0.03f}, {0, 0, 90.f}, black, false);
    CarParts::Exhaust(root, {0.4f, -0.1f, -1.25f}, Vector3::back, 0.03f);
    // Ends at a height of 0.5 and reaches forward to z = 1.0, just past the front axle at 0.95.
    CarParts::BoxCollider(root, "Body Collider", {0, 0.2f, -0.3f}, {1.3f, 0.6f, 2.6f});
}

const Color kCartWhite(0.93f, 0.93f, 0.9f);

// As with the buggy, the tuning is taken only to fit the signature, so changes in `CartTune` do
// not move any of these parts.
void CartBody(Transform* root, const Saloon::Tuning&) {
    auto white = Paint(kCartWhite), tan = Paint(Color(0.78f, 0.66f, 0.45f)), black = Paint(Color(0.1f, 0.1f, 0.1f));
    Piece(P::Cube, "Floor", root, {0, 0.0f, 0}, {1.2f, 0.12f, 2.3f}, {}, black);
    Piece(P::Cube, "Cowl", root, {0, 0.22f, 1.0f}, {1.2f, 0.36f, 0.5f}, {}, white);
    Slab("Bonnet", root, 0.38f, 0.8f, 0.2f, 1.3f, 1.2f, 0.05f, white);
    Piece(P::Cube, "Seat Base", root, {0, 0.22f, -0.35f}, {1.15f, 0.34f, 0.55f}, {}, white);
    Piece(P::Cube, "Cushion", root, {0, 0.42f, -0.35f}, {1.1f, 0.08f, 0.5f}, {}, tan);
    Piece(P::Cube, "Backrest", root, {0, 0.7f, -0.62f}, {1.1f, 0.45f, 0.08f}, {-8.f, 0, 0}, tan);
    Piece(P::Cube, "Bag Rack", root, {0, 0.45f, -1.0f}, {0.9f, 0.5f, 0.3f}, {}, black);
    Piece(P::Cylinder, "Golf Bag", root, {0.2f, 0.75f, -1.0f}, {0.26f, 0.4f, 0.26f}, {-10.f, 0, 0}, Paint(Color(0.15f, 0.35f, 0.7f)));
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cylinder, "Post", root, {side * 0.55f, 1.05f, 0.72f}, {0.04f, 0.55f, 0.04f}, {-6.f, 0, 0}, black);
        Piece(P::Cylinder, "Post", root, {side * 0.55f, 1.05f, -0.7f}, {0.04f, 0.55f, 0.04f}, {}, black);
        Piece(P::Cube, "Headlight", root, {side * 0.4f, 0.3f, 1.255f}, {0.16f, 0.08f, 0.02f}, {}, Paint(CarParts::kHeadlight), false);
    }
    Piece(P::Cube, "Canopy", root, {0, 1.6f, 0}, {1.3f, 0.06f, 1.75f}, {}, white);
    Piece(P::Cube, "Windscreen", root, {0, 0.95f, 0.76f}, {1.1f, 0.6f, 0.02f}, {-8.f, 0, 0}, CarParts::Glass(), false);
    CarParts::BoxCollider(root, "Body Collider", {0, 0.2f, 0}, {1.2f, 0.5f, 2.4f});
    // A thin plate, so a cart lying on its roof rests on the canopy, while the space between 0.45
    // and 1.56 stays open.
    CarParts::BoxCollider(root, "Canopy Collider", {0, 1.6f, 0}, {1.3f, 0.08f, 1.75f});
    CarParts::Exhaust(root, {0.35f, -0.02f, -1.17f}, Vector3::back, 0.03f);
}

// ---- tunings ------------------------------------------------------------------------------

Saloon::Tuning DriftTune() {
    // Fields not set below keep the defaults of `Saloon::Tuning`; here `brakeForce` is one of
    // them. The other tune functions work the same way, except the race kart's, which starts from
    // a copy.
    Saloon::Tuning t;
    t.mass = 1100.f;
    t.tireRadius = 0.32f, t.rimRadius = 0.23f, t.tireWidth = 0.26f, t.rimWidth = 0.24f;
    t.track = 0.8f, t.frontAxle = 1.32f, t.rearAxle = -1.3f;
    // Travel also decides how high the body rides. With 0.18 and a radius of 0.32 the road is at
    // -0.428, so the sill at -0.14 has 0.288 of clearance. More travel or a bigger tyre raises the
    // car.
    t.suspensionDistance = 0.18f, t.springForce = 11.f, t.springDampening = 0.6f;
    t.steerRange = 48.f;  // a big lock for holding slides
    t.grip = 0.85f;       // lets go early and slides long
    t.frontDrive = false;
    t.power = 0.24f, t.topRPM = 8.f, t.peakRPM = 5.5f, t.idleTorque = 0.55f, t.inertia = 0.2f;
    // The list opens with a negative ratio for reverse and 0 for neutral; the forward gears
    // follow, from the shortest to the longest. The other gear lists below keep this order.
    t.gears = {-3.8f, 0.f, 3.8f, 2.6f, 1.9f, 1.45f, 1.15f};
    t.skipNeutral = true;
    t.rimFace = Color(0.9f, 0.9f, 0.92f), t.rimSpokes = 6;
    // The x is the same as that of the driver's seat in the table, so the wheel is in front of the
    // driver. Change both when moving either.
    t.steeringWheel = {-0.36f, 0.45f, 0.3f};
    return t;
}

Saloon::Tuning LamboTune() {
    Saloon::Tuning t;
    t.mass = 1450.f;
    t.tireRadius = 0.34f, t.rimRadius = 0.26f, t.tireWidth = 0.3f, t.rimWidth = 0.28f;
    t.track = 0.86f, t.frontAxle = 1.35f, t.rearAxle = -1.35f;
    t.suspensionDistance = 0.16f, t.springForce = 12.f, t.springDampening = 0.7f;
    t.brakeForce = 0.5f, t.steerRange = 30.f, t.grip = 1.4f;
    t.frontDrive = false;
    t.centerOfMassOffset = {0, -0.05f, -0.1f};
    t.power = 0.22f, t.topRPM = 8.5f, t.peakRPM = 6.f, t.idleTorque = 0.5f, t.inertia = 0.18f;
    // Seven forward gears that draw closer together towards the top: from 3.8 to 2.7 is a factor
    // of about 1.41, from 1.08 to 0.92 only about 1.17.
    t.gears = {-3.5f, 0.f, 3.8f, 2.7f, 2.0f, 1.6f, 1.3f, 1.08f, 0.92f};
    t.skipNeutral = true, t.shiftDelay = 8.f, t.shiftThreshold = 0.75f;
    t.rimFace = Color(0.15f, 0.15f, 0.16f), t.rimSpokes = 10;
    t.steeringWheel = {-0.36f, 0.36f, 0.4f};
    return t;
}

Saloon::Tuning RampTune() {
    Saloon::Tuning t;
    t.mass = 2600.f;
    t.tireRadius = 0.44f, t.rimRadius = 0.26f, t.tireWidth = 0.32f, t.rimWidth = 0.26f;
    t.track = 0.9f, t.frontAxle = 1.15f, t.rearAxle = -1.6f;
    // `RampBody` reads this travel and the tyre radius to find the road: 0.1 more travel puts the
    // foot of the ramp 0.06 lower and makes it steeper.
    t.suspensionDistance = 0.3f, t.springForce = 10.f, t.springDampening = 0.7f;
    t.steerRange = 34.f, t.grip = 1.f, t.frontDrive = false, t.detachForce = 70.f;
    // The positive z moves the weight towards the nose, where the ramp hangs.
    t.centerOfMassOffset = {0, 0.f, 0.3f};
    t.power = 0.15f, t.topRPM = 5.5f, t.peakRPM = 2.5f, t.idleTorque = 0.8f, t.inertia = 0.4f;
    t.gears = {-5.f, 0.f, 5.2f, 3.4f, 2.3f, 1.6f, 1.2f};
    t.shiftDelay = 25.f;
    t.rimFace = Color(0.1f, 0.1f, 0.1f), t.rimSpokes = 8;
    t.steeringWheel = {-0.42f, 0.95f, 0.55f};
    return t;
}

Saloon::Tuning HyperTune() {
    // `frontDrive` is left at its default here, while the other cars with the sports sound defined
    // in this file switch it off.
    Saloon::Tuning t;
    t.mass = 1900.f;
    t.tireRadius = 0.35f, t.rimRadius = 0.27f, t.tireWidth = 0.32f, t.rimWidth = 0.3f;
    t.track = 0.88f, t.frontAxle = 1.4f, t.rearAxle = -1.35f;
    t.suspensionDistance = 0.15f, t.springForce = 13.f, t.springDampening = 0.7f;
    t.brakeForce = 0.55f, t.steerRange = 28.f, t.grip = 1.05f;  // four driven wheels: each pulls a little less
    t.centerOfMassOffset = {0, -0.08f, -0.05f};
    t.power = 0.22f, t.topRPM = 9.f, t.peakRPM = 6.5f, t.idleTorque = 0.55f, t.inertia = 0.16f;
    t.gears = {-3.4f, 0.f, 3.6f, 2.6f, 1.95f, 1.55f, 1.25f, 1.0f, 0.82f};
    t.skipNeutral = true, t.shiftDelay = 6.f, t.shiftThreshold = 0.8f;
    t.rimFace = Color(0.75f, 0.76f, 0.8f), t.rimSpokes = 7;
    t.steeringWheel = {-0.36f, 0.38f, 0.35f};
    return t;
}

Saloon::Tuning RaceKartTune() {
    // Works on a copy of the plain kart's tuning. Wheels, axles and the rest, which the shared
    // kart body was made for, stay equal to the kart's and follow later changes to it.
    Saloon::Tuning t = Kart::Variant().tuning;
    t.power = 0.32f, t.grip = 1.25f, t.highRatio = 0.8f;
    t.rimFace = Color(0.95f, 0.8f, 0.1f);
    return t;
}

Saloon::Tuning QuadTune() {
    Saloon::Tuning t;
    t.mass = 320.f;
    t.tireRadius = 0.3f, t.rimRadius = 0.16f, t.tireWidth = 0.26f, t.rimWidth = 0.2f;
    t.track = 0.5f, t.frontAxle = 0.58f, t.rearAxle = -0.58f;
    t.suspensionDistance = 0.18f, t.springForce = 13.f, t.springDampening = 0.65f;
    t.steerRange = 28.f, t.grip = 1.05f, t.frontDrive = false, t.linkage = false, t.detachForce = 30.f;
    t.centerOfMassOffset = {0, -0.1f, 0};
    t.power = 0.16f, t.topRPM = 8.f, t.peakRPM = 6.f, t.idleTorque = 0.45f, t.inertia = 0.15f;
    // No gear list here; a low and a high ratio are given instead, 2.2 and 1.0. The sleigh,
    // tuk-tuk, cyber truck and cart do the same, so a tuning switched to gears should fill the
    // list, and one without gears needs this pair.
    t.gears = {};
    t.lowRatio = 2.2f, t.highRatio = 1.0f;
    t.rimFace = Color(0.85f, 0.15f, 0.1f), t.rimSpokes = 4;
    t.steeringWheel = {0, 0.55f, 0.42f};
    t.steeringWheelSize = 0.05f;  // the handlebar is part of the body
    return t;
}

Saloon::Tuning MuscleTune() {
    Saloon::Tuning t;
    t.mass = 1650.f;
    t.tireRadius = 0.35f, t.rimRadius = 0.23f, t.tireWidth = 0.28f, t.rimWidth = 0.24f;
    t.track = 0.8f, t.frontAxle = 1.45f, t.rearAxle = -1.35f;
    // Softer, longer and less damped than the drift car, with 8 against 11 for the springs, 0.26
    // against 0.18 for the travel and 0.5 against 0.6 for the damping, so this body moves more on
    // its wheels.
    t.suspensionDistance = 0.26f, t.springForce = 8.f, t.springDampening = 0.5f;
    t.steerRange = 32.f, t.grip = 1.05f, t.frontDrive = false;
    t.centerOfMassOffset = {0, 0.05f, 0.2f};
    // Big torque low down, a short rev range and four gears.
    t.power = 0.3f, t.topRPM = 6.5f, t.peakRPM = 3.2f, t.idleTorque = 0.75f, t.inertia = 0.25f;
    t.gears = {-3.2f, 0.f, 3.2f, 2.0f, 1.4f, 1.0f};
    t.shiftDelay = 15.f;
    t.rimFace = Color(0.8f, 0.8f, 0.82f), t.rimSpokes = 5;
    t.steeringWheel = {-0.38f, 0.56f, 0.05f};
    return t;
}

Saloon::Tuning TimeTune() {
    // The hover version is derived from the model that uses this tuning, so check both cars after
    // a change here.
    Saloon::Tuning t;
    t.mass = 1250.f;
    t.tireRadius = 0.33f, t.rimRadius = 0.21f, t.tireWidth = 0.22f, t.rimWidth = 0.2f;
    t.track = 0.8f, t.frontAxle = 1.25f, t.rearAxle = -1.2f;
    t.suspensionDistance = 0.22f;
    t.frontDrive = false, t.grip = 1.05f;
    t.power = 0.19f, t.topRPM = 7.f, t.peakRPM = 4.5f, t.idleTorque = 0.6f, t.inertia = 0.3f;
    t.gears = {-3.8f, 0.f, 4.f, 2.5f, 1.75f, 1.3f, 1.05f};
    t.rimFace = Color(0.3f, 0.3f, 0.32f), t.rimSpokes = 8;
    t.steeringWheel = {-0.36f, 0.48f, 0.2f};
    return t;
}

Saloon::Tuning FormulaTune() {
    Saloon::Tuning t;
    t.mass = 640.f;
    // A tyre 0.36 wide centred at 0.82 reaches x = 1.0, the same as the half width given for this
    // car in the table. Wider tyres or a wider track call for a new `halfSize`.
    t.tireRadius = 0.33f, t.rimRadius = 0.22f, t.tireWidth = 0.36f, t.rimWidth = 0.32f;
    t.track = 0.82f, t.frontAxle = 1.55f, t.rearAxle = -1.45f;
    t.suspensionDistance = 0.12f, t.springForce = 14.f, t.springDampening = 0.8f;
    t.brakeForce = 0.6f, t.steerRange = 22.f, t.grip = 1.7f;
    t.linkage = false, t.detachForce = 30.f;
    t.frontDrive = false;
    t.centerOfMassOffset = {0, -0.12f, -0.1f};
    t.power = 0.34f, t.topRPM = 11.f, t.peakRPM = 8.f, t.idleTorque = 0.35f, t.inertia = 0.1f;
    t.gears = {-3.f, 0.f, 3.4f, 2.6f, 2.05f, 1.7f, 1.42f, 1.2f, 1.02f};
    t.skipNeutral = true, t.shiftDelay = 4.f, t.shiftThreshold = 0.85f;
    t.rimFace = Color(0.1f, 0.1f, 0.1f), t.rimSpokes = 6;
    t.steeringWheel = {0, 0.2f, 0.3f};
    t.steeringWheelSize = 0.24f;
    return t;
}

Saloon::Tuning MonsterTune() {
    Saloon::Tuning t;
    t.mass = 3200.f;
    t.tireRadius = 0.72f, t.rimRadius = 0.38f, t.tireWidth = 0.55f, t.rimWidth = 0.4f;
    t.track = 1.15f, t.frontAxle = 1.55f, t.rearAxle = -1.55f;
    t.suspensionDistance = 0.45f, t.springForce = 9.f, t.springDampening = 0.55f;
    t.steerRange = 36.f, t.grip = 0.75f, t.detachForce = 120.f;
    // Lowers the centre of mass by 0.4 to make up for a body carried high on tyres of radius 0.72,
    // so the truck does not tip over as readily.
    t.centerOfMassOffset = {0, -0.4f, 0};
    t.power = 0.14f, t.topRPM = 5.f, t.peakRPM = 2.5f, t.idleTorque = 0.85f, t.inertia = 0.45f;
    t.gears = {-6.f, 0.f, 6.f, 3.8f, 2.5f, 1.8f};
    t.shiftDelay = 30.f;
    t.rimFace = kGold, t.rimSpokes = 6;
    // `TyreTop` reads the radius and the travel from `t`, so this line has to stay below the ones
    // that set them. It gives 0.45 + 0.7 = 1.15 and rises with the tyres, as the cabin does.
    t.steeringWheel = {-0.45f, TyreTop(t) + 0.7f, 0.45f};
    return t;
}

Saloon::Tuning SleighTune() {
    Saloon::Tuning t;
    t.mass = 750.f;
    t.tireRadius = 0.24f, t.rimRadius = 0.17f, t.tireWidth = 0.16f, t.rimWidth = 0.14f;
    t.track = 0.62f, t.frontAxle = 1.0f, t.rearAxle = -1.0f;
    t.suspensionDistance = 0.15f, t.linkage = false;
    t.steerRange = 30.f, t.grip = 0.95f;
    t.power = 0.16f, t.topRPM = 6.f, t.peakRPM = 3.5f, t.idleTorque = 0.7f, t.inertia = 0.3f;
    t.gears = {};
    t.lowRatio = 2.6f, t.highRatio = 1.1f;
    t.rimFace = kGold, t.rimSpokes = 8;
    t.steeringWheel = {0, 0.75f, 0.85f};
    t.steeringWheelSize = 0.05f;  // driven by reins
    return t;
}

Saloon::Tuning BuggyTune() {
    Saloon::Tuning t;
    t.mass = 720.f;
    // With the travel of 0.38 the road is at -0.608, which leaves about 0.5 under the pan, whose
    // underside is at -0.11.
    t.tireRadius = 0.38f, t.rimRadius = 0.2f, t.tireWidth = 0.3f, t.rimWidth = 0.22f;
    t.track = 0.82f, t.frontAxle = 1.3f, t.rearAxle = -1.2f;
    t.suspensionDistance = 0.38f, t.springForce = 9.f, t.springDampening = 0.5f;
    t.steerRange = 34.f, t.grip = 1.1f, t.frontDrive = false;
    t.centerOfMassOffset = {0, -0.1f, -0.2f};
    t.power = 0.2f, t.topRPM = 7.f, t.peakRPM = 4.f, t.idleTorque = 0.6f, t.inertia = 0.25f;
    t.gears = {-3.6f, 0.f, 3.8f, 2.4f, 1.7f, 1.25f};
    t.rimFace = Color(0.1f, 0.1f, 0.1f), t.rimSpokes = 5;
    t.steeringWheel = {-0.3f, 0.62f, 0.3f};
    return t;
}

Saloon::Tuning TukTukTune() {
    Saloon::Tuning t;
    t.mass = 420.f;
    t.tireRadius = 0.24f, t.rimRadius = 0.15f, t.tireWidth = 0.14f, t.rimWidth = 0.12f;
    // These three numbers are written out again in the tuk-tuk's own wheel list in `BuildTable`;
    // change them in both places, or the wheels and the front mudguard will part.
    t.track = 0.58f, t.frontAxle = 0.95f, t.rearAxle = -0.75f;
    t.suspensionDistance = 0.14f, t.springForce = 12.f, t.springDampening = 0.7f;
    t.steerRange = 32.f, t.grip = 0.95f, t.linkage = false;
    t.centerOfMassOffset = {0, -0.15f, -0.2f};
    t.power = 0.09f, t.topRPM = 7.f, t.peakRPM = 4.5f, t.idleTorque = 0.6f, t.inertia = 0.25f;
    t.gears = {};
    t.lowRatio = 2.4f, t.highRatio = 1.2f;
    t.rimFace = Color(0.15f, 0.45f, 0.25f), t.rimSpokes = 4;
    t.steeringWheel = {0, 0.75f, 0.72f};
    t.steeringWheelSize = 0.05f;  // handlebar steering
    return t;
}

Saloon::Tuning CyberTune() {
    Saloon::Tuning t;
    t.mass = 3000.f;
    t.tireRadius = 0.45f, t.rimRadius = 0.3f, t.tireWidth = 0.32f, t.rimWidth = 0.3f;
    t.track = 0.92f, t.frontAxle = 1.85f, t.rearAxle = -1.85f;
    t.suspensionDistance = 0.28f, t.springForce = 11.f, t.springDampening = 0.7f;
    t.steerRange = 32.f, t.grip = 1.15f, t.frontDrive = false, t.detachForce = 90.f;
    t.centerOfMassOffset = {0, -0.2f, 0};
    // Electric: full torque from rest through one long ratio.
    t.power = 0.15f, t.topRPM = 8.f, t.peakRPM = 1.f, t.idleTorque = 1.f, t.inertia = 0.12f;
    t.gears = {};
    t.lowRatio = 2.4f, t.highRatio = 1.1f;
    t.rimFace = Color(0.55f, 0.57f, 0.6f), t.rimSpokes = 9;
    t.steeringWheel = {-0.45f, 1.0f, 0.55f};
    return t;
}

Saloon::Tuning CartTune() {
    Saloon::Tuning t;
    t.mass = 450.f;
    t.tireRadius = 0.22f, t.rimRadius = 0.14f, t.tireWidth = 0.18f, t.rimWidth = 0.15f;
    t.track = 0.52f, t.frontAxle = 0.82f, t.rearAxle = -0.78f;
    t.suspensionDistance = 0.1f, t.linkage = false;
    t.steerRange = 34.f, t.grip = 1.f, t.frontDrive = false;
    // The same torque shape as the cyber truck, with idle torque and peak both at 1 for full pull
    // from rest, but with power of 0.1 against 0.15.
    t.power = 0.1f, t.topRPM = 5.f, t.peakRPM = 1.f, t.idleTorque = 1.f, t.inertia = 0.3f;
    t.gears = {};
    t.lowRatio = 2.4f, t.highRatio = 1.6f;  // a golf cart's gentle top speed
    t.rimFace = Color(0.85f, 0.85f, 0.85f), t.rimSpokes = 3;
    t.steeringWheel = {-0.3f, 0.62f, 0.6f};
    return t;
}

// ---- the table --------------------------------------------------------------------------------

using SK = Saloon::SoundKind;

// Gathers the values of one vehicle into a `Model`. `body` is stored as a function pointer and not
// called, so this creates no scene objects. Fields without a parameter, such as `straddle` and
// `assist`, keep their defaults until `BuildTable` sets them.
Model Make(const char* name, SK sound, Saloon::Tuning t, void (*body)(Transform*, const Saloon::Tuning&), Color paint,
           Vector3 seat, Vector3 half, float exitDist, float camDist, float camHeight, bool jumps) {
    Model m;
    // Designated initialisers must follow the order in which `Saloon::Variant` declares its
    // members. The wheel list is left empty, and a vehicle with its own layout fills it in
    // afterwards. `t` was taken by value, so it can be moved out here.
    m.variant = Saloon::Variant{.name = name, .sound = sound, .tuning = std::move(t), .body = body, .wheels = {}};
    m.paint = paint;
    m.seat = seat;
    m.halfSize = half;
    m.exitDist = exitDist;
    // Camera distance and height read as offsets from a usual view and not as absolute measures:
    // several cars pass 0, the kart -1.5 and -0.5, the monster truck 3 and 1.5.
    m.cameraDistance = camDist;
    m.cameraHeight = camHeight;
    m.jumps = jumps;
    return m;
}

Model FromVariant(const Saloon::Variant& v, Color paint, Vector3 seat, Vector3 half, float exitDist,
                  float camDist, float camHeight, bool jumps) {
    Model m = Make(v.name, v.sound, v.tuning, v.body, paint, seat, half, exitDist, camDist, camHeight, jumps);
    // `Make` has just left the wheel list empty, so the variant's list must be copied after that
    // call. Without this line a variant with its own wheel layout would lose it.
    m.variant.wheels = v.wheels;
    return m;
}

std::array<Model, static_cast<size_t>(Kind::Count)> BuildTable() {
    std::array<Model, static_cast<size_t>(Kind::Count)> t;
    // Entries are found by kind, so the lines below need not follow the order of the enum. A kind
    // without a line would stay a default `Model`. The lambda returns a reference, so later tweaks
    // change the entry in the table itself.
    auto at = [&](Kind k) -> Model& { return t[static_cast<size_t>(k)]; };
    at(Kind::Saloon) = FromVariant(Saloon::SaloonVariant(), Color(0.72f, 0.12f, 0.1f), {-0.38f, -0.02f, -0.25f},
                                   {0.9f, 0.75f, 2.3f}, 2.f, 0.f, 0.f, true);
    at(Kind::SportsCar) = FromVariant(SportsCar::Variant(), Color(0.96f, 0.72f, 0.06f), {-0.36f, -0.05f, -0.45f},
                                      {0.95f, 0.6f, 2.35f}, 2.f, 0.f, -0.2f, true);
    at(Kind::Truck) = FromVariant(Truck::Variant(), Color(0.16f, 0.36f, 0.66f), {-0.5f, 0.75f, 1.6f},
                                  {1.2f, 1.4f, 3.15f}, 2.4f, 3.f, 1.5f, false);
    at(Kind::Kart) = FromVariant(Kart::Variant(), Color(0.9f, 0.3f, 0.08f), {0, 0.02f, -0.38f},
                                 {0.6f, 0.35f, 0.95f}, 1.2f, -1.5f, -0.5f, true);
    at(Kind::DriftCar) = Make("Drift Car", SK::Sports, DriftTune(), &DriftBody, kDriftTeal, {-0.36f, 0.f, -0.5f},
                              {0.95f, 0.6f, 2.25f}, 2.f, 0.f, -0.2f, true);
    at(Kind::Lambo) = Make("Supercar", SK::Sports, LamboTune(), &LamboBody, kLamboLime, {-0.36f, -0.04f, -0.45f},
                           {1.f, 0.5f, 2.3f}, 2.f, 0.f, -0.3f, true);
    at(Kind::RampTruck) = Make("Ramp Truck", SK::Truck, RampTune(), &RampBody, kRampOrange, {-0.42f, 0.42f, -0.1f},
                               {1.05f, 1.0f, 2.9f}, 2.3f, 2.f, 0.8f, false);
    at(Kind::Hypercar) = Make("Hypercar", SK::Sports, HyperTune(), &HyperBody, kHyperBlue, {-0.36f, -0.06f, -0.45f},
                              {1.f, 0.55f, 2.35f}, 2.f, 0.f, -0.3f, true);
    // The kart's body with the race tuning. Paint, seat, half size, exit distance and camera
    // repeat the `Kart` entry, so a change there usually belongs here as well.
    at(Kind::RaceKart) = Make("Race Kart", SK::Kart, RaceKartTune(), Kart::Variant().body, Color(0.9f, 0.3f, 0.08f),
                              {0, 0.02f, -0.38f}, {0.6f, 0.35f, 0.95f}, 1.2f, -1.5f, -0.5f, true);
    at(Kind::Quad) = Make("Quad", SK::Kart, QuadTune(), &QuadBody, kQuadRed, {0, 0.42f, -0.25f},
                          {0.65f, 0.6f, 0.95f}, 1.3f, -1.2f, -0.2f, true);
    // Must follow the assignment above, which replaces the whole entry and would reset the flag.
    at(Kind::Quad).straddle = true;
    at(Kind::MuscleCar) = Make("Muscle Car", SK::Truck, MuscleTune(), &MuscleBody, kMuscleRed, {-0.38f, 0.04f, -0.65f},
                               {0.95f, 0.7f, 2.4f}, 2.f, 0.3f, 0.f, true);
    at(Kind::TimeCar) = Make("Time Car", SK::Saloon, TimeTune(), &TimeBody, kSteelGrey, {-0.36f, 0.f, -0.45f},
                             {0.95f, 0.65f, 2.15f}, 2.f, 0.f, 0.f, true);
    at(Kind::Formula) = Make("Formula", SK::Sports, FormulaTune(), &FormulaBody, kFormulaRed, {0, -0.12f, -0.35f},
                             {1.f, 0.4f, 2.2f}, 1.5f, -0.5f, -0.4f, true);
    at(Kind::MonsterTruck) = Make("Monster Truck", SK::Truck, MonsterTune(), &MonsterBody, kMonsterPurple,
                                  {-0.42f, 0.55f, -0.25f}, {1.25f, 1.6f, 2.4f}, 3.f, 3.f, 1.5f, true);
    at(Kind::Sleigh) = Make("Sleigh", SK::Saloon, SleighTune(), &SleighBody, kSleighRed, {0, 0.52f, -0.75f},
                            {0.85f, 0.8f, 1.7f}, 1.6f, 0.f, 0.3f, true);
    at(Kind::DuneBuggy) = Make("Dune Buggy", SK::Kart, BuggyTune(), &BuggyBody, kBuggySand, {-0.3f, 0.12f, -0.65f},
                               {0.95f, 0.7f, 2.f}, 1.8f, 0.f, 0.f, true);
    at(Kind::TukTuk) = Make("Tuk-Tuk", SK::Kart, TukTukTune(), &TukTukBody, kTukYellow, {0, 0.38f, 0.18f},
                            {0.7f, 0.9f, 1.35f}, 1.4f, 0.f, 0.4f, false);
    // Three wheels: one steered at the nose, two driven at the back.
    at(Kind::TukTuk).variant.wheels = {{"Front Wheel", 0.f, 0.95f, true, false},
                                       {"Rear Left", -0.58f, -0.75f, false, true},
                                       {"Rear Right", 0.58f, -0.75f, false, true}};
    at(Kind::CyberTruck) = Make("Cyber Truck", SK::Truck, CyberTune(), &CyberBody, Color(0.55f, 0.57f, 0.6f),
                                {-0.45f, 0.55f, -0.25f}, {1.1f, 1.1f, 2.85f}, 2.4f, 2.f, 0.8f, false);
    at(Kind::Cart) = Make("Cart", SK::Kart, CartTune(), &CartBody, kCartWhite, {-0.3f, 0.32f, -0.45f},
                          {0.7f, 0.9f, 1.3f}, 1.5f, -0.8f, 0.2f, false);
    // These models arrive complete. Of the fields of the chair and the tank only `assist` is still
    // overwritten, in the loops below.
    at(Kind::Chair) = ChairModel();
    at(Kind::Tank) = TankModel();
    at(Kind::Motorbike) = TwoWheelers::Motorbike();
    at(Kind::Bicycle) = TwoWheelers::Bicycle();
    at(Kind::Segway) = TwoWheelers::Segway();
    at(Kind::Skate) = TwoWheelers::Skate();
    // Reads finished entries, so both hover lines must stay below those for the time car and the
    // sleigh, or they would start from default models. The assists are set only after this copy;
    // that loses nothing, as neither source is in the two lists.
    at(Kind::HoverTimeCar) = HoverCars::Hover(at(Kind::TimeCar), "Hover Time Car");
    at(Kind::HoverSleigh) = HoverCars::Hover(at(Kind::Sleigh), "Hover Sleigh");
    // The assists' tuning by class.
    for (Kind k : {Kind::Truck, Kind::RampTruck, Kind::MonsterTruck, Kind::CyberTruck, Kind::Tank}) {
        // Runs after the assignments because each of them replaces a whole entry, `assist`
        // included. Kinds in neither list keep the value their model came with.
        at(k).assist = CarAssists::Kind::Heavy;
    }
    for (Kind k : {Kind::Kart, Kind::RaceKart, Kind::Quad, Kind::Cart, Kind::TukTuk, Kind::Chair}) {
        at(k).assist = CarAssists::Kind::Light;
    }
    return t;
}

}  // namespace

// The reference points into a table that lives until the program ends, so callers may hold on to
// it without copying the model.
const Model& Get(Kind kind) {
    // A local static is initialised once, on the first call, and the language makes other threads
    // wait meanwhile. `BuildTable` and whatever it calls must not come back to `Get`, since
    // re-entering the initialisation is undefined; the hover models are therefore handed their
    // source as an argument.
    static const auto table = BuildTable();
    const size_t i = static_cast<size_t>(kind);
    // A value outside the table, `Kind::Count` included, yields entry 0 instead of a read past the
    // end. A negative value turns into a huge `size_t` and is caught by the same test.
    return table[i < table.size() ? i : 0];
}

}  // namespace FleetLooks
