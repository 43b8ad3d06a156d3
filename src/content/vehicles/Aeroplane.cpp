/*
 * Assembles a flyable propeller plane from primitive shapes and wires it to the components that
 * fly, animate and sound it. Build makes a root that carries the body, colliders and flight
 * controls, with a Model child for nearly all the visible parts. The helpers each hang their
 * pieces on one or both of these, and some hand back the transforms or objects the controls refer
 * to. Those handles go into EasyAirplaneControls near the end, so they must exist by then, and the
 * wing-tip trails follow because they need the controls themselves. Template registers the same
 * build as a prefab.
 */
#include "content/vehicles/Aeroplane.h"

// Sections: looks (paint and the builders of the parts), the airframe, the moving parts
// (control surfaces, propeller), the gear, the pilot and the door, the weapons, the sounds,
// the effects, the flight model's values, Build and the template.
//
// Root space: x to the plane's left (the pilot faces -z), y up, z toward the tail; the root
// is the centre of the fuselage, kClearance above the ground on its wheels.

#include <memory>
#include <string>

#include "content/sound/SoundLibrary.h"
#include "content/vehicles/CarDriver.h"
#include "content/vehicles/CarParts.h"
#include "content/weapons/WeaponParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/Plane.h"
#include "vehicles/PlaneEffects.h"
#include "vehicles/PlaneFlaps.h"
#include "vehicles/PlanePropeller.h"
#include "vehicles/PlaneSounds.h"
#include "vehicles/PlaneTrails.h"
#include "vehicles/PropellerAnimation.h"

