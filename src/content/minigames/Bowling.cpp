/*
 * Builds the bowling alley and its playable lane out of primitives, colliders, animator graphs and
 * interface controls, then wires them into a BowlingMGR. Scenery hangs from the hall object, while
 * the game's own parts hang from a second root with the same position and heading as the hall's
 * lane group, so both use one set of lane coordinates. Build makes the parts first, hands their
 * pointers to the manager, links the quit button, and finally switches the game root off and
 * registers it with the HUD. Graphs and objects find each other by name, so those strings must
 * agree wherever they occur.
 */
#include "content/minigames/Bowling.h"

// Sections: where things are; the hall; the lanes at rest; pins and ball; the bowler; the lane
// camera; the interface; Build.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "activities/BowlingMGR.h"
#include "activities/BowlingVrel.h"
#include "content/characters/Humanoid.h"
#include "content/hud/HudKit.h"
#include "content/minigames/BasketballKit.h"
#include "director/AudioManager.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldLayout.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

namespace Bowling {
namespace {

using namespace VenueKit;
using DC = DefaultControls;
using BasketballKit::PoseClip;

// ---- where things are -----------------------------------------------------------------------------

// The hall's floor centre (its front, with the door, faces north onto the street) and the
// game's lane: the bowler's spot on the approach, the lane running south from it. Lane space
// is the game object's own: +z down the lane, +x the lane's right, y 0 the lane's top.
constexpr Vector3 kHallCentre{340.f, WorldLayout::kKerb, -301.f};
// Half sizes about kHallCentre: the walls stand at x 328 and 352 and at z -317 and -285. That
// leaves 1 to 2 m inside kHallLot in the header, so a larger hall needs a larger lot as well.
constexpr float kHalfW = 12.f, kHalfD = 16.f, kHeight = 5.f, kDoorHalf = 2.5f;
constexpr float kFloorTop = 0.08f;
// The lanes stand on a bed 0.16 m over the carpet, so their gutters sit above it.
constexpr float kLaneBed = 0.16f;
constexpr Vector3 kLaneStart{340.f, WorldLayout::kKerb + kFloorTop + kLaneBed, -289.5f};
constexpr float kFoulLine = 1.5f, kLaneEnd = 19.2f, kLaneHalf = 0.53f, kGutter = 0.24f;
// The row step is close to 0.305 * sin 60 = 0.264, which makes the triangle nearly equilateral.
// Change the two spacings together to keep that shape.
constexpr float kHeadPin = 17.6f, kPinRow = 0.26f, kPinSpacing = 0.305f;
constexpr float kPinHeight = 0.38f, kPinRadius = 0.06f;
constexpr float kBallRadius = 0.108f;
// One lane with its gutters and caps is 2 * (0.53 + 0.24) + 0.2 = 1.74 m wide, so a step of 2.2 m
// leaves 0.46 m between neighbours. The game's own lane takes x 0.
constexpr float kSideLanes[] = {-2.2f, 2.2f, -4.4f, 4.4f};  // lane-space x of the lanes at rest

constexpr Color kWood{0.86f, 0.66f, 0.42f, 1.f};
constexpr Color kNeonPink{1.f, 0.25f, 0.7f, 1.f};
constexpr Color kNeonBlue{0.2f, 0.7f, 1.f, 1.f};

using BasketballKit::Keys;
using BasketballKit::Shiny;

// The ten spots of the triangle, head pin first, in lane space.
std::vector<Vector3> PinSpots() {
    // Row r holds r + 1 pins centred on x 0. Row 3 gives x = (0 - 1.5) * 0.305 = -0.4575 up to
    // 0.4575 at z 18.38, and with the pin radius that reaches 0.5175, just inside the lane's 0.53
    // edge. The y is half a pin's height, so the feet stand on y 0.
    std::vector<Vector3> spots;
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k <= row; ++k) {
            spots.push_back({(k - row * 0.5f) * kPinSpacing, kPinHeight * 0.5f, kHeadPin + row * kPinRow});
        }
    }
    return spots;
}

// A pin's look under `pin`: a white body with two red neck bands.
void PinLook(Transform* pin) {
    // Made on the first call and shared afterwards: 60 pins of five parts each use these two
    // materials, so a change to either one shows on every pin, resting or in play.
    static const auto white = Shiny(Color(0.97f, 0.97f, 0.95f), 0.8f);
    static const auto red = Shiny(Color(0.85f, 0.1f, 0.12f), 0.6f);
    auto part = [&](PrimitiveType type, const char* name, Vector3 at, Vector3 size, const std::shared_ptr<Material>& m) {
        GameObject* p = Primitives::CreatePrimitive(type, name);
        p->transform()->SetParent(pin, false);
        p->transform()->SetLocalPosition(at);
        p->transform()->SetLocalScale(size);
        p->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    };
    // Belly, neck and head over a pin's centre, 0.38 m from foot to crown.
    part(PrimitiveType::Sphere, "Pin Belly", {0.f, -0.07f, 0.f}, {0.12f, 0.22f, 0.12f}, white);
    part(PrimitiveType::Capsule, "Pin Neck", {0.f, 0.06f, 0.f}, {0.05f, 0.1f, 0.05f}, white);
    part(PrimitiveType::Sphere, "Pin Head", {0.f, 0.15f, 0.f}, {0.065f, 0.08f, 0.065f}, white);
    part(PrimitiveType::Cylinder, "Pin Band", {0.f, 0.055f, 0.f}, {0.056f, 0.008f, 0.056f}, red);
    part(PrimitiveType::Cylinder, "Pin Band", {0.f, 0.075f, 0.f}, {0.054f, 0.008f, 0.054f}, red);
}

