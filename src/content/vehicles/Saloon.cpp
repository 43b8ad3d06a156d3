/*
 * Builds a complete car from a Variant: body, wheel corners, steering wheel, drivetrain, effects
 * and the root component that ties them together. BuildVariant first makes the root and its
 * rigidbody, then one Corner for each wheel. Steering, presets, transmission and VehicleParent all
 * take their suspensions and wheels from that list of corners, so it must be complete before they
 * are made. Drive is wired from the engine to the transmission and on to the driven suspensions
 * through the DriveForce component on each. Sizes and forces come from the variant's Tuning.
 */
#include "content/vehicles/Saloon.h"

// Sections: the saloon's body, one corner (suspension, wheel, linkage), the steering wheel
// and presets, the drivetrain, the root.

#include <array>
#include <cmath>
#include <string>

#include "content/vehicles/CarParts.h"
#include "content/vehicles/EngineFx.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "vehicles/BasicInput.h"
#include "vehicles/ContinuousTransmission.h"
#include "vehicles/DriveForce.h"
#include "vehicles/GasMotor.h"
#include "vehicles/GearboxTransmission.h"
#include "vehicles/PropertyToggleSetter.h"
#include "vehicles/SteeringControl.h"
#include "vehicles/Suspension.h"
#include "vehicles/SuspensionPart.h"
#include "vehicles/SuspensionPropertyToggle.h"
#include "vehicles/VehicleLayers.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace Saloon {
namespace {

using P = PrimitiveType;
using CarParts::kChrome;
using CarParts::kRubber;
using CarParts::kSteel;
using CarParts::kTrim;
using CarParts::Piece;

const Color kPaint(0.72f, 0.12f, 0.1f);  // a deep red

// ---- the body --------------------------------------------------------------------------
// The root sits at the height of the suspension mounts; the body's sills stop short of the
// wheels so the arches show them.

void SaloonBody(Transform* root, const Tuning&) {
    // The shape is fixed and the tuning is ignored, so other axle positions or tyre sizes would
    // not move the arches with them.
    auto paint = WeaponParts::Paint(kPaint);
    auto trim = WeaponParts::Paint(kTrim);
    auto chrome = WeaponParts::Paint(kChrome);
    auto glass = CarParts::Glass();
    // Shoulder: the full-height body between and beyond the wheels, and over each arch only a
    // fender high enough to clear the tyre, so the arch shows the tyre top and the damper.
    Piece(P::Cube, "Shoulder", root, {0, 0.2f, 0.f}, {1.76f, 0.36f, 1.84f}, {}, paint);
    // The front arch is the gap between the shoulder, which ends at z = 0.92, and this piece,
    // which starts at 1.93 - 0.15 = 1.78. That leaves 0.86 for the tyre; the rear arch has the
    // same length.
    Piece(P::Cube, "Front Quarter", root, {0, 0.2f, 1.93f}, {1.76f, 0.36f, 0.3f}, {}, paint);
    Piece(P::Cube, "Rear Quarter", root, {0, 0.2f, -1.97f}, {1.76f, 0.36f, 0.38f}, {}, paint);
    // Its underside is at 0.32 - 0.06 = 0.26, against 0.02 for the shoulder, which is the extra
    // height the tyre has to rise into. Its ends, at 0.91 and 1.79, overlap the neighbouring
    // pieces by 1 cm so that no slit shows.
    Piece(P::Cube, "Front Fender", root, {0, 0.32f, 1.35f}, {1.76f, 0.12f, 0.88f}, {}, paint);
    Piece(P::Cube, "Rear Fender", root, {0, 0.32f, -1.35f}, {1.76f, 0.12f, 0.88f}, {}, paint);
    Piece(P::Cube, "Nose", root, {0, 0.1f, 2.0f}, {1.72f, 0.3f, 0.3f}, {}, paint);
    Piece(P::Cube, "Tail", root, {0, 0.14f, -2.12f}, {1.72f, 0.34f, 0.25f}, {}, paint);
    Piece(P::Cube, "Bonnet", root, {0, 0.39f, 1.45f}, {1.66f, 0.04f, 0.95f}, {-2.f, 0, 0}, paint);
    Piece(P::Cube, "Sill", root, {0, -0.12f, 0.f}, {1.7f, 0.28f, 1.78f}, {}, paint);
    Piece(P::Cube, "Front Apron", root, {0, -0.12f, 1.98f}, {1.7f, 0.22f, 0.42f}, {}, paint);
    Piece(P::Cube, "Rear Apron", root, {0, -0.1f, -2.0f}, {1.7f, 0.22f, 0.46f}, {}, paint);
    Piece(P::Cube, "Front Bumper", root, {0, -0.08f, 2.22f}, {1.78f, 0.16f, 0.12f}, {}, trim);
    Piece(P::Cube, "Rear Bumper", root, {0, -0.06f, -2.27f}, {1.78f, 0.16f, 0.12f}, {}, trim);
    Piece(P::Cube, "Grille", root, {0, 0.1f, 2.16f}, {0.8f, 0.14f, 0.04f}, {}, trim, false);
    // The body's side face is at 1.76 / 2 = 0.88. Trim, door lines and handles each reach slightly
    // past it, the trim to 0.895, or they would be buried in the paint.
    Piece(P::Cube, "Side Trim L", root, {-0.885f, 0.02f, 0.f}, {0.02f, 0.05f, 1.7f}, {}, chrome, false);
    Piece(P::Cube, "Side Trim R", root, {0.885f, 0.02f, 0.f}, {0.02f, 0.05f, 1.7f}, {}, chrome, false);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, side < 0 ? "Headlight L" : "Headlight R", root, {side * 0.6f, 0.16f, 2.16f},
              {0.36f, 0.12f, 0.04f}, {}, WeaponParts::Paint(CarParts::kHeadlight), false);
        Piece(P::Cube, side < 0 ? "Tail Light L" : "Tail Light R", root, {side * 0.62f, 0.2f, -2.25f},
              {0.34f, 0.12f, 0.03f}, {}, WeaponParts::Paint(CarParts::kTailLight), false);
        Piece(P::Cube, side < 0 ? "Mirror L" : "Mirror R", root, {side * 0.92f, 0.5f, 0.6f}, {0.14f, 0.1f, 0.08f},
              {}, paint);
        // Door shut lines.
        Piece(P::Cube, "Door Line", root, {side * 0.882f, 0.15f, 0.62f}, {0.01f, 0.42f, 0.015f}, {}, trim, false);
        Piece(P::Cube, "Door Line", root, {side * 0.882f, 0.15f, -0.42f}, {0.01f, 0.42f, 0.015f}, {}, trim, false);
        Piece(P::Cube, "Door Handle", root, {side * 0.888f, 0.3f, 0.35f}, {0.02f, 0.03f, 0.14f}, {}, chrome, false);
        Piece(P::Cube, "Door Handle", root, {side * 0.888f, 0.3f, -0.68f}, {0.02f, 0.03f, 0.14f}, {}, chrome, false);
    }
    // The cabin: glass all round under the roof, pillars, a raked windscreen and back light.
    Piece(P::Cube, "Side Windows", root, {0, 0.6f, -0.28f}, {1.5f, 0.4f, 1.6f}, {}, glass, false);
    Piece(P::Cube, "Roof", root, {0, 0.83f, -0.3f}, {1.46f, 0.05f, 1.45f}, {}, paint);
    Piece(P::Cube, "Windscreen", root, {0, 0.61f, 0.78f}, {1.48f, 0.02f, 0.7f}, {38.f, 0, 0}, glass, false);
    Piece(P::Cube, "Back Light", root, {0, 0.6f, -1.36f}, {1.46f, 0.02f, 0.64f}, {-40.f, 0, 0}, glass, false);
    for (float side : {-1.f, 1.f}) {
        // Shares the windscreen's height, z and 38 degree rake so that it runs along the edge of
        // the glass; move the two together. The C pillars follow the back light's -40 degrees in
        // the same way.
        Piece(P::Cube, "A Pillar", root, {side * 0.73f, 0.61f, 0.78f}, {0.05f, 0.05f, 0.7f}, {38.f, 0, 0}, paint);
        Piece(P::Cube, "B Pillar", root, {side * 0.74f, 0.6f, -0.12f}, {0.04f, 0.42f, 0.07f}, {}, trim);
        Piece(P::Cube, "C Pillar", root, {side * 0.72f, 0.6f, -1.33f}, {0.06f, 0.05f, 0.66f}, {-40.f, 0, 0}, paint);
    }
    // Seats inside, seen through the glass.
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Front Seat", root, {side * 0.38f, 0.5f, -0.05f}, {0.5f, 0.5f, 0.12f}, {-12.f, 0, 0}, trim, false);
    }
    Piece(P::Cube, "Rear Bench", root, {0, 0.5f, -0.9f}, {1.3f, 0.5f, 0.12f}, {-12.f, 0, 0}, trim, false);
    Piece(P::Cube, "Dashboard", root, {0, 0.46f, 0.5f}, {1.44f, 0.14f, 0.3f}, {}, trim, false);

    // One solid box for the body and a lighter one for the cabin.
    CarParts::BoxCollider(root, "Body Collider", {0, 0.1f, 0}, {1.76f, 0.56f, 4.5f});
    // The body box ends at 0.1 + 0.28 = 0.38 and this one runs from 0.39 to 0.85, just under the
    // top of the roof. The body box also spans the wheel arches, which are open only to the eye.
    CarParts::BoxCollider(root, "Cabin Collider", {0, 0.62f, -0.3f}, {1.5f, 0.46f, 2.2f});
}