namespace Aeroplane {
namespace {

using WeaponParts::Paint;
using P = PrimitiveType;

const Color kWhite(0.93f, 0.94f, 0.95f);
const Color kRed(0.78f, 0.12f, 0.1f);
const Color kDarkGrey(0.2f, 0.21f, 0.23f);
const Color kBlade(0.12f, 0.12f, 0.13f);
const Color kTip(0.95f, 0.8f, 0.15f);

// Nose and tail ends along z, 7.2 apart. The cowling, nose wheel, propeller, sounds, door zone and
// fuselage collider are placed or sized from these, but the fuselage and tail cone use literal
// positions, so a longer plane needs those changed by hand.
constexpr float kNoseZ = -3.3f, kTailZ = 3.9f;
// Shared by the wing's looks, its collider, the ailerons, pylons, main gear and trails. The
// sideways positions of ailerons (3.4), pylons (2.3) and wheels (1.3) are literals and do not
// follow a change of kSpan.
constexpr float kWingY = -0.32f, kWingZ = -0.55f, kSpan = 10.f, kChord = 1.5f;
constexpr float kTailPlaneZ = 3.45f, kTailPlaneY = 0.18f;
constexpr float kPropZ = kNoseZ - 0.42f;

// Makes an empty child whose position and angles are in the parent's space; the parent is set
// first so that the local values that follow are measured from it.
GameObject* Node(const char* name, Transform* parent, Vector3 pos, Vector3 euler = Vector3::zero) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

// A painted primitive. Thin trim and small parts pass false for shadows; the large panels keep the
// default.
GameObject* Piece(P type, const char* name, Transform* parent, Vector3 pos, Vector3 scale, Color c,
                  Vector3 euler = Vector3::zero, bool shadows = true) {
    return CarParts::Piece(type, name, parent, pos, scale, euler, Paint(c), shadows);
}

// Each call makes a new material, so a tint changed on one does not reach another. The colour's
// alpha sets how much shows through.
std::shared_ptr<Material> Translucent(Color c) {
    auto m = Material::Create("Legacy Shaders/Transparent/Diffuse");
    m->SetColor(c);
    return m;
}

// --- The airframe -------------------------------------------------------------------------

void Airframe(Transform* model) {
    // Fuselage: a round body tapering to the tail, the cowling ahead and the red trim.
    Piece(P::Cylinder, "Fuselage", model, {0.f, 0.f, -0.6f}, {1.05f, 2.2f, 1.15f}, kWhite, {90.f, 0.f, 0.f});
    // Cylinders stand along y, so a turn of about 90 degrees round x lays them along the fuselage:
    // the second scale value is then the half length and the third the height. At 84 degrees the
    // rear end rises: 0.1 + 1.25 * cos 84 is about 0.23, which is the height of the Tail Tip that
    // closes it.
    Piece(P::Cylinder, "Tail Cone", model, {0.f, 0.1f, 2.55f}, {0.62f, 1.25f, 0.7f}, kWhite, {84.f, 0.f, 0.f});
    Piece(P::Sphere, "Tail Tip", model, {0.f, 0.23f, 3.75f}, {0.3f, 0.36f, 0.4f}, kWhite);
    Piece(P::Cylinder, "Cowling", model, {0.f, -0.02f, kNoseZ + 0.35f}, {1.0f, 0.42f, 1.05f}, kRed, {90.f, 0.f, 0.f});
    Piece(P::Sphere, "Nose", model, {0.f, -0.02f, kNoseZ}, {0.95f, 1.f, 0.6f}, kRed);
    for (float side : {-1.f, 1.f}) {
        // Centred at 0.52 and 0.03 thick, the stripe reaches 0.535 and so stands just proud of the
        // fuselage's half width of 0.525. Moved further in, it would sink into the body.
        Piece(P::Cube, "Cheat Line", model, {side * 0.52f, 0.02f, 0.3f}, {0.03f, 0.1f, 4.2f}, kRed, Vector3::zero, false);
        // Air vents on the cowling's cheeks.
        Piece(P::Cube, "Vent", model, {side * 0.49f, -0.15f, kNoseZ + 0.45f}, {0.03f, 0.14f, 0.3f}, kDarkGrey,
              Vector3::zero, false);
    }
    // The canopy: a glass bubble over the seat with its frame.
    GameObject* canopy = CarParts::Piece(P::Sphere, "Canopy", model, {0.f, 0.52f, -0.45f}, {0.9f, 0.72f, 1.9f},
                                         Vector3::zero, CarParts::Glass(), false);
    (void)canopy;
    // The canopy's crown is at 0.52 + 0.36 = 0.88, so the bar at 0.86 lies along the top of the
    // glass.
    Piece(P::Cube, "Canopy Frame", model, {0.f, 0.86f, -0.45f}, {0.06f, 0.05f, 1.5f}, kDarkGrey, Vector3::zero, false);
    Piece(P::Cube, "Windscreen Bow", model, {0.f, 0.62f, -1.15f}, {0.84f, 0.05f, 0.06f}, kDarkGrey, {-35.f, 0.f, 0.f},
          false);

    // Wings: a flat slab, a little dihedral each side, red tips.
    for (float side : {-1.f, 1.f}) {
        const float half = kSpan * 0.5f;
        // Each slab is 5 long and centred 2.5 out, so before its tilt it runs from the centreline
        // to the tip and the two halves meet inside the fuselage.
        Piece(P::Cube, "Wing", model, {side * half * 0.5f, kWingY + 0.08f, kWingZ}, {half, 0.14f, kChord}, kWhite,
              {0.f, 0.f, side * -3.f});
        Piece(P::Cube, "Wing Tip", model, {side * (half - 0.25f), kWingY + 0.33f, kWingZ}, {0.5f, 0.15f, kChord * 0.9f},
              kRed, {0.f, 0.f, side * -3.f}, false);
        // Covers x from 0.45 to 0.75 and so hides the seam where the wing enters the fuselage side
        // at about 0.525.
        Piece(P::Cube, "Wing Root", model, {side * 0.6f, kWingY, kWingZ + 0.1f}, {0.3f, 0.22f, kChord * 1.1f}, kWhite,
              Vector3::zero, false);
    }
    // The tail plane and fin (their moving halves are the control surfaces).
    Piece(P::Cube, "Tail Plane", model, {0.f, kTailPlaneY, kTailPlaneZ}, {3.4f, 0.09f, 0.7f}, kWhite);
    Piece(P::Cube, "Fin", model, {0.f, 0.85f, kTailPlaneZ + 0.05f}, {0.09f, 1.25f, 0.8f}, kWhite, {-12.f, 0.f, 0.f});
    // Shares the fin's tilt and must keep it. It is slightly thicker than the fin (0.1 against
    // 0.09), so the red shows on both faces instead of flickering against the white.
    Piece(P::Cube, "Fin Stripe", model, {0.f, 1.2f, kTailPlaneZ + 0.12f}, {0.1f, 0.22f, 0.76f}, kRed, {-12.f, 0.f, 0.f},
          false);
}

// A control surface: the hinge is the returned transform (turned by PlaneFlaps), the panel
// hangs behind it.
Transform* Surface(const char* name, Transform* model, Vector3 hinge, Vector3 panelSize, Vector3 panelOffset, Color c) {
    GameObject* h = Node(name, model, hinge);
    // The panel must be offset by half its own depth for its front edge to sit on the hinge, as
    // with the aileron's 0.19 for a depth of 0.38. Otherwise it would swing about a line inside or
    // ahead of itself.
    Piece(P::Cube, "Panel", h->transform(), panelOffset, panelSize, c, Vector3::zero, false);
    return h->transform();
}

void ControlSurfaces(GameObject* root, Transform* model) {
    // The wing's trailing edge: -0.55 + 0.75 = 0.2. The elevator's hinge follows the same idea,
    // 0.35 being half of the tail plane's 0.7 depth.
    const float hingeZ = kWingZ + kChord * 0.5f;
    PlaneFlaps* flaps = root->AddComponent<PlaneFlaps>();
    // The pilot's right is the root's -x.
    flaps->aileronR = Surface("Aileron R", model, {-3.4f, kWingY + 0.23f, hingeZ}, {2.4f, 0.08f, 0.38f},
                              {0.f, 0.f, 0.19f}, kWhite);
    flaps->aileronL = Surface("Aileron L", model, {3.4f, kWingY + 0.23f, hingeZ}, {2.4f, 0.08f, 0.38f},
                              {0.f, 0.f, 0.19f}, kWhite);
    flaps->elevator = Surface("Elevator", model, {0.f, kTailPlaneY, kTailPlaneZ + 0.35f}, {3.2f, 0.07f, 0.4f},
                              {0.f, 0.f, 0.2f}, kRed);
    flaps->rudder = Surface("Rudder", model, {0.f, 0.85f, kTailPlaneZ + 0.55f}, {0.08f, 1.2f, 0.42f},
                            {0.f, 0.f, 0.21f}, kRed);
}

// Hangs both looks of the propeller on one hub, so turning the hub turns the spinner, blades and
// disc together.
void Propeller(Transform* model) {
    GameObject* hub = Node("Propeller", model, {0.f, -0.02f, kPropZ});
    Piece(P::Cone, "Spinner", hub->transform(), {0.f, 0.f, -0.12f}, {0.34f, 0.32f, 0.34f}, kRed, {-90.f, 0.f, 0.f});
    // The slow blades: two, with yellow tips.
    GameObject* low = Node("Blades", hub->transform(), Vector3::zero);
    for (float side : {-1.f, 1.f}) {
        // The blades are twisted in opposite senses so that one is the other turned half a circle
        // round the hub, as on a real propeller. With equal signs they would be mirror images.
        Piece(P::Cube, "Blade", low->transform(), {0.f, side * 0.52f, 0.f}, {0.16f, 0.95f, 0.04f}, kBlade,
              {0.f, side * 12.f, 0.f}, false);
        Piece(P::Cube, "Blade Tip", low->transform(), {0.f, side * 0.95f, 0.f}, {0.16f, 0.12f, 0.045f}, kTip,
              {0.f, side * 12.f, 0.f}, false);
    }
    // The blurred disc: two faint materials swapped twenty times a second.
    GameObject* disc = CarParts::Piece(P::Cylinder, "Blur Disc", hub->transform(), {0.f, 0.f, 0.02f},
                                       {2.05f, 0.005f, 2.05f}, {90.f, 0.f, 0.f}, Translucent(Color(0.1f, 0.1f, 0.1f, 0.32f)),
                                       false);
    disc->AddComponent<PropellerAnimation>([](PropellerAnimation& a) {
        a.mats = {Translucent(Color(0.12f, 0.12f, 0.13f, 0.34f)), Translucent(Color(0.3f, 0.3f, 0.3f, 0.2f))};
    });
    // The plane starts with the solid blades showing. The disc's radius of 1.025 just covers the
    // blade tips, which end at 1.01, so the size holds when one look replaces the other.
    disc->SetActive(false);
    hub->AddComponent<PlanePropeller>([&](PlanePropeller& p) {
        p.low = low;
        p.high = disc;
    });
}

// --- The gear ----------------------------------------------------------------------------------

void Wheel(Transform* model, const char* name, Vector3 axle, float radius) {
    Piece(P::Cylinder, name, model, axle, {radius * 2.f, 0.07f, radius * 2.f}, CarParts::kRubber, {0.f, 0.f, 90.f});
    Piece(P::Sphere, "Fairing", model, axle + Vector3(0.f, 0.08f, -0.05f), {0.2f, radius * 1.5f, radius * 2.6f}, kWhite,
          Vector3::zero, false);
}

Transform* Gear(Transform* root, Transform* model) {
    constexpr float kWheel = 0.28f;
    // The axle is one wheel radius above the ground line, which puts the bottom of the main wheels
    // exactly at -kClearance in root space.
    const float axleY = -kClearance + kWheel;
    for (float side : {-1.f, 1.f}) {
        // The leg is as long as the drop from wing to axle and is centred halfway between them, so
        // it follows a change of kClearance or kWingY.
        Piece(P::Cube, "Gear Leg", model, {side * 1.05f, (axleY + kWingY) * 0.5f, kWingZ + 0.1f},
              {0.07f, -axleY + kWingY, 0.1f}, kDarkGrey, {0.f, 0.f, side * -18.f}, false);
        Wheel(model, "Main Wheel", {side * 1.3f, axleY, kWingZ + 0.1f}, kWheel);
    }
    Piece(P::Cube, "Nose Leg", model, {0.f, (axleY - 0.45f) * 0.5f, kNoseZ + 0.7f}, {0.07f, -axleY - 0.45f, 0.08f},
          kDarkGrey, Vector3::zero, false);
    Wheel(model, "Nose Wheel", {0.f, axleY + 0.03f, kNoseZ + 0.7f}, kWheel * 0.85f);
    // What the controls receive is an empty marker at ground level below the main axle, not a leg
    // or wheel. It hangs on the root, so turning the model alone does not move it.
    return Node("Landing Gear", root, {0.f, -kClearance, kWingZ + 0.1f})->transform();
}

// --- Pilot, door, camera mount ------------------------------------------------------------------

GameObject* Pilot(Transform* model) {
    // The seated driver faces its parent's forward: the cockpit frame is turned to the nose.
    GameObject* cockpit = Node("Cockpit", model, {0.f, -0.05f, -0.3f}, {0.f, 180.f, 0.f});
    return CarDriver::Seat(cockpit->transform(), Vector3::zero, false, 3);
}

GameObject* Door(Transform* root) {
    GameObject* zone = GameObject::Create("PDoor");
    zone->SetTag("CDoor");
    zone->SetLayer(kLayer);
    zone->transform()->SetParent(root, false);
    zone->transform()->SetLocalPosition({0.f, -kClearance + 1.2f, 0.f});
    zone->AddComponent<BoxCollider>([](BoxCollider& b) {
        // A trigger, so the player can walk into it. It is half a unit wider than the wings on
        // each side, and its height of 2.6 centred 1.2 above the ground line reaches 0.1 below
        // that line, leaving no gap at the feet.
        b.SetIsTrigger(true);
        b.SetSize({kSpan + 1.f, 2.6f, kTailZ - kNoseZ + 1.f});
    });
    return zone;
}

// --- Weapons -------------------------------------------------------------------------------------

std::vector<Ref<Transform>> Muzzles(Transform* model) {
    std::vector<Ref<Transform>> out;
    // [0] under the right wing (-x), [1] under the left; facing the way the plane flies.
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Pylon", model, {side * 2.3f, kWingY - 0.15f, kWingZ}, {0.06f, 0.2f, 0.7f}, kDarkGrey,
              Vector3::zero, false);
        // The half turn makes the muzzle's +z point to the nose, so offsets below it are reversed:
        // the rocket's -0.2 lies toward the tail, at -0.75 + 0.2 = -0.55, centred under the wing
        // and pylon.
        GameObject* muzzle = Node(side < 0.f ? "Muzzle R" : "Muzzle L", model, {side * 2.3f, kWingY - 0.34f, kWingZ - 0.2f},
                                  {0.f, 180.f, 0.f});
        Piece(P::Cylinder, "Rocket", muzzle->transform(), {0.f, 0.f, -0.2f}, {0.16f, 0.55f, 0.16f}, Color(0.85f, 0.85f, 0.82f),
              {90.f, 0.f, 0.f}, false);
        Piece(P::Cone, "Rocket Nose", muzzle->transform(), {0.f, 0.f, 0.42f}, {0.16f, 0.14f, 0.16f}, kRed, {90.f, 0.f, 0.f},
              false);
        out.emplace_back(muzzle->transform());
    }
    return out;
}