// ---- the hall -------------------------------------------------------------------------------------

void Hall(Transform* hall) {
    const auto wall = Paint(Color(0.16f, 0.14f, 0.24f));
    const auto carpet = Paint(Color(0.22f, 0.1f, 0.3f));
    Solid(hall, "Floor", {0.f, kFloorTop / 2, 0.f}, {2 * kHalfW, kFloorTop, 2 * kHalfD}, carpet);
    Solid(hall, "Back Wall", {0.f, kHeight / 2, -kHalfD}, {2 * kHalfW, kHeight, 0.3f}, wall);
    for (float x : {-kHalfW, kHalfW}) Solid(hall, "Side Wall", {x, kHeight / 2, 0.f}, {0.3f, kHeight, 2 * kHalfD}, wall);
    Solid(hall, "Roof", {0.f, kHeight + 0.15f, 0.f}, {2 * kHalfW + 0.6f, 0.3f, 2 * kHalfD + 0.6f}, Paint(Color(0.25f, 0.25f, 0.28f)));
    Trim(hall, "Ceiling", {0.f, kHeight - 0.02f, 0.f}, {2 * kHalfW - 0.4f, 0.04f, 2 * kHalfD - 0.4f}, Paint(Color(0.1f, 0.09f, 0.14f)));
    // The street front: brick either side of the door, a lit fascia with the name over it.
    const float side = kHalfW - kDoorHalf;
    for (float s : {-1.f, 1.f}) {
        // Each half is 12 - 2.5 = 9.5 m wide and centred at 2.5 + 4.75 = 7.25, so it runs from the
        // door's edge to the side wall. Centring it anywhere else would narrow the doorway or
        // leave a gap at the corner.
        Solid(hall, "Front Wall", {s * (kDoorHalf + side / 2), kHeight / 2, kHalfD}, {side, kHeight, 0.3f},
              Paint(Color(0.55f, 0.2f, 0.2f)));
        Trim(hall, "Neon Strip", {s * (kDoorHalf + side / 2), 3.4f, kHalfD + 0.17f}, {side - 0.6f, 0.08f, 0.04f},
             BasketballKit::Glow(s < 0 ? kNeonPink : kNeonBlue));
    }
    // Spans y 3.2 to 5 between the two front walls, which leaves a doorway 5 m wide and 3.2 m
    // high.
    Solid(hall, "Lintel", {0.f, kHeight - 0.9f, kHalfD}, {2 * kDoorHalf, 1.8f, 0.3f}, Paint(Color(0.55f, 0.2f, 0.2f)));
    Transform* front = Group(hall, "Front", {0.f, kHeight + 0.7f, kHalfD + 0.2f}, 0.f);
    Trim(front, "Fascia", {0.f, 0.f, -0.06f}, {11.f, 1.4f, 0.1f}, Paint(Color(0.08f, 0.06f, 0.14f)));
    Sign(front, "Name", "STRIKE CITY BOWL", {0.f, 0.12f, 0.f}, 10.5f, 1.f, 80, Color(1.f, 0.82f, 0.3f));
    Sign(front, "Line", "10 PINS  -  5 $ EACH", {0.f, -0.48f, 0.f}, 10.f, 0.35f, 26, kNeonBlue);
    // Inside over the door and along the lanes' end: a mural line and glowing strips.
    Transform* mural = Group(hall, "Mural", {0.f, 3.7f, -kHalfD + 0.17f}, 0.f);
    Sign(mural, "Letters", "ROLL  -  SPIN  -  STRIKE", {}, 16.f, 1.f, 60, kNeonPink);
    for (float x : {-kHalfW + 0.2f, kHalfW - 0.2f}) {
        Trim(hall, "Wall Glow", {x, 2.6f, 0.f}, {0.04f, 0.08f, 2 * kHalfD - 1.f}, BasketballKit::Glow(kNeonBlue));
    }
    // The hall's own lights, always on indoors.
    for (float z : {-10.f, -2.f, 8.f}) {
        GameObject* lamp = GameObject::Create("Hall Light");
        lamp->transform()->SetParent(hall, false);
        lamp->transform()->SetLocalPosition({0.f, kHeight - 0.4f, z});
        lamp->AddComponent<Light>([](Light& l) {
            l.type = LightType::Point;
            l.color = Color(1.f, 0.92f, 0.85f);
            l.intensity = 1.2f;
            l.range = 14.f;
        });
        Trim(hall, "Lamp Panel", {0.f, kHeight - 0.06f, z}, {1.6f, 0.04f, 1.6f}, BasketballKit::Glow(Color(1.f, 0.95f, 0.85f)));
    }
    // Seats and a ball rack behind the approaches.
    for (float x : {-6.f, -3.f, 3.f, 6.f}) {
        Solid(hall, "Bench", {x, 0.3f, 13.5f}, {2.2f, 0.44f, 0.6f}, Paint(Color(0.1f, 0.45f, 0.7f)));
        Trim(hall, "Bench Back", {x, 0.75f, 13.82f}, {2.2f, 0.6f, 0.1f}, Paint(Color(0.1f, 0.45f, 0.7f)));
    }
    Solid(hall, "Ball Rack", {-8.5f, 0.55f, 9.f}, {0.6f, 0.9f, 3.f}, Paint(Color(0.2f, 0.2f, 0.22f)));
    const Color balls[] = {{0.1f, 0.2f, 0.8f}, {0.8f, 0.1f, 0.2f}, {0.1f, 0.6f, 0.3f}, {0.9f, 0.6f, 0.1f}, {0.5f, 0.1f, 0.7f}};
    for (int i = 0; i < 5; ++i) {
        GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Rack Ball");
        b->transform()->SetParent(hall, false);
        // The rack's top is at y 1.0, so a centre at 1.1 sets balls of radius 0.108 on it. They
        // run from z 7.8 to 10.2, within the rack's 7.5 to 10.5.
        b->transform()->SetLocalPosition({-8.5f, 1.1f, 7.8f + i * 0.6f});
        b->transform()->SetLocalScale(Vector3::one * (2 * kBallRadius));
        b->GetComponent<MeshRenderer>()->SetSharedMaterial(Shiny(balls[i], 0.9f));
    }
}

