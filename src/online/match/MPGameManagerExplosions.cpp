#include "online/match/MPGameManager.h"

// The match director's explosive services: throws and their fuses, the rocket's impact, the
// blast (damage sent to each victim's owner, the local player's own, pushes, cars, the police
// helicopter, fences and trees), the breakables' return and the snowball ring.
//
// Sections: throws and fuses; the blast; players caught; breakables; the snowball ring.
//
// A blast is worked out only here, on the client that threw the grenade or owns the rocket:
// the players it reaches get their damage through their owners, and what it does to the world
// (pushes, cars, fences, trees) happens in this client's copy only. The others are told to show
// it. World objects take the blast on the hit-route table's rows; the match has its own order
// of rows and no people, so a person's collider counts as any other object here.

#include <algorithm>
#include <string>

#include "director/Bank.h"
#include "director/ExtensionMethods.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPFxManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkObjectFactory.h"
#include "platform/multiplayer/NetworkView.h"
#include "shared/HitRoutes.h"
#include "shared/ObjectRing.h"

namespace {

constexpr float kBoogieShare = 0.75f;    // of grenadeRadius
constexpr float kThrowLift = 3.f;        // m/s added upwards to every throw
constexpr float kThrowSpin = 50.f;       // torque per unit of throw force
constexpr int kSnowballThrowPow = 10;    // a throw power above this throws a paid snowball
constexpr float kBoogieFuseBelow = 2.f;  // s: a shorter fuse is a boogie bomb
constexpr float kFenceComesBack = 60.f;  // s
constexpr int kRocketGunId = 13;         // gun id of a rocket's blast damage
constexpr int kDanceOfTheBoogie = 2;
constexpr char kBoogieMark = '1';        // first letter of a boogie bomb's object name
const Color kBoogieBlink = Color::blue;
const Color kHitBlink = Color::red;

constexpr const char* kLocalBodyTag = MPPlayerController::kLocalBodyTag;
constexpr const char* kOtherBodyTag = "OnlinePlayer";  // another player's body, two levels below his root

void Blink(Color c) {
    if (MPUIManager* ui = MPUIManager::Instance()) ui->BlinkCrossHair(c);
}

Transform* Up(Transform* t, int levels) {
    for (int i = 0; i < levels && t; ++i) t = t->parent();
    return t;
}

// The world's rows a blast can take in the match, by the struck object's tag, in the order
// they are tried. Players are not among them: their damage is sent from here.
const char* const kWorldTags[] = {"Tv", "Car", "Fence"};

// The table's row for a collider no player owns: its tag's row, else the tree above it, else
// (at the top of its tree) the loose-body row; null for any other child, which nothing takes.
const HitRow* WorldRow(const HitRoutes& routes, const GameObject& target) {
    for (const char* tag : kWorldTags) {
        if (target.CompareTag(tag)) return routes.Row(HitSource::Blast, HitKey::Tag(tag));
    }
    const Transform* parent = target.transform()->parent();
    if (!parent) return routes.Row(HitSource::Blast, HitKey::Any());
    if (parent->gameObject()->CompareTag("Tree")) return routes.Row(HitSource::Blast, HitKey::ParentTag("Tree"));
    return nullptr;
}

// Whether a blast at `from` is kept off the point `to` by something in between: the first
// collider on the line that is not part of `self` (the thrower's own body) blocks it, unless
// it is part of `target` (what the blast is reaching). The thing hit instead is logged.
bool Blocked(Vector3 from, Vector3 to, const Transform* target, const Transform* self) {
    const Vector3 d = to - from;
    const float len = d.magnitude();
    if (len <= 0.f) return false;
    std::vector<RaycastHit> hits = Physics::RaycastAll(from, d / len, len);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& h : hits) {
        const Collider* c = h.collider.get();
        if (!c) continue;
        if (self && c->transform()->IsChildOf(self)) continue;
        if (target && c->transform()->IsChildOf(target)) return false;
        Debug::LogF("blast blocked by ", c->gameObject()->name());
        return true;
    }
    return false;
}

}  // namespace

// ---- throws and fuses ------------------------------------------------------------------------

