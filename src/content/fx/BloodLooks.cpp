#include "content/fx/BloodLooks.h"

// Sections: the splat pictures; the particles; the blood look; the pool under a corpse.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "content/fx/SprayLook.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "population/ManAI.h"

namespace {

// --- The splat pictures -------------------------------------------------------------------------

float Smooth(float edge0, float edge1, float x) {
    const float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.f - 2.f * t);
}

// A blot with a wavy rim and, for a splat, droplets thrown round it. Thin blood at the rim is
// lighter than the thick middle; the material gives the colour.
std::shared_ptr<Texture2D> Blot(unsigned seed, float wobble, int droplets, const char* name) {
    constexpr int kSize = 96;
    std::minstd_rand rng(seed);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    float phase[4], amp[4];
    const int lobes[4] = {3, 5, 7, 11};
    for (int k = 0; k < 4; ++k) {
        phase[k] = u(rng) * 6.2832f;
        amp[k] = wobble * (0.5f + 0.5f * u(rng)) / (1.f + 0.6f * k);
    }
    struct Drop { float x, y, r; };
    std::vector<Drop> drops;
    for (int j = 0; j < droplets; ++j) {
        const float a = u(rng) * 6.2832f, d = 0.62f + 0.3f * u(rng);
        drops.push_back({std::cos(a) * d, std::sin(a) * d, 0.03f + 0.05f * u(rng)});
    }
    auto tex = std::make_shared<Texture2D>(kSize, kSize);
    tex->name = name;
    tex->wrapMode = TextureWrapMode::Clamp;
    const float base = 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2.f - 1.f, dy = (y + 0.5f) / kSize * 2.f - 1.f;
            const float r = std::sqrt(dx * dx + dy * dy), ang = std::atan2(dy, dx);
            float rim = base;
            for (int k = 0; k < 4; ++k) rim += base * amp[k] * std::sin(lobes[k] * ang + phase[k]);
            float a = 1.f - Smooth(rim - 0.03f, rim + 0.01f, r);
            float shade = 0.72f + 0.28f * Smooth(rim * 0.35f, rim, r);
            for (const Drop& d : drops) {
                const float dd = std::sqrt((dx - d.x) * (dx - d.x) + (dy - d.y) * (dy - d.y));
                const float da = 1.f - Smooth(d.r - 0.02f, d.r + 0.01f, dd);
                if (da > a) shade = 1.f;
                a = std::max(a, da);
            }
            tex->SetPixel(x, y, Color(shade, shade, shade, a));
        }
    }
    tex->Apply();
    return tex;
}

struct DecalMats {
    std::vector<std::shared_ptr<Material>> splats;
    std::shared_ptr<Material> pool;
};

// Lit, so a splat darkens at night and lies in the shadows of what stands over it.
std::shared_ptr<Material> DecalMaterial(const std::shared_ptr<Texture2D>& tex, Color tint, const char* name) {
    auto m = Material::Create("Legacy Shaders/Transparent/Diffuse");
    m->name = name;
    m->SetMainTexture(tex);
    m->SetColor(tint);
    return m;
}

const DecalMats& Decals() {
    static ContextLocal<DecalMats> mats;
    DecalMats& m = mats.get();
    if (m.pool) return m;
    const Color fresh(0.42f, 0.02f, 0.03f, 0.95f);
    for (unsigned seed : {11u, 29u, 47u}) m.splats.push_back(DecalMaterial(Blot(seed, 0.22f, 7, "Blood Splat"), fresh, "Blood Splat"));
    m.pool = DecalMaterial(Blot(5u, 0.12f, 3, "Blood Pool"), Color(0.3f, 0.01f, 0.02f, 0.97f), "Blood Pool");
    return m;
}

// The first static surface below `from`: people, limbs, cars and props on bodies are passed
// through, so blood lands on the street and not on a corpse's back.
std::optional<RaycastHit> GroundBelow(Vector3 from, float reach) {
    std::vector<RaycastHit> hits =
        Physics::RaycastAll(from, Vector3::down, reach, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& h : hits) {
        const Collider* c = h.collider.get();
        if (c && !c->attachedRigidbody()) return h;
    }
    return std::nullopt;
}