// One lane's surface in lane space at x = `x`: polished wood, gutters, the pit and the
// masking wall over it. Only the game's lane has colliders.
void LaneSurface(Transform* lanes, float x, bool solid) {
    // The static materials are shared by all five lanes, while the friction set below belongs to
    // the colliders and has no effect on the look.
    static const auto wood = Shiny(kWood, 0.9f);
    static const auto gutter = Paint(Color(0.18f, 0.18f, 0.2f));
    static const auto pit = Paint(Color(0.04f, 0.04f, 0.05f));
    PhysicMaterial slick;
    slick.name = "Lane";
    // Low grip lets the ball slide as well as roll along the boards. Every solid piece made
    // through `box` gets it, gutters and pit included; the approach does not.
    slick.dynamicFriction = slick.staticFriction = 0.08f;
    const float len = kLaneEnd - kFoulLine, mid = (kLaneEnd + kFoulLine) / 2;
    auto box = [&](const char* name, Vector3 c, Vector3 s, const std::shared_ptr<Material>& m) {
        GameObject* g = solid ? Solid(lanes, name, c, s, m) : Trim(lanes, name, c, s, m);
        // Guarded by `solid` because the collider is only counted on for pieces made by Solid; a
        // side lane's pieces come from Trim.
        if (solid) g->GetComponent<BoxCollider>()->SetMaterial(slick);
        return g;
    };
    // Centred half its thickness below zero, so the top face is exactly y 0, the height from which
    // pins, ball and bowler are placed.
    box("Lane", {x, -0.05f, mid}, {2 * kLaneHalf, 0.1f, len}, wood);
    for (float s : {-1.f, 1.f}) {
        // The gutter's top is at -0.11 + 0.05 = -0.06, and its underside at -0.16 meets the
        // carpet. A ball lying in it starts at x 0.53 while the corner pin ends at 0.5175, so a
        // gutter ball passes the pins by.
        box("Gutter", {x + s * (kLaneHalf + kGutter / 2), -0.11f, mid}, {kGutter, 0.1f, len}, gutter);
        box("Cap", {x + s * (kLaneHalf + kGutter + 0.05f), 0.02f, mid}, {0.1f, 0.1f, len}, Paint(Color(0.3f, 0.3f, 0.34f)));
    }
    // The pit floor's top is at -0.12, lower than both the lane and the gutters, so whatever rolls
    // off either one drops in. It starts where the lane stops, at z 19.2, and the back board
    // closes it 2 m further on.
    box("Pit", {x, -0.14f, kLaneEnd + 1.f}, {2 * (kLaneHalf + kGutter), 0.04f, 2.f}, pit);
    box("Pit Back", {x, 0.4f, kLaneEnd + 2.f}, {2 * (kLaneHalf + kGutter), 1.2f, 0.1f}, pit);
    // The masking board over the pins, and the approach dots and arrows.
    Trim(lanes, "Masking", {x, 1.3f, kLaneEnd + 0.3f}, {2 * (kLaneHalf + kGutter) + 0.2f, 0.7f, 0.1f}, Paint(Color(0.1f, 0.08f, 0.18f)));
    Trim(lanes, "Masking Glow", {x, 1.3f, kLaneEnd + 0.24f}, {2 * (kLaneHalf + kGutter), 0.06f, 0.02f}, BasketballKit::Glow(kNeonPink));
    // Lane markings sit from 1 to 5 mm above the wood. Laid level with it, the two faces would
    // flicker against each other.
    Trim(lanes, "Foul Line", {x, 0.003f, kFoulLine}, {2 * kLaneHalf, 0.004f, 0.03f}, Paint(Color(0.1f, 0.1f, 0.1f)));
    for (int k = -2; k <= 2; ++k) {
        // The middle arrow is nearest the bowler at z 5.0 and each step outwards adds 0.3, so the
        // outer pair lies at 5.6 and the five form a V.
        Trim(lanes, "Arrow", {x + k * 0.2f, 0.003f, 5.f + std::abs(k) * 0.3f}, {0.04f, 0.004f, 0.25f}, Paint(Color(0.4f, 0.22f, 0.1f)));
    }
    // Built with Solid whatever `solid` says, so the side lanes' approaches have colliders too. It
    // runs from z -2 to the foul line at 1.5, with its top level with the lane and its underside
    // on the carpet.
    Solid(lanes, "Approach", {x, -kLaneBed / 2, kFoulLine / 2 - 1.f}, {2 * (kLaneHalf + kGutter) + 0.2f, kLaneBed, kFoulLine + 2.f}, wood);
    Trim(lanes, "Bed", {x, -kLaneBed + 0.02f, mid}, {2 * (kLaneHalf + kGutter) + 0.2f, 0.04f, len + 3.f}, Paint(Color(0.12f, 0.11f, 0.14f)));
}

// ---- the lanes at rest ------------------------------------------------------------------------------