// --- Sounds --------------------------------------------------------------------------------------

AudioSource* Source(Transform* parent, const char* name, const char* clip, bool loop, float maxDistance) {
    GameObject* go = Node(name, parent, Vector3::zero);
    return go->AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = SoundLibrary::Get(clip);
        s.loop = loop;
        // Loops start at once but at volume 0, so they run unheard until something raises them.
        // One-shots wait to be played.
        s.playOnAwake = loop;
        s.volume = 0.f;
        s.spatialBlend = 1.f;
        s.minDistance = 4.f;
        s.maxDistance = maxDistance;
    });
}

void Sounds(Transform* root) {
    GameObject* bank = Node("Sounds", root, {0.f, 0.f, kNoseZ + 0.6f});
    PlaneSounds* s = bank->AddComponent<PlaneSounds>();
    s->idle = Source(bank->transform(), "Idle", "plane_idle", true, 120.f);
    s->mid = Source(bank->transform(), "Mid", "plane_mid", true, 200.f);
    s->high = Source(bank->transform(), "High", "plane_high", true, 250.f);
    s->far = Source(bank->transform(), "Far", "plane_far", true, 900.f);
    s->planeRoll = Source(bank->transform(), "Roll", "plane_roll", true, 80.f);
    AudioSource* land = Source(bank->transform(), "Land", "tyre_land_1", false, 120.f);
    // Source leaves every clip at volume 0; a one-shot needs its volume set here or the touchdown
    // would be silent.
    land->volume = 1.f;
    s->land = land;
    land->gameObject()->AddComponent<Plane>();
    // The idle note is loud at tick-over and gives way to the mid and high layers.
    s->idle_volume = WeaponParts::Curve({{0.f, 0.7f}, {0.4f, 0.45f}, {1.f, 0.2f}});
    // The tyres rumble up with speed and rise in pitch; silent standing still.
    s->planeRoll_Volume = WeaponParts::Curve({{0.f, 0.f}, {3.f, 0.35f}, {25.f, 0.8f}});
    // Pitch goes on rising to 30 after the volume has levelled off at its last key, 25.
    s->planeRoll_Pitch = WeaponParts::Curve({{0.f, 0.7f}, {30.f, 1.4f}});
}

