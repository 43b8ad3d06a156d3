/*
 * Turns a plain particle system into a burning car's smoke and hangs a fire under it. The system
 * passed in becomes the smoke itself, while flames, embers and a flickering light are built as new
 * objects below it. Embers and light are children of the flames, so the flames object is the one
 * switch for the whole fire, and it is left off at the end.
 */
#include "content/fx/CarFireLooks.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace CarFireLooks {
namespace {

// Makes a new material on every call, so flames and embers do not share one, though both use the
// default particle texture.
std::shared_ptr<Material> Look(const char* shader) {
    auto m = Material::Create(shader);
    m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    return m;
}

// Flickers the flames' light round its base intensity (two beating waves, never dark).
class FireFlicker final : public Behaviour {
public:
    // The brightest value the light can reach: the factor in Update stays between 0.5 and 1, so 3
    // gives a light between 1.5 and 3.
    float base = 3.f;

protected:
    void Update() override {
        Light* l = GetComponent<Light>();
        if (!l) return;
        t_ += Time::deltaTime();
        l->intensity = base * (0.75f + 0.15f * std::sin(t_ * 17.f) + 0.1f * std::sin(t_ * 29.f + 1.3f));
    }

private:
    float t_ = 0.f;
};

}  // namespace

void DressSmokeFire(ParticleSystem& smoke) {
    // Smoke: dark puffs that grow and turn lighter grey as they rise and drift.
    smoke.rateOverTime = 20.f;
    smoke.startColor = Color(0.24f, 0.23f, 0.22f, 1.f);
    smoke.colorOverLifetime = true;
    smoke.endColor = Color(0.58f, 0.58f, 0.6f);
    smoke.startSize = {0.5f, 0.9f};
    smoke.sizeOverLifetime = 4.f;
    smoke.startLifetime = {2.f, 3.2f};
    smoke.startSpeed = {1.f, 2.f};
    smoke.gravityModifier = -0.08f;
    smoke.shapeAngle = 12.f;
    smoke.shapeRadius = 0.35f;
    // Leaves room to spare: 20 a second living at most 3.2 s makes about 64 puffs at once.
    smoke.maxParticles = 100;

    // The flames: the first child, off until the car burns; switching it on starts them.
    GameObject* flames = GameObject::Create("Flames");
    flames->transform()->SetParent(smoke.transform(), false);
    // The settings go in through the callback because playOnAwake has to be known before the
    // component wakes.
    flames->AddComponent<ParticleSystem>([](ParticleSystem& f) {
        f.loop = true;
        f.playOnAwake = true;
        f.rateOverTime = 30.f;
        f.startColor = Color(1.f, 0.6f, 0.16f, 0.9f);
        f.colorOverLifetime = true;
        f.endColor = Color(0.85f, 0.15f, 0.03f);
        f.startSize = {0.5f, 1.f};
        f.sizeOverLifetime = 0.3f;
        f.startLifetime = {0.35f, 0.7f};
        f.startSpeed = {1.2f, 2.6f};
        f.gravityModifier = -0.05f;
        f.shapeAngle = 18.f;
        f.shapeRadius = 0.5f;
        f.maxParticles = 60;
        f.sortingOrder = 1;  // over the smoke
        // World space leaves the particles where they were born, so they trail when the car moves.
        f.simulationSpace = ParticleSystemSimulationSpace::World;
        f.SetSharedMaterial(Look("Particles/Additive"));
    });
    GameObject* embers = GameObject::Create("Embers");
    embers->transform()->SetParent(flames->transform(), false);
    embers->AddComponent<ParticleSystem>([](ParticleSystem& e) {
        e.loop = true;
        e.playOnAwake = true;
        e.rateOverTime = 8.f;
        e.startColor = Color(1.f, 0.75f, 0.3f, 1.f);
        e.startSize = {0.04f, 0.09f};
        e.startLifetime = {0.8f, 1.6f};
        e.startSpeed = {2.f, 4.f};
        e.gravityModifier = -0.1f;
        e.shapeAngle = 30.f;
        e.shapeRadius = 0.4f;
        e.maxParticles = 20;
        e.simulationSpace = ParticleSystemSimulationSpace::World;
        e.SetSharedMaterial(Look("Particles/Additive"));
    });
    GameObject* glow = GameObject::Create("Fire Light");
    glow->transform()->SetParent(flames->transform(), false);
    glow->transform()->SetLocalPosition({0.f, 0.f, 0.8f});  // the cone's axis is up
    glow->AddComponent<Light>([](Light& l) {
        l.type = LightType::Point;
        l.color = Color(1.f, 0.55f, 0.2f);
        l.range = 9.f;
        // Holds only until the first flicker: FireFlicker then overwrites it each frame from its
        // own base, also 3, so change both together.
        l.intensity = 3.f;
    });
    glow->AddComponent<FireFlicker>();
    flames->SetActive(false);
}

}  // namespace CarFireLooks