// What the hall shows in the game's lane while nobody plays it: its pins standing, a ball in
// the return and a floor mark to step on. The side lanes' pins always stand.
GameObject* IdleLane(Transform* lanes) {
    // Hangs from the hall's lane group and not from the game root, so it can be seen while the
    // game is off. Its pins are looks only, without bodies, and the manager receives the object as
    // showStuff.
    GameObject* idle = GameObject::Create("Idle Lane");
    idle->transform()->SetParent(lanes, false);
    for (Vector3 spot : PinSpots()) {
        Transform* pin = Group(idle->transform(), "Resting Pin", spot);
        PinLook(pin);
    }
    GameObject* ball = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Resting Ball");
    ball->transform()->SetParent(idle->transform(), false);
    // The return below is 0.44 m high, so a centre at 0.55 rests the 0.108 m ball on its top.
    ball->transform()->SetLocalPosition({0.9f, 0.55f, -0.8f});
    ball->transform()->SetLocalScale(Vector3::one * (2 * kBallRadius));
    ball->GetComponent<MeshRenderer>()->SetSharedMaterial(Shiny(Color(0.1f, 0.25f, 0.85f), 0.9f));
    Trim(idle->transform(), "Ball Return", {0.9f, 0.22f, -0.8f}, {0.4f, 0.44f, 0.8f}, Paint(Color(0.15f, 0.15f, 0.2f)));
    Transform* mark = Group(idle->transform(), "Play Mark", {0.f, 0.02f, 0.3f}, 180.f);
    // Replaces the rotation that Group has just set: the extra 90 degrees about x lays the sign
    // flat on the approach.
    mark->SetLocalRotation(Quaternion::Euler(90.f, 180.f, 0.f));
    Sign(mark, "Letters", "BOWL HERE", {}, 1.6f, 0.4f, 34, Color(1.f, 0.82f, 0.3f));
    return idle;
}

// ---- pins and ball -------------------------------------------------------------------------------------

std::vector<Ref<Transform>> Pins(Transform* root) {
    std::vector<Ref<Transform>> pins;
    for (Vector3 spot : PinSpots()) {
        GameObject* pin = GameObject::Create("Pin");
        pin->transform()->SetParent(root, false);
        // The pin object keeps scale 1 and only its look parts are scaled, so the collider sizes
        // below are in metres. The origin is the pin's centre, which is also the capsule's, and
        // the list keeps PinSpots' order with the head pin first.
        pin->transform()->SetLocalPosition(spot);
        pin->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
            c.SetRadius(kPinRadius);
            c.SetHeight(kPinHeight);
        });
        pin->AddComponent<Rigidbody>([](Rigidbody& b) {
            b.SetMass(1.5f);
            b.SetAngularDrag(0.3f);
        });
        PinLook(pin->transform());
        pins.push_back(pin->transform());
    }
    return pins;
}

Rigidbody* Ball(Transform* root) {
    GameObject* go = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Ball");
    go->transform()->SetParent(root, false);
    go->transform()->SetLocalScale(Vector3::one * (2 * kBallRadius));
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Shiny(Color(0.1f, 0.25f, 0.85f), 0.9f));
    // A collider's radius is scaled with its object: 0.5 * 0.216 = 0.108 m, which matches the
    // visible ball. Writing kBallRadius here would shrink it a second time.
    go->AddComponent<SphereCollider>([](SphereCollider& c) { c.SetRadius(0.5f); });
    Rigidbody* body = go->AddComponent<Rigidbody>([](Rigidbody& b) {
        // Four times a pin's 1.5 kg, so the ball keeps most of its way when it hits one. Changing
        // either mass changes how the pins scatter.
        b.SetMass(6.f);
        // A ball rolling at 13 m/s turns at over 100 rad/s.
        b.SetMaxAngularVelocity(200.f);
        b.SetAngularDrag(0.05f);
    });
    go->AddComponent<BowlingVrel>();
    // Starts switched off, as the bowler already holds a ball of the same size and colour; the
    // manager is given both.
    go->SetActive(false);
    return body;
}

// ---- the bowler ---------------------------------------------------------------------------------------

constexpr float kReleaseAt = 0.5f;  // normalised: the ball leaves the hand

