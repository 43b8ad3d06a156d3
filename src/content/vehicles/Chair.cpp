// The chair: an office chair on four casters with a firework strapped to its back. Its own
// animator ("Lean", set while the nitro is held) tips the seat, and the rider with it, back
// against the push.

#include <memory>

#include "content/vehicles/CarParts.h"
#include "content/vehicles/FleetLooks.h"
#include "content/weapons/WeaponParts.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "interface/MobileInputGet.h"

namespace FleetLooks {
namespace {

using P = PrimitiveType;
using CarParts::Piece;

const Color kFabric(0.12f, 0.32f, 0.75f);
constexpr float kLeanDegrees = -24.f;  // the seat tips back this far while leaning
constexpr const char* kSeatPivot = "Seat Pivot";

void ChairBody(Transform* root, const Saloon::Tuning&) {
    auto fabric = WeaponParts::Paint(kFabric), black = WeaponParts::Paint(Color(0.08f, 0.08f, 0.09f));
    auto chrome = WeaponParts::Paint(CarParts::kChrome), red = WeaponParts::Paint(Color(0.85f, 0.1f, 0.08f));
    // The five-legged star and its gas column.
    for (int i = 0; i < 5; ++i) {
        Piece(P::Cube, "Leg", root, {0, -0.02f, 0}, {0.06f, 0.04f, 0.62f}, {0, 72.f * i + 36.f, 0}, chrome);
    }
    Piece(P::Cylinder, "Column", root, {0, 0.14f, 0}, {0.07f, 0.16f, 0.07f}, {}, chrome);
    // The seat pivots at the column's top so the whole chair above tips back.
    GameObject* pivot = GameObject::Create(kSeatPivot);
    pivot->transform()->SetParent(root, false);
    pivot->transform()->SetLocalPosition({0, 0.3f, 0});
    Transform* seat = pivot->transform();
    Piece(P::Cube, "Cushion", seat, {0, 0.05f, 0}, {0.5f, 0.09f, 0.5f}, {}, fabric);
    Piece(P::Cube, "Backrest", seat, {0, 0.42f, -0.26f}, {0.48f, 0.6f, 0.08f}, {-8.f, 0, 0}, fabric);
    Piece(P::Cube, "Back Strut", seat, {0, 0.15f, -0.27f}, {0.08f, 0.3f, 0.04f}, {}, black);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Armrest", seat, {side * 0.27f, 0.25f, 0.0f}, {0.05f, 0.04f, 0.32f}, {}, black);
        Piece(P::Cube, "Arm Post", seat, {side * 0.27f, 0.15f, 0.0f}, {0.04f, 0.2f, 0.04f}, {}, black);
    }
    // The firework: a red tube with a cone nose, blowing down and back.
    Piece(P::Cylinder, "Rocket", seat, {0, 0.45f, -0.42f}, {0.16f, 0.32f, 0.16f}, {-8.f, 0, 0}, red);
    Piece(P::Cone, "Rocket Nose", seat, {0, 0.86f, -0.47f}, {0.16f, 0.12f, 0.16f}, {-8.f, 0, 0}, red);
    CarParts::Exhaust(seat, {0, 0.1f, -0.38f}, Vector3(0, -0.6f, -0.8f).normalized(), 0.06f);
    CarParts::BoxCollider(root, "Body Collider", {0, 0.3f, 0}, {0.6f, 0.5f, 0.6f});
}

Saloon::Tuning ChairTune() {
    Saloon::Tuning t;
    t.mass = 110.f;
    t.tireRadius = 0.07f, t.rimRadius = 0.05f, t.tireWidth = 0.05f, t.rimWidth = 0.04f;
    t.track = 0.28f, t.frontAxle = 0.26f, t.rearAxle = -0.26f;
    t.suspensionDistance = 0.05f, t.springForce = 14.f, t.springDampening = 0.8f;
    t.steerRange = 40.f, t.grip = 0.9f, t.linkage = false, t.detachForce = 20.f;
    t.centerOfMassOffset = {0, -0.05f, 0};
    t.power = 0.14f, t.topRPM = 8.f, t.peakRPM = 5.f, t.idleTorque = 0.6f, t.inertia = 0.2f;
    t.gears = {};
    t.lowRatio = 1.6f, t.highRatio = 0.8f;
    t.rimFace = Color(0.1f, 0.1f, 0.1f), t.rimSpokes = 2;
    t.steeringWheel = {0, 0.55f, 0.2f};
    t.steeringWheelSize = 0.01f;  // steered by leaning
    return t;
}

std::shared_ptr<AnimationClip> Tilt(const char* name, float degrees) {
    auto clip = AnimationClip::Create(name, 0.25f, true);
    clip->AddCurve<Transform>(kSeatPivot, "localEulerAngles.x", AnimationCurve::Constant(0, 0.25f, degrees));
    return clip;
}

std::shared_ptr<AnimatorController> LeanGraph() {
    static const auto c = [] {
        auto g = std::make_shared<AnimatorController>("Chair");
        g->AddBool("Lean");
        auto& base = g->AddLayer("Base Layer");
        base.AddState("Upright", Tilt("ChairUpright", 0.f)).AddTransition("Lean").If("Lean").Duration(0.25f);
        base.AddState("Lean", Tilt("ChairLean", kLeanDegrees)).AddTransition("Upright").IfNot("Lean").Duration(0.35f);
        return g;
    }();
    return c;
}

// The rider sits in the pivot so the lean carries them; the chair's animator replaces the
// rider's own.
void FinishChair(GameObject* car, MobileInputGet* input) {
    Transform* pivot = car->transform()->Find(kSeatPivot);
    if (GameObject* man = input->man.get(); man && pivot) man->transform()->SetParent(pivot, true);
    input->pewChair = car->AddComponent<Animator>([](Animator& a) { a.SetRuntimeAnimatorController(LeanGraph()); });
}

}  // namespace

Model ChairModel() {
    Model m;
    m.variant = Saloon::Variant{.name = "Chair", .sound = Saloon::SoundKind::Kart, .tuning = ChairTune(),
                                .body = &ChairBody, .wheels = {}};
    m.paint = kFabric;
    m.seat = {0, 0.45f, 0.05f};
    m.halfSize = {0.35f, 0.6f, 0.35f};
    m.exitDist = 1.f;
    m.cameraDistance = -2.f;
    m.cameraHeight = -0.4f;
    m.jumps = true;
    m.finish = &FinishChair;
    return m;
}

}  // namespace FleetLooks
