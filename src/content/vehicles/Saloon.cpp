#include "content/vehicles/Saloon.h"

// Sections: materials and parts, the body, one corner (suspension, wheel, linkage), the
// steering wheel and presets, the root.

#include <array>
#include <cmath>
#include <string>

#include "content/vehicles/EngineFx.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "vehicles/BasicInput.h"
#include "engine/physics/SphereCollider.h"
#include "vehicles/DriveForce.h"
#include "vehicles/VehicleLayers.h"
#include "vehicles/GasMotor.h"
#include "vehicles/GearboxTransmission.h"
#include "vehicles/PropertyToggleSetter.h"
#include "vehicles/SteeringControl.h"
#include "vehicles/Suspension.h"
#include "vehicles/SuspensionPart.h"
#include "vehicles/SuspensionPropertyToggle.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace Saloon {
namespace {

using P = PrimitiveType;

const Color kPaint(0.72f, 0.12f, 0.1f);  // a deep red
const Color kTrim(0.13f, 0.13f, 0.14f);
const Color kChrome(0.78f, 0.79f, 0.8f);
const Color kRubber(0.08f, 0.08f, 0.09f);
const Color kSteel(0.42f, 0.43f, 0.45f);

std::shared_ptr<Material> Glass() {
    auto m = Material::Create("Legacy Shaders/Transparent/Diffuse");
    m->SetColor(Color(0.35f, 0.5f, 0.6f, 0.45f));
    return m;
}

GameObject* Piece(P type, const char* name, Transform* parent, Vector3 pos, Vector3 scale, Vector3 euler,
                  const std::shared_ptr<Material>& mat, bool shadows = true) {
    GameObject* go = WeaponParts::Part(type, name, parent, pos, scale, euler, mat);
    if (shadows) go->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::On;
    return go;
}

// ---- the body --------------------------------------------------------------------------
// The root sits at the height of the suspension mounts; the body's sills stop short of the
// wheels so the arches show them.

void Body(Transform* root) {
    auto paint = WeaponParts::Paint(kPaint);
    auto trim = WeaponParts::Paint(kTrim);
    auto chrome = WeaponParts::Paint(kChrome);
    auto glass = Glass();
    // Shoulder: the full-height body between and beyond the wheels, and over each arch only a
    // fender high enough to clear the tyre, so the arch shows the tyre top and the damper.
    Piece(P::Cube, "Shoulder", root, {0, 0.2f, 0.f}, {1.76f, 0.36f, 1.84f}, {}, paint);
    Piece(P::Cube, "Front Quarter", root, {0, 0.2f, 1.93f}, {1.76f, 0.36f, 0.3f}, {}, paint);
    Piece(P::Cube, "Rear Quarter", root, {0, 0.2f, -1.97f}, {1.76f, 0.36f, 0.38f}, {}, paint);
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
    Piece(P::Cube, "Side Trim L", root, {-0.885f, 0.02f, 0.f}, {0.02f, 0.05f, 1.7f}, {}, chrome, false);
    Piece(P::Cube, "Side Trim R", root, {0.885f, 0.02f, 0.f}, {0.02f, 0.05f, 1.7f}, {}, chrome, false);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, side < 0 ? "Headlight L" : "Headlight R", root, {side * 0.6f, 0.16f, 2.16f},
              {0.36f, 0.12f, 0.04f}, {}, WeaponParts::Paint(Color(1.f, 0.96f, 0.78f)), false);
        Piece(P::Cube, side < 0 ? "Tail Light L" : "Tail Light R", root, {side * 0.62f, 0.2f, -2.25f},
              {0.34f, 0.12f, 0.03f}, {}, WeaponParts::Paint(Color(0.85f, 0.05f, 0.05f)), false);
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
    GameObject* hull = GameObject::Create("Body Collider");
    hull->transform()->SetParent(root, false);
    hull->transform()->SetLocalPosition({0, 0.1f, 0});
    hull->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.76f, 0.56f, 4.5f}); });
    GameObject* cabin = GameObject::Create("Cabin Collider");
    cabin->transform()->SetParent(root, false);
    cabin->transform()->SetLocalPosition({0, 0.62f, -0.3f});
    cabin->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.5f, 0.46f, 2.2f}); });
}

// ---- one corner ------------------------------------------------------------------------

struct Corner {
    Suspension* suspension = nullptr;
    SuspensionPropertyToggle* toggle = nullptr;
    Wheel* wheel = nullptr;
};