// The graph has two inputs. "Throw" is a trigger that starts the delivery from any state; "React"
// is a number that holds a mood for as long as it keeps its value, 1 for happy and 2 for sad.
std::shared_ptr<AnimatorController> BowlerGraph() {
    // Ready is made of this pose alone and Throw begins with it, so blending from one to the other
    // causes no jump.
    auto stance = [](float t) -> BasketballKit::PoseKey {
        return {t, {{"RightUpperArm", {-35, 0, 8}}, {"RightLowerArm", {-70, 0, 0}}, {"LeftUpperArm", {-30, 0, -12}},
                    {"LeftLowerArm", {-60, 0, 0}}, {"Spine", {6, 0, 0}}}, {}};
    };
    // The right upper arm's x tells the story: -35 in the stance, 75 at the top of the backswing
    // at 0.45 s, -35 again at 0.8 s and -125 in the follow-through at 1.1 s. Meanwhile the body
    // sinks and moves forward with the left knee bent, and it ends upright.
    auto throwClip = PoseClip(
        "Throw", 1.6f, false,
        {stance(0.f),
         {0.45f, {{"RightUpperArm", {75, 0, 6}}, {"RightLowerArm", {-5, 0, 0}}, {"LeftUpperArm", {-45, 0, -45}},
                  {"Spine", {18, 0, 0}}, {"Chest", {6, 0, 0}}, {"LeftUpperLeg", {-28, 0, 0}}, {"LeftLowerLeg", {35, 0, 0}},
                  {"RightUpperLeg", {18, 0, 0}}, {"RightLowerLeg", {25, 0, 0}}}, {0.f, -0.1f, 0.15f}},
         {0.8f, {{"RightUpperArm", {-35, 0, 6}}, {"RightLowerArm", {-8, 0, 0}}, {"LeftUpperArm", {-30, 0, -70}},
                 {"Spine", {28, 0, 0}}, {"Chest", {10, 0, 0}}, {"LeftUpperLeg", {-55, 0, 0}}, {"LeftLowerLeg", {65, 0, 0}},
                 {"RightUpperLeg", {35, 0, 0}}, {"RightLowerLeg", {35, 0, 0}}}, {0.f, -0.3f, 0.45f}},
         {1.1f, {{"RightUpperArm", {-125, 0, 6}}, {"RightLowerArm", {-15, 0, 0}}, {"LeftUpperArm", {-20, 0, -70}},
                 {"Spine", {20, 0, 0}}, {"LeftUpperLeg", {-50, 0, 0}}, {"LeftLowerLeg", {60, 0, 0}},
                 {"RightUpperLeg", {35, 0, 0}}, {"RightLowerLeg", {35, 0, 0}}}, {0.f, -0.26f, 0.5f}},
         {1.6f, {{"RightUpperArm", {-20, 0, 6}}, {"LeftUpperArm", {-10, 0, -8}}}, {0.f, 0.f, 0.2f}}});
    // Half of 1.6 s is 0.8 s, exactly the third key, where the arm comes through low. If the
    // clip's length or that key moves, kReleaseAt has to move with it, or the ball appears away
    // from the hand.
    throwClip->AddEvent(kReleaseAt, "SpawnBall");
    // Happy and Sad loop, so the first and last keys of each are the same pose; a difference would
    // show as a jerk on every turn.
    auto happy = PoseClip("Happy", 1.f, true,
                          {{0.f, {{"LeftUpperArm", {-20, 0, -150}}, {"RightUpperArm", {-20, 0, 150}}, {"Head", {-10, 0, 0}}}, {}},
                           {0.5f, {{"LeftUpperArm", {-10, 0, -175}}, {"RightUpperArm", {-10, 0, 175}}, {"Head", {-20, 0, 0}},
                                   {"LeftUpperLeg", {-15, 0, 0}}, {"LeftLowerLeg", {30, 0, 0}}}, {0.f, 0.12f, 0.f}},
                           {1.f, {{"LeftUpperArm", {-20, 0, -150}}, {"RightUpperArm", {-20, 0, 150}}, {"Head", {-10, 0, 0}}}, {}}});
    auto sad = PoseClip("Sad", 2.f, true,
                        {{0.f, {{"Head", {32, 0, 8}}, {"Spine", {12, 0, 0}}, {"LeftUpperArm", {-150, 0, -30}},
                                {"RightUpperArm", {-150, 0, 30}}, {"LeftLowerArm", {-100, 0, 0}}, {"RightLowerArm", {-100, 0, 0}}}, {}},
                         {1.f, {{"Head", {32, 0, -8}}, {"Spine", {12, 0, 0}}, {"LeftUpperArm", {-150, 0, -30}},
                                {"RightUpperArm", {-150, 0, 30}}, {"LeftLowerArm", {-100, 0, 0}}, {"RightLowerArm", {-100, 0, 0}}}, {}},
                         {2.f, {{"Head", {32, 0, 8}}, {"Spine", {12, 0, 0}}, {"LeftUpperArm", {-150, 0, -30}},
                                {"RightUpperArm", {-150, 0, 30}}, {"LeftLowerArm", {-100, 0, 0}}, {"RightLowerArm", {-100, 0, 0}}}, {}}});
    auto ready = PoseClip("Ready", 2.f, true, {stance(0.f), stance(2.f)});

    auto c = std::make_shared<AnimatorController>("Bowler");
    c->AddTrigger("Throw").AddInt("React");
    auto& base = c->AddLayer("Base Layer");
    auto& idle = base.AddState("Ready", ready);
    // Reactions start from Ready only, so a React value set during the throw waits until the throw
    // clip has ended. Targets are given by name and may be added further down.
    idle.AddTransition("Happy").Equals("React", 1).Duration(0.2f);
    idle.AddTransition("Sad").Equals("React", 2).Duration(0.3f);
    base.AddAnyStateTransition("Throw").If("Throw").Duration(0.15f);
    base.AddState("Throw", throwClip).AddTransition("Ready").ExitTime(1.f).Duration(0.3f);
    // Leaving needs React back at 0, or a new throw. Going straight from 1 to 2 keeps him in
    // Happy, and a value left standing after a throw sets the reaction off again from Ready.
    base.AddState("Happy", happy).AddTransition("Ready").Equals("React", 0).Duration(0.3f);
    base.AddState("Sad", sad).AddTransition("Ready").Equals("React", 0).Duration(0.3f);
    return c;
}

// What the manager needs of the bowler: the animator to drive and the ball in his hand. Both
// belong to the scene objects, and this struct only carries the pointers to Build.
struct Bowler {
    Animator* anim;
    Transform* handBall;
};

Bowler MakeBowler(Transform* root) {
    Humanoid::Clothes clothes = Humanoid::Clothes::Casual();
    clothes.shirt = Color(0.85f, 0.15f, 0.35f);
    clothes.trousers = Color(0.12f, 0.12f, 0.16f);
    clothes.shoes = Color(0.9f, 0.9f, 0.9f);
    GameObject* man = Humanoid::Create("Bowler", Humanoid::Proportions::For(Humanoid::Build::Man), clothes);
    man->transform()->SetParent(root, false);
    // In lane space, 2.1 m short of the foul line and on the approach, which begins at z -2. The
    // throw clip carries him about half a metre forward, so he stays behind the line.
    man->transform()->SetLocalPosition({0.16f, 0.f, -0.6f});
    Animator* a = man->GetComponent<Animator>();
    a->SetRuntimeAnimatorController(BowlerGraph());
    man->AddComponent<BowlingVrel>();
    Transform* hand = Humanoid::Find(man, Humanoid::kHeldItemRight);
    GameObject* held = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Hand Ball");
    // If the hand is not found, the ball hangs from the bowler's root instead, so the manager
    // still gets a valid handBall.
    held->transform()->SetParent(hand ? hand : man->transform(), false);
    held->transform()->SetLocalPosition({0.f, -0.06f, 0.02f});
    held->transform()->SetLocalScale(Vector3::one * (2 * kBallRadius));
    held->GetComponent<MeshRenderer>()->SetSharedMaterial(Shiny(Color(0.1f, 0.25f, 0.85f), 0.9f));
    return {a, held->transform()};
}

