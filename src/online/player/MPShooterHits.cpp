#include "online/player/MPShooter.h"

// Sections: the match's rows, hit particles and player hits; the hit table; the melee swing;
// bullet marks.
//
// A shot's hit goes through the engine's hit routes like the single-player gun's: the row
// gives the blink, blood, hit particles and bullet hole, and its receivers (wheels, cars, the
// police helicopter, interactables, loose bodies) take the hit when the map holds them. What
// the match adds: its own order of rows, the players' two rows, whose damage this shooter
// sends to the victim's owner, and the relay that tells the others what the shot did.

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "shared/HitRoutes.h"

namespace {

constexpr const char* kBodyTag = "OnlinePlayer";  // a player's body collider, two levels below his root
constexpr const char* kHeadTag = "Head";          // a player's head collider, anywhere below his root
constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr float kMeleeReach = 0.5f;  // metres round the hand point

// ---- the match's rows ----

enum class Relay : std::uint8_t {
    None,  // nothing told
    Hit,   // the hit point and normal, after the hit particles
    Shot,  // a plain shot
};

struct MatchRow {
    HitKey key;
    float push = 1.f;  // share of the weapon's push on the row's bodies
};

// Tried in this order; a struck object none of them takes is a surface (the gun's catch-all
// row: a bullet hole). People, police drivers and the like have no row in a match.
const MatchRow kMatchRows[] = {
    {HitKey::Tag("NPC"), 0.5f},  // a ragdoll limb: half the push
    {HitKey::Tag("Wheel")},
    {HitKey::Tag("Phzx")},
    {HitKey::Tag("Act")},
    {HitKey::Tag("CDoor")},
    {HitKey::Name("HeliBody")},
    {HitKey::Name("Pilot")},
    {HitKey::Tag(kBodyTag)},
    {HitKey::Tag(kHeadTag)},
};

bool Takes(const HitKey& key, const GameObject& target) {
    switch (key.match) {
        case HitMatch::Tag: return target.tag() == key.key;
        case HitMatch::Name: return target.name() == key.key;
        default: return false;
    }
}

bool IsPlayerRow(const HitKey& key) { return key == HitKey::Tag(kBodyTag) || key == HitKey::Tag(kHeadTag); }

// The players' rows: a white blink on the body, red on the head. Nobody receives on them;
// the shooter itself sends the damage to the victim's owner.
void AddPlayerRows(HitRoutes& routes) {
    if (!routes.Row(HitSource::Gun, HitKey::Tag(kBodyTag))) {
        routes.AddRow({HitSource::Gun, HitKey::Tag(kBodyTag), 0, HitDamage::Weapon, 0, {.blink = Color::white}});
    }
    if (!routes.Row(HitSource::Gun, HitKey::Tag(kHeadTag))) {
        routes.AddRow({HitSource::Gun, HitKey::Tag(kHeadTag), 0, HitDamage::Weapon, 0, {.blink = kRed}});
    }
}

MPPlayerController* LocalPlayer() {
    const MPGameManager* gm = MPGameManager::Instance();
    return gm ? gm->playerAvatar.get() : nullptr;
}

void Blink(Color c) {
    if (MPUIManager* ui = MPUIManager::Instance()) ui->BlinkCrossHair(c);
}

void FleshHit() {
    if (MPAudioManager* audio = MPAudioManager::Instance()) audio->PlayFleshHit();
}

Transform* Up(Transform* t, int levels) {
    for (int i = 0; i < levels && t; ++i) t = t->parent();
    return t;
}

HitWeapon NumbersOf(const MPWeapon& gun) { return {gun.type, gun.gunDamage, gun.damageForce, gun.range}; }

// Sends `damage` to the player whose network view `view` is; nothing for a collider without
// one, or for one's own body (a ray or a swing starting inside it).
void SendDamage(MPPlayerController* me, NetworkView* view, int damage, Vector3 at, int gunId, bool head) {
    if (!me || !view) return;
    if (view == me->networkView()) return;
    me->SendDamageToEnemy(view, std::max(damage, 0), at, gunId, head);
}

// ---- hit particles and player hits ----

void ShowHitParticles(const RaycastHit& hit, const MPWeapon& gun) {
    MPFxManager* fx = MPFxManager::Instance();
    ParticleSystem* ps = fx ? fx->hitPs.get() : nullptr;
    if (!ps) return;
    TintHitParticles(*ps, hit, fx->defaultHitColor, gun.gunDamage);
    fx->PlayHit(hit.point);
}

bool DropsBodyHits(const MPShooter& s) {
    // A limit of 0 or less is no limit: a configuration without one counts every hit.
    return s.use_lag_comp && s.max_ping > 0 && NetworkClient::Get().GetPing() > s.max_ping;
}

void PlayerHit(const MPShooter& s, const RaycastHit& hit, const MPWeapon& gun, bool head) {
    Transform* struck = hit.collider->transform();
    // The fall-off is by where the struck object stands, not by the point the ray met.
    const int falloff = gun.GetDamageOverDistance(struck->position());
    // The body's collider sits two levels below the root that carries the view; a head
    // anywhere below it.
    Transform* holder = head ? struck->root() : Up(struck, 2);
    NetworkView* view = holder ? holder->gameObject()->GetComponent<NetworkView>() : nullptr;
    // Above the round-trip limit a body hit is not counted; a head hit always is.
    if (head || !DropsBodyHits(s)) {
        SendDamage(LocalPlayer(), view, head ? 2 * falloff : falloff, hit.point, s.currGunId, head);
    }
    FleshHit();
}

}  // namespace

