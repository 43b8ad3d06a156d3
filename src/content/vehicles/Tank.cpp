/*
 * Builds the tank as a fleet model and turns it by changing how each side's wheels are driven,
 * since no wheel swivels. TankModel gathers the tuning, body builder, ten wheels and finishing
 * hook. TankBody lays the visible parts, the colliders and the muzzle point. Finish then needs
 * that body and the suspension toggles in place: it writes one wheel preset per TrackSteer value,
 * attaches TrackSteer and connects the rocket. From then on TrackSteer compares the driver's
 * inputs with the current preset on each physics step and switches when they differ.
 */
#include "content/vehicles/Tank.h"

// Sections: the track steering, the body, the tuning and wheels, finishing (presets,
// steering, the gun).

#include <cmath>
#include <string>

#include "content/vehicles/CarParts.h"
#include "content/vehicles/FleetLooks.h"
#include "content/weapons/WeaponParts.h"
#include "content/weapons/WeaponTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "player/Rocket.h"
#include "vehicles/PropertyToggleSetter.h"
#include "vehicles/SuspensionPropertyToggle.h"
#include "vehicles/VehicleParent.h"

// ---- the track steering ---------------------------------------------------------------------

TrackSteer::Preset TrackSteer::Choose(float steer, float accel, float forwardSpeed, float deadZone, float pivotSpeed) {
    // The dead zone is tested before the side is chosen, so a small wobble of either sign keeps
    // both tracks driving.
    if (std::fabs(steer) < deadZone) return kStraight;
    const bool left = steer < 0.f;
    // With the default limits, steer -0.5 at 1 m/s and no throttle gives kPivotLeft; at 3 m/s, or
    // with throttle 0.5, it gives kCoastLeft. Speed is taken without its sign, so rolling
    // backwards counts the same, and a negative throttle also passes the test.
    if (std::fabs(forwardSpeed) < pivotSpeed && accel < 0.1f) return left ? kPivotLeft : kPivotRight;
    return left ? kCoastLeft : kCoastRight;
}

void TrackSteer::FixedUpdate() {
    VehicleParent* root = vp.get();
    PropertyToggleSetter* setter = presets.get();
    if (!root || !setter) return;
    const Preset want = Choose(root->steerInput, root->accelInput, root->localVelocity.z, deadZone, pivotSpeed);
    // ChangePreset is called on a change of choice, not on every step, so a held turn leaves the
    // wheels' settings alone.
    if (want != setter->currentPreset) setter->ChangePreset(want);
    // Pivoting needs the tracks turning: the steering opens the throttle.
    if (want == kPivotLeft || want == kPivotRight) root->SetAccel(std::fabs(root->steerInput) * pivotThrottle);
}

