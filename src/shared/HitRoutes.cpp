#include "shared/HitRoutes.h"

// Sections: the rules; damage and records; what the hitter shows; the table; bodies.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr Color kGreen{0.f, 1.f, 0.f, 1.f};
constexpr Color kOrange{1.f, 0.686f, 0.f, 1.f};
constexpr float kShotgunFalloffRange = 49.f;  // shotguns up to this range lose damage with distance

// --- The rules -------------------------------------------------------------------------------

struct Rule {
    HitSource source;
    HitMatch match;
    std::string_view key;
    int up;
    HitDamage damage;
    int amount;
    HitFeedback feedback;
};

using S = HitSource;
using M = HitMatch;
using D = HitDamage;

// Who takes each row, once it is in the world, is said beside it; rows marked "bodies" have
// their receiver from the start (below).
const Rule kRules[] = {
    // A hitscan shot.
    {S::Gun, M::Tag, "PPL", 0, D::Person, 0, {.blink = kRed, .blood = true}},        // ManAI.TakeDamage
    {S::Gun, M::Tag, "NPC", 0, D::Weapon, 0, {.blink = kRed, .blood = true}},        // bodies: a ragdoll limb
    {S::Gun, M::Tag, "Wheel", 0, D::Weapon, 0, {.blink = kRed, .particles = true}},  // Wheel.Deflate
    {S::Gun, M::Tag, "Phzx", 0, D::Weapon, 0, {.particles = true}},                  // bodies: a loose prop
    {S::Gun, M::Tag, "Act", 0, D::Weapon, 0, {.blink = kGreen}},                     // Interactable.Interact
    {S::Gun, M::Tag, "CDoor", 1, D::Weapon, 0, {.blink = kOrange, .particles = true}},      // VehicleParent.TakeDamage
    {S::Gun, M::Name, "HeliBody", 1, D::Weapon, 0, {.blink = kOrange, .particles = true}},  // PoliceHelicopter.TakeDamage
    {S::Gun, M::Name, "Pilot", 2, D::Weapon, 0, {.blink = kRed, .particles = true}},  // PoliceHelicopter.TakeDamageToPilot
    {S::Gun, M::Name, "PDriver", 2, D::Weapon, 0, {.blink = kRed, .particles = true}},  // FollowAI.TakeDamagePolice
    {S::Gun, M::Any, "", 0, D::Weapon, 0, {.particles = true, .bulletMark = true}},     // a surface
    // The slap's ray: people and limbs take the blow with the slap clip, the rest at once.
    {S::Melee, M::Tag, "PPL", 0, D::Weapon, 0, {.blink = kRed, .blow = HitBlow::Person}},  // ManAI.TakeDamage
    {S::Melee, M::Tag, "NPC", 0, D::Weapon, 0, {.blow = HitBlow::Body}},  // the rig pushes the limb
    {S::Melee, M::Tag, "Wheel", 0, D::Weapon, 0, {.blink = kRed, .particles = true}},
    {S::Melee, M::Tag, "Phzx", 0, D::Weapon, 0, {.particles = true}},  // bodies
    {S::Melee, M::Tag, "Act", 0, D::Weapon, 0, {.blink = kGreen}},  // Interactable.Interact
    {S::Melee, M::Tag, "CDoor", 1, D::Weapon, 0, {.blink = kOrange, .particles = true, .slapSound = true}},
    {S::Melee, M::Name, "HeliBody", 1, D::Weapon, 0, {.blink = kOrange, .particles = true}},
    {S::Melee, M::Name, "Pilot", 2, D::Weapon, 0, {.blink = kRed, .particles = true}},
    {S::Melee, M::Name, "PDriver", 2, D::Weapon, 0, {.blink = kRed, .particles = true}},
    {S::Melee, M::Any, "", 0, D::Weapon, 0, {.particles = true}},
    // An explosion. Colliders under a parent that no row above takes are left alone; a
    // loose body at the top of its tree is flung.
    {S::Blast, M::Tag, "PPL", 0, D::Fixed, 100, {}},   // ManAI.TakeDamage with the push
    {S::Blast, M::Tag, "Tv", 1, D::Fixed, 0, {}},      // PoliceHelicopter.Destruct(false)
    {S::Blast, M::Tag, "Car", 1, D::Fixed, 1000, {}},  // bodies: the root's; VehicleParent.TakeDamage
    {S::Blast, M::Tag, "Player", 0, D::Fixed, 0, {}},  // PlayerController: 40 − d and a knock-over
    {S::Blast, M::Tag, "Fence", 0, D::Fixed, 0, {}},   // GameManager.BreakFence
    {S::Blast, M::ParentTag, "Tree", 1, D::Fixed, 0, {}},  // GameManager.BreakTree
    {S::Blast, M::Child, "", 0, D::Fixed, 0, {}},
    {S::Blast, M::Any, "", 0, D::Fixed, 0, {}},  // bodies: flung away from the centre
    // The boogie bomb: each person dances (ManAI.StartDancing) and is counted.
    {S::Boogie, M::Tag, "PPL", 0, D::Fixed, 0, {}},
    {S::Boogie, M::Any, "", 0, D::Fixed, 0, {}},
    // Contacts: nothing has a rule of its own yet.
    {S::Contact, M::Any, "", 0, D::Fixed, 0, {}},
};

