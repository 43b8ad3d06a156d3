/*
 * Builds a box lorry by giving the shared saloon builder a variant: the numbers from Tune, and
 * Body, a callback that hangs coloured primitives, an exhaust and three box colliders on the root.
 * Variant makes that record once and hands out the same object; Build passes it on with the
 * position, yaw and options. Body ignores the tuning it receives, so its part positions are fixed
 * numbers that must be kept in step by hand with the axles and tyre sizes in Tune.
 */
#include "content/vehicles/Truck.h"

#include "content/vehicles/CarParts.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace Truck {
namespace {

using P = PrimitiveType;
using CarParts::Piece;

const Color kCab(0.16f, 0.36f, 0.66f);  // a fleet blue
const Color kBox(0.93f, 0.92f, 0.88f);
const Color kChassis(0.16f, 0.16f, 0.17f);

// The root sits at the suspension mounts, about 0.65 m up; the tyre tops rest near 0.35 m.
// The cab stands over the front axle, the cargo box over the rear.
void Body(Transform* root, const Saloon::Tuning&) {
    auto cab = WeaponParts::Paint(kCab);
    auto box = WeaponParts::Paint(kBox);
    auto chassis = WeaponParts::Paint(kChassis);
    auto trim = WeaponParts::Paint(CarParts::kTrim);
    auto chrome = WeaponParts::Paint(CarParts::kChrome);
    auto glass = CarParts::Glass();
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Chassis Rail", root, {side * 0.48f, 0.12f, -0.2f}, {0.16f, 0.22f, 5.9f}, {}, chassis);
    }
    // The cab: a tall box with a lower front skirt ahead of the wheels.
    Piece(P::Cube, "Cab", root, {0, 1.05f, 2.2f}, {2.2f, 1.3f, 1.6f}, {}, cab);
    Piece(P::Cube, "Cab Roof", root, {0, 1.74f, 2.15f}, {2.1f, 0.08f, 1.5f}, {}, cab);
    Piece(P::Cube, "Cab Front", root, {0, 0.3f, 2.95f}, {2.2f, 0.5f, 0.1f}, {}, cab);
    Piece(P::Cube, "Step", root, {0, 0.32f, 2.62f}, {2.24f, 0.06f, 0.5f}, {}, trim);
    // The cab's front face is at z = 2.2 + 0.8 = 3.0. The glass is centred at 3.005 and 0.02
    // thick, so it reaches 3.015 and its back is sunk in the cab: the two surfaces never share a
    // plane and flicker.
    Piece(P::Cube, "Windscreen", root, {0, 1.28f, 3.005f}, {1.96f, 0.66f, 0.02f}, {}, glass, false);
    Piece(P::Cube, "Grille", root, {0, 0.68f, 3.005f}, {1.3f, 0.36f, 0.03f}, {}, trim, false);
    Piece(P::Cube, "Bumper", root, {0, 0.06f, 3.05f}, {2.3f, 0.24f, 0.16f}, {}, WeaponParts::Paint(CarParts::kSteel));
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Side Window", root, {side * 1.105f, 1.3f, 2.4f}, {0.02f, 0.55f, 0.9f}, {}, glass, false);
        Piece(P::Cube, "Headlight", root, {side * 0.85f, 0.68f, 3.01f}, {0.34f, 0.2f, 0.03f}, {},
              WeaponParts::Paint(CarParts::kHeadlight), false);
        Piece(P::Cube, "Mirror Arm", root, {side * 1.2f, 1.35f, 2.85f}, {0.2f, 0.04f, 0.04f}, {}, trim, false);
        Piece(P::Cube, "Mirror", root, {side * 1.3f, 1.3f, 2.85f}, {0.06f, 0.34f, 0.14f}, {}, trim);
        Piece(P::Cube, "Front Mudguard", root, {side * 0.98f, 0.5f, 2.0f}, {0.34f, 0.05f, 1.1f}, {}, chassis, false);
        Piece(P::Cube, "Mud Flap", root, {side * 0.98f, 0.05f, -2.4f}, {0.34f, 0.5f, 0.03f}, {}, chassis, false);
        Piece(P::Cylinder, "Fuel Tank", root, {side * 0.78f, 0.05f, 0.45f}, {0.5f, 0.45f, 0.5f}, {0, 0, 90.f}, chrome);
        // The stripe repeats the cab's paint on the box. Its outer face is at 1.176, just proud of
        // the box side at 1.16.
        Piece(P::Cube, "Box Stripe", root, {side * 1.166f, 1.05f, -0.85f}, {0.02f, 0.34f, 3.9f}, {}, cab, false);
        Piece(P::Cube, "Tail Light", root, {side * 0.95f, 0.2f, -3.12f}, {0.24f, 0.14f, 0.03f}, {},
              WeaponParts::Paint(CarParts::kTailLight), false);
    }
    // The stack behind the cab, blowing straight up from its top.
    Piece(P::Cylinder, "Exhaust Stack", root, {1.02f, 1.6f, 1.32f}, {0.14f, 0.75f, 0.14f}, {}, chrome);
    // The stack's top is at 1.6 + 0.75 = 2.35, as a cylinder is two units tall before scaling. The
    // outlet sits 0.1 above it, so move both together.
    CarParts::Exhaust(root, {1.02f, 2.45f, 1.32f}, Vector3::up, 0.07f);
    Piece(P::Cube, "Seat", root, {-0.5f, 0.98f, 1.75f}, {0.55f, 0.6f, 0.12f}, {-10.f, 0, 0}, trim, false);
    Piece(P::Cube, "Dashboard", root, {0, 0.92f, 2.8f}, {2.f, 0.16f, 0.3f}, {}, trim, false);
    // The cargo box, its floor above the rear tyres, doors at the back.
    Piece(P::Cube, "Cargo Box", root, {0, 1.4f, -0.85f}, {2.32f, 2.0f, 4.5f}, {}, box);
    // The box's underside is at 0.4 and this slab's top at 0.41, so the two overlap slightly and
    // leave no gap.
    Piece(P::Cube, "Box Floor", root, {0, 0.36f, -0.85f}, {2.2f, 0.1f, 4.5f}, {}, chassis);
    Piece(P::Cube, "Door Seam", root, {0, 1.4f, -3.105f}, {0.02f, 1.9f, 0.02f}, {}, trim, false);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Door Bar", root, {side * 0.5f, 1.3f, -3.11f}, {0.04f, 1.7f, 0.03f}, {}, chrome, false);
    }
    Piece(P::Cube, "Rear Bumper", root, {0, 0.08f, -3.12f}, {2.2f, 0.16f, 0.12f}, {}, trim);

    // The cab and box colliders meet at z = 1.4 (2.25 - 0.85 and -0.85 + 2.25), leaving no slot
    // between them. The chassis box is only 0.6 to each side, inside the tyres' inner faces at
    // 0.98 - 0.15 = 0.83.
    CarParts::BoxCollider(root, "Cab Collider", {0, 0.95f, 2.25f}, {2.2f, 1.5f, 1.7f});
    CarParts::BoxCollider(root, "Box Collider", {0, 1.4f, -0.85f}, {2.32f, 2.0f, 4.5f});
    CarParts::BoxCollider(root, "Chassis Collider", {0, 0.15f, 0}, {1.2f, 0.3f, 6.2f});
}

