/*
 * Describes a low yellow sports car as data for the shared saloon builder: a body-laying function
 * and a tuning, bundled in one Variant. Build only forwards that Variant with the caller's pose
 * and options, and the builder reaches Body through the Variant's pointer. The body's measurements
 * are fixed numbers that don't read the tuning, so a change to axles, tyres or suspension in Tune
 * has to be matched by hand in Body.
 */
#include "content/vehicles/SportsCar.h"

#include "content/vehicles/CarParts.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace SportsCar {
namespace {

using P = PrimitiveType;
using CarParts::Piece;

const Color kPaint(0.96f, 0.72f, 0.06f);  // racing yellow
const Color kStripe(0.1f, 0.1f, 0.11f);

// The root sits at the suspension mounts, about 0.45 m up; the tyre tops rest near 0.25 m,
// so the fenders over the arches start just above that.
void Body(Transform* root, const Saloon::Tuning&) {
    auto paint = WeaponParts::Paint(kPaint);
    auto stripe = WeaponParts::Paint(kStripe);
    auto trim = WeaponParts::Paint(CarParts::kTrim);
    auto glass = CarParts::Glass();
    // The waist ends at z = 0.89 and the nose begins at 2.0 - 0.31 = 1.69, leaving an arch for the
    // front tyre, which spans 0.97 to 1.63 around its axle at 1.3. The tail mirrors this at the
    // rear.
    Piece(P::Cube, "Waist", root, {0, 0.04f, 0}, {1.84f, 0.46f, 1.78f}, {}, paint);
    Piece(P::Cube, "Nose", root, {0, -0.04f, 2.0f}, {1.8f, 0.3f, 0.62f}, {-5.f, 0, 0}, paint);
    Piece(P::Cube, "Tail", root, {0, 0.04f, -2.0f}, {1.84f, 0.46f, 0.62f}, {}, paint);
    Piece(P::Cube, "Front Fender", root, {0, 0.3f, 1.3f}, {1.86f, 0.08f, 0.84f}, {-3.f, 0, 0}, paint);
    Piece(P::Cube, "Rear Fender", root, {0, 0.31f, -1.3f}, {1.88f, 0.1f, 0.84f}, {}, paint);
    Piece(P::Cube, "Bonnet", root, {0, 0.25f, 1.55f}, {1.74f, 0.04f, 1.2f}, {-6.f, 0, 0}, paint);
    Piece(P::Cube, "Rear Deck", root, {0, 0.32f, -1.72f}, {1.78f, 0.04f, 0.95f}, {}, paint);
    Piece(P::Cube, "Splitter", root, {0, -0.19f, 2.3f}, {1.82f, 0.04f, 0.14f}, {}, trim);
    Piece(P::Cube, "Diffuser", root, {0, -0.17f, -2.3f}, {1.6f, 0.1f, 0.1f}, {}, trim);
    Piece(P::Cube, "Intake", root, {0, -0.06f, 2.3f}, {1.1f, 0.12f, 0.04f}, {}, trim, false);
    // Twin stripes over the bonnet, roof and deck.
    for (float x : {-0.2f, 0.2f}) {
        // Shares the bonnet's pitch so it stays parallel, and its centre is 0.025 higher: half the
        // bonnet's thickness plus half its own, which lays it on the surface.
        Piece(P::Cube, "Stripe", root, {x, 0.275f, 1.55f}, {0.16f, 0.01f, 1.2f}, {-6.f, 0, 0}, stripe, false);
        Piece(P::Cube, "Stripe", root, {x, 0.345f, -1.72f}, {0.16f, 0.01f, 0.95f}, {}, stripe, false);
        Piece(P::Cube, "Stripe", root, {x, 0.685f, -0.32f}, {0.16f, 0.01f, 0.9f}, {}, stripe, false);
    }
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Headlight", root, {side * 0.62f, 0.13f, 2.28f}, {0.42f, 0.06f, 0.04f}, {-5.f, 0, 0},
              WeaponParts::Paint(CarParts::kHeadlight), false);
        // Straddles the waist's side at 0.92, running from 0.915 to 0.935, so a thin sliver shows
        // outside the paint.
        Piece(P::Cube, "Side Intake", root, {side * 0.925f, 0.02f, -0.65f}, {0.02f, 0.2f, 0.5f}, {}, trim, false);
        Piece(P::Cube, "Mirror", root, {side * 0.95f, 0.4f, 0.45f}, {0.12f, 0.07f, 0.08f}, {}, paint);
        Piece(P::Cube, "Door Line", root, {side * 0.922f, 0.08f, 0.55f}, {0.01f, 0.4f, 0.015f}, {}, trim, false);
        CarParts::Exhaust(root, {side * 0.32f, -0.12f, -2.36f}, Vector3::back, 0.05f);
        Piece(P::Cube, "Wing Post", root, {side * 0.6f, 0.43f, -2.05f}, {0.05f, 0.2f, 0.12f}, {}, trim);
        Piece(P::Cube, "Seat", root, {side * 0.36f, 0.34f, -0.35f}, {0.46f, 0.5f, 0.1f}, {-18.f, 0, 0}, trim, false);
    }
    Piece(P::Cube, "Tail Lights", root, {0, 0.2f, -2.315f}, {1.5f, 0.06f, 0.03f}, {},
          WeaponParts::Paint(CarParts::kTailLight), false);
    // The posts reach from 0.33 to 0.53, sinking slightly into both the deck and the wing so no
    // gap shows at either end.
    Piece(P::Cube, "Wing", root, {0, 0.54f, -2.08f}, {1.76f, 0.035f, 0.32f}, {-6.f, 0, 0}, paint);
    // A low glass canopy under a short roof.
    Piece(P::Cube, "Canopy", root, {0, 0.48f, -0.3f}, {1.44f, 0.34f, 1.4f}, {}, glass, false);
    // The underside at 0.645 dips just below the canopy's top at 0.65, which closes the seam.
    Piece(P::Cube, "Roof", root, {0, 0.665f, -0.32f}, {1.36f, 0.04f, 0.9f}, {}, paint);
    Piece(P::Cube, "Windscreen", root, {0, 0.47f, 0.6f}, {1.4f, 0.02f, 0.62f}, {58.f, 0, 0}, glass, false);
    Piece(P::Cube, "Back Light", root, {0, 0.45f, -1.1f}, {1.34f, 0.02f, 0.7f}, {-64.f, 0, 0}, glass, false);
    Piece(P::Cube, "Dashboard", root, {0, 0.3f, 0.32f}, {1.4f, 0.12f, 0.26f}, {}, trim, false);

    // One box runs from nose to tail, z = -2.31 to 2.31, bridging the wheel arches that the
    // visible pieces leave open.
    CarParts::BoxCollider(root, "Body Collider", {0, 0.04f, 0}, {1.84f, 0.46f, 4.62f});
    CarParts::BoxCollider(root, "Cabin Collider", {0, 0.48f, -0.3f}, {1.44f, 0.36f, 1.5f});
}

