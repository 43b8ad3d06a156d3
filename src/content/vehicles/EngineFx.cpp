#include "content/vehicles/EngineFx.h"

// Sections: the table of kinds, finding the tailpipes, the engine, the wheels.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/fx/EngineParticles.h"
#include "content/fx/RimGlowLight.h"
#include "content/sound/SoundLibrary.h"
#include "content/weapons/WeaponParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "vehicles/Motor.h"
#include "vehicles/Wheel.h"

namespace EngineFx {
namespace {

// ---- the table of kinds -----------------------------------------------------------------

// How each kind of car sounds and smokes. The engine loop is recorded at a middle speed, so
// the pitch range runs from its idle (below 1) to its limiter (above 1).
struct KindFx {
    SoundRecipes::EngineKind engine;
    float minPitch, maxPitch;
    float damagePitchWiggle;  // how far a hurt engine's pitch wobbles
    float hearMin, hearMax;   // metres: full volume inside, fading out to
    float flameLength;        // times the saloon's flame
    float smokeSize;
    float rimGlow;            // how brightly a bare rim glows as it scrapes
};

constexpr std::array<KindFx, 4> kKinds = {{
    {SoundRecipes::EngineKind::Saloon, 0.45f, 2.3f, 1.5f, 4.f, 80.f, 1.f, 1.f, 3.f},
    {SoundRecipes::EngineKind::Sports, 0.5f, 2.2f, 1.2f, 5.f, 110.f, 1.3f, 0.9f, 3.f},
    {SoundRecipes::EngineKind::Truck, 0.55f, 2.f, 2.f, 7.f, 130.f, 0.8f, 1.4f, 3.f},
    {SoundRecipes::EngineKind::Kart, 0.5f, 2.f, 1.f, 2.5f, 60.f, 0.55f, 0.55f, 2.f},
}};

// ---- finding the tailpipes --------------------------------------------------------------

void FindNamed(Transform* t, const char* name, std::vector<Transform*>& out) {
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (c->gameObject()->name() == name) out.push_back(c);
        FindNamed(c, name, out);
    }
}

bool UnderAWheel(const Transform* t) {
    for (; t; t = t->parent()) {
        if (t->GetComponent<Wheel>()) return true;
    }
    return false;
}

// The bodywork's box in the car's own space: every renderer but the wheels'.
Bounds BodyBounds(GameObject* car) {
    Transform* root = car->transform();
    constexpr float kBig = std::numeric_limits<float>::max();
    Vector3 lo(kBig, kBig, kBig), hi(-kBig, -kBig, -kBig);
    bool any = false;
    for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>()) {
        if (UnderAWheel(r->transform())) continue;
        const Bounds b = r->bounds();
        for (int k = 0; k < 8; ++k) {
            const Vector3 corner(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                                 k & 4 ? b.max().z : b.min().z);
            const Vector3 p = root->InverseTransformPoint(corner);
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
            any = true;
        }
    }
    if (!any) return Bounds(Vector3::zero, Vector3(1.6f, 1.f, 4.f));
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

// One tailpipe under the right of the rear bumper, pointing back, with a short steel pipe to
// see it by.
Transform* MakeTailpipe(GameObject* car) {
    const Bounds b = BodyBounds(car);
    GameObject* pipe = GameObject::Create("Exhaust");
    pipe->transform()->SetParent(car->transform(), false);
    pipe->transform()->SetLocalPosition({b.min().x + b.size().x * 0.72f, b.min().y + 0.1f, b.min().z - 0.04f});
    pipe->transform()->SetLocalRotation(Quaternion::Euler(0.f, 180.f, 0.f));
    WeaponParts::Part(PrimitiveType::Cylinder, "Tailpipe", pipe->transform(), {0.f, 0.f, -0.1f},
                      {0.075f, 0.12f, 0.075f}, {90.f, 0.f, 0.f}, WeaponParts::Paint(Color(0.3f, 0.3f, 0.32f)));
    return pipe->transform();
}

// ---- the engine -------------------------------------------------------------------------

void EngineSound(Motor& motor, const KindFx& k) {
    motor.minPitch = k.minPitch;
    motor.maxPitch = k.maxPitch;
    motor.damagePitchWiggle = k.damagePitchWiggle;
    // The engine takes the source on its own object as its sound at start and sets its pitch
    // and volume every frame from then on.
    motor.gameObject()->AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = SoundLibrary::EngineLoop(k.engine);
        s.loop = true;
        s.playOnAwake = true;
        s.volume = 0.3f;
        s.pitch = k.minPitch;
        s.spatialBlend = 1.f;
        s.minDistance = k.hearMin;
        s.maxDistance = k.hearMax;
    });
}