// ---- one corner ------------------------------------------------------------------------

struct Corner {
    // Plain pointers to components that live on the car. A Corner is only a note for wiring the
    // car together and is dropped when BuildVariant returns.
    Suspension* suspension = nullptr;
    SuspensionPropertyToggle* toggle = nullptr;
    Wheel* wheel = nullptr;
    bool front = false;   // steered
    bool driven = false;
};

// The wheel: the rim (barrel, face, spokes and hub cap in one mesh) and the tyre, its first
// child, a disc across the axle (local z).
void WheelLooks(Transform* wheel, const Tuning& t) {
    GameObject* rim = GameObject::Create("Rim");
    rim->transform()->SetParent(wheel, false);
    // The diameter goes into x and z and the width into y; the quarter turn about x then lays the
    // cylinder's axis along local z, the axle. Keep it ahead of any other child added to the rim,
    // since the tyre has to come first.
    Piece(P::Cylinder, "Tire", rim->transform(), {}, {t.tireRadius * 2.f, t.tireWidth * 0.5f, t.tireRadius * 2.f},
          {90.f, 0, 0}, WeaponParts::Paint(kRubber));
    // The wheel's local z is the axle; it points out of the car on both sides (the left
    // suspension is turned the other way), so the face is at +z.
    CarParts::RimStyle style;
    style.radius = t.rimRadius;
    style.width = t.rimWidth;
    // Half the tyre's width plus 5 mm puts the face just outside the tyre wall: a tyre 0.2 wide
    // gives 0.105.
    style.faceAt = t.tireWidth * 0.5f + 0.005f;
    style.face = t.rimFace;
    style.spokes = t.rimSpokes;
    rim->AddComponent<MeshFilter>()->SetSharedMesh(CarParts::RimMesh(style));
    rim->AddComponent<MeshRenderer>([](MeshRenderer& r) {
        r.SetSharedMaterial(CarParts::RimPaint());
        r.shadowCastingMode = ShadowCastingMode::Off;
    });
}