// A flat picture on the ground, `lift` metres up along the normal against fighting the road.
GameObject* Decal(const char* name, const RaycastHit& ground, float lift, const std::shared_ptr<Material>& mat, int order) {
    GameObject* mark = Primitives::CreatePrimitive(PrimitiveType::Quad, name);
    if (Collider* c = mark->GetComponent<Collider>()) Object::Destroy(c);
    mark->transform()->SetPosition(ground.point + ground.normal * lift);
    // A quad faces -z: turned to lie on the ground, at a random turn so no two look alike.
    mark->transform()->SetRotation(Quaternion::FromToRotation(Vector3::back, ground.normal) *
                                   Quaternion::Euler(0.f, 0.f, Random::Range(0.f, 360.f)));
    auto* r = mark->GetComponent<MeshRenderer>();
    r->SetSharedMaterial(mat);
    r->shadowCastingMode = ShadowCastingMode::Off;
    r->sortingOrder = order;
    return mark;
}

// --- The particles ------------------------------------------------------------------------------

struct Spray {
    const char* name;
    int count;
    SprayLook look;
};

// Emitted at every burst. The drops are the system's own (first row).
const Spray kSprays[] = {
    {"Drops", 30, {{0.66f, 0.02f, 0.04f, 1.f}, {0.32f, 0.f, 0.01f, 1.f}, {2.f, 6.f}, {0.4f, 0.8f}, {0.05f, 0.12f}, 0.7f, 1.6f, 28.f, 0.05f}},
    {"Mist", 14, {{0.75f, 0.06f, 0.07f, 0.6f}, {0.45f, 0.02f, 0.03f, 1.f}, {0.8f, 2.2f}, {0.3f, 0.55f}, {0.2f, 0.4f}, 2.5f, 0.15f, 40.f, 0.08f}},
    {"Heavy Drops", 10, {{0.5f, 0.01f, 0.02f, 1.f}, {0.28f, 0.f, 0.01f, 1.f}, {3.f, 6.f}, {0.6f, 1.1f}, {0.08f, 0.15f}, 0.8f, 2.2f, 18.f, 0.04f}},
};

void Dress(ParticleSystem& s, const Spray& p) {
    s.loop = false;
    s.playOnAwake = false;
    s.duration = 0.1f;
    s.rateOverTime = 0.f;
    s.bursts.clear();  // the look emits each burst itself, so shots in quick succession all bleed
    s.maxParticles = 200;
    p.look.ApplyTo(s);
}

ParticleSystem* PartOf(const Transform* t, const char* name) {
    Transform* part = t->Find(name);
    return part ? part->GetComponent<ParticleSystem>() : nullptr;
}

}  // namespace

// --- The blood look -----------------------------------------------------------------------------