void Boost(GameObject* car, Motor& motor, const KindFx& k) {
    std::vector<Transform*> pipes;
    FindNamed(car->transform(), "Exhaust", pipes);
    if (pipes.empty()) pipes.push_back(MakeTailpipe(car));
    for (Transform* pipe : pipes) {
        const EngineParticles::Flame f = EngineParticles::ExhaustFlame(pipe, k.flameLength);
        motor.boostParticles.push_back(f.tongue);
        motor.boostParticles.push_back(f.core);
    }
    // The loop plays from the first pipe; the engine makes a twin of this source at start for
    // the start and end clips.
    motor.boostLoopSnd = pipes.front()->gameObject()->AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = SoundLibrary::Get("boost_loop");
        s.loop = true;
        s.playOnAwake = false;
        s.volume = 0.8f;
        s.spatialBlend = 1.f;
        s.minDistance = k.hearMin;
        s.maxDistance = k.hearMax;
    });
    motor.boostStart = SoundLibrary::Get("boost_start");
    motor.boostEnd = SoundLibrary::Get("boost_end");
}

void Smoke(Motor& motor, const KindFx& k) {
    motor.smoke = EngineParticles::EngineSmoke(motor.transform(), {0.f, 0.2f, 0.f}, k.smokeSize);
}

// ---- the wheels ---------------------------------------------------------------------------

void WheelSounds(Wheel& wheel, const KindFx& k) {
    wheel.impactSnd = wheel.gameObject()->AddComponent<AudioSource>([&](AudioSource& s) {
        s.playOnAwake = false;
        s.spatialBlend = 1.f;
        s.minDistance = 2.f;
        s.maxDistance = 50.f;
    });
    wheel.tireHitClips = SoundLibrary::Group("tyre_land");
    wheel.rimHitClip = SoundLibrary::Get("rim_land");
    wheel.tireAirClip = SoundLibrary::Get("tyre_hiss");
    wheel.tirePopClip = SoundLibrary::Get("tyre_burst");
    wheel.rimGlow = k.rimGlow;
    // The glow's light sits at the hub, on the rim so it travels with the wheel (after the
    // tyre: the rim's first child stays the tyre).
    Transform* rim = wheel.transform()->childCount() > 0 ? wheel.transform()->GetChild(0) : wheel.transform();
    GameObject* go = GameObject::Create("Rim Glow Light");
    go->transform()->SetParent(rim, false);
    Light* light = go->AddComponent<Light>([](Light& l) {
        l.type = LightType::Point;
        l.color = Color(1.f, 0.5f, 0.12f);
        l.intensity = 0.f;
        l.range = 5.f;
    });
    light->SetEnabled(false);
    go->AddComponent<RimGlowLight>([&](RimGlowLight& r) {
        r.wheel = &wheel;
        r.light = light;
    });
}

}  // namespace

void Attach(GameObject* car, Kind kind) {
    if (!car) return;
    const KindFx& k = kKinds[static_cast<std::size_t>(kind)];
    if (Motor* motor = car->GetComponentInChildren<Motor>(true)) {
        EngineSound(*motor, k);
        Boost(car, *motor, k);
        Smoke(*motor, k);
    }
    for (Wheel* wheel : car->GetComponentsInChildren<Wheel>(true)) WheelSounds(*wheel, k);
}

}  // namespace EngineFx
