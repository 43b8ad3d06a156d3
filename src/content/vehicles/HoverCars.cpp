#include "content/vehicles/HoverCars.h"

// Sections: the hum, a thruster pod, building a hover car, the models.

#include <cmath>
#include <string>

#include "content/sound/Synth.h"
#include "content/vehicles/CarAssists.h"
#include "content/vehicles/CarParts.h"
#include "content/vehicles/EngineFx.h"
#include "content/weapons/WeaponParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "vehicles/HoverMotor.h"
#include "vehicles/HoverSteer.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/VehicleParent.h"

namespace HoverCars {
namespace {

using P = PrimitiveType;
using CarParts::Piece;

constexpr float kHoverHeight = 1.2f;  // the pods' float height above the ground at start, m
constexpr int kMinHeight = 1, kMaxHeight = 3;

// ---- a thruster pod ------------------------------------------------------------------------

// One hover wheel at (x, z) in root space, `y` below the root: like a suspension its forward
// axis points out of the car's side. Its visible pod (a glowing nozzle along the pod's own
// forward axis, which the tilt turns to point down) is the wheel's first child.
HoverWheel* Pod(Transform* root, const char* name, float x, float y, float z, bool front) {
    GameObject* go = GameObject::Create(std::string(name) + " Hover Wheel");
    go->transform()->SetParent(root, false);
    go->transform()->SetLocalPosition({x, y, z});
    go->transform()->SetLocalEulerAngles({0, x > 0.f ? 90.f : -90.f, 0});
    GameObject* pod = GameObject::Create("Thruster");
    pod->transform()->SetParent(go->transform(), false);
    pod->transform()->SetLocalRotation(Quaternion::LookRotation(Vector3::down, Vector3::forward));
    pod->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::GetMesh(P::Cylinder));
    pod->AddComponent<MeshRenderer>()->SetSharedMaterial(WeaponParts::Paint(Color(0.2f, 0.21f, 0.24f)));
    pod->transform()->SetLocalScale({0.34f, 0.34f, 0.34f});
    // The cylinder's axis is its y: the nozzle ring and glow sit along the pod's forward.
    Piece(P::Cylinder, "Nozzle", pod->transform(), {0, 0, 0.55f}, {0.8f, 0.2f, 0.8f}, {90.f, 0, 0},
          WeaponParts::Paint(Color(0.55f, 0.56f, 0.6f)), false);
    Piece(P::Cylinder, "Glow", pod->transform(), {0, 0, 0.72f}, {0.62f, 0.04f, 0.62f}, {90.f, 0, 0},
          WeaponParts::Glow(Color(0.3f, 0.85f, 1.f)), false);
    return go->AddComponent<HoverWheel>([&](HoverWheel& w) {
        w.hoverDistance = kHoverHeight;
        w.bufferDistance = 0.45f;
        w.floatForce = 8.f;
        w.floatExponent = 1.f;
        w.floatDampening = 0.6f;  // × floatForce × 4 pods × the 0.02 s step stays well under 1: no ringing
        w.bufferFloatForce = 4.f;
        w.brakeForce = 0.6f;
        w.ebrakeForce = 1.2f;
        w.steerFactor = front ? 5.f : 0.f;
        w.sideFriction = front ? 1.2f : 2.2f;
        w.visualWheel = pod->transform();
        w.visualTiltAmount = 0.35f;
        w.detachForce = 60.f;
        w.mass = 30.f;
    });
}

// ---- building a hover car ------------------------------------------------------------------

GameObject* BuildHover(const Saloon::Variant& v, Vector3 pos, float yaw) {
    const Saloon::Tuning& t = v.tuning;
    GameObject* car = GameObject::Create(v.name);
    car->SetTag("Car");
    Transform* root = car->transform();
    root->SetPositionAndRotation(pos, Quaternion::Euler(0, yaw, 0));
    car->AddComponent<Rigidbody>([&](Rigidbody& r) {
        r.SetMass(t.mass);
        r.SetDrag(0.1f);
        r.SetAngularDrag(1.f);
    });
    if (v.body) v.body(root, t);
    // The pods hang where the wheels were, tucked under the sills.
    const float podY = -0.6f * t.suspensionDistance;
    HoverWheel* fl = Pod(root, "Front Left", -t.track, podY, t.frontAxle, true);
    HoverWheel* fr = Pod(root, "Front Right", t.track, podY, t.frontAxle, true);
    HoverWheel* rl = Pod(root, "Rear Left", -t.track, podY, t.rearAxle, false);
    HoverWheel* rr = Pod(root, "Rear Right", t.track, podY, t.rearAxle, false);

    GameObject* column = GameObject::Create("Hover Steering");
    column->transform()->SetParent(root, false);
    column->AddComponent<HoverSteer>([&](HoverSteer& s) {
        s.steeredWheels = {fl, fr};
        s.steerCurve = AnimationCurve::Linear(0, 1, 35, 0.35f);
    });

    GameObject* motor = GameObject::Create("Engine");
    motor->transform()->SetParent(root, false);
    motor->transform()->SetLocalPosition({0, 0.3f, t.frontAxle + 0.25f});
    HoverMotor* engine = motor->AddComponent<HoverMotor>([&](HoverMotor& e) {
        e.power = 4.f * t.power / 0.19f;  // m/s² per pod at rest, before the float eases it
        e.minHeight = kMinHeight;
        e.maxHeight = kMaxHeight;
        e.forceCurve = AnimationCurve::EaseInOut(0, 1, 40, 0);
        e.wheels = {fl, fr, rl, rr};
    });
    car->AddComponent<VehicleParent>([&](VehicleParent& vp) {
        vp.engine = engine;
        vp.hover = true;
        vp.hoverWheels = {fl, fr, rl, rr};
        vp.centerOfMassOffset = t.centerOfMassOffset;
        vp.brakeIsReverse = true;
        vp.burnoutThreshold = -1.f;
    });
    EngineFx::Attach(car, EngineFx::Kind::Saloon);
    if (AudioSource* hum = motor->GetComponent<AudioSource>()) {
        hum->clip = Hum();
        engine->minPitch = 0.8f;
        engine->maxPitch = 1.6f;
    }
    return car;
}

}  // namespace