// Linkage: a hub on the rim, a lower wishbone from the subframe and a damper from the
// turret, both stretching to the hub as the wheel travels.
void Linkage(Transform* root, const char* name, const Corner& c, float side, float z, const Tuning& t) {
    const Transform* sus = c.suspension->transform();
    GameObject* hub = GameObject::Create(std::string(name) + " Hub");
    hub->transform()->SetParent(root, false);
    // The same point as the wheel's centre in MakeCorner, the full travel below the mount, so hub
    // and wheel start together.
    hub->transform()->SetLocalPosition(sus->localPosition() + Vector3(0, -t.suspensionDistance, 0));
    Piece(P::Cube, "Upright", hub->transform(), {0, 0, 0}, {0.08f, 0.3f, 0.07f}, {},
          WeaponParts::Paint(Color(0.7f, 0.7f, 0.74f)), false);
    hub->AddComponent<SuspensionPart>([&](SuspensionPart& p) {
        p.suspension = c.suspension;
        // Only the hub is given the wheel; the arms are tied to the hub through connectObj
        // instead.
        p.wheel = c.wheel;
        p.isHub = true;
    });
    auto link = [&](const char* what, Vector3 mount, Vector3 hubOffset, float thick, const Color& colour) {
        GameObject* arm = GameObject::Create(std::string(name) + " " + what);
        arm->transform()->SetParent(root, false);
        arm->transform()->SetLocalPosition(mount);
        // Hub and arms are all direct children of the root and the hub is not rotated, so their
        // local positions and the offset can be added and subtracted as they are.
        const Vector3 target = hub->transform()->localPosition() + hubOffset;
        // The lower limit keeps the scale from reaching zero when mount and target nearly
        // coincide.
        const float length = std::max(0.05f, (target - mount).magnitude());
        arm->transform()->SetLocalRotation(Quaternion::LookRotation(target - mount, Vector3::up));
        // The link cube is 1 long and centred at z = 0.5, so it begins at the arm's origin. Scaled
        // by a length of 0.4 it runs from the mount at 0 to the hub at 0.4, and stretching changes
        // z alone, not the thickness.
        arm->transform()->SetLocalScale({1.f, 1.f, length});
        Piece(P::Cube, "Link", arm->transform(), {0, 0, 0.5f}, {thick, thick, 1.f}, {}, WeaponParts::Paint(colour), false);
        arm->AddComponent<SuspensionPart>([&](SuspensionPart& p) {
            p.suspension = c.suspension;
            p.connectObj = hub->transform();
            p.connectPoint = hubOffset;
            p.stretch = true;
        });
    };
    link("Wishbone", {side * 0.25f, -t.suspensionDistance * 0.6f, z}, {0, -0.1f, 0}, 0.06f, Color(0.78f, 0.79f, 0.82f));
    // On the saloon the mount's height of 0.22 lies under the fender's underside at 0.26, which
    // leaves the damper visible in the arch.
    link("Damper", {side * (t.track - 0.3f), 0.22f, z}, {0, 0.1f, 0}, 0.07f, Color(1.f, 0.72f, 0.1f));
}