// ---- the lane camera --------------------------------------------------------------------------------------

// Behind the bowler; "throw" runs down the lane to the pins; "Cheer" holds on the pins for the
// count, then turns back to face the bowler's reaction, and the next throw starts behind him.
std::shared_ptr<AnimatorController> CameraGraph() {
    struct Pose {
        float t;
        Vector3 pos, euler;
    };
    // Turns a list of camera poses into six curves, one for each axis of position and rotation. As
    // every axis is interpolated by itself, a turn follows the angles as written and not the
    // shortest way round.
    auto clip = [](const char* name, float len, std::initializer_list<Pose> poses) {
        auto c = AnimationClip::Create(name, len, false);
        const char* axes[] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i) {
            std::vector<Keyframe> p, e;
            for (const Pose& k : poses) {
                p.push_back({k.t, i == 0 ? k.pos.x : i == 1 ? k.pos.y : k.pos.z, 0.f, 0.f});
                e.push_back({k.t, i == 0 ? k.euler.x : i == 1 ? k.euler.y : k.euler.z, 0.f, 0.f});
            }
            // The path names the child that Build creates under the rig; if that object is
            // renamed, these curves no longer reach it.
            c->AddCurve<Transform>("Camera", std::string("localPosition.") + axes[i], AnimationCurve(p));
            c->AddCurve<Transform>("Camera", std::string("localEulerAngles.") + axes[i], AnimationCurve(e));
        }
        return c;
    };
    // High enough over the bowler's head that the pins stay in sight while aiming.
    const Pose behind{0.f, {0.1f, 2.45f, -3.6f}, {14.f, 0.f, 0.f}};
    // Stands 3.4 m in front of the head pin. Its time of 0 matters only where the pose opens a
    // clip, as in Cheer; the other uses take its position and angles and give their own time.
    const Pose atPins{0.f, {0.f, 1.05f, 14.2f}, {14.f, 0.f, 0.f}};
    auto hold = clip("Behind", 1.f, {behind, {1.f, behind.pos, behind.euler}});
    auto follow = clip("Down The Lane", 1.6f, {behind, {1.6f, atPins.pos, atPins.euler}});
    // Rests on the pins until 1.5 s, swings round by 2.4 s and holds until 3 s. From (1.1, 2.6)
    // the bowler at (0.16, -0.6) lies at a yaw of about 196 degrees, so 200 brings him into view.
    auto cheer = clip("Cheer", 3.f, {atPins, {1.5f, atPins.pos, atPins.euler}, {2.4f, {1.1f, 1.55f, 2.6f}, {8.f, 200.f, 0.f}},
                                     {3.f, {1.1f, 1.55f, 2.6f}, {8.f, 200.f, 0.f}}});
    auto c = std::make_shared<AnimatorController>("Lane Camera");
    c->AddTrigger("throw").AddTrigger("Cheer");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Behind", hold).AddTransition("Down The Lane").If("throw").Duration(0.f);
    // Has no way out of its own: the camera stays at the pins until "Cheer" is fired. A throw that
    // never fires it would leave the next one without the view from behind.
    base.AddState("Down The Lane", follow);
    base.AddAnyStateTransition("Cheer").If("Cheer").Duration(0.f);
    base.AddState("Cheer", cheer).AddTransition("Behind").ExitTime(1.f).Duration(0.6f);
    return c;
}

// ---- the interface -------------------------------------------------------------------------------------------

struct Interface {
    // Drives the aim and power groups only. The text, the spin hint and the strike banner lie
    // outside its panel and are switched directly.
    Animator* anim;
    RectTransform *marker, *bar;
    Text* text;
    GameObject *spin, *strike;
};

// States: 0 nothing, 1 the aim track, 2 the aim track (frozen) and the power bar.
std::shared_ptr<AnimatorController> InterfaceGraph() {
    // Makes one 0.2 s clip per state that sets both groups, so no state depends on the one before
    // it. A visible group also grows from 0.85 to full size, the track in width and the power bar
    // in height; a hidden one stays at 1.
    auto show = [](const char* name, float aim, float pow) {
        auto c = AnimationClip::Create(name, 0.2f, false);
        c->AddCurve<GameObject>("Aim", "active", AnimationCurve::Constant(0.f, 0.2f, aim));
        c->AddCurve<GameObject>("Power", "active", AnimationCurve::Constant(0.f, 0.2f, pow));
        c->AddCurve<Transform>("Aim", "localScale.x", Keys({{0.f, aim > 0 ? 0.85f : 1.f}, {0.2f, 1.f}}));
        c->AddCurve<Transform>("Power", "localScale.y", Keys({{0.f, pow > 0 ? 0.85f : 1.f}, {0.2f, 1.f}}));
        return c;
    };
    auto c = std::make_shared<AnimatorController>("Lane Interface");
    c->AddInt("state");
    auto& base = c->AddLayer("Base Layer");
    const char* names[] = {"Hidden", "Aim", "Power"};
    base.AddState("Hidden", show("Hidden", 0.f, 0.f));
    base.AddState("Aim", show("Aim", 1.f, 0.f));
    base.AddState("Power", show("Power", 1.f, 1.f));
    // The number in "state" is the index into `names`, so the order of that array is part of the
    // contract. The condition stays true after the change, and without NotToSelf the state would
    // keep restarting itself.
    for (int s = 0; s < 3; ++s) base.AddAnyStateTransition(names[s]).Equals("state", s).Duration(0.f).NotToSelf();
    return c;
}