// ---- the hum -------------------------------------------------------------------------------

std::shared_ptr<AudioClip> Hum() {
    static const std::shared_ptr<AudioClip> clip = Synth::ToDeferredClip("hover_hum", [] {
        constexpr float kLen = 2.f;  // whole cycles of every partial, so the loop is seamless
        Synth::Rng rng(0x40E5);
        Synth::Wave w = Synth::Osc(kLen, 55.f, Synth::Shape::Saw);
        Synth::Apply(w, Synth::Filter::LowPass, 420.f, 0.9f);
        Synth::Mix(w, Synth::Osc(kLen, [](float s) { return 220.f + 3.f * std::sin(s * Mathf::PI * 2.f); }), 0.f, 0.25f);
        Synth::Mix(w, Synth::Osc(kLen, 110.5f), 0.f, 0.35f);
        Synth::Wave air = Synth::PinkNoise(kLen, rng);
        Synth::Apply(air, Synth::Filter::BandPass, 900.f, 0.6f);
        Synth::Mix(w, air, 0.f, 0.12f);
        Synth::Normalize(w, 0.8f);
        return w;
    });
    return clip;
}

// ---- the models ----------------------------------------------------------------------------

FleetLooks::Model Hover(const FleetLooks::Model& wheeled, const char* name) {
    FleetLooks::Model m = wheeled;
    m.variant.name = name;
    m.variant.wheels = {};
    m.build = &BuildHover;
    m.assist = CarAssists::Kind::Hover;
    m.jumps = false;  // nothing to push off from
    return m;
}

}  // namespace HoverCars