// Builds one corner as a chain: suspension under the root, wheel under the suspension, shot target
// under the wheel. The sign of x chooses the side, and x = 0 counts as right. The flag front
// really means steered, whichever axle the wheel is on.
Corner MakeCorner(Transform* root, const char* name, float x, float z, bool front, bool driven, const Tuning& t) {
    Corner c;
    c.front = front;
    c.driven = driven;
    const float side = x < 0.f ? -1.f : 1.f;
    GameObject* sus = GameObject::Create(std::string(name) + " Suspension");
    sus->transform()->SetParent(root, false);
    sus->transform()->SetLocalPosition({x, 0.f, z});
    // The suspension's forward points out of the car; on the left that makes it flipped.
    sus->transform()->SetLocalEulerAngles({0, side > 0 ? 90.f : -90.f, 0});
    // On a driven corner this is the component the transmission lists as its output.
    sus->AddComponent<DriveForce>();
    c.suspension = sus->AddComponent<Suspension>([&](Suspension& s) {
        s.suspensionDistance = t.suspensionDistance;
        s.springForce = t.springForce;
        s.springDampening = t.springDampening;
        s.brakeForce = t.brakeForce;
        // The handbrake works on unsteered corners only, so a variant that steers all its wheels
        // has none.
        s.ebrakeForce = front ? 0.f : t.ebrakeForce;
        // A range from 0 to 0 holds an unsteered corner straight.
        s.steerRangeMin = front ? -t.steerRange : 0.f;
        s.steerRangeMax = front ? t.steerRange : 0.f;
        s.ackermannFactor = front ? t.ackermann : 0.f;
        s.camberCurve = AnimationCurve::Linear(0, 2.f, 1, -1.f);  // gains a little negative camber as it drops
    });
    using Prop = SuspensionToggledProperty::Properties;
    c.toggle = sus->AddComponent<SuspensionPropertyToggle>([&](SuspensionPropertyToggle& p) {
        // The order steer, drive, skid-steer brake must match the triples in Presets, which carry
        // values without names.
        p.properties = {{Prop::steerEnable, front}, {Prop::driveEnable, driven}, {Prop::skidSteerBrake, false}};
    });

    GameObject* wheel = GameObject::Create(std::string(name) + " Wheel");
    wheel->transform()->SetParent(sus->transform(), false);
    // The wheel starts at full droop, the whole travel below the mount; SpawnHeight counts on this
    // distance.
    wheel->transform()->SetLocalPosition({0, -t.suspensionDistance, 0});
    wheel->AddComponent<DriveForce>();
    WheelLooks(wheel->transform(), t);
    c.wheel = wheel->AddComponent<Wheel>([&](Wheel& w) {
        w.tireRadius = t.tireRadius;
        w.rimRadius = t.rimRadius;
        w.tireWidth = t.tireWidth;
        w.rimWidth = t.rimWidth;
        // Grip by slip: rises steeply, peaks, and falls away a little once sliding.
        const float g = t.grip;
        // With a grip of 1 the forward curve peaks at 6 for a slip of 0.5 and falls to 4.5 at 2,
        // while the sideways one peaks at 0.4 and has fallen by 1. The grip scales the heights
        // only, so a car with more grip still begins to slide at the same slip.
        w.forwardFrictionCurve = WeaponParts::Curve({{0.f, 0.f}, {0.12f, 5.f * g}, {0.5f, 6.f * g}, {2.f, 4.5f * g}});
        w.sidewaysFrictionCurve = WeaponParts::Curve({{0.f, 0.f}, {0.1f, 5.f * g}, {0.4f, 6.f * g}, {1.f, 4.5f * g}});
        w.axleFriction = 0.02f;
        w.canPop = true;
        w.detachForce = t.detachForce;
        // A burst tyre's rim scraping the road glows orange.
        w.rimGlow = 1.f;
    });
    // The suspension has to exist first, as the wheel's parent, so its link to the wheel can only
    // be set here.
    c.suspension->wheel = c.wheel;
    // What a shot at the tyre meets: the guns' "Wheel" row deflates it.
    GameObject* target = GameObject::Create("Wheel Target");
    target->SetTag("Wheel");
    target->SetLayer(VehicleLayers::kIgnoreWheelCast);
    target->transform()->SetParent(wheel->transform(), false);
    target->AddComponent<SphereCollider>([&](SphereCollider& col) {
        col.SetRadius(t.tireRadius);
        // A solid sphere of the tyre's radius would rest on the road and carry the car in place of
        // the springs.
        col.SetIsTrigger(true);
    });
    // Comes after both the suspension and the wheel are stored in c, because the linkage parts
    // refer to them.
    if (t.linkage) Linkage(root, name, c, side, z, t);
    return c;
}

