/*
 * Turns two particle systems into staged effects: a blast with smoke, sparks, debris, a flash and
 * a scorch mark, and a tree that topples and sinks. The Dress functions attach a look component,
 * plus child parts for the blast. From then on each look polls its own system in LateUpdate and
 * acts on the frame it goes from stopped to playing. The blast's position is kept in gLastBlast,
 * which the tree look reads to pick its direction of fall. Scorch marks and falling trees are
 * separate objects, removed on their own timers.
 */
#include "content/fx/BlastLooks.h"

#include <algorithm>
#include <cmath>

#include "content/fx/SprayLook.h"
#include "content/world/Props.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"

namespace {

ContextLocal<Vector3> gLastBlast;

// Each call makes a new material and shares just the texture, so tinting one leaves the others
// alone.
std::shared_ptr<Material> ParticleLook(const char* shader) {
    auto m = Material::Create(shader);
    m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    return m;
}

// Built at the first scorch and shared by every later mark; changing its colour would recolour
// them all.
std::shared_ptr<Material> ScorchMaterial() {
    static ContextLocal<std::shared_ptr<Material>> mat;
    auto& m = mat.get();
    if (!m) {
        m = ParticleLook("Particles/Alpha Blended");
        m->name = "Scorch";
        m->SetColor(Color(0.05f, 0.04f, 0.03f, 0.85f));
    }
    return m;
}

struct Puff {
    const char* name;
    bool additive;
    int burst;
    float delay;  // seconds after the bang
    // DressExplosion gives the fireball 2, so the layers run smoke 0, debris 1, fireball 2, sparks
    // 3.
    int order;    // among the blast's parts at the same spot: higher draws over
    SprayLook look;
};

// The parts of a blast besides the fireball, each one burst per blast.
const Puff kPuffs[] = {
    {"Smoke", false, 22, 0.2f, 0,
     {{0.22f, 0.2f, 0.19f, 0.75f}, {0.5f, 0.5f, 0.52f, 1.f}, {1.f, 3.f}, {2.2f, 3.8f}, {1.8f, 3.f}, 3.2f, -0.06f, 55.f, 1.2f}},
    {"Sparks", true, 45, 0.f, 3,
     {{1.f, 0.9f, 0.5f, 1.f}, {1.f, 0.4f, 0.1f, 1.f}, {7.f, 16.f}, {0.5f, 1.3f}, {0.08f, 0.16f}, 0.6f, 1.f, 75.f, 0.3f}},
    {"Debris", false, 24, 0.f, 1,
     {{0.16f, 0.13f, 0.1f, 1.f}, {0.1f, 0.09f, 0.08f, 1.f}, {5.f, 11.f}, {1.f, 1.8f}, {0.12f, 0.3f}, 1.f, 1.4f, 60.f, 0.4f}},
};

// The child is named from the table because Go() finds it by that same name.
ParticleSystem* MakePuff(Transform* parent, const Puff& p) {
    GameObject* go = GameObject::Create(p.name);
    go->transform()->SetParent(parent, false);
    return go->AddComponent<ParticleSystem>([&](ParticleSystem& s) {
        s.loop = false;
        s.playOnAwake = false;
        // The cycle has to outlast the delay or the burst would never come: smoke bursts at 0.2 s
        // in a 0.3 s cycle.
        s.duration = p.delay + 0.1f;
        s.rateOverTime = 0.f;
        s.bursts = {{p.delay, p.burst}};
        s.sortingOrder = p.order;
        p.look.ApplyTo(s);
        s.SetSharedMaterial(ParticleLook(p.additive ? "Particles/Additive" : "Particles/Alpha Blended"));
    });
}

}  // namespace

// --- The explosion ------------------------------------------------------------------------------

Vector3 ExplosionLook::lastBlast() { return gLastBlast.get(); }

