/*
 * Turns an explosion into hits on the colliders around it and looks after the director's timed
 * lists: lit grenades, hidden scenery, bodies lent to props and the things held by the freeze.
 * Delayed work goes through Invoke, and its handler finds the target in a list the scheduling call
 * filled, so lists and timers have to stay in step. Freezing fills lists that unfreezing walks and
 * empties, with bodies and velocities paired by index. Listed objects can disappear before their
 * turn comes, so references are tested before use.
 */
#include "director/GameManager.h"

// The director's shared physical effects: explosions and boogie blasts, the decal, snowball
// and aircraft projectile pools, thrown grenades and their fuses, breakable fences and trees,
// the clean-up of bodies given to dropped props, the freeze power, the fright of people near
// gunfire and the cash dead people drop.
//
// A blast hands each collider it reaches to the hit-route table (shared/HitRoutes.h); the
// director is the receiver of broken fences and trees, and the player, people, cars and the
// police helicopter answer on their own rows.

#include <algorithm>

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "population/ManAI.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "population/FollowAI.h"
#include "player/PlayerController.h"
#include "population/ManAI.h"
#include "shared/Breakables.h"
#include "shared/HitRoutes.h"
#include "shared/VehicleSeat.h"
#include "shared/ObjectRing.h"
#include "shared/Throw.h"
#include "vehicles/HeliController.h"

namespace {
constexpr int kPlaneBulletPool = 10;
// The plane and the helicopter share this size, not the pool: each has its own list and cursor.
constexpr int kRocketPool = 8;
constexpr float kFenceComesBack = 60.f;      // seconds
constexpr float kFirstPropTest = 8.f;        // seconds after the drop
constexpr float kNextPropTest = 3.f;
constexpr float kPropKeepsBodyWithin = 40.f;  // metres from the player
constexpr float kFreezeReach = 300.f;
constexpr float kRunMusicPause = 5.f;
constexpr float kCashLife = 40.f;

FxManager* Fx() { return FxManager::Instance(); }
AudioManager* Sound() { return AudioManager::Instance(); }
}  // namespace

// --- Explosions ------------------------------------------------------------------------------

float GameManager::PedestrianPush(float d) const {
    // The push falls in a straight line from full force at the centre to zero at the radius, then
    // is held to at least 100. With a radius of 10 and a force of 1000, a distance of 4 gives 600,
    // while 9.5 gives 50 and is raised to 100. Past the radius the line goes negative, and the
    // lower bound keeps the blast from pulling. The radius is the divisor and must not be zero.
    const float r = static_cast<float>(grenadeRadius), f = static_cast<float>(grenadeForce);
    // The fall-off always uses the grenade's radius, whatever the blast's own.
    return Mathf::Clamp((r - d) * f / r, 100.f, f);
}

// One point is lost for each unit of distance and the fraction is cut off: 12.5 away gives 27.
int GameManager::PlayerBlastDamage(float d) { return static_cast<int>(40.f - d); }

// The hits go out first and the effects follow, because the boogie branch chooses its sound from
// what the hits returned. The radius given here decides who is reached; the strength of the push
// still follows the grenade's own radius.
void GameManager::MakeExplosion(Vector3 pos, float radius, float forceMultiplier, bool boogieNade) {
    const std::vector<Ref<Collider>> hits = Physics::OverlapSphere(pos, radius, Physics::kAllLayers);
    const HitRoutes& routes = HitRoutes::Get();
    const HitSource source = boogieNade ? HitSource::Boogie : HitSource::Blast;
    int took = 0;
    for (const Ref<Collider>& c : hits) {
        Collider* col = c.get();
        // The list was taken before the first hit landed, so each reference is resolved again just
        // before its own turn.
        if (!col) continue;
        const HitRow& row = routes.Find(source, *col->gameObject());
        took += routes.Deliver(row, BlastHit(row, *col, pos, radius, forceMultiplier));
    }
    FxManager* fx = Fx();
    AudioManager* sound = Sound();
    if (boogieNade) {
        // Everyone who took the boogie blast dances; nobody dancing gets the crickets.
        const int dancers = took;
        if (fx) fx->PlayGloabalPs(fx->rainbowXplosion.get(), pos);
        if (sound) {
            if (dancers == 0) sound->PlayGlobalAudio(sound->crickets);
            else if (AudioSource* music = sound->danceMusic.get()) music->Play();
        }
        // Leaving here keeps the grenade sound and the ordinary explosion effect out of a boogie
        // blast.
        return;
    }
    if (sound) sound->PlayGrenadeSound();
    if (fx) fx->PlayExplposionPs(pos);
}