// ---- steering wheel and presets ------------------------------------------------------------

SteeringControl* SteeringWheel(Transform* root, const std::vector<Ref<Suspension>>& steered, const Tuning& t) {
    GameObject* column = GameObject::Create("Steering Wheel");
    column->transform()->SetParent(root, false);
    column->transform()->SetLocalPosition(t.steeringWheel);
    column->transform()->SetLocalEulerAngles({-25.f, 180.f, 0});  // facing the driver, raked
    auto dark = WeaponParts::Paint(kTrim);
    const float d = t.steeringWheelSize;
    // A ring, not a disc: the driver looks through and over it.
    constexpr int kRimSegments = 14;
    // Each piece covers one fourteenth of the circumference plus 8 % of overlap, which closes the
    // corners between straight pieces. A wheel 0.36 across gives 2 * pi * 0.18 / 14 = 0.081, and
    // 0.087 with the overlap.
    const float radius = d * 0.5f, segment = 2.f * Mathf::PI * radius / kRimSegments * 1.08f;
    for (int i = 0; i < kRimSegments; ++i) {
        const float a = 360.f * static_cast<float>(i) / kRimSegments;
        const float r = a * Mathf::Deg2Rad;
        // The extra 90 degrees lay the long side along the circle: at a = 0 the piece sits at
        // (radius, 0) and points straight up.
        Piece(P::Cube, "Rim", column->transform(), {std::cos(r) * radius, std::sin(r) * radius, 0.f},
              {segment, 0.028f, 0.028f}, {0, 0, a + 90.f}, dark, false);
    }
    Piece(P::Cube, "Spoke", column->transform(), {0, 0, -0.01f}, {d * 0.95f, 0.04f, 0.02f}, {}, WeaponParts::Paint(kSteel), false);
    // Runs from just below the centre to 0.475 of the size beneath it, so the two spokes form a T.
    Piece(P::Cube, "Spoke", column->transform(), {0, -d * 0.24f, -0.01f}, {0.04f, d * 0.47f, 0.02f}, {}, WeaponParts::Paint(kSteel), false);
    return column->AddComponent<SteeringControl>([&](SteeringControl& s) {
        s.steeredWheels = steered;
        s.rotate = true;
        s.maxDegreesRotation = 420.f;
    });
}

