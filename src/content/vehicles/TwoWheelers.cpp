/*
 * Makes four fleet models, each a record rather than an object: a tuning, a body callback, seat
 * and camera numbers and, for all but the skateboard, wheel spots and a finish callback. BikeTune
 * gives the common tuning, a model overrides what differs, Base packs it, and the model then
 * replaces the defaults Base chose. The body callbacks place parts from the tuning they are
 * handed, while the finish callbacks work on a car that already exists. A tuning has to be settled
 * before Base copies it, since wheel spots are read from that copy.
 */
#include "content/vehicles/TwoWheelers.h"

// Sections: the bodies, the balance and riders fitted once the bike stands, the models.

#include <string>

#include "content/characters/Humanoid.h"
#include "content/vehicles/BikeLean.h"
#include "content/vehicles/CarAssists.h"
#include "content/vehicles/CarParts.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInputGet.h"
#include "vehicles/VehicleBalance.h"

namespace TwoWheelers {
namespace {

using P = PrimitiveType;
using CarParts::Piece;

auto Paint(Color c) { return WeaponParts::Paint(c); }

const Color kBikeOrange(0.95f, 0.42f, 0.06f), kCycleBlue(0.12f, 0.45f, 0.85f), kSegGrey(0.25f, 0.27f, 0.3f);
const Color kDeckRed(0.8f, 0.15f, 0.2f);

// ---- the bodies ---------------------------------------------------------------------------
// As every car: the root at the suspension mounts, the wheel axles ~0.6 of the travel below.

void MotorbikeBody(Transform* root, const Saloon::Tuning& t) {
    auto orange = Paint(kBikeOrange), black = Paint(Color(0.07f, 0.07f, 0.08f)), chrome = Paint(CarParts::kChrome);
    // Negative because the axles hang below the root: a travel of 0.16 gives -0.096. Wheel-related
    // parts are placed from this, so they follow a change of suspension.
    const float axle = -0.6f * t.suspensionDistance;
    Piece(P::Cube, "Tank", root, {0, 0.42f, 0.2f}, {0.3f, 0.22f, 0.5f}, {-6.f, 0, 0}, orange);
    Piece(P::Cube, "Seat", root, {0, 0.42f, -0.32f}, {0.26f, 0.08f, 0.6f}, {4.f, 0, 0}, black);
    Piece(P::Cube, "Tail", root, {0, 0.45f, -0.68f}, {0.22f, 0.1f, 0.3f}, {12.f, 0, 0}, orange);
    Piece(P::Cube, "Engine Block", root, {0, 0.12f, 0.05f}, {0.28f, 0.3f, 0.42f}, {}, Paint(CarParts::kSteel));
    Piece(P::Cube, "Frame", root, {0, 0.22f, -0.25f}, {0.08f, 0.08f, 0.8f}, {-10.f, 0, 0}, black);
    for (float side : {-1.f, 1.f}) {
        // Spans from the axle up to 0.55: the centre is the mean of the two heights and the y
        // scale half their difference, as a cylinder is two units tall. With the axle at -0.096
        // that is a centre of 0.227 and a scale of 0.323. The tilt then leans it back about that
        // centre.
        Piece(P::Cylinder, "Fork", root, {side * 0.09f, (axle + 0.55f) * 0.5f, t.frontAxle - 0.05f},
              {0.04f, (0.55f - axle) * 0.5f, 0.04f}, {-22.f, 0, 0}, chrome);
        Piece(P::Cube, "Side Panel", root, {side * 0.15f, 0.33f, 0.22f}, {0.02f, 0.14f, 0.42f}, {-6.f, 0, 0}, black, false);
    }
    // Laid across the bike by the quarter turn about z, so 0.36 is its half width. It stands at
    // the point Motorbike gives as the steering wheel; the two must move together.
    Piece(P::Cylinder, "Handlebar", root, {0, 0.6f, t.frontAxle - 0.28f}, {0.03f, 0.36f, 0.03f}, {0, 0, 90.f}, black);
    Piece(P::Cube, "Headlight", root, {0, 0.5f, t.frontAxle - 0.12f}, {0.16f, 0.14f, 0.06f}, {}, Paint(CarParts::kHeadlight), false);
    // Axle plus radius is the top of the tyre: -0.096 + 0.31 = 0.214. The extra 0.05 leaves a gap
    // of 0.035 under the 0.03 thick guard.
    Piece(P::Cube, "Front Mudguard", root, {0, axle + t.tireRadius + 0.05f, t.frontAxle}, {0.14f, 0.03f, 0.5f}, {}, orange);
    Piece(P::Cube, "Rear Mudguard", root, {0, axle + t.tireRadius + 0.06f, t.rearAxle + 0.05f}, {0.16f, 0.03f, 0.5f}, {-8.f, 0, 0}, orange);
    Piece(P::Cube, "Tail Light", root, {0, 0.47f, -0.84f}, {0.1f, 0.05f, 0.02f}, {}, Paint(CarParts::kTailLight), false);
    CarParts::Exhaust(root, {0.16f, 0.05f, -0.6f}, Vector3::back, 0.04f);
    CarParts::BoxCollider(root, "Body Collider", {0, 0.28f, -0.05f}, {0.34f, 0.46f, 1.3f});
}

void BicycleBody(Transform* root, const Saloon::Tuning& t) {
    auto blue = Paint(kCycleBlue), black = Paint(Color(0.07f, 0.07f, 0.08f)), steel = Paint(CarParts::kSteel);
    const float axle = -0.6f * t.suspensionDistance;
    const float crank = axle + 0.05f;
    // A diamond frame: top tube, down tube, seat tube, stays to the rear axle.
    auto tube = [&](const char* name, Vector3 a, Vector3 b, const std::shared_ptr<Material>& m) {
        // The tube is a cube set at the midpoint of its two ends and stretched along its own z by
        // their distance. The seat tube, for example, runs 0.606 up and 0.18 back, which makes it
        // about 0.63 long.
        const Vector3 d = b - a;
        GameObject* go = Piece(P::Cube, name, root, (a + b) * 0.5f, {0.04f, 0.04f, d.magnitude()}, {}, m);
        // Turns the cube's z axis onto the line between the ends. The ends must differ, and the
        // line must not be straight up, or the up vector no longer settles the roll.
        go->transform()->SetLocalRotation(Quaternion::LookRotation(d, Vector3::up));
    };
    const Vector3 head{0, 0.5f, t.frontAxle - 0.12f}, seat{0, 0.5f, -0.18f}, bb{0, crank, 0.f};
    const Vector3 rear{0, axle, t.rearAxle}, front{0, axle, t.frontAxle};
    tube("Top Tube", seat, head, blue);
    tube("Down Tube", bb, head - Vector3(0, 0.08f, 0), blue);
    tube("Seat Tube", bb, seat + Vector3(0, 0.06f, 0), blue);
    for (float side : {-1.f, 1.f}) {
        tube("Chain Stay", bb + Vector3(side * 0.05f, 0, 0), rear + Vector3(side * 0.05f, 0, 0), blue);
        tube("Seat Stay", seat + Vector3(side * 0.04f, 0, 0), rear + Vector3(side * 0.05f, 0, 0), blue);
        tube("Fork", head + Vector3(side * 0.05f, 0, 0), front + Vector3(side * 0.05f, 0, 0), steel);
        // The side sign flips height and reach as well as x, which puts the pedals half a turn
        // apart: the right one is 0.12 above the crank and forward, the left one 0.12 below and
        // back.
        Piece(P::Cube, "Pedal", root, {side * 0.14f, crank + side * 0.12f, side * 0.08f}, {0.1f, 0.02f, 0.06f}, {}, black, false);
    }
    Piece(P::Cube, "Saddle", root, {0, 0.6f, -0.2f}, {0.12f, 0.05f, 0.26f}, {}, black);
    Piece(P::Cylinder, "Handlebar", root, {0, 0.72f, t.frontAxle - 0.2f}, {0.025f, 0.3f, 0.025f}, {0, 0, 90.f}, black);
    Piece(P::Cylinder, "Stem", root, {0, 0.62f, t.frontAxle - 0.16f}, {0.03f, 0.1f, 0.03f}, {-15.f, 0, 0}, steel, false);
    // A y scale of 0.01 makes the cylinder a thin disc; the quarter turn faces it sideways, on the
    // right of the frame.
    Piece(P::Cylinder, "Chainring", root, {0.07f, crank, 0}, {0.2f, 0.01f, 0.2f}, {0, 0, 90.f}, steel, false);
    CarParts::BoxCollider(root, "Body Collider", {0, 0.35f, -0.05f}, {0.2f, 0.4f, 1.f});
}

void SegwayBody(Transform* root, const Saloon::Tuning& t) {
    auto grey = Paint(kSegGrey), black = Paint(Color(0.07f, 0.07f, 0.08f)), white = Paint(Color(0.9f, 0.9f, 0.92f));
    const float axle = -0.6f * t.suspensionDistance;
    Piece(P::Cube, "Platform", root, {0, axle + 0.08f, 0}, {0.5f, 0.08f, 0.3f}, {}, grey);
    // The platform's top is at axle + 0.12, exactly where this 0.01 thick mat begins.
    Piece(P::Cube, "Foot Mat", root, {0, axle + 0.125f, 0}, {0.46f, 0.01f, 0.26f}, {}, black, false);
    Piece(P::Cylinder, "Column", root, {0, axle + 0.55f, 0.1f}, {0.06f, 0.45f, 0.06f}, {-8.f, 0, 0}, white);
    Piece(P::Cylinder, "Bar", root, {0, axle + 1.0f, 0.16f}, {0.035f, 0.25f, 0.035f}, {0, 0, 90.f}, black);
    for (float side : {-1.f, 1.f}) {
        // Follows the wheels through the track and tyre radius, set slightly inboard of the wheel
        // centres: 0.30 against 0.32.
        Piece(P::Cube, "Wheel Guard", root, {side * (t.track - 0.02f), axle + t.tireRadius + 0.03f, 0}, {0.1f, 0.03f, 0.4f}, {}, grey);
    }
    CarParts::BoxCollider(root, "Body Collider", {0, axle + 0.1f, 0}, {0.5f, 0.12f, 0.3f});
}

void SkateBody(Transform* root, const Saloon::Tuning& t) {
    auto deck = Paint(kDeckRed), grip = Paint(Color(0.08f, 0.08f, 0.08f)), steel = Paint(CarParts::kSteel);
    const float axle = -0.6f * t.suspensionDistance;
    Piece(P::Cube, "Deck", root, {0, axle + 0.09f, 0}, {0.24f, 0.025f, 0.72f}, {}, deck);
    // The deck's top is at axle + 0.1025 and the tape's underside at axle + 0.102, so the tape is
    // bedded in by a hair and only its upper face shows.
    Piece(P::Cube, "Grip Tape", root, {0, axle + 0.104f, 0}, {0.23f, 0.004f, 0.7f}, {}, grip, false);
    // A negative turn about x lifts the front edge and a positive one the rear edge, so both ends
    // of the board curl upwards.
    Piece(P::Cube, "Nose Kick", root, {0, axle + 0.11f, 0.42f}, {0.24f, 0.025f, 0.14f}, {-20.f, 0, 0}, deck);
    Piece(P::Cube, "Tail Kick", root, {0, axle + 0.11f, -0.42f}, {0.24f, 0.025f, 0.14f}, {20.f, 0, 0}, deck);
    for (float z : {t.frontAxle, t.rearAxle}) {
        Piece(P::Cube, "Truck", root, {0, axle + 0.05f, z}, {0.2f, 0.04f, 0.05f}, {}, steel, false);
    }
    CarParts::BoxCollider(root, "Body Collider", {0, axle + 0.09f, 0}, {0.24f, 0.04f, 0.9f});
}

// ---- fitted once the bike stands ------------------------------------------------------------

// The lean that keeps a bike up, gentle enough to ride a slalom on the phone's pedals.
void Balance(GameObject* car, Vector3 leanFactor, float endoSpeed) {
    car->AddComponent<VehicleBalance>([&](VehicleBalance& b) {
        b.leanFactor = leanFactor;
        b.leanSmoothness = 0.6f;
        b.endoSpeedThreshold = endoSpeed;
        b.pitchExponent = 1.f;
        // Leaning with the tyres' slip feeds back into the slip: the rider's bars do the leaning.
        b.slideLeanFactor = 0.f;
    });
    car->AddComponent<BikeLean>();
}

// A bike's narrow body alone turns far too readily for its tyres: the rider sitting on it and
// the long wheelbase give it the inertia of a bike and rider (moments per kilogram, m²).
void RiderInertia(GameObject* car, Vector3 perKilogram) {
    // Scales the moments by the mass at this moment: the motorbike's {0.6, 0.7, 0.3} at 240 kg
    // become {144, 168, 72}. The mass must therefore be set beforehand, and a later change of mass
    // does not rescale them. A car without a body is left alone.
    if (Rigidbody* body = car->GetComponent<Rigidbody>()) body->SetInertiaTensor(perKilogram * body->mass());
}

// The input goes unused here and in FinishBicycle; it is in the signature because the segway's
// finish needs it and all three go into the same model field.
void FinishMotorbike(GameObject* car, MobileInputGet*) {
    RiderInertia(car, {0.6f, 0.7f, 0.3f});
    Balance(car, {0.3f, 2.f, 0.6f}, 3.f);
}
void FinishBicycle(GameObject* car, MobileInputGet*) {
    RiderInertia(car, {0.5f, 0.6f, 0.3f});
    Balance(car, {0.2f, 1.5f, 0.5f}, 2.f);
}

// The segway's rider stands on the platform: "SegMan" rides, the parked figure stands beside
// it while nobody does (the first child of the riders' holder, shown and hidden by the bridge).
void FinishSegway(GameObject* car, MobileInputGet* input) {
    // Added before the rider is looked up, so a segway without a rider figure still gets its
    // balance.
    car->AddComponent<VehicleBalance>([&](VehicleBalance& b) {
        b.leanFactor = {0.15f, 0.f, 0.2f};
        b.leanSmoothness = 0.5f;
        // Side by side wheels tip forward and back: the pitch hold works all the time.
        b.leanPitchCurve = AnimationCurve::Constant(0, 1, 1);
        b.slideLeanFactor = 0.f;
    });
    // The input is read without a check, so this finish must be given one. Only the figure itself
    // may be absent, and then no riders' holder is made.
    GameObject* man = input->man.get();
    if (!man) return;
    GameObject* holder = GameObject::Create("Riders");
    holder->transform()->SetParent(car->transform(), false);
    GameObject* parked = Humanoid::Create("Parked Rider", Humanoid::Proportions::For(Humanoid::Build::Man),
                                          Humanoid::Clothes{});
    // Goes under the holder before the man does, because the parked figure has to be the first
    // child. Swapping the two would show and hide the wrong figure.
    parked->transform()->SetParent(holder->transform(), false);
    // The 0.12 repeats the suspension travel set in Segway. The height comes to -0.322, about
    // where the 0.24 tyres touch the ground (-0.072 - 0.24 = -0.312), so a new travel or tyre size
    // has to be carried over here.
    parked->transform()->SetLocalPosition({-0.75f, -0.6f * 0.12f - 0.25f, 0.1f});
    // He stands on the left, at negative x, and the quarter turn faces him towards the platform.
    parked->transform()->SetLocalEulerAngles({0, 90.f, 0});
    man->transform()->SetParent(holder->transform(), false);
    man->SetName("SegMan");  // the bridge knows the segway's rider by this name
}

// ---- the models ---------------------------------------------------------------------------

FleetLooks::Model Base(const char* name, Saloon::Tuning t, void (*body)(Transform*, const Saloon::Tuning&), Color paint,
                       Vector3 seat, Vector3 half, float exitDist, float camDist, float camHeight) {
    FleetLooks::Model m;
    // The kart sound and the empty wheel list are starting values that a model may replace after
    // this returns. The tuning is moved in, so from here on the copy to read is the one in the
    // variant.
    m.variant = Saloon::Variant{.name = name, .sound = Saloon::SoundKind::Kart, .tuning = std::move(t), .body = body, .wheels = {}};
    m.paint = paint;
    m.seat = seat;
    m.straddle = true;
    m.halfSize = half;
    m.exitDist = exitDist;
    m.cameraDistance = camDist;
    m.cameraHeight = camHeight;
    // The common case; Segway and Skate overwrite it with their own kind.
    m.assist = CarAssists::Kind::Bike;
    return m;
}

Saloon::Tuning BikeTune(float mass, float radius, float width, float wheelbase, float power) {
    Saloon::Tuning t;
    t.mass = mass;
    // The rim follows the tyre: a radius of 0.31 gives a rim of 0.217, and a width of 0.14 gives
    // 0.112.
    t.tireRadius = radius, t.rimRadius = radius * 0.7f, t.tireWidth = width, t.rimWidth = width * 0.8f;
    // A zero track keeps both wheels on the centre line, and the wheelbase is split evenly about
    // the root: 1.42 gives axles at 0.71 and -0.71. Segway passes a wheelbase of 0, which puts
    // both axles at the root, and sets a track instead.
    t.track = 0.f, t.frontAxle = wheelbase * 0.5f, t.rearAxle = -wheelbase * 0.5f;
    t.suspensionDistance = 0.16f, t.springForce = 16.f, t.springDampening = 0.65f;
    t.steerRange = 24.f, t.ackermann = 0.f, t.grip = 1.8f, t.linkage = false, t.detachForce = 30.f;
    t.frontDrive = false;
    t.centerOfMassOffset = {0, -0.15f, 0};
    t.power = power, t.topRPM = 9.f, t.peakRPM = 6.f, t.idleTorque = 0.5f, t.inertia = 0.12f;
    // The gear list is emptied on purpose, and the low and high ratio below are given in its
    // place.
    t.gears = {};
    t.lowRatio = 2.4f, t.highRatio = 1.0f;
    t.rimSpokes = 6;
    t.steeringWheelSize = 0.02f;  // the handlebar is part of the body
    return t;
}

std::vector<Saloon::WheelSpot> Inline(const Saloon::Tuning& t) {
    // After the name come x, z, then whether the wheel steers and whether it is driven. The front
    // one only steers and the rear one only drives, in line with frontDrive being false.
    return {{"Front Wheel", 0.f, t.frontAxle, true, false}, {"Rear Wheel", 0.f, t.rearAxle, false, true}};
}

}  // namespace

FleetLooks::Model Motorbike() {
    Saloon::Tuning t = BikeTune(240.f, 0.31f, 0.14f, 1.42f, 0.12f);
    t.steeringWheel = {0, 0.6f, t.frontAxle - 0.28f};
    FleetLooks::Model m = Base("Motorbike", t, &MotorbikeBody, kBikeOrange, {0, 0.5f, -0.3f}, {0.4f, 0.7f, 1.05f}, 1.2f, -1.f, -0.3f);
    m.variant.sound = Saloon::SoundKind::Sports;
    // Taken from the model's own tuning, so the wheels stand exactly where the body callback will
    // draw the fork and mudguards.
    m.variant.wheels = Inline(m.variant.tuning);
    m.finish = &FinishMotorbike;
    return m;
}

FleetLooks::Model Bicycle() {
    Saloon::Tuning t = BikeTune(95.f, 0.34f, 0.05f, 1.05f, 0.03f);
    // Replaces the engine figures from BikeTune, so the bicycle peaks at 2 rather than 6 and stops
    // at 5 rather than 9.
    t.topRPM = 5.f, t.peakRPM = 2.f, t.idleTorque = 0.9f;
    t.rimFace = Color(0.75f, 0.75f, 0.78f), t.rimSpokes = 12;
    // Matches the handlebar drawn in BicycleBody, 0.72 up and 0.2 behind the front axle.
    t.steeringWheel = {0, 0.72f, t.frontAxle - 0.2f};
    FleetLooks::Model m = Base("Bicycle", t, &BicycleBody, kCycleBlue, {0, 0.62f, -0.22f}, {0.35f, 0.7f, 0.9f}, 1.1f, -1.5f, -0.4f);
    m.variant.wheels = Inline(m.variant.tuning);
    m.finish = &FinishBicycle;
    return m;
}

FleetLooks::Model Segway() {
    Saloon::Tuning t = BikeTune(110.f, 0.24f, 0.09f, 0.f, 0.05f);
    // Must come before Base copies the tuning: the wheel guards read the track and the platform
    // height depends on the travel.
    t.track = 0.32f, t.suspensionDistance = 0.12f, t.springForce = 18.f;
    t.centerOfMassOffset = {0, -0.2f, 0};
    t.topRPM = 5.f, t.peakRPM = 1.f, t.idleTorque = 1.f;
    t.steeringWheel = {0, 0.9f, 0.16f};
    FleetLooks::Model m = Base("Segway", t, &SegwayBody, kSegGrey, {0, 0.92f, -0.02f}, {0.45f, 0.8f, 0.4f}, 1.f, -1.8f, -0.2f);
    // Both wheels driven, neither steered: the assist turns it on the spot.
    m.variant.wheels = {{"Left Wheel", -t.track, 0.f, false, true}, {"Right Wheel", t.track, 0.f, false, true}};
    m.jumps = false;
    m.assist = CarAssists::Kind::Segway;
    m.finish = &FinishSegway;
    return m;
}

FleetLooks::Model Skate() {
    // Fat cruiser wheels: a board's real ones are too small for the wheels' ground checks.
    Saloon::Tuning t = BikeTune(90.f, 0.11f, 0.08f, 0.6f, 0.12f);
    // Half the track and half the wheelbase place the wheels: x = 0.16 either side, z = 0.3 and
    // -0.3. The body's trucks use the same axle values.
    t.track = 0.16f, t.suspensionDistance = 0.1f, t.springForce = 7.f, t.springDampening = 0.9f, t.steerRange = 16.f;
    t.centerOfMassOffset = {0, -0.05f, 0};
    t.frontDrive = true;
    t.steeringWheel = {0, 0.1f, 0.3f};
    FleetLooks::Model m = Base("Skateboard", t, &SkateBody, kDeckRed, {0, 0.88f, 0.f}, {0.3f, 0.8f, 0.5f}, 1.f, -2.f, -0.5f);
    // No finish is set, so the board gets neither VehicleBalance nor extra inertia, and its wheel
    // list stays as empty as Base left it.
    m.assist = CarAssists::Kind::Board;
    return m;
}

}  // namespace TwoWheelers