Interface LaneInterface(GameObject* root) {
    GameObject* canvas = DC::CreateCanvas("Bowling Controls", {1280.f, 720.f});
    // An overlay is laid out in its parent's space: it hangs from a holder at the world's origin.
    Transform* holder = Group(root->transform(), "Overlay", {});
    // Sets a world pose, so it relies on the root already standing at its final place; moving the
    // root later would carry the overlay along.
    holder->SetPositionAndRotation(Vector3::zero, Quaternion::identity);  // screen space is world space
    canvas->transform()->SetParent(holder, false);
    canvas->GetComponent<Canvas>()->sortingOrder = 5;
    Interface ui{};
    ui.text = BasketballKit::Label(canvas, "Lane Text", "", 44, {0.5f, 1.f}, {0.f, -70.f}, {900.f, 120.f}, Color::white);

    GameObject* panel = DC::CreateUIObject("Lane Interface", canvas);
    DC::Fill(panel);
    // Sits on the parent of "Aim" and "Power", because the clips switch those two objects off and
    // address them by these names as direct children.
    ui.anim = panel->AddComponent<Animator>();
    ui.anim->SetRuntimeAnimatorController(InterfaceGraph());

    // The aim track along the bottom, the marker swinging over it.
    GameObject* aim = DC::CreateUIObject("Aim", panel);
    DC::Place(aim, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 110.f}, {300.f, 70.f});
    DC::Fill(DC::CreatePanel(aim, "Back", Color(0.03f, 0.04f, 0.1f, 0.75f), 20.f)->gameObject());
    BasketballKit::Label(aim, "Caption", "AIM", 20, {0.5f, 1.f}, {0.f, 16.f}, {200.f, 28.f}, Color(0.75f, 0.82f, 1.f));
    GameObject* track = DC::CreateUIObject("Track", aim);
    // The marker is placed from the track's middle, so offsets from -110 to 110 keep its centre on
    // the 220 wide line. The green zone takes up the 22 in the middle.
    DC::Place(track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -2.f}, {220.f, 10.f});
    DC::Fill(DC::CreatePanel(track, "Line", Color(1.f, 1.f, 1.f, 0.25f), 5.f)->gameObject());
    Image* centre = DC::CreatePanel(track, "Centre", Color(0.45f, 1.f, 0.5f, 0.9f), 3.f);
    DC::Place(centre->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {22.f, 18.f});
    Image* marker = DC::CreatePanel(track, "Marker", HudKit::kGold, 15.f);
    DC::Place(marker->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 2.5f}, {30.f, 30.f});
    ui.marker = marker->GetComponent<RectTransform>();

    // The power bar up the right side: a frame and a fill growing from its foot.
    GameObject* pow = DC::CreateUIObject("Power", panel);
    DC::Place(pow, {1.f, 0.5f}, {0.5f, 0.5f}, {-130.f, -20.f}, {90.f, 330.f});
    DC::Fill(DC::CreatePanel(pow, "Back", Color(0.03f, 0.04f, 0.1f, 0.75f), 20.f)->gameObject());
    BasketballKit::Label(pow, "Caption", "POWER", 20, {0.5f, 1.f}, {0.f, -20.f}, {90.f, 28.f}, Color(0.75f, 0.82f, 1.f));
    GameObject* frame = DC::CreateUIObject("Bar Frame", pow);
    DC::Place(frame, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 24.f}, {40.f, 256.f});
    DC::Fill(DC::CreatePanel(frame, "Track", Color(1.f, 1.f, 1.f, 0.18f), 10.f)->gameObject());
    GameObject* scaled = DC::CreateUIObject("Bar Scale", frame);
    DC::Place(scaled, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 28.f}, {10.f, 200.f});
    // Widens the 10 unit fill to 30 inside the 40 wide frame without touching its height, so the
    // fill's height still reads directly on a scale of 0 to 200. With 28 below and 200 of travel,
    // 28 of the 256 stay free at the top.
    scaled->transform()->SetLocalScale({3.f, 1.f, 1.f});
    Image* fill = DC::CreatePanel(scaled, "Fill", Color(1.f, 0.45f, 0.15f, 1.f), 4.f);
    // The pivot is at the foot, so a change in height moves only the top edge. It begins at 100,
    // half of the scale.
    DC::Place(fill->gameObject(), {0.5f, 0.f}, {0.5f, 0.f}, {}, {10.f, 100.f});
    ui.bar = fill->GetComponent<RectTransform>();
    // Matches state 0, so neither group shows before the animator has run for the first time.
    aim->SetActive(false);
    pow->SetActive(false);

    // The spin hint while the ball rolls.
    GameObject* spin = DC::CreateUIObject("Spin Hint", canvas);
    DC::Place(spin, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 90.f}, {620.f, 70.f});
    DC::Fill(DC::CreatePanel(spin, "Back", Color(0.03f, 0.04f, 0.1f, 0.7f), 24.f)->gameObject());
    BasketballKit::Label(spin, "Left", "<<  TAP LEFT", 26, {0.f, 0.5f}, {120.f, 0.f}, {220.f, 40.f}, kNeonBlue);
    BasketballKit::Label(spin, "Word", "SPIN", 30, {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 40.f}, HudKit::kGold);
    BasketballKit::Label(spin, "Right", "TAP RIGHT  >>", 26, {1.f, 0.5f}, {-120.f, 0.f}, {220.f, 40.f}, kNeonPink);
    spin->SetActive(false);
    ui.spin = spin;

    GameObject* strike = DC::CreateUIObject("Strike Banner", canvas);
    DC::Place(strike, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 40.f}, {700.f, 160.f});
    BasketballKit::Label(strike, "Letters", "STRIKE!!!", 110, {0.5f, 0.5f}, {}, {700.f, 160.f}, HudKit::kGold);
    strike->SetActive(false);
    ui.strike = strike;

    Button* quit = DC::CreateButton(canvas, "Quit", "QUIT", Color(0.75f, 0.15f, 0.2f, 0.95f), 20.f);
    DC::Place(quit->gameObject(), {0.f, 1.f}, {0.f, 1.f}, {24.f, -24.f}, {150.f, 64.f});
    if (Text* label = quit->GetComponentInChildren<Text>()) label->SetFontSize(28);
    return ui;
}

}  // namespace