// Starts from the saloon family's defaults and changes what a lorry needs; a field not set here
// keeps its default. The gear list runs reverse, neutral, then the forward gears from the lowest
// up.
Saloon::Tuning Tune() {
    Saloon::Tuning t;
    t.mass = 5200.f;
    t.tireRadius = 0.5f, t.rimRadius = 0.3f, t.tireWidth = 0.3f, t.rimWidth = 0.26f;
    // Distance from the centre line to a wheel, not between wheels. With 0.3 wide tyres the outer
    // faces come to 1.13, just under the cargo box at 1.16, and the mudguards in Body repeat the
    // 0.98.
    t.track = 0.98f;
    t.frontAxle = 2.05f, t.rearAxle = -1.75f;
    t.suspensionDistance = 0.32f;
    t.springForce = 9.f;
    t.springDampening = 0.7f;
    t.brakeForce = 0.3f;
    t.ebrakeForce = 0.5f;
    t.steerRange = 36.f;
    t.ackermann = 0.2f;
    t.grip = 0.9f;
    t.frontDrive = false;
    t.detachForce = 80.f;
    t.centerOfMassOffset = {0, 0.1f, 0.2f};
    // The same x as the seat in Body, so the wheel stays in front of the driver.
    t.steeringWheel = {-0.5f, 1.12f, 2.55f};
    t.steeringWheelSize = 0.46f;
    t.power = 0.1f;
    t.topRPM = 4.5f;
    t.peakRPM = 1.8f;
    t.idleTorque = 0.8f;
    t.inertia = 0.5f;
    // Low gears for a heavy load and slow shifts.
    t.gears = {-6.f, 0.f, 6.4f, 4.2f, 2.9f, 2.05f, 1.5f};
    t.shiftDelay = 35.f;
    t.shiftThreshold = 0.55f;
    return t;
}

}  // namespace

const Saloon::Variant& Variant() {
    // Built on the first call and kept for the program's life, so callers may hold its address.
    // Later changes to the tuning have to be made in Tune, as the record is const.
    static const Saloon::Variant v{.name = "Truck", .sound = Saloon::SoundKind::Truck, .tuning = Tune(), .body = &Body};
    return v;
}

GameObject* Build(Vector3 pos, float yaw, const Saloon::Options& options) {
    return Saloon::BuildVariant(Variant(), pos, yaw, options);
}

}  // namespace Truck