// The steel wheel is the rim object's own mesh (the wheel's rim glow and its detached copy
// use it): a drum of the rim's radius across the axle, its faces just proud of the tyre's
// sidewalls so they show inside the tyre and carry a popped wheel.
void RimDrum(GameObject* rim, float radius, float halfWidth) {
    auto mesh = Primitives::Build(P::Cylinder);
    // The cylinder stands 2 m tall along y and 1 m across: scale it, then turn y onto the axle.
    const Vector3 scale(radius * 2.f, halfWidth, radius * 2.f);
    std::vector<Vector3> v = mesh->vertices(), n = mesh->normals();
    for (Vector3& p : v) p = Vector3(p.x * scale.x, -p.z * scale.z, p.y * scale.y);
    for (Vector3& d : n) d = Vector3(d.x / scale.x, -d.z / scale.z, d.y / scale.y).normalized();
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->RecalculateBounds();
    rim->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    static ContextLocal<std::shared_ptr<Material>> steel;
    if (!steel.get()) {
        steel.get() = Material::Create("Vehicle/Rim");
        steel.get()->SetColor(kSteel);
    }
    rim->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.SetSharedMaterial(steel.get());
        r.shadowCastingMode = ShadowCastingMode::On;
    });
}

// The wheel: tyre and rim with a hub cap and five spokes so its turning shows.
void WheelLooks(Transform* wheel, const Tuning& t) {
    GameObject* rim = GameObject::Create("Rim");
    rim->transform()->SetParent(wheel, false);
    // The tyre is the rim's first child; its disc lies across the axle (local z).
    Piece(P::Cylinder, "Tire", rim->transform(), {}, {t.tireRadius * 2.f, t.tireWidth * 0.5f, t.tireRadius * 2.f},
          {90.f, 0, 0}, WeaponParts::Paint(kRubber));
    // The wheel's local z is the axle; it points out of the car on both sides (the left
    // suspension is turned the other way).
    const float out = t.tireWidth * 0.5f + 0.005f;
    RimDrum(rim, t.rimRadius, out);
    Piece(P::Cylinder, "Hub Cap", rim->transform(), {0, 0, out * 1.05f}, {0.09f, 0.012f, 0.09f}, {90.f, 0, 0},
          WeaponParts::Paint(kChrome), false);
    auto dark = WeaponParts::Paint(kTrim);
    for (int i = 0; i < 5; ++i) {
        Piece(P::Cube, "Spoke", rim->transform(), {0, 0, out * 1.02f}, {0.035f, t.rimRadius * 1.9f, 0.012f},
              {0, 0, 36.f * static_cast<float>(i)}, dark, false);
    }
}