// --- Effects ----------------------------------------------------------------------------------------

ParticleSystem* Puffs(const char* name, Transform* parent, Vector3 pos, Vector3 euler, Color c, bool additive) {
    return WeaponParts::Puffs(name, parent, pos, euler, c, additive, 0.4f);
}

// Creates the particle systems and hands them to PlaneEffects: one tyre puff per main wheel, the
// engine smoke and the exhaust haze. The emitters hang on the root, the exhaust stub on the model.
void Effects(Transform* root, Transform* model) {
    GameObject* fx = Node("Effects", root, Vector3::zero);
    PlaneEffects* e = fx->AddComponent<PlaneEffects>();
    for (float side : {-1.f, 1.f}) {
        ParticleSystem* skid = Puffs("Tyre Smoke", fx->transform(), {side * 1.3f, -kClearance + 0.05f, kWingZ + 0.3f},
                                     {-10.f, 0.f, 0.f}, Color(0.85f, 0.85f, 0.85f, 0.6f), false);
        skid->bursts = {{0.f, 14}};
        skid->startSpeed = ParticleRange(0.3f, 1.2f);
        skid->startLifetime = ParticleRange(0.8f, 1.6f);
        skid->startSize = ParticleRange(0.3f, 0.6f);
        skid->sizeOverLifetime = 2.5f;
        skid->shapeAngle = 50.f;
        e->tyreSkid.emplace_back(skid);
    }
    ParticleSystem* smoke = Puffs("Engine Smoke", fx->transform(), {0.f, 0.1f, kNoseZ + 0.6f}, {-60.f, 0.f, 0.f},
                                  Color(0.3f, 0.3f, 0.32f, 0.55f), false);
    smoke->bursts = {{0.f, 18}, {0.2f, 10}};
    smoke->startSpeed = ParticleRange(0.6f, 1.5f);
    smoke->startLifetime = ParticleRange(1.f, 2.f);
    smoke->startSize = ParticleRange(0.25f, 0.5f);
    smoke->sizeOverLifetime = 3.f;
    // Negative gravity makes the smoke drift upward.
    smoke->gravityModifier = -0.05f;
    e->engineSmoke.emplace_back(smoke);

    // The exhaust: a stub under the cowling's right cheek trailing a faint haze.
    Piece(P::Cylinder, "Exhaust Stub", model, {-0.38f, -0.42f, kNoseZ + 0.75f}, {0.09f, 0.12f, 0.09f}, CarParts::kSteel,
          {90.f, 0.f, 0.f}, false);
    ParticleSystem* haze = Puffs("Exhaust", fx->transform(), {-0.38f, -0.45f, kNoseZ + 0.9f}, Vector3::zero,
                                 Color(0.55f, 0.55f, 0.58f, 0.28f), false);
    haze->loop = true;
    haze->playOnAwake = true;
    haze->rateOverTime = 30.f;
    haze->startSpeed = ParticleRange(1.f, 2.f);
    haze->startLifetime = ParticleRange(0.3f, 0.6f);
    haze->startSize = ParticleRange(0.08f, 0.16f);
    haze->sizeOverLifetime = 4.f;
    haze->shapeAngle = 8.f;
    // The object is switched off although its system loops and plays on awake, so the haze begins
    // when the object is activated. For that reason PlaneEffects gets the GameObject and not the
    // particle system.
    haze->gameObject()->SetActive(false);
    e->engineExhaustPs = haze->gameObject();
}