void MPGameManager::SpawnGrenade(Transform* fakeNade, Vector3 force, float explodeDelay, int tPow) {
    if (!fakeNade) return;
    GameObject* thrown = nullptr;
    if (tPow <= kSnowballThrowPow) {
        const char* tpl = explodeDelay < kBoogieFuseBelow ? kBoogieBombTemplate : kGrenadeTemplate;
        thrown = NetworkObjectFactory::Instantiate(tpl, fakeNade->position(), fakeNade->rotation(), 0);
        if (!thrown) {
            Debug::LogErrorF("MP game manager: \"", tpl, "\" could not be thrown (no room or no template)");
            return;
        }
        activeGrenades.emplace_back(thrown->transform());
        Invoke(&MPGameManager::ExplodeOldestGrenade, explodeDelay);
    } else {
        // Whether the player can pay was asked before the throw.
        thrown = GetSnowBall();
        if (!thrown) return;
        thrown->transform()->SetPositionAndRotation(fakeNade->position(), fakeNade->rotation());
        if (Bank* bank = Bank::Instance()) bank->DeductMoney(1);
    }
    thrown->transform()->SetLocalScale(fakeNade->lossyScale());
    if (Rigidbody* body = thrown->GetComponent<Rigidbody>()) {
        body->SetVelocity(force + Vector3::up * kThrowLift);
        body->AddTorque(force * kThrowSpin);
    }
}

void MPGameManager::ExplodeOldestGrenade() {
    // Each fuse takes the oldest live grenade, whichever throw scheduled it. One gone already
    // (taken out of the room with its thrower) is passed over.
    while (!activeGrenades.empty() && !activeGrenades.front()) activeGrenades.erase(activeGrenades.begin());
    if (activeGrenades.empty()) return;
    Transform* nade = activeGrenades.front().get();
    const std::string& name = nade->gameObject()->name();
    const bool boogie = !name.empty() && name.front() == kBoogieMark;
    const Vector3 at = nade->position();
    if (MPPlayerController* me = playerAvatar.get()) me->ShowExplosionToOthers(at, boogie ? 1 : 0);
    const float radius = static_cast<float>(grenadeRadius) * (boogie ? kBoogieShare : 1.f);
    MakeExplosion(at, radius, 1.f, boogie, kGrenadeGunId);
    DestroyMyNetworkObject(nade->gameObject());
    activeGrenades.erase(activeGrenades.begin());
}

void MPGameManager::NetworkExplosion(Vector3 pos, GameObject* rocket) {
    if (MPPlayerController* me = playerAvatar.get()) me->ShowExplosionToOthers(pos, 0);
    MakeExplosion(pos, static_cast<float>(grenadeRadius / 2), 1.f, false, kRocketGunId);
    DestroyMyNetworkObject(rocket);
}

// ---- the blast -------------------------------------------------------------------------------

int MPGameManager::BlastDamage(float distance, float radius, int atCentre, bool blocked) {
    // A blast without a size (a firework) hurts nobody, whatever it touches.
    if (radius <= 0.f) return 0;
    // From kBlastRimDamage at the rim to `atCentre` at the centre; further out it would turn
    // negative (and heal), so it stops at 0. Truncated, and halved, toward zero.
    const int damage = static_cast<int>(ExtensionMethods::Remap(distance, radius, 0.f, kBlastRimDamage, atCentre));
    return std::max(blocked ? damage / 2 : damage, 0);
}

void MPGameManager::MakeExplosion(Vector3 pos, float radius, float forceMultiplier, bool boogieNade, int gunId) {
    const std::vector<Ref<Collider>> caught = Physics::OverlapSphere(pos, radius, explosionMask);
    if (boogieNade) {
        BoogieBlast(pos, caught);
        return;
    }
    RegisterBlastReceivers();
    const HitRoutes& routes = HitRoutes::Get();
    for (const Ref<Collider>& ref : caught) {
        Collider* c = ref.get();
        if (!c) continue;
        GameObject* target = c->gameObject();
        if (target->CompareTag(kLocalBodyTag)) {
            if (gameStarted) HurtLocalPlayer(pos, radius, gunId);
        } else if (target->CompareTag(kOtherBodyTag)) {
            if (gameStarted) HurtOtherPlayer(*c, pos, radius, gunId);
        } else if (const HitRow* row = WorldRow(routes, *target)) {
            routes.Deliver(*row, BlastHit(*row, *c, pos, radius, forceMultiplier));
        }
    }
    if (MPAudioManager* audio = MPAudioManager::Instance()) audio->PlayGrenadeSound();
    if (MPFxManager* fx = MPFxManager::Instance()) fx->PlayExplosionPs(pos);
}

void MPGameManager::BoogieBlast(Vector3 pos, const std::vector<Ref<Collider>>& caught) {
    // Counted per collider: a player with two tagged colliders in reach is told twice.
    int dancers = 0;
    MPPlayerController* me = playerAvatar.get();
    const NetworkView* mine = me ? me->networkView() : nullptr;
    for (const Ref<Collider>& ref : caught) {
        Collider* c = ref.get();
        if (!c) continue;
        Transform* root = c->transform()->root();
        Debug::Log(root->gameObject()->name());
        if (c->CompareTag(kOtherBodyTag)) {
            NetworkView* view = root->gameObject()->GetComponent<NetworkView>();
            const NetPlayer* owner = view ? view->Owner() : nullptr;
            // One's own body shown in a dance is still one's own: the local row dances it.
            if (!owner || view == mine) continue;
            view->RPC("DanceToBoogieNade", *owner);
            Blink(kBoogieBlink);
            ++dancers;
        } else if (c->CompareTag(kLocalBodyTag)) {
            if (me) me->Dance(kDanceOfTheBoogie);
            ++dancers;
        }
    }
    if (MPFxManager* fx = MPFxManager::Instance()) fx->PlayGloabalPs(fx->rainbowXplosion.get(), pos);
    if (dancers > 0) return;
    if (MPAudioManager* audio = MPAudioManager::Instance()) audio->PlayGlobalAudio(audio->crickets);
}

