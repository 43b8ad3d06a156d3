#include "content/vehicles/Kart.h"

#include "content/vehicles/CarParts.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace Kart {
namespace {

using P = PrimitiveType;
using CarParts::Piece;

const Color kFrame(0.15f, 0.6f, 0.25f);  // green tubes
const Color kPod(0.9f, 0.3f, 0.08f);      // orange pods and nose

// The root sits at the suspension mounts, about 0.2 m up, the frame a few centimetres lower.
void Body(Transform* root, const Saloon::Tuning&) {
    auto frame = WeaponParts::Paint(kFrame);
    auto pod = WeaponParts::Paint(kPod);
    auto trim = WeaponParts::Paint(CarParts::kTrim);
    auto chrome = WeaponParts::Paint(CarParts::kChrome);
    Piece(P::Cube, "Floor Pan", root, {0, -0.06f, -0.05f}, {0.62f, 0.03f, 1.3f}, {}, trim);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cylinder, "Frame Rail", root, {side * 0.32f, -0.04f, 0}, {0.04f, 0.7f, 0.04f}, {90.f, 0, 0}, frame);
        Piece(P::Cube, "Side Pod", root, {side * 0.48f, 0.f, -0.05f}, {0.2f, 0.14f, 0.62f}, {}, pod);
        Piece(P::Cylinder, "Axle Stub", root, {side * 0.5f, -0.02f, -0.55f}, {0.04f, 0.2f, 0.04f}, {0, 0, 90.f}, chrome,
              false);
    }
    Piece(P::Cube, "Nose", root, {0, 0.f, 0.72f}, {0.9f, 0.14f, 0.22f}, {-15.f, 0, 0}, pod);
    Piece(P::Cube, "Front Bumper", root, {0, -0.03f, 0.88f}, {0.6f, 0.05f, 0.05f}, {}, chrome);
    Piece(P::Cube, "Rear Bumper", root, {0, 0.0f, -0.92f}, {1.1f, 0.08f, 0.08f}, {}, trim);
    Piece(P::Cube, "Number Plate", root, {0, 0.14f, 0.45f}, {0.3f, 0.22f, 0.02f}, {-30.f, 0, 0},
          WeaponParts::Paint(Color(0.95f, 0.95f, 0.92f)), false);
    Piece(P::Cylinder, "Column", root, {-0.0f, 0.12f, 0.3f}, {0.03f, 0.16f, 0.03f}, {-60.f, 0, 0}, chrome, false);
    // The bucket seat and the engine beside it, exhaust pointing back.
    Piece(P::Cube, "Seat Base", root, {0, 0.0f, -0.3f}, {0.4f, 0.1f, 0.4f}, {}, trim);
    Piece(P::Cube, "Seat Back", root, {0, 0.2f, -0.52f}, {0.4f, 0.42f, 0.08f}, {-20.f, 0, 0}, trim);
    Piece(P::Cube, "Engine", root, {0.3f, 0.1f, -0.62f}, {0.22f, 0.22f, 0.26f}, {}, WeaponParts::Paint(CarParts::kSteel));
    CarParts::Exhaust(root, {0.3f, 0.12f, -0.92f}, Vector3::back, 0.03f);

    CarParts::BoxCollider(root, "Body Collider", {0, 0.02f, 0}, {1.1f, 0.2f, 1.9f});
}

Saloon::Tuning Tune() {
    Saloon::Tuning t;
    t.mass = 160.f;
    t.tireRadius = 0.14f, t.rimRadius = 0.09f, t.tireWidth = 0.16f, t.rimWidth = 0.13f;
    t.track = 0.56f;
    t.frontAxle = 0.55f, t.rearAxle = -0.55f;
    t.suspensionDistance = 0.06f;
    t.springForce = 14.f;
    t.springDampening = 0.8f;
    t.brakeForce = 0.4f;
    t.ebrakeForce = 0.7f;
    t.steerRange = 12.f;  // a short wheelbase turns quickly enough on little lock
    t.ackermann = 0.1f;
    t.grip = 1.1f;
    t.frontDrive = false;
    t.linkage = false;  // the stubs and the frame carry the wheels
    t.detachForce = 25.f;
    t.centerOfMassOffset = {0, -0.05f, -0.05f};
    t.steeringWheel = {0, 0.24f, 0.18f};
    t.steeringWheelSize = 0.28f;
    t.power = 0.25f;
    t.topRPM = 8.f;
    t.peakRPM = 6.f;
    t.idleTorque = 0.4f;
    t.inertia = 0.15f;
    // A belt drive: from 2 at rest to 0.9 as the rear wheels speed up. The ratio follows the
    // wheels' speed over the top rpm, so a low ratio much above 2 would hold the kart at the
    // speed where the belt's wheel target meets the wheels.
    t.gears = {};
    t.lowRatio = 2.f;
    t.highRatio = 0.9f;
    return t;
}

}  // namespace

const Saloon::Variant& Variant() {
    static const Saloon::Variant v{.name = "Kart", .sound = Saloon::SoundKind::Kart, .tuning = Tune(), .body = &Body};
    return v;
}

GameObject* Build(Vector3 pos, float yaw, const Saloon::Options& options) {
    return Saloon::BuildVariant(Variant(), pos, yaw, options);
}

}  // namespace Kart