void Trails(Transform* root, EasyAirplaneControls* plane) {
    GameObject* tips = Node("Wing Tips", root, Vector3::zero);
    auto trail = [&](float side) {
        GameObject* go = Node(side < 0.f ? "Trail R" : "Trail L", tips->transform(),
                              {side * (kSpan * 0.5f - 0.05f), kWingY + 0.36f, kWingZ + kChord * 0.5f});
        return go->AddComponent<TrailRenderer>([](TrailRenderer& t) {
            t.time = 0.7f;
            // Both widths start at zero, so the trail is invisible whatever the multiplier until
            // they are raised. With a life of 0.7 seconds it would stretch about 28 units at the
            // top speed of 40.
            t.startWidth = 0.f;
            t.endWidth = 0.f;
            t.widthMultiplier = 0.35f;
            t.startColor = Color(1.f, 1.f, 1.f, 0.55f);
            t.endColor = Color(1.f, 1.f, 1.f, 0.f);
            t.minVertexDistance = 0.5f;
            t.SetSharedMaterial(WeaponParts::Glow(Color(0.9f, 0.95f, 1.f, 0.5f)));
        });
    };
    PlaneTrails* trails = tips->AddComponent<PlaneTrails>();
    trails->planeMovement = plane;
    trails->trail1 = trail(-1.f);
    trails->trail2 = trail(1.f);
}