Corner MakeCorner(Transform* root, const char* name, float side, float z, bool front, const Tuning& t) {
    Corner c;
    GameObject* sus = GameObject::Create(std::string(name) + " Suspension");
    sus->transform()->SetParent(root, false);
    sus->transform()->SetLocalPosition({side * t.track, 0.f, z});
    // The suspension's forward points out of the car; on the left that makes it flipped.
    sus->transform()->SetLocalEulerAngles({0, side > 0 ? 90.f : -90.f, 0});
    sus->AddComponent<DriveForce>();
    c.suspension = sus->AddComponent<Suspension>([&](Suspension& s) {
        s.suspensionDistance = t.suspensionDistance;
        s.springForce = t.springForce;
        s.springDampening = t.springDampening;
        s.brakeForce = t.brakeForce;
        s.ebrakeForce = front ? 0.f : t.ebrakeForce;
        s.steerRangeMin = front ? -t.steerRange : 0.f;
        s.steerRangeMax = front ? t.steerRange : 0.f;
        s.ackermannFactor = front ? t.ackermann : 0.f;
        s.camberCurve = AnimationCurve::Linear(0, 2.f, 1, -1.f);  // gains a little negative camber as it drops
    });
    using Prop = SuspensionToggledProperty::Properties;
    c.toggle = sus->AddComponent<SuspensionPropertyToggle>([&](SuspensionPropertyToggle& p) {
        p.properties = {{Prop::steerEnable, front}, {Prop::driveEnable, true}, {Prop::skidSteerBrake, false}};
    });

    GameObject* wheel = GameObject::Create(std::string(name) + " Wheel");
    wheel->transform()->SetParent(sus->transform(), false);
    wheel->transform()->SetLocalPosition({0, -t.suspensionDistance, 0});
    wheel->AddComponent<DriveForce>();
    WheelLooks(wheel->transform(), t);
    c.wheel = wheel->AddComponent<Wheel>([&](Wheel& w) {
        w.tireRadius = t.tireRadius;
        w.rimRadius = t.rimRadius;
        w.tireWidth = t.tireWidth;
        w.rimWidth = t.rimWidth;
        // Grip by slip: rises steeply, peaks, and falls away a little once sliding.
        w.forwardFrictionCurve = WeaponParts::Curve({{0.f, 0.f}, {0.12f, 5.f}, {0.5f, 6.f}, {2.f, 4.5f}});
        w.sidewaysFrictionCurve = WeaponParts::Curve({{0.f, 0.f}, {0.1f, 5.f}, {0.4f, 6.f}, {1.f, 4.5f}});
        w.axleFriction = 0.02f;
        w.canPop = true;
    });
    c.suspension->wheel = c.wheel;
    // What a shot at the tyre meets: the guns' "Wheel" row deflates it.
    GameObject* target = GameObject::Create("Wheel Target");
    target->SetTag("Wheel");
    target->SetLayer(VehicleLayers::kIgnoreWheelCast);
    target->transform()->SetParent(wheel->transform(), false);
    target->AddComponent<SphereCollider>([&](SphereCollider& col) {
        col.SetRadius(t.tireRadius);
        col.SetIsTrigger(true);
    });

    // Linkage: a hub on the rim, a lower wishbone from the subframe and a damper from the
    // turret, both stretching to the hub as the wheel travels.
    auto steel = WeaponParts::Paint(kSteel);
    GameObject* hub = GameObject::Create(std::string(name) + " Hub");
    hub->transform()->SetParent(root, false);
    hub->transform()->SetLocalPosition(sus->transform()->localPosition() + Vector3(0, -t.suspensionDistance, 0));
    Piece(P::Cube, "Upright", hub->transform(), {0, 0, 0}, {0.08f, 0.3f, 0.07f}, {}, WeaponParts::Paint(Color(0.7f, 0.7f, 0.74f)), false);
    hub->AddComponent<SuspensionPart>([&](SuspensionPart& p) {
        p.suspension = c.suspension;
        p.wheel = c.wheel;
        p.isHub = true;
    });
    auto link = [&](const char* what, Vector3 mount, Vector3 hubOffset, float thick, const Color& colour) {
        GameObject* arm = GameObject::Create(std::string(name) + " " + what);
        arm->transform()->SetParent(root, false);
        arm->transform()->SetLocalPosition(mount);
        const Vector3 target = hub->transform()->localPosition() + hubOffset;
        const float length = std::max(0.05f, (target - mount).magnitude());
        arm->transform()->SetLocalRotation(Quaternion::LookRotation(target - mount, Vector3::up));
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
    link("Damper", {side * (t.track - 0.3f), 0.22f, z}, {0, 0.1f, 0}, 0.07f, Color(1.f, 0.72f, 0.1f));
    return c;
}

// ---- steering wheel and presets ------------------------------------------------------------

SteeringControl* SteeringWheel(Transform* root, const std::vector<Ref<Suspension>>& steered) {
    GameObject* column = GameObject::Create("Steering Wheel");
    column->transform()->SetParent(root, false);
    column->transform()->SetLocalPosition({-0.38f, 0.58f, 0.34f});
    column->transform()->SetLocalEulerAngles({-25.f, 180.f, 0});  // facing the driver, raked
    auto dark = WeaponParts::Paint(kTrim);
    Piece(P::Cylinder, "Rim", column->transform(), {}, {0.38f, 0.015f, 0.38f}, {90.f, 0, 0}, dark, false);
    Piece(P::Cube, "Spoke", column->transform(), {0, 0, -0.01f}, {0.36f, 0.04f, 0.02f}, {}, WeaponParts::Paint(kSteel), false);
    Piece(P::Cube, "Spoke", column->transform(), {0, -0.09f, -0.01f}, {0.04f, 0.18f, 0.02f}, {}, WeaponParts::Paint(kSteel), false);
    return column->AddComponent<SteeringControl>([&](SteeringControl& s) {
        s.steeredWheels = steered;
        s.rotate = true;
        s.maxDegreesRotation = 420.f;
    });
}

// Engine and automatic gearbox behind the dashboard: reverse, neutral and five forward gears,
// driving all four wheels.
Motor* Drivetrain(Transform* root, const std::array<Corner, 4>& corners, const Tuning& t) {
    GameObject* box = GameObject::Create("Transmission");
    box->transform()->SetParent(root, false);
    box->AddComponent<DriveForce>();
    GearboxTransmission* gearbox = box->AddComponent<GearboxTransmission>([&](GearboxTransmission& g) {
        g.gears = {{-4.f}, {0.f}, {4.2f}, {2.6f}, {1.9f}, {1.45f}, {1.15f}};
        g.startGear = 1;
        g.automatic = true;
        g.shiftDelay = t.shiftDelay;
        g.shiftThreshold = t.shiftThreshold;
        g.driveDividePower = t.driveDividePower;
        for (const Corner& c : corners) g.outputDrives.push_back(c.suspension->gameObject()->GetComponent<DriveForce>());
    });
    GameObject* motor = GameObject::Create("Engine");
    motor->transform()->SetParent(root, false);
    motor->transform()->SetLocalPosition({0, 0.3f, 1.6f});
    motor->AddComponent<DriveForce>();
    return motor->AddComponent<GasMotor>([&](GasMotor& e) {
        e.power = t.power;
        e.inertia = t.inertia;
        // Pulls from idle, strongest in the middle, tails off toward the limiter.
        e.torqueCurve = WeaponParts::Curve({{0.f, 0.6f}, {4.f, 1.f}, {t.topRPM, 0.7f}});
        e.outputDrives = {box->GetComponent<DriveForce>()};
        e.transmission = gearbox;
    });
}

}  // namespace