// Starts from the saloon's defaults, so whatever isn't set here, such as the Ackermann share and
// the linkage, follows any change made there.
Saloon::Tuning Tune() {
    Saloon::Tuning t;
    t.mass = 1150.f;
    t.tireRadius = 0.33f, t.rimRadius = 0.24f, t.tireWidth = 0.28f, t.rimWidth = 0.26f;
    t.track = 0.82f;
    t.frontAxle = 1.3f, t.rearAxle = -1.3f;
    t.suspensionDistance = 0.2f;
    t.springForce = 10.f;
    t.springDampening = 0.65f;
    t.brakeForce = 0.45f;
    t.ebrakeForce = 0.7f;
    t.steerRange = 30.f;
    t.grip = 1.3f;
    // Rear drive keeps its default of true, so this alone makes the car rear-driven.
    t.frontDrive = false;
    // Below the saloon's 40, so a lighter crash takes a wheel off.
    t.detachForce = 35.f;
    t.centerOfMassOffset = {0, 0.f, -0.05f};
    t.steeringWheel = {-0.36f, 0.42f, 0.24f};
    t.steeringWheelSize = 0.34f;
    t.power = 0.2f;
    t.topRPM = 8.f;
    t.peakRPM = 5.5f;
    t.idleTorque = 0.5f;
    t.inertia = 0.2f;
    // Reverse, neutral and six forward; the automatic steps over neutral.
    t.gears = {-3.6f, 0.f, 3.9f, 2.7f, 2.0f, 1.55f, 1.25f, 1.02f};
    t.skipNeutral = true;
    // In hundredths of a second: 0.12 s a shift against the saloon's 0.2 s.
    t.shiftDelay = 12.f;
    t.shiftThreshold = 0.7f;
    return t;
}

}  // namespace

const Saloon::Variant& Variant() {
    // Wheels are left empty, which gives four corners at x = ±0.82 and z = ±1.3 from the tuning.
    // Being static, the Variant is built on the first call and the returned reference stays valid
    // afterwards.
    static const Saloon::Variant v{.name = "Sports Car", .sound = Saloon::SoundKind::Sports, .tuning = Tune(), .body = &Body};
    return v;
}

GameObject* Build(Vector3 pos, float yaw, const Saloon::Options& options) {
    return Saloon::BuildVariant(Variant(), pos, yaw, options);
}

}  // namespace SportsCar
