#include "content/fx/EngineParticles.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace EngineParticles {
namespace {

// One material per look and engine context, shared by every car.
std::shared_ptr<Material> Look(ContextLocal<std::shared_ptr<Material>>& slot, const char* shader, const char* name) {
    auto& m = slot.get();
    if (!m) {
        m = Material::Create(shader);
        m->name = name;
        m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    }
    return m;
}

ContextLocal<std::shared_ptr<Material>> gFlameMat, gSmokeMat;

// A particle system on a new child, set up by `init` before it wakes (and maybe plays).
template <class Init>
ParticleSystem* Child(Transform* parent, const char* name, Vector3 at, Vector3 euler, Init&& init) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalEulerAngles(euler);
    return go->AddComponent<ParticleSystem>(std::forward<Init>(init));
}

}  // namespace

Flame ExhaustFlame(Transform* pipe, float length) {
    auto mat = Look(gFlameMat, "Particles/Additive", "Exhaust Flame");
    // The flame rides with the car (local space): at speed a world-space flame would smear
    // metres behind the pipe instead of standing out of it. Particles are short-lived and
    // fast, and shrink as they go, so each layer reads as a tapering tongue.
    auto common = [&](ParticleSystem& s) {
        s.playOnAwake = false;
        s.loop = true;
        s.simulationSpace = ParticleSystemSimulationSpace::Local;
        s.fadeOut = true;
        s.colorOverLifetime = true;
        s.SetSharedMaterial(mat);
    };
    Flame f;
    f.tongue = Child(pipe, "Boost Flame", Vector3::zero, Vector3::zero, [&](ParticleSystem& s) {
        common(s);
        s.rateOverTime = 220.f;
        s.maxParticles = 120;
        s.startLifetime = {0.1f * length, 0.18f * length};
        s.startSpeed = {7.f, 10.f};
        s.startSize = {0.2f * length, 0.32f * length};
        s.sizeOverLifetime = 0.35f;
        s.startColor = Color(1.f, 0.62f, 0.22f, 0.9f);
        s.endColor = Color(0.9f, 0.18f, 0.04f);
        s.shapeAngle = 4.f;
        s.shapeRadius = 0.03f;
        s.sortingOrder = 1;
    });
    f.core = Child(pipe, "Boost Flame Core", Vector3::zero, Vector3::zero, [&](ParticleSystem& s) {
        common(s);
        s.rateOverTime = 160.f;
        s.maxParticles = 60;
        s.startLifetime = {0.05f * length, 0.09f * length};
        s.startSpeed = {5.f, 7.f};
        s.startSize = {0.12f * length, 0.18f * length};
        s.sizeOverLifetime = 0.5f;
        s.startColor = Color(0.75f, 0.85f, 1.f, 1.f);
        s.endColor = Color(1.f, 0.75f, 0.4f);
        s.shapeAngle = 3.f;
        s.shapeRadius = 0.015f;
        s.sortingOrder = 2;
    });
    return f;
}

ParticleSystem* EngineSmoke(Transform* parent, Vector3 at, float size) {
    // Pointing up out of the bonnet; world space, so it trails behind a moving car.
    return Child(parent, "Engine Smoke", at, {-90.f, 0.f, 0.f}, [&](ParticleSystem& s) {
        s.playOnAwake = true;
        s.loop = true;
        s.simulationSpace = ParticleSystemSimulationSpace::World;
        s.rateOverTime = kSmokeRate;
        s.maxParticles = 200;
        s.startLifetime = {1.6f, 2.6f};
        s.startSpeed = {0.8f, 1.6f};
        s.startSize = {0.35f * size, 0.6f * size};
        s.sizeOverLifetime = 4.f;
        s.gravityModifier = -0.04f;  // warm smoke keeps rising
        s.startColor = Color(0.16f, 0.15f, 0.15f, 0.7f);
        s.colorOverLifetime = true;
        s.endColor = Color(0.45f, 0.45f, 0.47f);
        s.shapeAngle = 20.f;
        s.shapeRadius = 0.35f * size;
        s.SetSharedMaterial(Look(gSmokeMat, "Particles/Alpha Blended", "Engine Smoke"));
    });
}

}  // namespace EngineParticles