PropertyToggleSetter* Presets(GameObject* car, SteeringControl* steering, const std::vector<Corner>& corners) {
    return car->AddComponent<PropertyToggleSetter>([&](PropertyToggleSetter& p) {
        p.steerer = steering;
        // Per toggle: steer, drive, skid-steer braking.
        PropertyTogglePreset normal;
        PropertyTogglePreset skid;
        skid.limitSteer = false;
        skid.skidSteerTransmission = true;
        // Each pass adds one entry to all three lists, so index i means the same corner in the
        // toggles and in both presets. Adding to one list alone would shift the settings onto the
        // wrong wheels.
        for (const Corner& c : corners) {
            p.suspensionProperties.push_back(c.toggle);
            normal.wheels.push_back({{c.front, c.driven, false}});
            // In the skid preset no wheel steers and all are set to drive and to brake for
            // turning, whatever the tuning says. The front left of a rear-driven car goes from
            // {true, false, false} to {false, true, true}.
            skid.wheels.push_back({{false, true, true}});
        }
        p.presets = {normal, skid};
    });
}

// ---- the drivetrain ------------------------------------------------------------------------

// The transmission behind the dashboard, feeding the driven wheels' suspensions: an automatic
// gearbox when the tuning lists gears, else a continuous transmission.
Transmission* Transmission(Transform* root, const std::vector<Corner>& corners, const Tuning& t) {
    GameObject* box = GameObject::Create("Transmission");
    box->transform()->SetParent(root, false);
    box->AddComponent<DriveForce>();
    std::vector<Ref<DriveForce>> outputs;
    for (const Corner& c : corners) {
        // Takes the DriveForce that MakeCorner put beside each driven suspension; a car without
        // driven wheels leaves the list empty.
        if (c.driven) outputs.push_back(c.suspension->gameObject()->GetComponent<DriveForce>());
    }
    if (t.gears.empty()) {
        return box->AddComponent<ContinuousTransmission>([&](ContinuousTransmission& ct) {
            ct.automatic = true;
            ct.minRatio = t.lowRatio;
            ct.maxRatio = t.highRatio;
            ct.canReverse = true;
            ct.driveDividePower = t.driveDividePower;
            ct.outputDrives = outputs;
        });
    }
    return box->AddComponent<GearboxTransmission>([&](GearboxTransmission& g) {
        // The ratios must come with reverse (negative) first, then neutral, then the forward
        // gears. For {-3, 0, 3, 2} the search below steps past -3 and stops at index 1. It also
        // stops at the last gear, so a list of reverse gears alone does not run off the end.
        for (float r : t.gears) g.gears.push_back({r});
        // Start in neutral, the gear after the last reverse.
        g.startGear = 0;
        while (g.startGear + 1 < static_cast<int>(t.gears.size()) && t.gears[g.startGear] < 0.f) ++g.startGear;
        g.automatic = true;
        g.skipNeutral = t.skipNeutral;
        g.shiftDelay = t.shiftDelay;
        g.shiftThreshold = t.shiftThreshold;
        g.driveDividePower = t.driveDividePower;
        g.outputDrives = outputs;
    });
}