void BloodLook::LateUpdate() {
    // The effects manager moves the shared system to the wound and plays it; a second wound
    // while the first still plays shows as a move.
    const ParticleSystem* drops = GetComponent<ParticleSystem>();
    const bool playing = drops && drops->isPlaying();
    const Vector3 at = transform()->position();
    if (playing && (!wasPlaying_ || Vector3::Distance(at, lastAt_) > 0.01f)) Go();
    wasPlaying_ = playing;
    lastAt_ = at;
    // The spatter shows where the drops come down, a moment after the wound.
    const float now = Time::time();
    for (std::size_t i = 0; i < falling_.size();) {
        if (falling_[i].landsAt > now) {
            ++i;
            continue;
        }
        Spatter(falling_[i].from, falling_[i].heading);
        falling_.erase(falling_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void BloodLook::Go() {
    const Vector3 at = transform()->position();
    // Blood sprays out of the far side of the wound, away from whoever watches (nearly always
    // the shooter), and a little upwards; with no camera it spurts straight up.
    Vector3 dir = Vector3::up;
    if (const Camera* cam = Camera::main()) {
        dir = (at - cam->transform()->position()).normalized();
        dir.y = std::max(dir.y, 0.f) + 0.45f;
        dir = dir.normalized();
    }
    transform()->SetRotation(Quaternion::LookRotation(dir));
    const bool sideways = std::fabs(dir.x) + std::fabs(dir.z) > 0.05f;
    const float heading = sideways ? Quaternion::LookRotation({dir.x, 0.f, dir.z}).eulerAngles().y : Random::Range(0.f, 360.f);
    for (const Spray& s : kSprays) {
        ParticleSystem* p = s.name == kSprays[0].name ? GetComponent<ParticleSystem>() : PartOf(transform(), s.name);
        if (p) p->Emit(s.count);
    }
    falling_.push_back({at, heading, Time::time() + landDelay});
    PoolUnderCorpse(at);
}

void BloodLook::Spatter(Vector3 at, float heading) {
    const DecalMats& mats = Decals();
    for (int i = 0; i < splatsPerBurst; ++i) {
        // The largest right under the wound, smaller ones thrown further off the way the spray went.
        const float spread = i == 0 ? 0.f : 0.25f + 0.3f * static_cast<float>(i);
        const Quaternion turn = Quaternion::Euler(0.f, heading + Random::Range(-35.f, 35.f), 0.f);
        const Vector3 from = at + turn * Vector3(0.f, 0.f, spread) + Vector3(0.f, 0.2f, 0.f);
        const auto ground = GroundBelow(from, groundReach + 0.2f);
        if (!ground) continue;
        const auto& mat = mats.splats[static_cast<std::size_t>(Random::Range(0, static_cast<int>(mats.splats.size())))];
        GameObject* mark = Decal("Blood Splat", *ground, 0.02f + 0.002f * static_cast<float>(splats_.size() % 8), mat, 1);
        const float size = splatSize * (1.f - 0.22f * static_cast<float>(i)) * Random::Range(0.8f, 1.1f);
        mark->transform()->SetLocalScale(Vector3::one * size);
        Object::Destroy(mark, splatLife);
        splats_.push_back(mark);
    }
    while (!splats_.empty() && (!splats_.front() || static_cast<int>(splats_.size()) > kMaxSplats)) {
        if (GameObject* old = splats_.front().get()) Object::Destroy(old);
        splats_.pop_front();
    }
}

void BloodLook::PoolUnderCorpse(Vector3 at) const {
    // A limb that has just gone limp: a dead person's ragdoll body, no longer kinematic.
    for (const Ref<Collider>& ref : Physics::OverlapSphere(at, 0.3f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)) {
        const Collider* c = ref.get();
        Rigidbody* b = c ? c->attachedRigidbody() : nullptr;
        if (!b || b->isKinematic()) continue;
        ManAI* man = b->gameObject()->GetComponentInParent<ManAI>();
        if (!man || man->IsAlive || man->GetComponent<BloodPool>()) continue;
        Rigidbody* hips = man->bodies.empty() ? b : man->bodies.front().get();
        man->gameObject()->AddComponent<BloodPool>([&](BloodPool& p) { p.body = hips ? hips : b; });
        return;
    }
}

// --- The pool under a corpse --------------------------------------------------------------------

void BloodPool::Update() {
    const float dt = Time::deltaTime();
    age_ += dt;
    const Rigidbody* b = body.get();
    if (spread_ < 0.f) {
        if (!b) return;
        still_ = b->velocity().magnitude() < restSpeed ? still_ + dt : 0.f;
        if (still_ < 0.4f && age_ < maxWait) return;
        Spread(b->position());
        spread_ = 0.f;
    }
    Transform* p = pool_.get();
    if (!p || spread_ >= spreadTime) return;
    spread_ = std::min(spread_ + dt, spreadTime);
    // Quick at first, slowing as it widens, as a pool does.
    const float t = spread_ / spreadTime;
    const float eased = 1.f - (1.f - t) * (1.f - t) * (1.f - t);
    p->SetLocalScale(Vector3::one * (size * (0.15f + 0.85f * eased)));
}

void BloodPool::Spread(Vector3 at) {
    const auto ground = GroundBelow(at + Vector3(0.f, 0.3f, 0.f), 3.f);
    if (!ground) return;
    GameObject* pool = Decal("Blood Pool", *ground, 0.03f, Decals().pool, 0);
    pool->transform()->SetLocalScale(Vector3::one * (size * 0.15f));
    pool_ = pool->transform();
}

void BloodPool::OnDestroy() {
    if (Transform* p = pool_.get()) Object::Destroy(p->gameObject());
}

namespace BloodLooks {

void DressBlood(ParticleSystem& drops) {
    Dress(drops, kSprays[0]);
    drops.sortingOrder = 2;
    Transform* t = drops.transform();
    const auto mat = drops.sharedMaterial();
    for (const Spray& s : kSprays) {
        if (s.name == kSprays[0].name) continue;
        GameObject* go = GameObject::Create(s.name);
        go->transform()->SetParent(t, false);
        go->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
            Dress(p, s);
            p.SetSharedMaterial(mat);
        });
    }
    drops.gameObject()->AddComponent<BloodLook>();
}

}  // namespace BloodLooks
