#include "content/online/MatchEffects.h"

#include "content/fx/BlastLooks.h"
#include "content/fx/BloodLooks.h"
#include "content/online/maps/ParkourPlayGround.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "online/match/MPFxManager.h"

namespace MatchEffects {
namespace {

constexpr Color C(float r, float g, float b, float a = 1.f) { return {r, g, b, a}; }

enum class Blend { Additive, Alpha };

struct PsSpec {
    const char* name;
    Ref<ParticleSystem> MPFxManager::*field;
    Blend blend;
    Color color;
    int burst;  // particles per play (the hit emits one itself)
    ParticleRange speed, lifetime, size;
    float gravity, angle;
};

// Each system fires one burst where it is moved to and played; the cone opens upwards.
const PsSpec kSystems[] = {
    // One bright fleck per bullet hit, thrown off the surface and falling.
    {"Hit Sparks", &MPFxManager::hitPs, Blend::Additive, C(1.f, 0.86f, 0.5f), 0, {2.f, 4.f}, {0.25f, 0.4f},
     {0.26f, 0.42f}, 1.2f, 35.f},
    {"Clap", &MPFxManager::clapPs, Blend::Alpha, C(1.f, 1.f, 1.f), 12, {1.f, 2.5f}, {0.3f, 0.5f}, {0.2f, 0.4f}, 0.f,
     80.f},
    {"Blood", &MPFxManager::bloodPs, Blend::Alpha, C(0.55f, 0.02f, 0.03f), 24, {1.5f, 4.f}, {0.4f, 0.8f},
     {0.06f, 0.16f}, 1.5f, 40.f},
    {"Explosion", &MPFxManager::explosionPs, Blend::Additive, C(1.f, 0.55f, 0.15f), 60, {4.f, 11.f}, {0.5f, 1.2f},
     {1.5f, 3.5f}, -0.15f, 70.f},
    // Splinters of bare and white-painted wood, big and dark enough to read against the
    // yard's pale floor and the sky.
    {"Fence Splinters", &MPFxManager::fencePs, Blend::Alpha, C(0.5f, 0.34f, 0.18f), 56, {3.5f, 8.f}, {1.f, 1.8f},
     {0.16f, 0.36f}, 1.2f, 65.f},
    {"Tree Break", &MPFxManager::treePs, Blend::Alpha, C(0.3f, 0.55f, 0.2f), 40, {2.f, 5.f}, {1.f, 2.f},
     {0.1f, 0.25f}, 0.3f, 70.f},
    {"Rainbow Burst", &MPFxManager::rainbowXplosion, Blend::Additive, C(0.95f, 0.35f, 0.9f), 90, {4.f, 9.f},
     {0.8f, 1.6f}, {0.2f, 0.45f}, 0.2f, 90.f},
};

std::shared_ptr<Material> ParticleMaterial(Blend blend) {
    auto m = Material::Create(blend == Blend::Additive ? "Particles/Additive" : "Particles/Alpha Blended");
    m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    return m;
}

// The parts of a firework's shell: every one a single burst, thrown all round (the cone
// opened to a sphere), in world space so the stars stay where they flew.
struct ShellPart {
    const char* name;
    Blend blend;
    bool tinted;  // takes the shell's colour; else its own
    Color color, end;
    int burst;
    ParticleRange speed, lifetime, size;
    float gravity, shrink;
    bool streak;
};
const ShellPart kShell[] = {
    // A hot white core, gone in a blink.
    {"Flash", Blend::Additive, false, C(1.f, 0.97f, 0.9f), C(1.f, 0.9f, 0.7f), 5, {0.f, 0.3f}, {0.1f, 0.16f},
     {1.2f, 1.8f}, 0.f, 1.5f, false},
    // The stars, all flung at one speed so they open as a clean ball; drawn over the sky in
    // their full colour (a daylight sky washes out what only adds light).
    {"Stars", Blend::Alpha, true, C(1.f, 1.f, 1.f), C(1.f, 1.f, 1.f), 220, {3.f, 3.3f}, {1.3f, 1.8f},
     {0.3f, 0.4f}, 0.1f, 0.5f, true},
    // Their glow: the same stars softer and larger, added on top.
    {"Glow", Blend::Additive, true, C(1.f, 1.f, 1.f), C(1.f, 1.f, 1.f), 90, {2.9f, 3.2f}, {1.f, 1.4f},
     {0.8f, 1.1f}, 0.1f, 0.4f, false},
    // Gold glitter that hangs on and falls after the stars.
    {"Glitter", Blend::Additive, false, C(1.f, 0.86f, 0.45f), C(1.f, 0.55f, 0.15f), 90, {0.8f, 2.8f},
     {1.8f, 2.8f}, {0.14f, 0.22f}, 0.3f, 0.6f, false},
};

}  // namespace

void Firework(Transform* point, Color colour) {
    if (!point) return;
    static const auto additive = ParticleMaterial(Blend::Additive);
    static const auto alpha = ParticleMaterial(Blend::Alpha);
    for (const ShellPart& s : kShell) {
        GameObject* go = GameObject::Create(s.name);
        go->transform()->SetParent(point, false);
        go->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
            p.loop = false;
            p.playOnAwake = false;
            p.duration = 0.1f;
            p.rateOverTime = 0.f;
            p.bursts = {{0.f, s.burst}};
            p.startSpeed = s.speed;
            p.startLifetime = s.lifetime;
            p.startSize = s.size;
            // Tinted parts burn in the shell's colour and deepen as they die.
            p.startColor = s.tinted ? colour : s.color;
            p.colorOverLifetime = true;
            p.endColor = s.tinted ? Color(colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f) : s.end;
            p.sizeOverLifetime = s.shrink;
            p.gravityModifier = s.gravity;
            p.shapeAngle = 180.f;
            p.shapeRadius = 0.05f;
            p.simulationSpace = ParticleSystemSimulationSpace::World;
            if (s.streak) {
                p.renderMode = ParticleSystemRenderMode::Stretch;
                p.lengthScale = 1.f;
                p.velocityScale = 0.12f;
            }
            p.SetSharedMaterial(s.blend == Blend::Additive ? additive : alpha);
        });
    }
}