// --- The flight model's values ---------------------------------------------------------------------

void Tune(EasyAirplaneControls& p) {
    // The speeds are in metres per second and keep the order stall, take-off, top, maximum: 17 <
    // 24 < 40 < 62. Taking off 7 above the stall leaves a margin just after leaving the ground.
    p.topSpeed = 40.f;          // 144 km/h in level flight at full throttle
    p.maxSpeed = 62.f;          // diving
    p.stallingSpeed = 17.f;
    p.takeOffSpeed = 24.f;
    p.aileronRotationSpeed = 120.f;
    p.elevatorRotationSpeed = 70.f;
    p.maxAileronRotation = 80.f;
    p.maxElevatorRotation = 32.f;
    p.maxRudderRotation = 28.f;
    p.tiltPlaneWhenLanded = false;  // a nose wheel keeps it level on the ground
    p.ShootBullets = false;
}

void SetLayer(Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (int i = 0; i < t->childCount(); ++i) SetLayer(t->GetChild(i), layer);
}

}  // namespace

// Takes the ground point under the plane and the nose's compass heading. At heading 0 the root is
// yawed 180 degrees, so its -z, the nose, points along world +z. The root sits 0.02 lower than
// kClearance, which presses the main wheels slightly into the ground.
GameObject* Build(Vector3 ground, float heading) {
    GameObject* root = GameObject::Create("Aeroplane");
    // The root faces away from the nose.
    root->transform()->SetPositionAndRotation(ground + Vector3(0.f, kClearance - 0.02f, 0.f),
                                              Quaternion::Euler(0.f, heading + 180.f, 0.f));
    Transform* r = root->transform();
    GameObject* model = Node("Model", r, Vector3::zero);
    Transform* m = model->transform();
    Airframe(m);
    ControlSurfaces(root, m);
    Propeller(m);
    Transform* gear = Gear(r, m);
    GameObject* pilot = Pilot(m);
    GameObject* door = Door(r);
    // The camera's place is above and behind the plane: z 11 is about 7 past the tail.
    GameObject* mount = Node("Camera Mount", r, {0.f, 2.7f, 11.f});
    std::vector<Ref<Transform>> muzzles = Muzzles(m);
    Sounds(r);
    Effects(r, m);

    // The body: fuselage and wings, clear of the ground above the wheels.
    CarParts::BoxCollider(r, "Fuselage Box", {0.f, 0.05f, 0.2f}, {1.1f, 1.2f, kTailZ - kNoseZ});
    CarParts::BoxCollider(r, "Wing Box", {0.f, kWingY + 0.1f, kWingZ}, {kSpan, 0.25f, kChord});
    // Spans y from 0 to 1.4, taking in the tail plane and most of the fin.
    CarParts::BoxCollider(r, "Tail Box", {0.f, 0.7f, kTailPlaneZ + 0.1f}, {3.4f, 1.4f, 0.9f});
    root->AddComponent<Rigidbody>([](Rigidbody& b) {
        b.SetMass(900.f);
        // Continuous detection keeps a fast plane from passing through thin obstacles between
        // steps: at 62 a second, a step of a fiftieth covers 1.24.
        b.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    });
    // Reaches only what already hangs on the root, so it has to come after the parts and
    // colliders. Anything added below this call must set its own layer.
    SetLayer(r, kLayer);

    EasyAirplaneControls* plane = root->AddComponent<EasyAirplaneControls>([&](EasyAirplaneControls& p) {
        Tune(p);
        p.pilot = pilot;
        p.landingGearPosition = gear;
        p.planeModel = m;
        p.lockedCameraPosition = mount->transform();
        // The list is moved out, so muzzles must not be used after this. Its order, right and then
        // left, is kept.
        p.missilePos = std::move(muzzles);
        p.doorTrigger = door;
    });
    Trails(r, plane);
    return root;
}

const Prefab* Template() {
    // The static local registers the prefab on the first call only; later calls return the same
    // pointer.
    static const Prefab* tpl = Prefab::Register("Aeroplane", [] { return Build(Vector3::zero, 0.f); });
    return tpl;
}

}  // namespace Aeroplane
