/*
 * Builds the small scene pieces that weapon models and effects are made of. Paint and Glow take
 * their materials from one cache, and Part hangs a posed primitive wearing such a material under a
 * parent. MuzzleFlash assembles a flash from Part and Glow and hands it back switched off, for its
 * user to show. Shells and Smoke both start from Puffs, which sets up a silent one-shot emitter,
 * and then fill in the burst, speed, size and gravity that make them differ.
 */
#include "content/weapons/WeaponParts.h"

#include <map>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace WeaponParts {
namespace {

// The material handed out is shared, so changing it repaints every part that wears it. Colours
// match on their exact floats, and the shader goes into the key as a std::string so that it is
// compared by its text and not by its pointer.
std::shared_ptr<Material> Cached(Color c, const char* shader) {
    // One material per colour and shader for the whole run.
    static std::map<std::tuple<float, float, float, float, std::string>, std::shared_ptr<Material>> cache;
    auto& m = cache[{c.r, c.g, c.b, c.a, shader}];
    if (!m) {
        m = Material::Create(shader);
        m->SetColor(c);
    }
    return m;
}

}  // namespace

std::shared_ptr<Material> Paint(Color c) { return Cached(c, "Mobile/Diffuse"); }

std::shared_ptr<Material> Glow(Color c) {
    auto m = Cached(c, "Particles/Additive");
    // The first call for a colour finds no texture and sets one; later calls get the cached
    // material with it already in place.
    if (!m->mainTexture()) m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    return m;
}

GameObject* Part(PrimitiveType type, const std::string& name, Transform* parent, Vector3 pos, Vector3 scale,
                 Vector3 euler, const std::shared_ptr<Material>& mat) {
    GameObject* go = Primitives::CreatePrimitive(type, name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    if (MeshRenderer* r = go->GetComponent<MeshRenderer>()) {
        r->SetSharedMaterial(mat);
        // Parts are small pieces of a held or displayed weapon, so they are kept out of the shadow
        // pass.
        r->shadowCastingMode = ShadowCastingMode::Off;
    }
    return go;
}

// Flat tangents ease the value into and out of each key without overshoot, and two neighbouring
// keys of equal value hold still between them. Keys are passed on in the order given, so list them
// by time.
AnimationCurve Curve(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<Keyframe> k;
    for (const auto& [t, v] : keys) k.push_back({t, v, 0.f, 0.f});
    return AnimationCurve(std::move(k));
}

Transform* MuzzleFlash(Transform* parent, Vector3 pos, float size) {
    GameObject* flash = GameObject::Create("Muzzle Flash");
    flash->transform()->SetParent(parent, false);
    flash->transform()->SetLocalPosition(pos);
    const auto hot = Glow(Color(1.f, 0.55f, 0.12f, 1.f));
    const auto core = Glow(Color(1.f, 0.82f, 0.4f, 1.f));
    // Three quads crossed along the barrel, seen from the side, and one facing the eye.
    for (int i = 0; i < 3; ++i) {
        // Centred half a length ahead so that the flash starts at the muzzle: for size 0.18 the
        // centre is at 0.09 and the petal is 0.18 long and 0.081 wide.
        Part(PrimitiveType::Quad, "Petal", flash->transform(), {0.f, 0.f, size * 0.5f}, {size * 0.45f, size, 1.f},
             {90.f, 0.f, 60.f * static_cast<float>(i)}, hot);
        Part(PrimitiveType::Quad, "Petal Back", flash->transform(), {0.f, 0.f, size * 0.5f},
             {size * 0.45f, size, 1.f}, {-90.f, 0.f, 60.f * static_cast<float>(i)}, hot);
    }
    Part(PrimitiveType::Quad, "Star", flash->transform(), {0.f, 0.f, 0.02f}, {size * 0.9f, size * 0.9f, 1.f},
         {0.f, 180.f, 45.f}, core);
    // One centimetre in front of the star, so the two quads do not share a plane.
    Part(PrimitiveType::Quad, "Star Cross", flash->transform(), {0.f, 0.f, 0.03f}, {size * 0.6f, size * 0.6f, 1.f},
         {0.f, 180.f, 0.f}, hot);
    flash->SetActive(false);
    return flash->transform();
}

// With a zero emission rate nothing comes out until the caller adds bursts and plays the system.
// World space leaves emitted particles behind when the gun moves on.
ParticleSystem* Puffs(const char* name, Transform* parent, Vector3 pos, Vector3 euler, Color c, bool additive,
                      float duration) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    return go->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        p.loop = false;
        p.playOnAwake = false;
        p.duration = duration;
        p.rateOverTime = 0.f;
        p.startColor = c;
        p.simulationSpace = ParticleSystemSimulationSpace::World;
        // A fresh material for each emitter, outside the cache; the tint comes from startColor
        // instead.
        auto m = Material::Create(additive ? "Particles/Additive" : "Particles/Alpha Blended");
        m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
        p.SetSharedMaterial(m);
    });
}

ParticleSystem* Shells(Transform* parent, Vector3 pos) {
    // The 90 degree yaw turns the emitter to the right and the -30 pitch tips it upward, so a case
    // hops out before full gravity pulls it down.
    ParticleSystem* p = Puffs("Shells", parent, pos, {-30.f, 90.f, 0.f}, Color(0.95f, 0.75f, 0.3f, 1.f), false, 0.1f);
    p->bursts = {{0.f, 1}};
    p->startSpeed = ParticleRange(2.f, 3.f);
    p->startLifetime = ParticleRange(0.5f, 0.7f);
    p->startSize = ParticleRange(0.015f, 0.02f);
    p->gravityModifier = 1.f;
    p->shapeAngle = 10.f;
    p->fadeOut = false;
    return p;
}

// Pitched almost straight up; the slightly negative gravity keeps the three puffs rising as they
// slow to nothing else.
ParticleSystem* Smoke(Transform* parent, Vector3 pos) {
    ParticleSystem* p = Puffs("Smoke", parent, pos, {-80.f, 0.f, 0.f}, Color(0.8f, 0.8f, 0.8f, 0.35f), false, 0.1f);
    p->bursts = {{0.f, 3}};
    p->startSpeed = ParticleRange(0.2f, 0.5f);
    p->startLifetime = ParticleRange(0.5f, 0.9f);
    p->startSize = ParticleRange(0.05f, 0.12f);
    p->gravityModifier = -0.05f;
    p->shapeAngle = 20.f;
    return p;
}

}  // namespace WeaponParts