MPFxManager* Build() {
    GameObject* go = GameObject::Create("MP Fx Manager");
    const auto additive = ParticleMaterial(Blend::Additive);
    const auto alpha = ParticleMaterial(Blend::Alpha);
    return go->AddComponent<MPFxManager>([&](MPFxManager& fx) {
        for (const PsSpec& s : kSystems) {
            GameObject* ps = GameObject::Create(s.name);
            ps->transform()->SetParent(go->transform(), false);
            ps->transform()->SetRotation(Quaternion::Euler(-90.f, 0.f, 0.f));
            fx.*s.field = ps->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
                p.loop = false;
                p.playOnAwake = false;
                p.duration = 0.1f;
                p.rateOverTime = 0.f;
                if (s.burst > 0) p.bursts = {{0.f, s.burst}};
                p.startSpeed = s.speed;
                p.startLifetime = s.lifetime;
                p.startSize = s.size;
                p.startColor = s.color;
                p.gravityModifier = s.gravity;
                p.shapeAngle = s.angle;
                p.simulationSpace = ParticleSystemSimulationSpace::World;
                p.SetSharedMaterial(s.blend == Blend::Additive ? additive : alpha);
            });
        }
        // The blast: fireball, flash, smoke, sparks, debris and a scorch mark; the tree
        // falls over; the blood sprays, mists and spatters.
        BlastLooks::DressExplosion(*fx.explosionPs);
        // In the yard's bright daylight a full fireball burns out to white: thinner puffs
        // keep their orange and let the smoke and debris show through.
        fx.explosionPs->startColor = C(1.f, 0.5f, 0.16f, 0.42f);
        fx.explosionPs->bursts = {{0.f, 20}};
        // It counts as busy while its fireball burns: a second blast in that time gets a copy
        // rather than pulling this one away mid-burn.
        fx.explosionPs->duration = 1.2f;
        Transform* blast = fx.explosionPs->transform();
        if (Transform* t = blast->Find("Smoke")) {
            // A dark column that climbs out of the fire and spreads, seen across the yard.
            ParticleSystem* smoke = t->GetComponent<ParticleSystem>();
            smoke->startColor = C(0.16f, 0.15f, 0.14f, 0.85f);
            smoke->endColor = C(0.55f, 0.55f, 0.56f);
            smoke->startSize = {1.8f, 3.2f};
            smoke->startSpeed = {1.5f, 3.5f};
            smoke->startLifetime = {2.5f, 4.f};
            smoke->gravityModifier = -0.1f;
            smoke->bursts = {{0.08f, 30}};
        }
        if (Transform* t = blast->Find("Debris")) {
            // Chunks of whatever it went off by, thrown high and falling back.
            ParticleSystem* debris = t->GetComponent<ParticleSystem>();
            debris->startSize = {0.14f, 0.34f};
            debris->startSpeed = {6.f, 13.f};
            debris->bursts = {{0.f, 34}};
        }
        if (auto* look = fx.explosionPs->GetComponent<ExplosionLook>()) {
            // Daylight drowns a short flash: this one is brighter, reaches further across
            // the yard's floor and dies away more slowly.
            look->flashIntensity = 14.f;
            look->flashTime = 0.6f;
        }
        if (Transform* t = blast->Find("Flash")) {
            t->SetLocalPosition({0.f, 0.f, 1.f});  // nearer the ground it lights
            if (Light* l = t->GetComponent<Light>()) l->range = 30.f;
        }
        // The splinters turn from bare wood to the fence's white paint as they fly, so both
        // show.
        fx.fencePs->colorOverLifetime = true;
        fx.fencePs->endColor = C(0.95f, 0.93f, 0.88f);
        BlastLooks::DressTreeBreak(*fx.treePs);
        BloodLooks::DressBlood(*fx.bloodPs);
        // The rainbow burst runs through the colours over its life.
        fx.rainbowXplosion->colorOverLifetime = true;
        fx.rainbowXplosion->endColor = C(0.2f, 0.85f, 1.f);
        fx.UltraMats = ParkourPlayGround::QualityMaterials();
    });
}

}  // namespace MatchEffects
