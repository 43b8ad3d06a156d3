/*
 * Gives a finished car its tyre marks, debris, sparks and skid sound. Fit walks the wheels and
 * hands each one a TireMarkCreate with both material sets, a spark emitter and, at the front, the
 * ground debris; it then hangs one silent looping source with a TireScreech on the car. Materials
 * and debris are matched to the ground by their place in the list, so every list must keep the
 * surface table's order. SkidSmoke stands apart and makes a single emitter for its caller.
 */
#include "content/vehicles/TyreMarks.h"

#include <array>
#include <memory>
#include <vector>

#include "content/vehicles/SurfaceTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/TireMarkCreate.h"
#include "vehicles/TireScreech.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace TyreMarks {
namespace {

std::shared_ptr<Material> MarkMaterial(Color c) {
    // Lit so marks darken with the road at night; vertex alpha fades each segment.
    auto m = Material::Create("Legacy Shaders/Transparent/Diffuse");
    m->SetColor(c);
    return m;
}

// Rubber on each ground kind, in surface-table order: black on tarmac and slabs, torn turf,
// dark ruts in dirt and sand, a grey smear on steel.
const std::vector<std::shared_ptr<Material>>& TyreMaterials() {
    // Built on the first call and then shared by every fitted wheel, so changing one of these
    // materials at run time changes the marks of all cars.
    static const std::vector<std::shared_ptr<Material>> m = {
        MarkMaterial({0.03f, 0.03f, 0.03f, 0.6f}), MarkMaterial({0.06f, 0.06f, 0.06f, 0.55f}),
        MarkMaterial({0.2f, 0.16f, 0.08f, 0.85f}),  MarkMaterial({0.28f, 0.2f, 0.12f, 0.8f}),
        MarkMaterial({0.45f, 0.36f, 0.22f, 0.7f}),  MarkMaterial({0.12f, 0.12f, 0.13f, 0.7f}),
    };
    return m;
}

// A bare rim scores pale scratches into hard ground and a thin groove into soft.
const std::vector<std::shared_ptr<Material>>& RimMaterials() {
    // Must match TyreMaterials entry for entry: the third is turf in both, the sixth steel.
    static const std::vector<std::shared_ptr<Material>> m = {
        MarkMaterial({0.62f, 0.62f, 0.6f, 0.7f}), MarkMaterial({0.66f, 0.66f, 0.64f, 0.7f}),
        MarkMaterial({0.16f, 0.12f, 0.06f, 0.8f}), MarkMaterial({0.22f, 0.16f, 0.1f, 0.8f}),
        MarkMaterial({0.35f, 0.28f, 0.18f, 0.7f}), MarkMaterial({0.8f, 0.8f, 0.82f, 0.8f}),
    };
    return m;
}

std::shared_ptr<Material> ParticleMat(bool additive) {
    auto m = Material::Create(additive ? "Particles/Additive" : "Particles/Alpha Blended");
    // Borrows only the soft dot texture from the default particle material. The material itself is
    // new, so the blending can differ without touching the default.
    m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    return m;
}

// The settings that differ between emitters; Emitter fills in the ones they have in common.
struct Puff {
    const char* name;
    Color color;
    float rate;  // particles a second at full strength
    ParticleRange speed, lifetime, size;
    float gravity, grow;
};

// The front wheels' debris by ground kind (metal throws none: its sparks come from the rim).
const std::array<Puff, 5> kFrontDebris = {{
    {"Tyre Smoke", {0.82f, 0.82f, 0.82f, 0.45f}, 26.f, {0.4f, 1.2f}, {0.9f, 1.6f}, {0.35f, 0.6f}, -0.05f, 3.f},
    {"Tyre Smoke", {0.8f, 0.8f, 0.78f, 0.4f}, 22.f, {0.4f, 1.2f}, {0.8f, 1.4f}, {0.3f, 0.55f}, -0.05f, 3.f},
    {"Turf", {0.25f, 0.4f, 0.12f, 0.95f}, 30.f, {1.5f, 3.f}, {0.4f, 0.8f}, {0.05f, 0.1f}, 1.f, 1.f},
    {"Dust", {0.55f, 0.45f, 0.32f, 0.55f}, 24.f, {0.6f, 1.6f}, {0.8f, 1.5f}, {0.3f, 0.6f}, 0.f, 2.5f},
    {"Sand Spray", {0.8f, 0.7f, 0.5f, 0.8f}, 36.f, {1.5f, 3.5f}, {0.4f, 0.9f}, {0.06f, 0.12f}, 1.f, 1.f},
}};

ParticleSystem* Emitter(Transform* parent, const Puff& p, bool additive) {
    GameObject* go = GameObject::Create(p.name);
    go->transform()->SetParent(parent, false);
    // A fixed drop below the parent's origin, towards the ground; it does not follow the tyre's
    // radius.
    go->transform()->SetLocalPosition({0, -0.5f, 0});
    // Mostly up, a little out along the axle.
    go->transform()->SetLocalRotation(Quaternion::Euler(-60.f, 0, 0));
    return go->AddComponent<ParticleSystem>([&](ParticleSystem& s) {
        s.loop = true;
        s.playOnAwake = true;
        s.rateOverTime = p.rate;
        s.startColor = p.color;
        s.startSpeed = p.speed;
        s.startLifetime = p.lifetime;
        s.startSize = p.size;
        s.gravityModifier = p.gravity;
        s.sizeOverLifetime = p.grow;
        s.shapeAngle = 35.f;
        s.shapeRadius = 0.15f;
        // Room to spare at the rates used here: the densest, the skid smoke, has about 34 x 2.2 =
        // 75 particles alive.
        s.maxParticles = 120;
        // Particles stay where they were thrown instead of being dragged along with the moving
        // wheel.
        s.simulationSpace = ParticleSystemSimulationSpace::World;
        s.shadowCastingMode = ShadowCastingMode::Off;
        s.SetSharedMaterial(ParticleMat(additive));
    });
}

void FitWheel(Wheel* w) {
    Transform* wt = w->transform();
    // The wheel's parent is tested, not the wheel, whose own position is relative to that parent.
    // A parent at z = 0 counts as front, and a wheel with no parent as rear.
    const bool front = wt->parent() && wt->parent()->localPosition().z >= 0.f;
    std::vector<Ref<ParticleSystem>> debris;
    if (front) {
        // One emitter for each entry, in order, so the index in the list is still the ground kind.
        // A rear wheel keeps an empty list.
        for (const Puff& p : kFrontDebris) debris.emplace_back(Emitter(wt, p, false));
    }
    // Sparks fly back off a bare rim grinding on hard ground.
    const Puff sparkPuff{"Rim Sparks", {1.f, 0.75f, 0.3f, 1.f}, 90.f, {3.f, 7.f}, {0.15f, 0.35f}, {0.03f, 0.06f}, 1.2f, 0.5f};
    ParticleSystem* sparks = Emitter(wt, sparkPuff, true);
    sparks->renderMode = ParticleSystemRenderMode::Stretch;
    sparks->velocityScale = 0.04f;
    w->gameObject()->AddComponent<TireMarkCreate>([&](TireMarkCreate& t) {
        t.slipThreshold = kSlipThreshold;
        t.tireMarkMaterials = TyreMaterials();
        t.rimMarkMaterials = RimMaterials();
        t.debrisParticles = debris;
        t.sparks = sparks;
    });
}

}  // namespace