// ---- the hit table ---------------------------------------------------------------------------

void MPShooter::HandleHit(const RaycastHit& hit) {
    MPWeapon* gun = CurrentGun ? CurrentGun.get() : GunAt(currGunId);
    Collider* col = hit.collider.get();
    if (!gun || !col) return;
    GameObject* target = col->gameObject();
    HitRoutes& routes = HitRoutes::Get();
    AddPlayerRows(routes);

    const MatchRow* match = nullptr;
    for (const MatchRow& r : kMatchRows) {
        if (Takes(r.key, *target)) {
            match = &r;
            break;
        }
    }
    const HitRow* row = routes.Row(HitSource::Gun, match ? match->key : HitKey::Any());
    if (!row) return;  // the catch-all is there from the table's start
    const HitFeedback& show = row->feedback;
    const bool player = match && IsPlayerRow(match->key);

    // The row's effect.
    if (player) {
        PlayerHit(*this, hit, *gun, match->key == HitKey::Tag(kHeadTag));
    } else {
        Transform* cam = transform();
        Hit h = ShotHit(*row, NumbersOf(*gun), cam->position(), cam->forward(), *col, hit.point, hit.normal);
        h.force = h.force * (match ? match->push : 1.f);
        h.attacker = gameObject();
        routes.Deliver(*row, h);
        if (show.blood) {
            if (MPFxManager* fx = MPFxManager::Instance()) fx->PlayBloodPs(hit.point);
        }
        if (show.bulletMark) MakeBulletMark(hit);
    }
    if (show.blink.a > 0.f) Blink(show.blink);

    // The relay: what the others see of it.
    MPPlayerController* me = LocalPlayer();
    const Relay relay = gun->IsThrowable() || player ? Relay::Shot : show.particles ? Relay::Hit : Relay::None;
    switch (relay) {
        case Relay::None: break;
        case Relay::Shot:
            if (me) me->SendShootRPC();
            break;
        case Relay::Hit:
            ShowHitParticles(hit, *gun);
            if (me) {
                const Vector3 e = Quaternion::FromToRotation(Vector3::forward, hit.normal).eulerAngles();
                me->SendShootHitRPC(hit.point, e, currGunId);
            }
            break;
    }
}

// ---- the melee swing -------------------------------------------------------------------------

void MPShooter::DoSphereCastDamage() {
    MPPlayerController* me = LocalPlayer();
    if (me) me->SendShootRPC();
    MPWeapon* gun = CurrentGun ? CurrentGun.get() : GunAt(currGunId);
    if (!gun) return;
    if (Animator* a = gun->anim.get()) a->SetTrigger("Shoot");
    const Transform* hand = gun->fakeGrenade.get();
    if (!hand) return;  // a melee rig without its hand point reaches nobody
    const Vector3 at = hand->position();
    const Transform* mine = transform()->root();

    // The player part nearest the hand; a later one only when strictly nearer.
    Collider* victim = nullptr;
    int damage = 0;
    float nearest = std::numeric_limits<float>::infinity();
    // What a query sees by default: nothing on the layer that rays ignore.
    for (const Ref<Collider>& ref : Physics::OverlapSphere(at, kMeleeReach, Physics::kDefaultRaycastLayers)) {
        Collider* c = ref.get();
        if (!c) continue;
        const bool body = c->CompareTag(kBodyTag);
        const bool head = c->CompareTag(kHeadTag);
        if (!body && !head) continue;
        if (c->transform()->root() == mine) continue;  // one's own body round the hand
        const float d = Vector3::Distance(c->transform()->position(), at);
        if (d < nearest) {
            nearest = d;
            victim = c;
            damage = head ? 2 * gun->gunDamage : gun->gunDamage;
        }
    }
    if (!victim) return;
    Blink(kRed);
    // Melee blows count as head shots, with no fall-off and no round-trip limit.
    SendDamage(me, victim->transform()->root()->gameObject()->GetComponent<NetworkView>(), damage, at, currGunId, true);
    FleshHit();
    if (MPAudioManager* audio = MPAudioManager::Instance()) audio->PlayGlobalAudio(gun->bang);
}

// ---- bullet marks ----------------------------------------------------------------------------

void MPShooter::MakeBulletMark(const RaycastHit& hit) {
    const MPWeapon* gun = CurrentGun ? CurrentGun.get() : GunAt(currGunId);
    if (!gun || gun->type == WeaponType::Hand) return;
    MPGameManager* gm = MPGameManager::Instance();
    GameObject* decal = gm ? gm->GetBulletDecal() : nullptr;
    if (!decal) return;
    PlaceBulletMark(*decal->transform(), hit, gun->gunDamage);
}