// The shared function fills in the hit, then its force is replaced by the director's own fall-off,
// measured to the hit point rather than to the collider's centre. The leading :: is needed:
// without it the name finds this member and the call would repeat itself forever.
Hit GameManager::BlastHit(const HitRow& row, Collider& c, Vector3 pos, float radius, float forceMultiplier) const {
    Hit h = ::BlastHit(row, c, pos, radius, forceMultiplier);
    h.force = h.direction * PedestrianPush(Vector3::Distance(pos, h.point)) * forceMultiplier;
    return h;
}

void GameManager::RegisterBlastReceivers() { Breakables::Receive(*this, "GameManager"); }

// --- Pools -----------------------------------------------------------------------------------

GameObject* GameManager::TakeFromPool(std::vector<Ref<GameObject>>& list, int& cursor, int size, const Prefab* tpl,
                                      PoolPrep prep) {
    // Translates the director's preparation into the ring's. The last arm catches whatever is
    // left, so a value added to PoolPrep would quietly be treated as SwitchOff until it gets an
    // arm here.
    const ObjectRing::Prep ready = prep == PoolPrep::Detach     ? ObjectRing::Prep::Detach
                                   : prep == PoolPrep::SwitchOn ? ObjectRing::Prep::SwitchOn
                                                                : ObjectRing::Prep::SwitchOff;
    return ObjectRing::Take(list, cursor, size, tpl, ready, "GameManager");
}

GameObject* GameManager::GetBulletDecal() {
    return TakeFromPool(bulletDecals, nextBulletMark, totalBulletMarks, bulletMark, PoolPrep::Detach);
}
GameObject* GameManager::GetSnowBall() {
    return TakeFromPool(snowBalls, nextsnowBall, totalSnowBalls, snowBall, PoolPrep::SwitchOn);
}
// The aircraft pools have fixed sizes set above, while decals and snowballs take theirs from
// director fields.
GameObject* GameManager::GetPlaneBullet() {
    return TakeFromPool(planeBullets, nextPlaneBullet, kPlaneBulletPool, planeBullet, PoolPrep::SwitchOff);
}
GameObject* GameManager::GetPlaneRocket() {
    return TakeFromPool(planeRockets, nextPlaneRocket, kRocketPool, planeRocket, PoolPrep::SwitchOff);
}
GameObject* GameManager::GetHeliRocket() {
    return TakeFromPool(HeliRockets, nextHeliRocket, kRocketPool, heliRocket, PoolPrep::SwitchOff);
}

// --- Thrown grenades -------------------------------------------------------------------------

void GameManager::SpawnGrenade(Transform* fakeNade, Vector3 force, float explodeDelay, int tPow) {
    if (!fakeNade) return;
    GameObject* thrown = nullptr;
    // A tPow of 10 or less throws a real grenade, and anything higher a snowball. Snowballs come
    // from their pool, get no fuse and never enter activeGrenades.
    if (tPow <= 10) {
        // The delay also picks the kind: 1.5 seconds gives the boogie bomb, 2 seconds or more the
        // ordinary grenade.
        const Prefab* tpl = explodeDelay < 2.f ? boogieBomb : grenade;
        if (!tpl) {
            Debug::LogError("GameManager: no grenade template");
            return;
        }
        thrown = Instantiate(*tpl, fakeNade->position(), fakeNade->rotation());
        // One list entry and one fuse are added together; a fuse carries no grenade of its own and
        // relies on this list to find one.
        activeGrenades.push_back(thrown->transform());
        Invoke(&GameManager::ExplodeOldestGrenade, explodeDelay);
    } else {
        thrown = Throw::PaidSnowball(GetSnowBall(), *fakeNade);
        if (!thrown) return;
    }
    Throw::Launch(*thrown, *fakeNade, force);
}