void ExplosionLook::LateUpdate() {
    // The effects manager plays the shared system (or a copy of it) where a blast goes off.
    const ParticleSystem* f = GetComponent<ParticleSystem>();
    const bool playing = f && f->isPlaying();
    // Only the change from stopped to playing counts, so a blast that plays for many frames fires
    // its parts and leaves its mark once.
    if (playing && !wasPlaying_) Go();
    wasPlaying_ = playing;
    if (Light* l = Flash()) {
        flashAge_ += Time::deltaTime();
        // The floor on flashTime avoids dividing by zero. The fade is squared: with the defaults,
        // at 0.175 s t is 0.5 and the intensity is 9 * 0.25 = 2.25. The initial age of 1e6 gives t
        // = 1, which keeps the light off until a blast.
        const float t = Mathf::Clamp01(flashAge_ / std::max(flashTime, 1e-3f));
        l->intensity = flashIntensity * (1.f - t) * (1.f - t);
        l->SetEnabled(t < 1.f);
    }
}

Light* ExplosionLook::Flash() const {
    Transform* t = transform()->Find("Flash");
    return t ? t->GetComponent<Light>() : nullptr;
}

void ExplosionLook::Go() {
    const Vector3 at = transform()->position();
    gLastBlast.get() = at;
    for (const Puff& puff : kPuffs) {
        Transform* part = transform()->Find(puff.name);
        if (ParticleSystem* p = part ? part->GetComponent<ParticleSystem>() : nullptr) p->Play();
    }
    // Restarts the fade; LateUpdate steps the flash right after this call, so the light comes on
    // in the same frame.
    flashAge_ = 0.f;
    Scorch(at);
}

void ExplosionLook::Scorch(Vector3 at) {
    // Starting 1 m up keeps the ray from beginning inside the ground. With a reach of 4 m, a blast
    // more than 3 m above any surface leaves no mark.
    const auto hit = Physics::Raycast(at + Vector3(0, 1.f, 0), Vector3::down, 4.f, Physics::kDefaultRaycastLayers);
    if (!hit) return;
    GameObject* mark = Primitives::CreatePrimitive(PrimitiveType::Quad, "Scorch");
    if (Collider* c = mark->GetComponent<Collider>()) Object::Destroy(c);
    // A quad faces -z: turned to lie on the ground, a few centimetres up against fighting.
    mark->transform()->SetPosition(hit->point + hit->normal * 0.04f);
    // The random spin is applied first, about the quad's own z axis, and then the quad is tilted
    // onto the surface. Swapping the factors would spin it about the world's z and lift it off the
    // ground.
    mark->transform()->SetRotation(Quaternion::FromToRotation(Vector3::back, hit->normal) *
                                   Quaternion::Euler(0, 0, Random::Range(0.f, 360.f)));
    mark->transform()->SetLocalScale(Vector3::one * scorchSize);
    auto* r = mark->GetComponent<MeshRenderer>();
    r->SetSharedMaterial(ScorchMaterial());
    r->shadowCastingMode = ShadowCastingMode::Off;
    Object::Destroy(mark, scorchLife);
}

// --- The falling tree -----------------------------------------------------------------------

namespace {

// Tips over about its foot, quicker as it goes (as a falling trunk does), lies still, then
// sinks into the ground and is gone.
class FallingTree final : public Behaviour {
public:
    Vector3 axis = Vector3::right;
    Quaternion upright;
    Vector3 foot;
    float fallTime = 1.3f, lieTime = 3.f, sinkTime = 1.5f;

protected:
    void Update() override {
        age_ += Time::deltaTime();
        const float t = Mathf::Clamp01(age_ / fallTime);
        // The squared time makes the fall speed up: halfway through fallTime the trunk has tipped
        // just 22 of its 88 degrees.
        const float angle = 88.f * t * t;
        // The tilt stands on the left so that it turns about a world axis, whatever heading the
        // tree had.
        transform()->SetRotation(Quaternion::AngleAxis(angle, axis) * upright);
        // Stays at 0 until the tree has fallen and lain; with the defaults it sinks from 4.3 s to
        // 5.8 s, 1.2 m in all.
        const float sink = Mathf::Clamp01((age_ - fallTime - lieTime) / sinkTime);
        transform()->SetPosition(foot + Vector3(0, -1.2f * sink, 0));
        if (age_ > fallTime + lieTime + sinkTime) Object::Destroy(gameObject());
    }

private:
    float age_ = 0.f;
};

}  // namespace