const char* SourceName(HitSource s) {
    switch (s) {
        case HitSource::Gun: return "gun";
        case HitSource::Melee: return "melee";
        case HitSource::Blast: return "blast";
        case HitSource::Boogie: return "boogie";
        case HitSource::Contact: return "contact";
    }
    return "?";
}

bool Matches(const HitKey& k, const GameObject& target, const Transform* parent) {
    switch (k.match) {
        case HitMatch::Tag: return target.tag() == k.key;
        case HitMatch::Name: return target.name() == k.key;
        case HitMatch::ParentTag: return parent && parent->gameObject()->tag() == k.key;
        case HitMatch::Child: return parent != nullptr;
        case HitMatch::Any: return true;
    }
    return false;
}

}  // namespace

// --- Damage and records ----------------------------------------------------------------------

PersonDamage DamageToPerson(const HitWeapon& w, float distance, float hitHeight) {
    int damage = w.gunDamage;
    if (w.type == WeaponType::ShotGun && static_cast<float>(w.range) <= kShotgunFalloffRange && distance > 5.f) {
        damage -= static_cast<int>(distance * 4.f);
    }
    damage = std::max(damage, 0);  // a far pellet does nothing rather than heal
    const bool head = hitHeight > Hit::kHeadHeight;
    return {head ? damage * 2 : damage, head};
}

Hit ShotHit(const HitRow& row, const HitWeapon& w, Vector3 origin, Vector3 aim, Collider& collider, Vector3 point,
            Vector3 normal) {
    Hit h;
    h.source = row.source;
    h.collider = &collider;
    h.target = collider.gameObject();
    h.point = point;
    h.normal = normal;
    h.origin = origin;
    h.direction = aim;
    h.weapon = w;
    h.force = aim * static_cast<float>(w.damageForce);
    switch (row.damage) {
        case HitDamage::Weapon: h.damage = w.gunDamage; break;
        case HitDamage::Person: {
            // The distance is to the person's origin, not to the point the ray met.
            const PersonDamage p = DamageToPerson(w, Vector3::Distance(origin, collider.transform()->position()), point.y);
            h.damage = p.damage;
            h.headShot = p.headShot;
            break;
        }
        case HitDamage::Fixed: h.damage = row.amount; break;
    }
    return h;
}

Hit BlastHit(const HitRow& row, Collider& collider, Vector3 origin, float radius, float forceMultiplier) {
    Hit h;
    h.source = row.source;
    h.collider = &collider;
    h.target = collider.gameObject();
    h.point = collider.transform()->position();
    h.origin = origin;
    h.direction = (h.point - origin).normalized();
    h.normal = h.direction;
    h.radius = radius;
    h.forceMultiplier = forceMultiplier;
    h.damage = row.damage == HitDamage::Fixed ? row.amount : 0;
    return h;
}

// --- What the hitter shows -------------------------------------------------------------------