void MPGameManager::RegisterBlastReceivers() {
    // Every blast asks again: registration under one name replaces itself, so the rows always
    // point at this scene's director.
    HitRoutes& routes = HitRoutes::Get();
    const Ref<MPGameManager> self(this);
    routes.Receive(HitSource::Blast, HitKey::Tag("Fence"), "MPGameManager", [self](const Hit& h) {
        MPGameManager* gm = self.get();
        if (!gm) return false;
        gm->BreakFence(h.receiver);
        return true;
    });
    routes.Receive(HitSource::Blast, HitKey::ParentTag("Tree"), "MPGameManager", [self](const Hit& h) {
        MPGameManager* gm = self.get();
        if (!gm) return false;
        gm->BreakTree(h.receiver);
        return true;
    });
}

// ---- players caught --------------------------------------------------------------------------

void MPGameManager::HurtLocalPlayer(Vector3 pos, float radius, int gunId) {
    MPPlayerController* me = playerAvatar.get();
    if (!me) return;
    Transform* body = me->transform();
    const Vector3 at = body->position();
    // The line runs to the middle of the body: a line to the feet would graze the ground.
    const Collider* hull = me->GetComponent<Collider>();
    const Vector3 aim = hull ? hull->bounds().center : at;
    const bool blocked = Blocked(pos, aim, body, body);
    const int damage = BlastDamage(Vector3::Distance(pos, at), radius, kLocalBlastDamage, blocked);
    if (damage > 0) me->TakeDamageFromExplosion(damage, gunId);
}

void MPGameManager::HurtOtherPlayer(Collider& c, Vector3 pos, float radius, int gunId) {
    MPPlayerController* me = playerAvatar.get();
    if (!me) return;
    Transform* struck = c.transform();
    // The body's collider sits two levels below the root that carries the view.
    Transform* holder = Up(struck, 2);
    NetworkView* view = holder ? holder->gameObject()->GetComponent<NetworkView>() : nullptr;
    if (!view || view == me->networkView()) return;  // one's own body: the local row's
    const bool blocked = Blocked(pos, c.bounds().center, holder, me->transform());
    const int damage = BlastDamage(Vector3::Distance(pos, struck->position()), radius, kOtherBlastDamage, blocked);
    if (damage <= 0) return;
    me->SendDamageToEnemy(view, damage, struck->position(), gunId, false);
    Blink(kHitBlink);
}

// ---- breakables ------------------------------------------------------------------------------

void MPGameManager::HideBroken(GameObject* broken) {
    fences.emplace_back(broken);
    broken->SetActive(false);
    // One return per break, all with the same wait, each taking the oldest: every broken
    // object comes back 60 s after its own break.
    Invoke(&MPGameManager::EnableLastFence, kFenceComesBack);
}

void MPGameManager::BreakFence(Transform* fence) {
    if (!fence) return;
    Transform* whole = fence->parent() ? fence->parent() : fence;
    // A blast may reach two pieces of one fence: it breaks, and comes back, once.
    if (!whole->gameObject()->activeSelf()) return;
    if (MPFxManager* fx = MPFxManager::Instance()) fx->PlayFencePs(fence->position(), fence->eulerAngles());
    HideBroken(whole->gameObject());
}

void MPGameManager::BreakTree(Transform* tree) {
    // A tree's trunk and its zone can both be in reach: one break.
    if (!tree || !tree->gameObject()->activeSelf()) return;
    if (MPFxManager* fx = MPFxManager::Instance()) fx->PlayGloabalPs(fx->treePs.get(), tree->position());
    HideBroken(tree->gameObject());
}

void MPGameManager::EnableLastFence() {
    if (fences.empty()) return;
    if (GameObject* first = fences.front().get()) first->SetActive(true);
    fences.erase(fences.begin());
}

// ---- the snowball ring -----------------------------------------------------------------------

GameObject* MPGameManager::GetSnowBall() {
    return ObjectRing::Take(snowBalls, nextsnowBall, totalSnowBalls, snowBall, ObjectRing::Prep::SwitchOn,
                            "MP game manager");
}