void GameManager::ExplodeOldestGrenade() {
    // Each fuse takes the oldest live grenade, whichever throw scheduled it.
    while (!activeGrenades.empty() && !activeGrenades.front()) activeGrenades.erase(activeGrenades.begin());
    if (activeGrenades.empty()) return;
    // With one grenade thrown at 0 s on a 4 s delay and another at 1 s on a 1.5 s delay, the fuse
    // at 2.5 s sets off the first and the fuse at 4 s the second.
    Transform* nade = activeGrenades.front().get();
    // The entry goes before the blast, so nothing the explosion sets off can find this grenade in
    // the list again.
    activeGrenades.erase(activeGrenades.begin());
    // The kind is not stored with the grenade; the first letter of the object's name decides. The
    // boogie template's name must therefore start with a capital B and the ordinary one's must
    // not. The empty test comes first so the index is valid.
    const bool boogie = !nade->gameObject()->name().empty() && nade->gameObject()->name()[0] == 'B';
    MakeExplosion(nade->position(), static_cast<float>(grenadeRadius), 1.f, boogie);
    Destroy(nade->gameObject());
}

// --- Breakables ------------------------------------------------------------------------------

void GameManager::Hide(GameObject* broken) {
    Breakables::Hide(fences, broken);
    // The wait is the same for whatever is hidden, so the timers run out in the order of hiding,
    // and bringing back the oldest entry matches the timer that fired.
    Invoke(&GameManager::EnableLastFence, kFenceComesBack);
}

void GameManager::BreakFence(Transform* fence) {
    // The struck part may belong to a larger fence: the effect plays at the part, but the whole
    // fence is hidden.
    Transform* whole = Breakables::WholeFence(fence);
    if (!whole) return;
    if (FxManager* fx = Fx()) fx->PlayFencePs(fence->position(), fence->eulerAngles());
    Hide(whole->gameObject());
}

void GameManager::BreakTree(Transform* tree) {
    // One blast can reach a tree through more than one collider. The active test lets the first
    // hit hide it and ignores the rest, so it is not listed and timed twice.
    if (!tree || !tree->gameObject()->activeSelf()) return;
    if (FxManager* fx = Fx()) fx->PlayGloabalPs(fx->treePs.get(), tree->position());
    Hide(tree->gameObject());
}

void GameManager::EnableLastFence() { Breakables::BringBackOldest(fences); }

// --- Bodies given to dropped props -----------------------------------------------------------

void GameManager::AddGrabRb(Rigidbody* body) {
    if (!body) return;
    // Adding a body that is already listed does not restart its clock.
    if (std::find(grabRbs.begin(), grabRbs.end(), body) == grabRbs.end()) grabRbs.push_back(body);
    SyncGrabRbs();
}

void GameManager::RemoveGrabRb(Rigidbody* body) {
    grabRbs.erase(std::remove(grabRbs.begin(), grabRbs.end(), body), grabRbs.end());
    SyncGrabRbs();
}

// Brings the clocks in line with grabRbs in three steps: drop clocks whose body is gone or
// unlisted, start clocks for bodies without one, then make sure a test is pending exactly when
// there is something to test.
void GameManager::SyncGrabRbs() {
    // The list may be changed directly: clocks follow it, new bodies start theirs now.
    std::erase_if(grabRbClocks, [this](const GrabRbClock& c) {
        return !c.body || std::find(grabRbs.begin(), grabRbs.end(), c.body.get()) == grabRbs.end();
    });
    for (const Ref<Rigidbody>& body : grabRbs) {
        if (!body) continue;
        const bool known = std::any_of(grabRbClocks.begin(), grabRbClocks.end(),
                                       [&](const GrabRbClock& c) { return c.body.get() == body.get(); });
        if (!known) grabRbClocks.push_back({body, Time::time() + kFirstPropTest});
    }
    // A pending test can stay as it is: a new clock is due a full 8 seconds from now, never sooner
    // than one started earlier. If the earliest body was removed meanwhile, the test finds nothing
    // due and schedules itself again.
    if (grabRbClocks.empty()) CancelInvoke(&GameManager::DestroyLastRigidBody);
    else if (!IsInvoking(&GameManager::DestroyLastRigidBody)) ScheduleGrabRbTest();
}