void TintHitParticles(ParticleSystem& ps, const RaycastHit& hit, Color fallback, int gunDamage) {
    Collider* col = hit.collider.get();
    if (dynamic_cast<MeshCollider*>(col)) {
        // The colour of the surface hit; a surface without a texture keeps the last colour.
        const MeshRenderer* r = col->gameObject()->GetComponent<MeshRenderer>();
        const std::shared_ptr<Material> mat = r ? r->sharedMaterial() : nullptr;
        if (const std::shared_ptr<Texture2D> tex = mat ? mat->mainTexture() : nullptr) {
            const Vector2 scale = mat->mainTextureScale();
            Color c = tex->GetPixel(static_cast<int>(std::floor(hit.textureCoord.x * tex->width() * scale.x)),
                                    static_cast<int>(std::floor(hit.textureCoord.y * tex->height() * scale.y)));
            c.a = 0.75f;
            ps.startColor = c;
        }
    } else {
        ps.startColor = fallback;
    }
    ps.transform()->SetLocalScale(Vector3::one * (2.f + static_cast<float>(gunDamage) / 50.f));
}

void PlaceBulletMark(Transform& decal, const RaycastHit& hit, int gunDamage) {
    decal.SetParent(nullptr, false);
    decal.SetPositionAndRotation(hit.point, Quaternion::FromToRotation(Vector3::forward, hit.normal));
    decal.SetLocalScale(Vector3::one * (1.f + static_cast<float>(gunDamage) / 50.f));
    // Stuck to what was hit, so it moves with it.
    if (Transform* surface = hit.transform.get()) decal.SetParent(surface, true);
}

// --- The table -------------------------------------------------------------------------------

HitRoutes::HitRoutes() {
    for (const Rule& r : kRules) {
        AddRow({r.source, {r.match, std::string(r.key)}, r.up, r.damage, r.amount, r.feedback});
    }
    RegisterBodies();
}

HitRoutes& HitRoutes::Get() { return Engine::Get().Service<HitRoutes>(); }

HitRoutes::Entry* HitRoutes::FindEntry(HitSource source, const HitKey& key) {
    for (Entry& e : entries_) {
        if (e.row.source == source && e.row.key == key) return &e;
    }
    return nullptr;
}

const HitRoutes::Entry* HitRoutes::FindEntry(HitSource source, const HitKey& key) const {
    return const_cast<HitRoutes*>(this)->FindEntry(source, key);
}

const HitRow* HitRoutes::Row(HitSource source, const HitKey& key) const {
    const Entry* e = FindEntry(source, key);
    return e ? &e->row : nullptr;
}

void HitRoutes::AddRow(const HitRow& row) {
    if (Entry* e = FindEntry(row.source, row.key)) {
        e->row = row;
        return;
    }
    entries_.push_back({row, {}});
}

const HitRow& HitRoutes::Find(HitSource source, const GameObject& target) const {
    const Transform* parent = target.transform()->parent();
    const Entry* best = nullptr;
    for (const Entry& e : entries_) {
        if (e.row.source != source || !Matches(e.row.key, target, parent)) continue;
        if (!best || e.row.key.match < best->row.key.match) best = &e;
        if (best->row.key.match == HitMatch::Tag) break;
    }
    // Every source has its catch-all from the constructor on, and rows are never removed.
    assert(best);
    return best->row;
}

bool HitRoutes::Receive(HitSource source, const HitKey& key, std::string_view receiver, Handler handler) {
    Entry* e = FindEntry(source, key);
    if (!e) {
        Debug::LogErrorF("HitRoutes: no ", SourceName(source), " row for \"", key.key, "\"; ", receiver,
                         " is not registered");
        return false;
    }
    for (Receiver& r : e->receivers) {
        if (r.name == receiver) {
            r.fn = std::move(handler);
            return true;
        }
    }
    e->receivers.push_back({std::string(receiver), std::move(handler)});
    return true;
}