GameObject* Build(Vector3 pos, float yaw, const Options& options) {
    const Tuning& t = kTuning;
    GameObject* car = GameObject::Create("Saloon");
    car->SetTag("Car");
    Transform* root = car->transform();
    root->SetPositionAndRotation(pos, Quaternion::Euler(0, yaw, 0));
    car->AddComponent<Rigidbody>([&](Rigidbody& r) {
        r.SetMass(t.mass);
        r.SetDrag(0.02f);
        r.SetAngularDrag(0.1f);
    });
    Body(root);
    const std::array<Corner, 4> corners = {
        MakeCorner(root, "Front Left", -1.f, t.frontAxle, true, t),
        MakeCorner(root, "Front Right", 1.f, t.frontAxle, true, t),
        MakeCorner(root, "Rear Left", -1.f, t.rearAxle, false, t),
        MakeCorner(root, "Rear Right", 1.f, t.rearAxle, false, t),
    };
    SteeringControl* steering = SteeringWheel(root, {corners[0].suspension, corners[1].suspension});

    car->AddComponent<PropertyToggleSetter>([&](PropertyToggleSetter& p) {
        p.steerer = steering;
        for (const Corner& c : corners) p.suspensionProperties.push_back(c.toggle);
        // Per toggle: steer, drive, skid-steer braking.
        PropertyTogglePreset normal;
        normal.wheels = {{{true, true, false}}, {{true, true, false}}, {{false, true, false}}, {{false, true, false}}};
        PropertyTogglePreset skid;
        skid.limitSteer = false;
        skid.skidSteerTransmission = true;
        skid.wheels = {{{false, true, true}}, {{false, true, true}}, {{false, true, true}}, {{false, true, true}}};
        p.presets = {normal, skid};
    });
    Motor* engine = options.drivetrain ? Drivetrain(root, corners, t) : nullptr;
    car->AddComponent<VehicleParent>([&](VehicleParent& v) {
        v.engine = engine;
        for (const Corner& c : corners) v.wheels.push_back(c.wheel);
        if (options.groupedChecks) {
            // Diagonal pairs, so each step one wheel of each axle checks.
            v.wheelGroups.resize(2);
            v.wheelGroups[0].wheels = {corners[0].wheel, corners[3].wheel};
            v.wheelGroups[1].wheels = {corners[1].wheel, corners[2].wheel};
        }
        v.suspensionCenterOfMass = true;
        v.centerOfMassOffset = {0, 0.05f, 0.05f};
        v.brakeIsReverse = true;
    });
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
    EngineFx::Attach(car, EngineFx::Kind::Saloon);
    return car;
}

}  // namespace Saloon