BowlingMGR* Build(UIManager& hud) {
    Transform* hall = Group(nullptr, "Bowling Alley", kHallCentre);
    Hall(hall);
    // Lane space, for the surfaces and the lanes at rest.
    Transform* lanes = Group(hall, "Lanes", kLaneStart - kHallCentre, 180.f);
    LaneSurface(lanes, 0.f, true);
    for (float x : kSideLanes) {
        LaneSurface(lanes, x, false);
        Transform* side = Group(lanes, "Side Lane Pins", {x, 0.f, 0.f});
        for (Vector3 spot : PinSpots()) PinLook(Group(side, "Resting Pin", spot));
    }
    GameObject* idle = IdleLane(lanes);

    GameObject* root = GameObject::Create(kGameName);
    // The same world pose as the lane group above. Both must change together, or the pins in play
    // and the ball would leave the surface they are meant to rest on.
    root->transform()->SetPositionAndRotation(kLaneStart, Quaternion::Euler(0.f, 180.f, 0.f));
    root->AddComponent<AudioSource>([](AudioSource& s) {
        s.playOnAwake = false;
        // Plays as flat sound, equally loud wherever the camera's listener happens to be along the
        // lane.
        s.spatialBlend = 0.f;
    });
    std::vector<Ref<Transform>> pins = Pins(root->transform());
    Rigidbody* ball = Ball(root->transform());
    const Bowler bowler = MakeBowler(root->transform());

    // The camera's moves are keyed on the rig's child (a clip's own-object moves are root motion).
    GameObject* rig = GameObject::Create("Lane Camera Rig");
    rig->transform()->SetParent(root->transform(), false);
    GameObject* camObj = GameObject::Create("Camera");
    camObj->transform()->SetParent(rig->transform(), false);
    camObj->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 55.f;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 200.f;
        c.depth = 4.f;
    });
    camObj->AddComponent<AudioListener>();
    camObj->SetTag("MainCamera");  // the player's camera is off while the lane runs
    // The animator is on the rig while the camera is its child, which fits the "Camera" path in
    // the clips.
    Animator* camAnim = rig->AddComponent<Animator>();
    camAnim->SetRuntimeAnimatorController(CameraGraph());

    std::array<Ref<GameObject>, 2> lights;
    for (int i = 0; i < 2; ++i) {
        GameObject* lamp = GameObject::Create("Lane Light");
        lamp->transform()->SetParent(root->transform(), false);
        lamp->transform()->SetLocalPosition({0.f, 3.4f, i == 0 ? 6.f : 16.f});
        lamp->AddComponent<Light>([](Light& l) {
            l.type = LightType::Point;
            l.color = Color(0.85f, 0.9f, 1.f);
            l.intensity = 1.4f;
            l.range = 9.f;
        });
        lamp->SetActive(false);
        lights[static_cast<std::size_t>(i)] = lamp;
    }

    const Interface ui = LaneInterface(root);
    // Comes after every part has been made, since the block copies their pointers into the
    // manager. Without an AudioManager both clips are simply left unset.
    BowlingMGR* mgr = root->AddComponent<BowlingMGR>([&](BowlingMGR& m) {
        m.player = bowler.anim;
        m.uiAnim = ui.anim;
        m.cam = camAnim;
        m.ball = ball;
        m.pins = pins;
        m.fakeBall = bowler.handBall;
        m.showStuff = idle;
        m.spinTxts = ui.spin;
        m.lights = lights;
        m.strikeBanner = ui.strike;
        m.angleSelector = ui.marker;
        m.powSelector = ui.bar;
        m.scoreTxt = ui.text;
        // The bank's own clips (made once for the world), not fresh ones.
        if (const AudioManager* sounds = AudioManager::Instance()) {
            m.bowlThrow = sounds->throwSound;
            // The first collision hit serves as the strike sound; the golf hit stands in when that
            // list is empty, as front() on an empty list is undefined.
            m.strikeSound = sounds->collisionHits.empty() ? sounds->golfHit : sounds->collisionHits.front();
        }
    });
    // The quit control calls the lane by name once the lane exists.
    if (Transform* quit = root->transform()->Find("Overlay/Bowling Controls/Quit")) {
        if (Button* b = quit->GetComponent<Button>()) b->onClick.AddPersistentListener(mgr, "QuitMiniGame");
    }
    // Switches off the pins, ball, bowler, camera, listener and controls in one go, as they all
    // hang from this root. The hall, the side lanes and the idle lane belong to the other tree and
    // stay on.
    root->SetActive(false);
    hud.MiniGames.push_back(root);
    return mgr;
}

}  // namespace Bowling