void GameManager::ScheduleGrabRbTest() {
    // Cancelling first keeps a single test pending, even when SyncGrabRbs has just scheduled one
    // during the same pass.
    CancelInvoke(&GameManager::DestroyLastRigidBody);
    if (grabRbClocks.empty()) return;
    float next = grabRbClocks.front().due;
    for (const GrabRbClock& c : grabRbClocks) next = std::min(next, c.due);
    // One timer serves all clocks by waiting for the earliest: at time 7 with clocks due at 12 and
    // 9 it fires in 2 seconds. A due time already past would give a negative wait, hence the floor
    // of zero.
    Invoke(&GameManager::DestroyLastRigidBody, std::max(next - Time::time(), 0.f));
}

void GameManager::DestroyLastRigidBody() {
    grabRbs.erase(std::remove_if(grabRbs.begin(), grabRbs.end(), [](const Ref<Rigidbody>& b) { return !b; }),
                  grabRbs.end());
    SyncGrabRbs();
    // The small margin covers float rounding: a timer that fires a hair before the due time would
    // otherwise skip the body and have to be set again.
    const float now = Time::time() + 1e-4f;
    for (GrabRbClock& c : grabRbClocks) {
        Rigidbody* body = c.body.get();
        if (!body || c.due > now) continue;
        if (DistanceFromPlayer(body->transform()->position()) > kPropKeepsBodyWithin) {
            // Left far from the player: the prop stays, without physics.
            grabRbs.erase(std::remove(grabRbs.begin(), grabRbs.end(), body), grabRbs.end());
            Destroy(body);
            // The clock is only emptied here and swept out after the loop, since erasing it now
            // would upset the iteration.
            c.body = Ref<Rigidbody>();
        } else {
            // Still near the player: the body keeps its physics and is looked at again in 3
            // seconds.
            c.due = Time::time() + kNextPropTest;
        }
    }
    std::erase_if(grabRbClocks, [](const GrabRbClock& c) { return !c.body; });
    ScheduleGrabRbTest();
}

// --- The freeze power ------------------------------------------------------------------------

void GameManager::FreezeStuffAround() {
    const PlayerController* p = player.get();
    if (!p) return;
    // Bodies are collected first and frozen in a second loop, so one reached through several
    // colliders is handled once.
    std::vector<Rigidbody*> toFreeze;
    const auto add = [&toFreeze](Rigidbody* body) {
        // A car has several colliders: its body is listed once, so its velocity is kept once.
        if (body && std::find(toFreeze.begin(), toFreeze.end(), body) == toFreeze.end()) toFreeze.push_back(body);
    };
    for (const Ref<Collider>& ref : Physics::OverlapSphere(p->transform()->position(), kFreezeReach, Physics::kAllLayers)) {
        Collider* c = ref.get();
        if (!c) continue;
        if (c->CompareTag("PPL")) {
            if (ManAI* man = c->gameObject()->GetComponent<ManAI>()) {
                man->Freeze();
                frozenPeeps.push_back(man->gameObject());
            }
            Debug::Log("PPL");
        } else if (c->CompareTag("NPC")) {
            add(c->gameObject()->GetComponent<Rigidbody>());
        } else if (c->CompareTag("Car")) {
            Transform* root = c->transform()->parent();
            if (Rigidbody* body = root ? root->gameObject()->GetComponent<Rigidbody>() : nullptr) {
                // The driven car keeps moving; a traffic or police driver stops for the spell.
                const MobileInputGet* driven = InTheCar ? carToDrive.get() : nullptr;
                if (!driven || driven->transform() != root) add(body);
                // Only a driver that is running is stopped and listed. One that was already off is
                // not switched on at the end of the spell, and a second collider of the same car
                // does not list it again.
                if (FollowAI* ai = root->gameObject()->GetComponent<FollowAI>(); ai && ai->enabled()) {
                    ai->SetEnabled(false);
                    frozenAiCars.push_back(root->gameObject());
                }
                Debug::Log("Car");
            } else {
                // On foot anything; flying the helicopter anything but the helicopter's own
                // parts; in any other vehicle nothing.
                const HeliController* flown = FlownHeli();
                const bool ownPart = flown && c->transform()->IsChildOf(flown->transform());
                if (!InTheCar || (flown && !ownPart)) add(c->gameObject()->GetComponent<Rigidbody>());
                Debug::Log("heli");
            }
        }
    }
    for (Rigidbody* body : toFreeze) {
        // Leaving these out also means UnFreezeRBs will not set them moving, and a second freeze
        // during the spell does not record a held body as standing still.
        if (body->isKinematic()) continue;  // already held still by something else
        // RBForces holds velocities. This one is read before the body is made kinematic, and both
        // lists grow together so that the same index means the same body.
        RBForces.push_back(body->velocity());
        body->SetIsKinematic(true);
        frozenRBs.push_back(body);
    }
    if (FxManager* fx = Fx()) {
        fx->powerActive = true;
        fx->IsUsingFreezePow = true;
        fx->powRefillTime = fx->freezePowDrainTime;
    }
    if (UIManager* ui = UIManager::Instance()) ui->HighlightPowBtn(ui->freezeBtn.get(), true);
}