namespace FleetLooks {
namespace {

using P = PrimitiveType;
using CarParts::Piece;

const Color kOlive(0.33f, 0.38f, 0.22f);
// Shared by the belts, the wheels and the tuning's track, so the drawn tracks stay over the wheels
// that carry them.
constexpr float kWheelX = 1.12f;
// Front to rear. TankTune takes the first and last as its axles, and TankModel loops over exactly
// five, so a change of count has to reach both.
constexpr float kWheelZ[] = {1.7f, 0.85f, 0.f, -0.85f, -1.7f};
// TankBody creates the muzzle under this name and Finish finds it by the same one.
constexpr const char* kMuzzle = "Muzzle";

void TankBody(Transform* root, const Saloon::Tuning& t) {
    auto olive = WeaponParts::Paint(kOlive), dark = WeaponParts::Paint(Color(0.2f, 0.23f, 0.14f));
    auto track = WeaponParts::Paint(Color(0.12f, 0.12f, 0.12f)), steel = WeaponParts::Paint(CarParts::kSteel);
    // Wheel centre height, from which the belts and guards are placed: -0.6 * 0.22 = -0.132. With
    // a 0.36 radius the top belt sits at 0.268 and the bottom one at -0.512.
    const float wheelY = -0.6f * t.suspensionDistance;
    const float r = t.tireRadius;
    // The hull between the tracks, its glacis sloping up at the front.
    Piece(P::Cube, "Hull", root, {0, 0.25f, -0.1f}, {1.7f, 0.7f, 4.6f}, {}, olive);
    Piece(P::Cube, "Glacis", root, {0, 0.32f, 2.35f}, {1.7f, 0.1f, 0.9f}, {-28.f, 0, 0}, olive);
    Piece(P::Cube, "Engine Deck", root, {0, 0.62f, -1.6f}, {2.5f, 0.06f, 1.5f}, {}, dark);
    for (float side : {-1.f, 1.f}) {
        const float x = side * kWheelX;
        // The track: a belt over, under and round the ends of the road wheels.
        Piece(P::Cube, "Track Top", root, {x, wheelY + r + 0.04f, 0}, {0.56f, 0.07f, 4.2f}, {}, track);
        Piece(P::Cube, "Track Bottom", root, {x, wheelY - r - 0.02f, 0}, {0.56f, 0.05f, 3.5f}, {}, track, false);
        for (float end : {-1.f, 1.f}) {
            Piece(P::Cylinder, "Sprocket", root, {x, wheelY + 0.02f, end * 2.05f}, {2.f * r + 0.08f, 0.28f, 2.f * r + 0.08f},
                  {0, 0, 90.f}, track);
        }
        // The guard over the track, with stowage boxes.
        Piece(P::Cube, "Track Guard", root, {x, wheelY + r + 0.14f, 0}, {0.66f, 0.05f, 4.7f}, {}, olive);
        // Centred at 1.43 and 0.04 thick, so its outer face is at 1.45, the half width used by the
        // hull collider and the model's halfSize.
        Piece(P::Cube, "Side Skirt", root, {side * (kWheelX + 0.31f), wheelY + r - 0.08f, 0}, {0.04f, 0.36f, 4.4f}, {}, olive);
        Piece(P::Cube, "Stowage", root, {x, wheelY + r + 0.3f, -1.2f}, {0.5f, 0.26f, 0.8f}, {}, dark);
        Piece(P::Cube, "Headlight", root, {side * 0.6f, 0.52f, 2.6f}, {0.18f, 0.1f, 0.06f}, {},
              WeaponParts::Paint(CarParts::kHeadlight), false);
    }
    // The turret and its gun, long enough to reach past the nose.
    Piece(P::Cube, "Turret", root, {0, 0.9f, -0.2f}, {1.6f, 0.5f, 2.0f}, {}, olive);
    Piece(P::Cube, "Turret Front", root, {0, 0.86f, 0.95f}, {1.4f, 0.4f, 0.5f}, {-20.f, 0, 0}, olive);
    Piece(P::Cylinder, "Hatch", root, {0.35f, 1.2f, -0.5f}, {0.5f, 0.05f, 0.5f}, {}, dark);
    // The driver's hatch in the hull roof, its lid swung up behind the driver's head.
    Piece(P::Cylinder, "Driver Hatch", root, {-0.4f, 0.61f, 1.5f}, {0.56f, 0.02f, 0.56f}, {}, dark, false);
    Piece(P::Cylinder, "Driver Hatch Lid", root, {-0.4f, 0.86f, 1.2f}, {0.5f, 0.04f, 0.5f}, {-80.f, 0, 0}, olive);
    Piece(P::Cylinder, "Gun", root, {0, 0.92f, 2.3f}, {0.16f, 1.4f, 0.16f}, {90.f, 0, 0}, steel);
    Piece(P::Cylinder, "Muzzle Brake", root, {0, 0.92f, 3.72f}, {0.24f, 0.12f, 0.24f}, {90.f, 0, 0}, dark);
    GameObject* muzzle = GameObject::Create(kMuzzle);
    muzzle->transform()->SetParent(root, false);
    // On the gun's axis and 0.23 ahead of the muzzle brake's centre, so rockets start in front of
    // the barrel instead of inside it.
    muzzle->transform()->SetLocalPosition({0, 0.92f, 3.95f});
    Piece(P::Cylinder, "Antenna", root, {-0.6f, 1.7f, -0.9f}, {0.02f, 0.6f, 0.02f}, {}, dark, false);
    CarParts::Exhaust(root, {0.6f, 0.5f, -2.42f}, Vector3::back, 0.08f);
    // One box spans hull and both tracks. Its underside is at 0.25 - 0.35 = -0.1, well above the
    // wheels' lowest point near -0.49, leaving the wheels to carry the tank.
    CarParts::BoxCollider(root, "Hull Collider", {0, 0.25f, -0.1f}, {2.9f, 0.7f, 4.8f});
    CarParts::BoxCollider(root, "Turret Collider", {0, 0.9f, -0.2f}, {1.6f, 0.5f, 2.0f});
}

Saloon::Tuning TankTune() {
    Saloon::Tuning t;
    t.mass = 12000.f;
    t.tireRadius = 0.36f, t.rimRadius = 0.28f, t.tireWidth = 0.44f, t.rimWidth = 0.4f;
    t.track = kWheelX, t.frontAxle = kWheelZ[0], t.rearAxle = kWheelZ[4];
    t.suspensionDistance = 0.22f, t.springForce = 12.f, t.springDampening = 0.8f;
    // A steer range of zero keeps the wheels pointing ahead; turning comes from the presets that
    // Finish writes.
    t.brakeForce = 0.5f, t.ebrakeForce = 0.8f, t.steerRange = 0.f;
    t.grip = 0.9f, t.linkage = false, t.detachForce = 1e9f;
    t.centerOfMassOffset = {0, -0.3f, 0};
    t.power = 0.16f, t.topRPM = 4.f, t.peakRPM = 1.5f, t.idleTorque = 0.9f, t.inertia = 0.4f;
    t.driveDividePower = 0.5f;  // ten driven wheels share the drive less thinly
    // One reverse ratio, neutral, then three forward ratios from short to tall.
    t.gears = {-5.f, 0.f, 6.f, 4.f, 2.8f};
    t.shiftDelay = 25.f;
    t.rimFace = Color(0.25f, 0.28f, 0.18f), t.rimSpokes = 6;
    t.steeringWheel = {-0.4f, 0.5f, 1.2f};
    return t;
}

// Presets per suspension toggle: steer, drive, skid-steer brake, then the drive inversion
// the tank adds. The left side is every toggle on a wheel left of the centre.
void Finish(GameObject* car, MobileInputGet*) {
    using Prop = SuspensionToggledProperty::Properties;
    auto* setter = car->GetComponent<PropertyToggleSetter>();
    auto* vp = car->GetComponent<VehicleParent>();
    if (!setter || !vp) return;
    std::vector<bool> leftSide;
    for (const Ref<SuspensionPropertyToggle>& ref : setter->suspensionProperties) {
        SuspensionPropertyToggle* toggle = ref.get();
        if (!toggle) continue;
        // Appended last, so it becomes the fourth property and matches the fourth flag in each
        // preset's wheel entry.
        toggle->properties.push_back({Prop::driveInvert, false});
        // Flags are gathered in the setter's toggle order, and the presets below add their wheel
        // entries in that same order.
        leftSide.push_back(toggle->transform()->localPosition().x < 0.f);
    }
    // Sides are -1 for left, 1 for right and 0 for neither. The lambda reads leftSide by
    // reference, so it has to be called after the loop above has filled it.
    auto preset = [&](int coastSide, int reverseSide) {
        PropertyTogglePreset p;
        p.limitSteer = false;
        p.skidSteerTransmission = true;
        for (bool left : leftSide) {
            const int side = left ? -1 : 1;
            // preset(-1, 0) gives left wheels {false, false, true, false} and right wheels {false,
            // true, true, false}: the left coasts while the right pulls the tank round. preset(0,
            // -1) drives both sides with the left inverted.
            p.wheels.push_back({{false, side != coastSide, true, side == reverseSide}});
        }
        return p;
    };
    // Clearing first drops any earlier presets, so resize leaves fresh entries that the enum
    // values can index.
    setter->presets.clear();
    setter->presets.resize(TrackSteer::kPresetCount);
    setter->presets[TrackSteer::kStraight] = preset(0, 0);
    setter->presets[TrackSteer::kCoastLeft] = preset(-1, 0);
    setter->presets[TrackSteer::kCoastRight] = preset(1, 0);
    setter->presets[TrackSteer::kPivotLeft] = preset(0, -1);
    setter->presets[TrackSteer::kPivotRight] = preset(0, 1);
    // Applied here because TrackSteer skips the call when the wanted index already equals the
    // current one.
    setter->ChangePreset(TrackSteer::kStraight);
    car->AddComponent<TrackSteer>([&](TrackSteer& s) {
        s.vp = vp;
        s.presets = setter;
    });
    // The static registers the prefab once, when the first tank is finished, and later tanks share
    // it.
    static const Prefab* shell = Prefab::Register("Tank Rocket", [] {
        Rocket* r = WeaponTemplates::LauncherRocket(nullptr);
        return r ? r->gameObject() : nullptr;
    });
    vp->rocket = shell;
    // The lookup is by name, so the body must already be built.
    vp->rocketSpawnPos = car->transform()->Find(kMuzzle);
}

}  // namespace

Model TankModel() {
    Model m;
    m.variant = Saloon::Variant{.name = "Tank", .sound = Saloon::SoundKind::Truck, .tuning = TankTune(), .body = &TankBody,
                                .wheels = {}};
    for (float side : {-1.f, 1.f}) {
        for (int i = 0; i < 5; ++i) {
            static const char* kNames[2][5] = {
                {"Left Wheel 1", "Left Wheel 2", "Left Wheel 3", "Left Wheel 4", "Left Wheel 5"},
                {"Right Wheel 1", "Right Wheel 2", "Right Wheel 3", "Right Wheel 4", "Right Wheel 5"}};
            // Negative x is the left side, the same sign test Finish uses to sort the toggles.
            m.variant.wheels.push_back({kNames[side < 0 ? 0 : 1][i], side * kWheelX, kWheelZ[i], false, true});
        }
    }
    m.paint = kOlive;
    // Driving with the hatch open, head and shoulders out ahead of the turret: the
    // first-person view looks over the glacis along the gun.
    m.seat = {-0.4f, 0.05f, 1.5f};
    m.halfSize = {1.45f, 1.1f, 2.6f};
    m.exitDist = 2.8f;
    m.cameraDistance = 3.f;
    m.cameraHeight = 1.5f;
    m.jumps = false;
    m.finish = &Finish;
    return m;
}

}  // namespace FleetLooks