// Makes the transmission before the engine, because the engine's output and its transmission field
// both point to it. Only the engine is returned; BuildVariant finds the transmission again through
// the root.
Motor* Drivetrain(Transform* root, const std::vector<Corner>& corners, const Tuning& t) {
    ::Transmission* box = Transmission(root, corners, t);
    GameObject* motor = GameObject::Create("Engine");
    motor->transform()->SetParent(root, false);
    motor->transform()->SetLocalPosition({0, 0.3f, t.frontAxle + 0.25f});
    motor->AddComponent<DriveForce>();
    return motor->AddComponent<GasMotor>([&](GasMotor& e) {
        e.power = t.power;
        e.inertia = t.inertia;
        // Pulls from idle, strongest in the middle, tails off toward the limiter.
        e.torqueCurve = WeaponParts::Curve({{0.f, t.idleTorque}, {t.peakRPM, 1.f}, {t.topRPM, 0.7f}});
        e.outputDrives = {box->gameObject()->GetComponent<DriveForce>()};
        e.transmission = box->gameObject()->GetComponent<GearboxTransmission>();  // null on a continuous one
    });
}

// Which engine and tyre effects a variant's sound kind gets.
EngineFx::Kind FxKind(SoundKind sound) {
    // There is no default case, so a compiler can warn when a new sound kind is left out. Saloon,
    // and a value outside the enum, end at the return below.
    switch (sound) {
        case SoundKind::Sports: return EngineFx::Kind::SportsCar;
        case SoundKind::Truck: return EngineFx::Kind::Truck;
        case SoundKind::Kart: return EngineFx::Kind::Kart;
        case SoundKind::Saloon: break;
    }
    return EngineFx::Kind::Saloon;
}

}  // namespace

const Variant& SaloonVariant() {
    // The static lives until the program ends, so the returned reference may be kept. The empty
    // braces leave the tuning at its defaults.
    static const Variant v{.name = "Saloon", .sound = SoundKind::Saloon, .tuning = {}, .body = &SaloonBody};
    return v;
}

// Height of the root above the road at which the hanging wheels are just clear of it: the wheel's
// centre is suspensionDistance below the root and the tyre reaches tireRadius further. With a
// radius of 0.3 and a travel of 0.2 the root goes to 0.6, and the tyres drop the last 0.1.
float SpawnHeight(const Tuning& t) { return t.tireRadius + t.suspensionDistance + 0.1f; }

GameObject* Build(Vector3 pos, float yaw, const Options& options) { return BuildVariant(SaloonVariant(), pos, yaw, options); }