bool HitRoutes::ReceiveFirst(HitSource source, const HitKey& key, std::string_view receiver, Handler handler) {
    Entry* e = FindEntry(source, key);
    if (!e) {
        Debug::LogErrorF("HitRoutes: no ", SourceName(source), " row for \"", key.key, "\"; ", receiver,
                         " is not registered");
        return false;
    }
    std::erase_if(e->receivers, [receiver](const Receiver& r) { return r.name == receiver; });
    e->receivers.insert(e->receivers.begin(), {std::string(receiver), std::move(handler)});
    return true;
}

bool HitRoutes::Forget(HitSource source, const HitKey& key, std::string_view receiver) {
    Entry* e = FindEntry(source, key);
    if (!e) return false;
    const auto n = std::erase_if(e->receivers, [receiver](const Receiver& r) { return r.name == receiver; });
    return n > 0;
}

std::vector<std::string> HitRoutes::Receivers(HitSource source, const HitKey& key) const {
    std::vector<std::string> names;
    if (const Entry* e = FindEntry(source, key)) {
        for (const Receiver& r : e->receivers) names.push_back(r.name);
    }
    return names;
}

int HitRoutes::Deliver(const HitRow& row, Hit hit) const {
    const Entry* e = nullptr;
    for (const Entry& x : entries_) {
        if (&x.row == &row) {
            e = &x;
            break;
        }
    }
    if (!e) e = FindEntry(row.source, row.key);  // a copy of a row
    if (!e || !hit.target) return 0;
    Transform* t = hit.target->transform();
    for (int i = 0; i < e->row.up && t; ++i) t = t->parent();
    if (!t) return 0;
    hit.receiver = t;
    int took = 0;
    // By index, with a copy of each handler: a receiver may register another meanwhile.
    for (std::size_t i = 0; i < e->receivers.size(); ++i) {
        const Handler fn = e->receivers[i].fn;
        if (fn && fn(hit)) ++took;
    }
    return took;
}

// --- Bodies ----------------------------------------------------------------------------------

void HitRoutes::RegisterBodies() {
    static constexpr std::string_view kBody = "body";

    // A ragdoll limb takes the shot as an impulse on its body.
    Receive(HitSource::Gun, HitKey::Tag("NPC"), kBody, [](const Hit& h) {
        Rigidbody* body = h.collider ? h.collider->attachedRigidbody() : nullptr;
        if (!body) return false;
        body->AddForce(h.force, ForceMode::Impulse);
        return true;
    });

    // A loose prop is given a body if it has none, and set moving at a fifth of the push.
    const Handler prop = [](const Hit& h) {
        Collider* col = h.collider;
        if (!col) return false;
        Rigidbody* body = col->attachedRigidbody();
        if (!body) body = col->gameObject()->AddComponent<Rigidbody>();
        body->SetVelocity(h.force / 5.f);
        Debug::Log(col->gameObject()->name());
        return true;
    };
    Receive(HitSource::Gun, HitKey::Tag("Phzx"), kBody, prop);
    Receive(HitSource::Melee, HitKey::Tag("Phzx"), kBody, prop);

    // A car's root body is thrown at 0.45 × its mass (held to 1..100) and spun about its own
    // axes. A car with several colliders in the blast is thrown once per collider.
    Receive(HitSource::Blast, HitKey::Tag("Car"), kBody, [](const Hit& h) {
        Rigidbody* body = h.receiver->gameObject()->GetComponent<Rigidbody>();
        if (!body) return false;
        const Vector3 offset = h.point - h.origin;
        const float m = Mathf::Clamp(body->mass(), 1.f, 100.f);
        body->SetVelocity(offset.normalized() * m * 0.45f);
        const float k = static_cast<float>(Random::Range(-100, 100));
        body->AddRelativeTorque(offset * (-250.f * h.forceMultiplier) + Vector3(k, 0.f, 0.f), ForceMode::Impulse);
        return true;
    });

    // A body with no parent is flung at 20 × the force factor.
    Receive(HitSource::Blast, HitKey::Any(), kBody, [](const Hit& h) {
        Rigidbody* body = h.target->GetComponent<Rigidbody>();
        if (!body) return false;
        body->SetVelocity(h.direction * 20.f * h.forceMultiplier);
        return true;
    });
}