GameObject* SkidSmoke(Transform* parent) {
    const Puff p{"Skid Smoke", {0.85f, 0.85f, 0.85f, 0.5f}, 34.f, {0.6f, 1.6f}, {1.2f, 2.2f}, {0.4f, 0.7f}, -0.06f, 3.5f};
    ParticleSystem* s = Emitter(parent, p, false);
    // Undoes the drop made in Emitter, so the smoke starts at the parent itself; the upward tilt
    // remains.
    s->transform()->SetLocalPosition({});
    s->shapeAngle = 25.f;
    s->gameObject()->SetActive(false);
    return s->gameObject();
}

void Fit(GameObject* car) {
    // A null car, or one without a VehicleParent, is left untouched and gets no screech either.
    // The wheels must already be in the parent's list, as later ones are not picked up.
    VehicleParent* vp = car ? car->GetComponent<VehicleParent>() : nullptr;
    if (!vp) return;
    for (const Ref<Wheel>& ref : vp->wheels) {
        if (Wheel* w = ref.get()) FitWheel(w);
    }
    GameObject* screech = GameObject::Create("Tire Screech");
    screech->transform()->SetParent(car->transform(), false);
    screech->AddComponent<AudioSource>([](AudioSource& s) {
        s.playOnAwake = false;
        s.loop = true;
        s.spatialBlend = 1.f;
        s.minDistance = 5.f;
        s.maxDistance = 80.f;
        // Silent and not started, so adding the source makes no sound by itself.
        s.volume = 0.f;
    });
    // Comes after the source, so the AudioSource is already on the same object.
    screech->AddComponent<TireScreech>();
}

}  // namespace TyreMarks