GameObject* BuildVariant(const Variant& v, Vector3 pos, float yaw, const Options& options) {
    const Tuning& t = v.tuning;
    GameObject* car = GameObject::Create(v.name);
    car->SetTag("Car");
    Transform* root = car->transform();
    // pos is the root's own place and not the ground beneath it; SpawnHeight gives the height to
    // add for a car that should stand on a road.
    root->SetPositionAndRotation(pos, Quaternion::Euler(0, yaw, 0));
    car->AddComponent<Rigidbody>([&](Rigidbody& r) {
        r.SetMass(t.mass);
        r.SetDrag(0.02f);
        r.SetAngularDrag(0.1f);
    });
    // A variant without a body function gets running gear only, with none of the solid boxes a
    // body adds.
    if (v.body) v.body(root, t);
    std::vector<Corner> corners;
    if (v.wheels.empty()) {
        // The order front left, front right, rear left, rear right matters, because the wheel
        // groups below pick corners by index.
        corners = {
            MakeCorner(root, "Front Left", -t.track, t.frontAxle, true, t.frontDrive, t),
            MakeCorner(root, "Front Right", t.track, t.frontAxle, true, t.frontDrive, t),
            MakeCorner(root, "Rear Left", -t.track, t.rearAxle, false, t.rearDrive, t),
            MakeCorner(root, "Rear Right", t.track, t.rearAxle, false, t.rearDrive, t),
        };
    } else {
        // The steered flag is passed as front, so it also decides whether the wheel has the
        // handbrake.
        for (const WheelSpot& w : v.wheels) corners.push_back(MakeCorner(root, w.name, w.x, w.z, w.steered, w.driven, t));
    }
    std::vector<Ref<Suspension>> steered;
    for (const Corner& c : corners) {
        if (c.front) steered.push_back(c.suspension);
    }
    SteeringControl* steering = SteeringWheel(root, steered, t);
    PropertyToggleSetter* presets = Presets(car, steering, corners);
    // Without a drivetrain the engine is null, both here and in the VehicleParent, and the presets
    // are given no transmission.
    Motor* engine = options.drivetrain ? Drivetrain(root, corners, t) : nullptr;
    // The leading :: is needed because the function named Transmission hides the class inside this
    // namespace.
    if (engine) presets->transmission = root->GetComponentInChildren<::Transmission>();
    EngineFx::Attach(car, FxKind(v.sound));
    car->AddComponent<VehicleParent>([&](VehicleParent& vp) {
        vp.engine = engine;
        for (const Corner& c : corners) vp.wheels.push_back(c.wheel);
        if (options.groupedChecks && corners.size() == 4) {
            // Diagonal pairs, so each step one wheel of each axle checks.
            vp.wheelGroups.resize(2);
            // Front left with rear right, then front right with rear left. A variant that lists
            // four wheels itself must keep the same order to get diagonal pairs.
            vp.wheelGroups[0].wheels = {corners[0].wheel, corners[3].wheel};
            vp.wheelGroups[1].wheels = {corners[1].wheel, corners[2].wheel};
        } else if (options.groupedChecks) {
            // Every other wheel in turn.
            vp.wheelGroups.resize(2);
            // Six wheels give the groups 0, 2, 4 and 1, 3, 5; with an odd count the first group
            // has one wheel more.
            for (size_t i = 0; i < corners.size(); ++i) vp.wheelGroups[i % 2].wheels.push_back(corners[i].wheel);
        }
        vp.suspensionCenterOfMass = true;
        vp.centerOfMassOffset = t.centerOfMassOffset;
        vp.brakeIsReverse = true;
    });
    // Skipped for a car that gets its input from something the caller adds.
    if (options.basicInput) {
        car->AddComponent<BasicInput>([](BasicInput& b) {
            b.accelAxis = "Accel";
            b.brakeAxis = "Brake";
            b.steerAxis = "Steer";
            b.ebrakeAxis = "Ebrake";
            b.boostButton = "Boost";
            b.yawAxis = "Yaw";
        });
    }
    return car;
}

}  // namespace Saloon