void TreeFallLook::LateUpdate() {
    const ParticleSystem* leaves = GetComponent<ParticleSystem>();
    const bool playing = leaves && leaves->isPlaying();
    const bool started = playing && !wasPlaying_;
    // Stored before the early returns, so a start that finds no tree is not tried again on the
    // next frame.
    wasPlaying_ = playing;
    if (!started) return;
    const Vector3 at = transform()->position();
    GameObject* tree = Props::TreeNear(at, 0.5f);
    if (!tree) return;
    const MeshFilter* filter = tree->GetComponent<MeshFilter>();
    const MeshRenderer* look = tree->GetComponent<MeshRenderer>();
    if (!filter || !look) return;
    GameObject* copy = GameObject::Create("Falling Tree");
    copy->SetLayer(tree->layer());
    copy->transform()->SetPosition(tree->transform()->position());
    copy->transform()->SetRotation(tree->transform()->rotation());
    // The copy has no parent, so it needs the tree's world scale to come out the same size.
    copy->transform()->SetLocalScale(tree->transform()->lossyScale());
    auto mesh = filter->sharedMesh();
    copy->AddComponent<MeshFilter>([&](MeshFilter& f) { f.SetSharedMesh(mesh); });
    copy->AddComponent<MeshRenderer>([&](MeshRenderer& r) { r.SetSharedMaterials(look->sharedMaterials()); });
    // It falls away from the blast (or any way when a car broke it).
    Vector3 away = at - ExplosionLook::lastBlast();
    // Flattened so that the tipping axis comes out level.
    away.y = 0;
    // The limits are squared distances: nearer than 0.1 m gives no usable direction, and a blast
    // over 20 m away is taken to have nothing to do with this tree.
    if (away.sqrMagnitude() < 0.01f || away.sqrMagnitude() > 400.f) away = Vector3::forward;
    away = away.normalized();
    copy->AddComponent<FallingTree>([&](FallingTree& f) {
        // Turning about up x away carries the treetop towards `away`: for away = forward the axis
        // is right, and up tips to forward.
        f.axis = Vector3::Cross(Vector3::up, away).normalized();
        f.upright = tree->transform()->rotation();
        f.foot = tree->transform()->position();
        f.fallTime = fallTime;
        f.lieTime = lieTime;
        f.sinkTime = sinkTime;
    });
}

namespace BlastLooks {

void DressExplosion(ParticleSystem& fireball) {
    // The fireball: slow, large, growing puffs from bright yellow to a deep red as they fade.
    fireball.startColor = Color(1.f, 0.62f, 0.22f, 0.7f);
    fireball.bursts = {{0.f, 28}};
    fireball.sortingOrder = 2;  // over the smoke that rises out of it
    fireball.colorOverLifetime = true;
    fireball.endColor = Color(0.6f, 0.12f, 0.04f, 1.f);
    fireball.sizeOverLifetime = 2.4f;
    fireball.startSpeed = {1.5f, 4.5f};
    fireball.startLifetime = {0.45f, 0.9f};
    fireball.startSize = {1.6f, 3.2f};
    fireball.shapeRadius = 0.8f;
    fireball.gravityModifier = -0.12f;
    Transform* t = fireball.transform();
    fireball.gameObject()->AddComponent<ExplosionLook>();
    for (const Puff& puff : kPuffs) MakePuff(t, puff);
    GameObject* flash = GameObject::Create("Flash");
    flash->transform()->SetParent(t, false);
    flash->transform()->SetLocalPosition({0, 0, 1.5f});  // the cone's axis is up: 1.5 m above the blast
    flash->AddComponent<Light>([](Light& l) {
        l.type = LightType::Point;
        l.color = Color(1.f, 0.7f, 0.35f);
        l.range = 22.f;
        // Dark and disabled until ExplosionLook::LateUpdate, which sets both intensity and enabled
        // state, runs a flash.
        l.intensity = 0.f;
    })->SetEnabled(false);
}

void DressTreeBreak(ParticleSystem& leaves) { leaves.gameObject()->AddComponent<TreeFallLook>(); }

}  // namespace BlastLooks