void GameManager::UnFreezeRBs() {
    if (FxManager* fx = Fx()) {
        fx->powerActive = false;
        fx->IsUsingFreezePow = false;
    }
    if (UIManager* ui = UIManager::Instance()) {
        if (Image* btn = ui->freezeBtn.get()) btn->SetColor(Color(1.f, 1.f, 1.f, 0.3f));
        // The power's caption goes with the power.
        if (GameObject* caption = ui->slowMoTxt.get()) caption->SetActive(false);
    }
    for (std::size_t i = 0; i < frozenRBs.size(); ++i) {
        Rigidbody* body = frozenRBs[i].get();
        // A body destroyed during the spell is passed over, but its index still counts, so later
        // bodies keep their own velocities.
        if (!body) {
            Debug::Log("Null");
            continue;
        }
        body->SetIsKinematic(false);
        if (i < RBForces.size()) body->SetVelocity(RBForces[i]);
    }
    // Both lists are emptied together; a leftover entry in one would shift the pairs of the next
    // freeze.
    frozenRBs.clear();
    RBForces.clear();
    for (const Ref<GameObject>& peep : frozenPeeps) {
        if (ManAI* man = peep ? peep->GetComponent<ManAI>() : nullptr) man->UnFreeze();
    }
    frozenPeeps.clear();
    // The drivers drive on, except the one of a car the player has taken meanwhile.
    const MobileInputGet* driven = InTheCar ? carToDrive.get() : nullptr;
    for (const Ref<GameObject>& car : frozenAiCars) {
        if (!car || (driven && driven->gameObject() == car.get())) continue;
        if (FollowAI* ai = car->GetComponent<FollowAI>()) ai->SetEnabled(true);
    }
    frozenAiCars.clear();
}

// --- Fright and cash -------------------------------------------------------------------------

void GameManager::ScarePeople(Vector3 pos, bool runMusic) {
    // Every unfrozen person within reach runs; the music needs at least one who was not
    // running already.
    const int newlyRunning = VehicleSeat::ScareCrowd(pos, scareMask);
    // The fright has already been given by now; these tests hold back the music alone.
    if (!runMusic || newlyRunning < 1 || !CanPlayRunMusic) return;
    if (AudioManager* sound = Sound()) sound->PlayGlobalAudio(sound->runMusic);
    // Shots in quick succession would otherwise start the music over and over. The flag drops even
    // when there is no audio manager to play it.
    CanPlayRunMusic = false;
    Invoke(&GameManager::AllowRunMusic, kRunMusicPause);
}

void GameManager::SpawnCash(Vector3 pos) {
    if (!cash) return;
    GameObject* money = Instantiate(*cash, pos, Quaternion::identity);
    // One random vector drives both flight and spin. The upward part is at least 2 and each
    // sideways part at most 1.1, so cash rises more than it drifts: (1, 3, 0) leaves at (2, 6, 0)
    // with a torque of (50, 150, 0).
    const Vector3 v(Random::Range(-1.1f, 1.1f), static_cast<float>(Random::Range(2, 4)), Random::Range(-1.1f, 1.1f));
    if (Rigidbody* body = money->GetComponent<Rigidbody>()) {
        body->SetVelocity(v * 2.f);
        body->AddTorque(v * 50.f);
    }
    Destroy(money, kCashLife);
}
