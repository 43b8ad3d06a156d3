/*
 * Runs one person of the crowd from spawn to corpse, whether stroller, shopkeeper, gang member,
 * zombie or officer, told apart by flags and gangID instead of subclasses. Awake caches the
 * components, OnEnable and Start pose the person and start the repeating timers, and those timers
 * then pick walking targets, look for the player or decide the chase. Hits and contacts lead to
 * TakeDamage or Die. The first wound makes a pedestrian flee or fight, while BecomePolice makes a
 * gang member hostile after a delay. The nav agent's speed is shared state that walking, chasing,
 * dancing and freezing write in turn, so each must respect the others. Die ends all timers and
 * hands the body to physics.
 */
#include "population/ManAI.h"

// Sections: declarations and hit rows; creation, activation and start; the pose; walking;
// eyes, looks and greeting; head look-at and the off-screen switch; turning hostile; what the
// director's powers and blasts ask.

#include <algorithm>
#include <string>

#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "population/Culler.h"
#include "population/PoliceTrigger.h"
#include "shared/HitRoutes.h"
#include "interface/MobileInputGet.h"

namespace {

AIManager* Crowd() { return AIManager::Instance(); }
AudioManager* SoundBank() { return AudioManager::Instance(); }

// The story gang's volume ("GANG", the giver's step-5 content): its children are the gang and
// its box collider goes off once the gang is alerted.
GameObject* StoryGangVolume() {
    // Only the first mission in the list is looked at. A missing story, an empty list or an empty
    // slot gives null, so callers must test the result.
    const MissionControl* story = MissionControl::Control();
    const Mission* giver = story && !story->missions.empty() ? story->missions.front().get() : nullptr;
    return giver ? giver->gangMission1.get() : nullptr;
}

// The alert has no flag of its own: the switched-off box collider is the record, and AlertGang
// writes it. A missing volume or box counts as not alerted.
bool StoryGangAlerted() {
    const GameObject* volume = StoryGangVolume();
    const BoxCollider* box = volume ? volume->GetComponent<BoxCollider>() : nullptr;
    return box && !box->enabled();
}

// Null while there is no game manager or no player; callers give up for that tick and try again at
// the next.
const PlayerController* ThePlayer() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->player.get() : nullptr;
}

// Returns a pointer into the caller's own vector, or null for an empty one. It holds only until
// that vector changes, so use or copy the element first.
template <class T>
const T* Pick(const std::vector<T>& list) {
    // The upper end of a whole-number Range is excluded: a list of 3 gives index 0, 1 or 2.
    return list.empty() ? nullptr : &list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

// An empty reference is skipped, so optional parts such as a bat or a muzzle need no test at the
// call.
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

// ---- declarations and hit rows ---------------------------------------------------------------

void ManAI::Declare(Declarations<ManAI>& d) {
    // The ManAI methods started below with Invoke or InvokeRepeating are all listed here, beside
    // others that no timer here starts, such as Shoot. A new timed method should follow the same
    // pattern.
    d.Method("SetPoliceTarget", &ManAI::SetPoliceTarget);
    d.Method("SetRandomTarget", &ManAI::SetRandomTarget);
    d.Method("GetObjectInView", &ManAI::GetObjectInView);
    d.Method("CloseEyes", &ManAI::CloseEyes);
    d.Method("OpenEyes", &ManAI::OpenEyes);
    d.Method("EnableAgent", &ManAI::EnableAgent);
    d.Method("BecomePoliceNow", &ManAI::BecomePoliceNow);
    d.Method("Greetable", &ManAI::Greetable);
    d.Method("BecomePolice", &ManAI::BecomePolice);
    d.Method("Optimize", &ManAI::Optimize);
    d.Method("OnAnimatorIK", &ManAI::OnAnimatorIK);
    d.Method("StartDancing", &ManAI::StartDancing);
    d.Method("Freeze", &ManAI::Freeze);
    d.Method("UnFreeze", &ManAI::UnFreeze);
    d.Method("DanceToNormal", &ManAI::DanceToNormal);
    d.Method("EnablePopoTrigger", &ManAI::EnablePopoTrigger);
    d.Method("EnableDestroy", &ManAI::EnableDestroy);
    d.Method("DisableWalking", &ManAI::DisableWalking);
    d.Method("RunForLife", &ManAI::RunForLife);
    d.Method("StartHitting", &ManAI::StartHitting);
    d.Method("StopHitting", &ManAI::StopHitting);
    d.Method("Shoot", &ManAI::Shoot);
    d.Method("ThrowGrenade", &ManAI::ThrowGrenade);
    d.Method("ApplyDamage", &ManAI::ApplyDamage);
    d.Method("HitPlayer", &ManAI::HitPlayer);
    d.Method("StopAgent", &ManAI::StopAgent);
    d.Method("StopAgentAnim", &ManAI::StopAgentAnim);
    d.Method("BecomeIdle", &ManAI::BecomeIdle);
    d.Method("Duck", &ManAI::Duck);
    d.Method("DeadEyes", &ManAI::DeadEyes);
    d.Method("DeMuzzle", &ManAI::DeMuzzle);
    d.Method("DeActivatePoliceDirectionIndicator", &ManAI::DeActivatePoliceDirectionIndicator);
}

void ManAI::RegisterHitRoutes() {
    HitRoutes& routes = HitRoutes::Get();
    const HitKey ppl = HitKey::Tag("PPL");
    // Shots, the slap and blasts all land on TakeDamage; the boogie blast makes people dance
    // and counts each dancer.
    for (HitSource s : {HitSource::Gun, HitSource::Melee, HitSource::Blast}) {
        // The handler gets the person as an argument and captures nothing, so although each Awake
        // registers it, it is not bound to the person who did so.
        routes.Receive<ManAI>(s, ppl, [](ManAI& m, const Hit& h) { m.TakeDamage(h); });
    }
    routes.Receive<ManAI>(HitSource::Boogie, ppl, [](ManAI& m, const Hit&) { m.StartDancing(); });
}

// ---- creation, activation and start ----------------------------------------------------------

void ManAI::Awake() {
    GameObject* go = gameObject();
    agent = go->GetComponent<NavMeshAgent>();
    anim = go->GetComponent<Animator>();
    coll = go->GetComponent<CapsuleCollider>();
    // Order matters: Die pushes the first body in this list and places the blood there. Inactive
    // children are included, so hidden limbs are switched along with the rest.
    for (Rigidbody* b : go->GetComponentsInChildren<Rigidbody>(true)) bodies.push_back(b);
    aud = go->GetComponent<AudioSource>();
    // Only someone who is an officer from the beginning is served here; Start looks again if this
    // finds nothing, and BecomePoliceNow does it for those who turn later.
    if (IsPolice) popoTrigger = go->GetComponentInChildren<PoliceTrigger>(true);
    RegisterHitRoutes();
}

// An officer's timer was cancelled by OnDisable, so it is restarted here. Others get their walking
// speed before the pose, because a brisk walk style may then raise it.
void ManAI::OnEnable() {
    if (IsPolice) {
        RunChaseDecision();
        return;
    }
    if (NavMeshAgent* a = agent.get()) a->speed = walkSpeed;
    Pose(true);
    // Counts active people who are neither officers nor gang members; OnDisable takes the same
    // person off again.
    if (AIManager* crowd = Crowd(); crowd && !IsGangsta) ++crowd->ActivePeopleCount;
}

// Undoes OnEnable: an officer stops deciding while switched off, and a counted person leaves the
// count, which is kept from going below zero.
void ManAI::OnDisable() {
    if (IsPolice) {
        CancelInvoke(&ManAI::SetPoliceTarget);
        return;
    }
    if (AIManager* crowd = Crowd(); crowd && !IsGangsta && crowd->ActivePeopleCount > 0) --crowd->ActivePeopleCount;
}

void ManAI::OnDestroy() {
    // The icon was created under the minimap, not under the officer, so it would outlive him if it
    // were not destroyed here.
    if (Transform* icon = policeLocator.get()) Destroy(icon->gameObject());
}

void ManAI::Start() {
    // Width and depth share one value; whatever scale the spawner gave goes.
    const float r1 = Random::Range(0.9f, 1.1f), r2 = Random::Range(0.9f, 1.1f);
    transform()->SetLocalScale({r1, r2, r1});
    if (IsPolice) {
        IsChasingPlayer = true;
        // OnEnable may have started the decision already; RunChaseDecision replaces a running
        // timer, so this second start does not double it.
        RunChaseDecision();
        // A template may hang the melee trigger under the officer after adding this component.
        if (!popoTrigger) popoTrigger = gameObject()->GetComponentInChildren<PoliceTrigger>(true);
        const UIManager* ui = UIManager::Instance();
        const GameObject* icon = ui ? ui->policeLocater.get() : nullptr;
        Transform* map = ui && ui->miniMap ? ui->miniMap->transform() : nullptr;
        // Made only for those who start as officers. A gang member who turns hostile later gets no
        // icon, and policeLocator stays empty for him.
        if (icon && map) policeLocator = Instantiate(icon, map)->transform();
    } else {
        if (!Eyes.empty()) Invoke(&ManAI::CloseEyes, kFirstBlink);
        AIManager* crowd = Crowd();
        // Tested before IsIdle, so an idle shopkeeper goes into shopPeople and not into
        // idlePeople, and no shopkeeper gets the walking timer.
        if (IsShopkeeper) {
            if (crowd) crowd->shopPeople.push_back(transform());
        } else if (!IsIdle) {
            // The period may be short because SetRandomTarget does nothing until the present
            // destination is reached.
            InvokeRepeating(&ManAI::SetRandomTarget, 0.f, kWalkTargetPeriod);
        } else if (!IsGangsta && crowd) {
            crowd->idlePeople.push_back(transform());
        }
        // On the first activation this is the second pose after the one in OnEnable, so random
        // dances and walk styles are drawn again here.
        Pose(false);
    }
    // Set after the pose: the brisk walk styles hold from the second activation on.
    if (NavMeshAgent* a = agent.get()) a->speed = walkSpeed;
    // The limbs stay out of the physics while the person lives, as the animator moves them; Die
    // switches them on.
    SetBodies(false);
    if (IsGangsta && IsShooter) Show(pistol, true);
    if (Randomise) RandomiseAppearance();
    // Idle people and officers never start the repeating check, and clearing CanGreet also stops
    // Greet itself.
    if (IsIdle || IsPolice) CanGreet = false;
    else if (CanGreet) InvokeRepeating(&ManAI::GetObjectInView, kFirstGreetCheck, kGreetCheckPeriod);
    Invoke(&ManAI::EnableAgent, kEnableAgentDelay);
    if (!mouths.empty()) {
        // The sprite is copied out before the list is cleared, since Pick only points into it.
        if (SpriteRenderer* m = mouth.get()) m->sprite = *Pick(mouths);
        mouths.clear();
    }
}

// Activation, the start, turning hostile and fighting back each (re)start the decision; one
// decision a second is meant, so a second start replaces the first rather than doubling it.
void ManAI::RunChaseDecision() {
    CancelInvoke(&ManAI::SetPoliceTarget);
    InvokeRepeating(&ManAI::SetPoliceTarget, 0.f, kPoliceTargetPeriod);
}

// Switches all limb bodies between animated and ragdoll. Kinematic is the opposite of on: true
// means that physics moves the limbs and that they collide.
void ManAI::SetBodies(bool on) {
    for (const Ref<Rigidbody>& ref : bodies) {
        if (Rigidbody* b = ref.get()) {
            b->SetIsKinematic(!on);
            b->SetDetectCollisions(on);
        }
    }
}

void ManAI::Update() {
    // Pedestrians who fight back are not officers, so they neither turn on the spot here nor move
    // an icon.
    if (!IsPolice) return;
    // A stopped officer turns to face the player.
    NavMeshAgent* a = agent.get();
    if (a && a->isActiveAndEnabled() && a->isStopped() && !IsFrozen) {
        // ShootCar renews tarAngle once per decision; easing toward it every frame hides those
        // steps. A frozen officer keeps his heading.
        transform()->SetRotation(Quaternion::Lerp(transform()->rotation(), Quaternion::Euler(tarAngle), kStoppedTurnRate * Time::deltaTime()));
    }
    // Its icon sits on the minimap picture, which the HUD slides under the player.
    if (Transform* icon = policeLocator.get()) {
        // The map is flat: world x stays x, world z becomes y, and the height is dropped. A
        // position of (120, 2, 40) becomes (120, 40, 0) before scaling.
        const Vector3 p = transform()->position();
        icon->SetLocalPosition(Vector3(p.x, p.z, 0.f) * kMiniMapScale);
    }
}

// ---- the pose --------------------------------------------------------------------------------

// The first match wins. Only at an activation does the angry pose also switch the agent off.
void ManAI::Pose(bool atActivation) {
    // A pose that holds the person in place sets walkSpeed to 0 and leaves the agent alone. Start
    // copies that zero to the agent afterwards.
    Animator* a = anim.get();
    if (UseMobile) {
        if (a) a->SetTrigger("UseMobile");
        walkSpeed = 0.f;
    } else if (SitNAim) {
        if (a) a->SetTrigger("SitNAim");
        walkSpeed = 0.f;
    } else if (Angry) {
        if (a) a->SetTrigger("Angry");
        walkSpeed = 0.f;
        if (atActivation) {
            if (NavMeshAgent* ag = agent.get()) ag->SetEnabled(false);
        }
    } else if (danceId < 0) {
        // A negative danceId means a random dance from 1 to kDanceCount; the added one is needed
        // because Range leaves out its upper end.
        const int dance = Random::Range(1, kDanceCount + 1);
        if (a) {
            a->SetInteger("Dance", dance);
            // With root motion the animation itself moves the body, so the steps of the dance
            // carry the person along.
            a->applyRootMotion = true;
        }
        // This dance brings its own looping sound, which Die stops by way of the source's clip.
        if (dance == kBeatBoxDance) {
            AudioSource* s = aud.get();
            const AudioManager* bank = SoundBank();
            if (s && bank) {
                s->clip = bank->beatBox;
                s->loop = true;
                s->Play();
            }
        }
    } else if (danceId > 0) {
        if (a) {
            a->SetInteger("Dance", danceId);
            // One dance is played on the spot, so root motion is left off for it.
            a->applyRootMotion = danceId != kNoRootMotionDance;
        }
        walkSpeed = 0.f;
    } else {
        RandomWalk();
    }
}

void ManAI::RandomWalk() {
    // A walkSpeed of zero marks someone meant to stand; without this exit a brisk style would give
    // the agent a speed again.
    if (walkSpeed == 0.f) return;
    // Draws 1, 2 or 3. Style 1 keeps the ordinary speed, 2 and 3 walk briskly, and 2 also plays
    // the happy song.
    const int style = Random::Range(1, 4);
    if (Animator* a = anim.get()) a->SetInteger("Walk", style);
    NavMeshAgent* ag = agent.get();
    if (style >= 2 && ag) ag->speed = kBriskWalkSpeed;
    if (style == 2) {
        AudioSource* s = aud.get();
        const AudioManager* bank = SoundBank();
        if (s && bank && bank->happySong) s->PlayOneShot(bank->happySong);
    }
}

// ---- walking ---------------------------------------------------------------------------------

bool ManAI::HasReached() const {
    const NavMeshAgent* a = agent.get();
    // Without an agent the answer is false, so such a person never counts as arrived and gets no
    // new target.
    return a && a->RemainingDistanceBelow(kReachedDistance);
}

void ManAI::SetTarget(Vector3 pos) {
    NavMeshAgent* a = agent.get();
    if (a && a->enabled()) a->SetDestination(pos);
}

void ManAI::SetRandomTarget() {
    NavMeshAgent* a = agent.get();
    // A person still on the way keeps the old destination. This makes the call harmless from a
    // timer, from TakeDamage and from RunForLife alike.
    if (!a || !a->isActiveAndEnabled() || !HasReached()) return;
    const AIManager* crowd = Crowd();
    if (const Transform* t = crowd ? crowd->GetRandomTarget() : nullptr) SetTarget(t->position());
}

// The chase decision, run once per kPoliceTargetPeriod: it sets speed and destination, then
// chooses between closing in and standing to attack. It serves officers, hostile gang members and
// pedestrians who fight back, which is why either flag lets it through.
void ManAI::SetPoliceTarget() {
    if (!IsPolice && !IsChasingPlayer) return;
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = ThePlayer();
    if (!gm || !p) return;
    const float d = gm->DistanceFromPlayer(transform()->position());
    // Zombies follow the player in person. Others follow the shared police target and fall back on
    // the player when that is empty.
    const Transform* goal = gangID == kZombieMode ? p->transform() : gm->policeTarget.get();
    if (!goal) goal = p->transform();
    NavMeshAgent* a = agent.get();
    // A frozen or dancing chaser keeps its zero speed: the dance's end brings back the speed
    // it saved, and a decision a second must not cut the ten seconds short.
    const bool dancing = IsInvoking(&ManAI::DanceToNormal);
    if (a && !IsFrozen && !dancing) a->speed = d > kFarChase ? kFarChaseSpeed : runSpeed;
    const Vector3 g = goal->position();
    // The destination's height is fixed at 2 whatever the height of the goal; only x and z follow
    // it.
    SetTarget({g.x, 2.f, g.z});
    float range = kShootRange;
    if (!IsShooter && !gm->InTheCar) {
        ChasePlayer();  // a melee chaser on foot stops only at its melee trigger
        return;
    }
    // From here on the chaser is a shooter or the player sits in a car. A melee attack begun while
    // the player was on foot has to end first, or its agent would stay stopped and its hit flag
    // set.
    if (CanHit) StopHitting();
    // A chaser without a gun gets here only when the player is in the car. The zombie-like then
    // use kZombieCarRange and the others keep kShootRange.
    if (!IsShooter) range = IsZombieLike() ? kZombieCarRange : kShootRange;
    if (d < range) {
        // In range, only those with IsPolice stop to attack. A pedestrian who fights back gets
        // neither call and just keeps moving toward the destination set above.
        if (IsPolice) ShootCar();
    } else {
        ChasePlayer();
    }
}

// ShootCar sets this flag and ChasePlayer clears it for the zombie-like; both must name the same
// one, hence the shared function.
const char* ManAI::AttackFlag() const { return IsShooter ? "Stand" : "Hit_1"; }

// Also used against a player on foot when the chaser is a shooter, despite the name. It stops the
// agent and aims the body; the shot itself is fired by Shoot.
void ManAI::ShootCar() {
    NavMeshAgent* a = agent.get();
    Animator* an = anim.get();
    // Flags and weapons change only on the step from moving to standing, so repeated decisions in
    // range do not set them again.
    if (a && a->isActiveAndEnabled() && !a->isStopped()) {
        a->SetIsStopped(true);
        if (an) an->SetBool("Stand", true);
        if (IsZombieLike()) {
            if (an) an->SetBool(AttackFlag(), true);
        } else if (gangID == kBatGangster) {
            // The bat gangster fights with the pistol from a standstill; ChasePlayer swaps the bat
            // back in.
            Show(bat, false);
            Show(pistol, true);
            if (an) an->SetBool("Stand", true);
        }
    }
    if (const PlayerController* p = ThePlayer()) {
        const Vector3 to = p->transform()->position() - transform()->position();
        // Renewed at every call, even when already standing, so that Update follows a moving
        // player. Only the turn about y is kept, or a higher or lower player would tilt the body.
        tarAngle = {0.f, Quaternion::LookRotation(to).eulerAngles().y, 0.f};
    }
}

void ManAI::ChasePlayer() {
    NavMeshAgent* a = agent.get();
    // Acts only on an agent that stands; for a chaser already moving the call changes nothing, so
    // each decision may make it.
    if (!a || !a->isActiveAndEnabled() || !a->isStopped()) return;
    a->SetIsStopped(false);
    Animator* an = anim.get();
    if (IsZombieLike()) {
        if (an) an->SetBool(AttackFlag(), false);
    } else if (gangID == kBatGangster) {
        Show(bat, true);
        Show(pistol, false);
        if (an) an->SetBool("Stand", false);
    }
}

void ManAI::StartHitting() {
    NavMeshAgent* a = agent.get();
    // A chaser stops and strikes. Anyone else who is moving stumbles instead, and a person with
    // zero speed does not react.
    if (IsChasingPlayer) {
        if (a && a->isActiveAndEnabled()) a->SetIsStopped(true);
        if (Animator* an = anim.get()) an->SetBool(gangID == kZombieMode ? "Hit_2" : "Hit_1", true);
        // Opens the way for ApplyDamage against a player on foot; StopHitting closes it again.
        CanHit = true;
    } else if (a && a->speed > 0.f) {
        Tumble();
    }
}

void ManAI::StopHitting() {
    if (!IsChasingPlayer) return;
    NavMeshAgent* a = agent.get();
    if (a && a->isActiveAndEnabled()) a->SetIsStopped(false);
    // The choice of flag must match the one in StartHitting, or the hit animation would stay on.
    if (Animator* an = anim.get()) an->SetBool(gangID == kZombieMode ? "Hit_2" : "Hit_1", false);
    CanHit = false;
}

// ---- animation hooks -------------------------------------------------------------------------

void ManAI::Shoot() {
    PlayerController* p = GameManager::Instance() ? GameManager::Instance()->player.get() : nullptr;
    const GameObject* m = muzzle.get();
    if (!p) return;
    // Without a muzzle object the shot starts 1.5 above the shooter's position.
    const Vector3 from = m ? m->transform()->position() : transform()->position() + Vector3(0.f, 1.5f, 0.f);
    const Vector3 to = p->transform()->position() + Vector3(0.f, 0.6f, 0.f);
    // The line starts inside the shooter's own capsule and limbs: the first thing beyond them
    // is what the shot meets.
    const Vector3 dir = to - from;
    // The ray is exactly as long as the way to the aim point, so nothing behind the player can be
    // hit.
    std::vector<RaycastHit> hits = Physics::RaycastAll(from, dir.normalized(), dir.magnitude());
    // RaycastAll promises no order, and the loop below relies on the nearest hit coming first.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    const Collider* first = nullptr;
    for (const RaycastHit& h : hits) {
        const Collider* c = h.collider.get();
        if (c && !c->transform()->IsChildOf(transform())) {
            first = c;
            break;
        }
    }
    // If the line meets nothing foreign, the shot is dropped altogether, without sound or flash.
    if (!first) return;
    const GameManager* gm = GameManager::Instance();
    if (first->CompareTag("PPL")) {
        // Someone standing in the line of fire takes the shot instead of the player, pushed the
        // way the shooter faces.
        if (ManAI* other = first->gameObject()->GetComponent<ManAI>()) other->TakeDamage(kShotOnPerson, transform()->forward(), false);
    } else if (gm->InTheCar && first->CompareTag("CDoor")) {
        // In a car the player is hit only through a collider tagged as a door. Range leaves out
        // its upper end, so this costs 2 to 4 points and a hit on foot 2 to 5.
        p->TakeDamage(Random::Range(2, 5));
    } else if (!gm->InTheCar && first->CompareTag("Player")) {
        p->TakeDamage(Random::Range(2, 6));
        // Holds the latest shooter to hit the player on foot; a later hit by another simply takes
        // the place.
        if (AIManager* crowd = Crowd()) crowd->policeLooking = transform();
        Invoke(&ManAI::DeActivatePoliceDirectionIndicator, kPoliceLookingTime);
    }
    // Reached whatever the first foreign collider was, so a shot into a wall still sounds and
    // flashes.
    if (AudioManager* bank = SoundBank()) bank->PlayGlobalAudio(bank->shoot);
    Show(muzzle, true);
    Invoke(&ManAI::DeMuzzle, kMuzzleFlash);
}

void ManAI::DeMuzzle() { Show(muzzle, false); }

void ManAI::DeActivatePoliceDirectionIndicator() {
    AIManager* crowd = Crowd();
    // Clears the mark only if it is still this shooter's, since another may have taken it before
    // the timer ran out.
    if (crowd && crowd->policeLooking.get() == transform()) crowd->policeLooking = {};
}

void ManAI::ThrowGrenade() {
    if (!IsShooter) return;
    GameManager* gm = GameManager::Instance();
    const GameObject* hand = pistol.get();
    if (!gm) return;
    // The distance to the player is used directly as the throwing force, so farther throws are
    // stronger; kMinGrenadeForce is the floor for near ones.
    const float force = std::max(gm->DistanceFromPlayer(transform()->position()), kMinGrenadeForce);
    gm->SpawnGrenade(hand ? hand->transform() : transform(), transform()->forward() * force, kGrenadeFuse, kGrenadePower);
}

void ManAI::ApplyDamage(int soundId) {
    const GameManager* gm = GameManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p) return;
    // On foot, a blow counts only while CanHit is set and the player is still within kMeleeReach,
    // so stepping back in time avoids it. In a car neither condition is asked.
    if (!gm->InTheCar && !(CanHit && gm->DistanceFromPlayer(transform()->position()) < kMeleeReach)) return;
    p->TakeDamage(damage);
    // soundId picks only the sound, punch for any value but 0 and slap for 0; the damage is the
    // same.
    if (AudioManager* bank = SoundBank()) bank->PlayGlobalAudio(soundId != 0 ? bank->punch : bank->slap);
}

void ManAI::HitPlayer() {
    // Plays the sound only; the damage is dealt in ApplyDamage.
    if (AudioManager* bank = SoundBank()) bank->PlayGlobalAudio(bank->punch);
}

void ManAI::StopAgent(bool stop) {
    NavMeshAgent* a = agent.get();
    if (a && a->isActiveAndEnabled()) a->SetIsStopped(stop);
}

void ManAI::StopAgentAnim(int stop) {
    NavMeshAgent* a = agent.get();
    // Only the value 1 stops the agent; any other number sets it going.
    if (a && a->isActiveAndEnabled()) a->SetIsStopped(stop == 1);
    if (stop != 1) Debug::Log("start");
    Debug::Log(std::to_string(stop));
}

void ManAI::BecomeIdle() {
    if (Animator* a = anim.get()) a->SetTrigger("Idle");
}

void ManAI::Duck() {
    if (Animator* a = anim.get()) a->SetTrigger("Duck");
    // A chaser gets a speed back at the next decision; a stroller keeps zero until something else
    // sets it.
    if (NavMeshAgent* a = agent.get()) a->speed = 0.f;
}

void ManAI::EnableAgent() {
    if (NavMeshAgent* a = agent.get()) a->SetEnabled(true);
}

// ---- eyes, looks and greeting ----------------------------------------------------------------

void ManAI::CloseEyes() {
    if (Eyes.empty()) return;
    for (const Ref<SpriteRenderer>& e : Eyes) {
        // A blink squashes the eye sprites to a tenth of their height; OpenEyes restores full
        // scale.
        if (SpriteRenderer* s = e.get()) s->transform()->SetLocalScale({1.f, 0.1f, 1.f});
    }
    Invoke(&ManAI::OpenEyes, kBlinkLength);
    // The blink renews itself after 1 to 4 whole seconds, and goes on until Die cancels the
    // timers.
    Invoke(&ManAI::CloseEyes, static_cast<float>(Random::Range(1, 5)));
}

void ManAI::OpenEyes() {
    for (const Ref<SpriteRenderer>& e : Eyes) {
        if (SpriteRenderer* s = e.get()) s->transform()->SetLocalScale(Vector3::one);
    }
}

void ManAI::MakeAngryEyes() {
    const AIManager* crowd = Crowd();
    if (!crowd) return;
    for (const Ref<SpriteRenderer>& e : Eyes) {
        if (SpriteRenderer* s = e.get()) s->sprite = crowd->angryEyes;
    }
}

void ManAI::RandomiseAppearance() {
    // Half of the people are dressed in one whole costume and get no separate parts; the rest get
    // one piece from each list that has any.
    if (Random::Range(0, 100) < 50) {
        if (auto* c = Pick(Costumes)) Show(*c, true);
        return;
    }
    for (const auto* list : {&Headwear, &Eyewear, &Moustaches, &Beards}) {
        if (auto* part = Pick(*list)) Show(*part, true);
    }
}

void ManAI::Greetable() { CanGreet = true; }

void ManAI::GetObjectInView() {
    const PlayerController* p = ThePlayer();
    if (!p) return;
    const Vector3 me = transform()->position();
    // The cheap distance test comes first, so the ray is cast only when the player is close enough
    // for it to matter.
    if (Vector3::Distance(me, p->transform()->position()) > kGreetReach) return;
    // The ray starts inside the person's own capsule and limbs: the first thing beyond them counts.
    std::vector<RaycastHit> hits =
        Physics::RaycastAll(me + Vector3(0.f, kGreetEyeHeight, 0.f), transform()->forward(), kGreetReach);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& hit : hits) {
        const Collider* c = hit.collider.get();
        if (!c || c->transform()->IsChildOf(transform())) continue;
        // The nearest foreign collider decides: a wall or another person in front of the player
        // prevents the greeting.
        if (c->CompareTag("Player")) Greet();
        return;
    }
}

void ManAI::Greet() {
    if (!CanGreet) return;
    Animator* a = anim.get();
    AudioSource* s = aud.get();
    const AudioManager* bank = SoundBank();
    if (Angry) {
        if (a) a->SetTrigger("Talk");
        if (s && bank && bank->pizza) s->PlayOneShot(bank->pizza);
        // An angry person speaks once and then stays quiet until Greetable ends the pause.
        CanGreet = false;
        Invoke(&ManAI::Greetable, kAngryGreetPause);
        return;
    }
    const NavMeshAgent* ag = agent.get();
    if (ag && ag->isStopped()) return;
    // The same number picks gesture and sound: 3 gives the trigger Hi_3 and the entry at index 3.
    // Where that entry is missing, the gesture is silent.
    const int i = Random::Range(0, 6);
    if (a) a->SetTrigger("Hi_" + std::to_string(i));
    if (s && bank && i < static_cast<int>(bank->gestureSounds.size()) && bank->gestureSounds[static_cast<std::size_t>(i)]) {
        s->PlayOneShot(bank->gestureSounds[static_cast<std::size_t>(i)]);
    }
}

// ---- head look-at and the off-screen switch --------------------------------------------------

void ManAI::OnAnimatorIK(int /*layer*/) {
    if (!lookAtPlayer) return;
    const PlayerController* p = ThePlayer();
    const bool near = p && Vector3::Distance(transform()->position(), p->transform()->position()) <= kLookAtReach;
    // Moves the weight a share of the remaining way each frame, so the head turns and returns
    // softly. With frames of 0.02 s it goes from 0 to 0.02 and then to 0.0396.
    lookAtWeight = Mathf::Lerp(lookAtWeight, near ? 1.f : 0.f, Time::deltaTime());
    Animator* a = anim.get();
    const Camera* cam = Camera::main();
    if (!a || !cam) return;
    // Nearness is measured to the player, but the gaze goes to the camera, so the person appears
    // to look out of the screen.
    a->SetLookAtPosition(cam->transform()->position());
    a->SetLookAtWeight(lookAtWeight);
}

void ManAI::Optimize(bool activateStuff) {
    if (IsAlive) {
        // A living officer stays switched on even when out of sight, so the chase goes on.
        if (IsPolice) return;
        if (Animator* a = anim.get()) a->SetEnabled(activateStuff);
        Show(rig, activateStuff);
        return;
    }
    // For the dead only the rig is switched. Turning the animator on again would pull the ragdoll
    // out of the pose it fell into.
    if (!IsFrozen) Show(rig, activateStuff);
}

// ---- turning hostile -------------------------------------------------------------------------

void ManAI::BecomePolice() {
    // A second alert, or one that reaches a dead member, ends here, so each man is counted once
    // and starts one delayed change.
    if (!IsAlive || IsPolice) return;
    IsPolice = true;
    // The story's count of hostile gang members holds the story gang (420) only: only their
    // deaths bring it down again.
    if (gangID == kStoryGang) {
        if (MissionControl* story = MissionControl::Control()) ++story->aliveGangstas;
    }
    // The story gang changes its whole animator controller, if one is loaded; the others play
    // their attack trigger.
    if (gangID != kStoryGang) {
        if (Animator* a = anim.get()) a->SetTrigger("Attack");
    } else if (AIManager* crowd = Crowd(); crowd && crowd->popoAnimController) {
        if (Animator* a = anim.get()) a->SetRuntimeAnimatorController(crowd->popoAnimController);
    }
    // IsPolice holds from now on, but the chase starts only after this delay. A death in between
    // cancels it together with the other timers.
    Invoke(&ManAI::BecomePoliceNow, kBecomePoliceDelay);
}

void ManAI::BecomePoliceNow() {
    IsChasingPlayer = true;
    if (NavMeshAgent* a = agent.get()) a->speed = runSpeed;
    RunChaseDecision();
    popoTrigger = gameObject()->GetComponentInChildren<PoliceTrigger>(true);
    // Optimize may have switched these off while the person was far away, and it no longer touches
    // a living officer, so they must be turned on here.
    if (Animator* a = anim.get()) a->SetEnabled(true);
    Show(rig, true);
}

// ---- wounds, fright and death ----------------------------------------------------------------

void ManAI::TakeDamage(const Hit& hit) { TakeDamage(hit.damage, hit.force, hit.headShot); }

void ManAI::TakeDamage(int dmg, Vector3 hitForce, bool headHit) {
    // Three hits in ten try for a new walking target; it takes effect only if the present one has
    // been reached.
    if (IsAlive && !IsFrozen && Random::Range(0, 100) < 30) SetRandomTarget();
    // A corpse hit by a car at full health is not brought back on its feet by a later shot.
    if (!IsPolice && IsAlive) {
        // A pedestrian decides once, on its first wound, between running and fighting back.
        if (health == 100 && !IsFrozen) {
            // Full health marks the first wound. A dancer gives up root motion here so that the
            // agent can move the body.
            if (danceId > 0) {
                if (Animator* a = anim.get()) a->applyRootMotion = false;
            }
            // Seven in ten run away and the rest fight back.
            if (Random::Range(0, 100) < 70) RunForLife();
            else GoAfterPlayer();
        }
        NavMeshAgent* ag = agent.get();
        if (ag && ag->isActiveAndEnabled() && ag->isStopped()) ag->SetIsStopped(false);
    }
    Scream();
    CanGreet = false;
    // The greeting check is cancelled for good: once hurt, a person no longer looks out for the
    // player.
    CancelInvoke(&ManAI::GetObjectInView);
    health -= dmg;
    // Further hits on a corpse still lower health, but Die returns at once for someone already
    // dead.
    if (health <= 0) Die(hitForce, true, headHit);
    // Wounding a gang member who is not yet hostile is enough to turn the gang; he need not die.
    if (!IsPolice && IsGangsta) AlertGang();
}

void ManAI::RunForLife() {
    RunningForLife = true;
    // Gives Run1 or Run2, while someone with the running dance gets Run3.
    if (Animator* a = anim.get()) a->SetTrigger(danceId == kRunDance ? "Run3" : "Run" + std::to_string(Random::Range(1, 3)));
    NavMeshAgent* ag = agent.get();
    if (!ag) return;
    // The agent must be on before the next call, because SetRandomTarget refuses a disabled one.
    // The flag set above lets StartDancing and DanceToNormal resume the flight.
    ag->SetEnabled(true);
    SetRandomTarget();
    ag->speed = runSpeed;
}

void ManAI::Scream() {
    // Real officers stay silent; hostile gang members still scream.
    if (IsPolice && !IsGangsta) return;
    AudioSource* s = aud.get();
    const AudioManager* bank = SoundBank();
    // A source that is already playing is left alone, so rapid hits do not restart the scream.
    if (!s || !bank || s->isPlaying()) return;
    const bool zombie = gangID == kZombieMode || (gangID >= 0 && gangID <= 32);
    if (AudioManager::Clip c = zombie ? bank->GetZombieScream() : bank->GetRandomScream()) {
        s->clip = c;
        s->Play();
    }
}

void ManAI::Tumble() {
    Animator* a = anim.get();
    if (a) a->SetTrigger("Tumble");
    AudioSource* s = aud.get();
    const AudioManager* bank = SoundBank();
    if (!IsGangsta && s && bank && !s->isPlaying()) {
        if (AudioManager::Clip c = AudioManager::GetRandomFromArray(bank->fearSounds)) s->PlayOneShot(c);
    }
    // The tumble interrupts the run, so this person's special run is triggered again to follow it.
    if (a && danceId == kRunDance) a->SetTrigger("Run3");
}

void ManAI::GoAfterPlayer() {
    // Such a pedestrian chases and hits but never turns into an officer.
    IsChasingPlayer = true;
    // Switches on the person's melee trigger object; Die switches it off again.
    Show(hitTrigger, true);
    if (Animator* a = anim.get()) a->SetTrigger("Fight");
    if (NavMeshAgent* ag = agent.get()) {
        ag->SetEnabled(true);
        ag->speed = runSpeed;
        // Opens every navigation area, so the chase is not held to the areas meant for strolling.
        ag->areaMask = NavMesh::AllAreas;
    }
    if (AudioManager* bank = SoundBank()) bank->PlayGlobalAudio(bank->shockSound);
    MakeAngryEyes();
    RunChaseDecision();
    // The walking timer would otherwise send the chaser to random places between two chase
    // decisions.
    CancelInvoke(&ManAI::SetRandomTarget);
}

void ManAI::AlertGang() {
    Debug::Log("alertred");
    // The member stands still for now; if he turns hostile, BecomePoliceNow gives him his running
    // speed.
    if (NavMeshAgent* ag = agent.get()) ag->speed = 0.f;
    if (gangID != kStoryGang) {
        if (AIManager* crowd = Crowd()) crowd->AlertGang(gangID);
        return;
    }
    // The whole story gang turns on the player, its volume stops alerting and its music loops.
    GameObject* volume = StoryGangVolume();
    if (!volume) return;
    for (ManAI* man : volume->GetComponentsInChildren<ManAI>()) man->BecomePolice();
    // This also makes StoryGangAlerted true, which Die asks before it reports a kill to the story.
    if (BoxCollider* box = volume->GetComponent<BoxCollider>()) box->SetEnabled(false);
    AudioManager* bank = SoundBank();
    if (AudioSource* music = bank ? bank->gangMusic.get() : nullptr) {
        music->loop = true;
        // Music that is already playing is not restarted, so a repeated alert does not make it
        // jump back.
        if (!music->isPlaying()) music->Play();
    }
}

// True means that the person was already running. The call that starts the flight returns false,
// as do gang members and people at 10 health or less.
bool ManAI::GetScared() {
    if (IsGangsta || health <= 10) return false;
    const NavMeshAgent* ag = agent.get();
    // Comparing the floats exactly works because RunForLife assigns this very value to the agent.
    if (ag && ag->speed == runSpeed) return true;
    RunForLife();
    Scream();
    return false;
}

// Die takes the living controls away first, then wakes the ragdoll, then does the bookkeeping. The
// first test lets it run once, so counters, cash and replacements cannot double. With callPolice
// false the wanted level, the kill message and the slow motion are all left out.
void ManAI::Die(Vector3 hitForce, bool callPolice, bool headHit) {
    if (!IsAlive) return;
    IsAlive = false;
    if (Animator* a = anim.get()) a->SetEnabled(false);
    if (NavMeshAgent* ag = agent.get()) ag->SetEnabled(false);
    if (CapsuleCollider* c = coll.get()) c->SetEnabled(false);
    Show(hitTrigger, false);

    // The ragdoll hangs on the living body's own bones, so it falls from the pose the
    // animator left them in.
    SetBodies(true);
    Show(rig, true);
    Rigidbody* first = bodies.empty() ? nullptr : bodies.front().get();
    if (first) first->AddForce(hitForce, ForceMode::Impulse);

    // The order matters: this drops walking, chasing, blinking and every other timer, and would
    // drop EnableDestroy too if that were scheduled first.
    CancelInvoke();
    Invoke(&ManAI::EnableDestroy, kEnableDestroyDelay);

    AIManager* crowd = Crowd();
    if (IsPolice) {
        if (PoliceTrigger* t = popoTrigger.get()) t->gameObject()->SetActive(false);
        Show(muzzle, false);
        // A real officer is booked as lost and replaced by one of its kind.
        if (!IsGangsta && crowd) {
            crowd->SubtractPolice();
            // The replacement follows the dead officer's kind: 2 is asked for a shooter and 1 for
            // an officer without a gun.
            crowd->SpawnPoPos(1, IsShooter ? 2 : 1);
        }
        if (Transform* icon = policeLocator.get()) Destroy(icon->gameObject());
        if (crowd) std::erase(crowd->alivePolice, Ref<Transform>(transform()));
    }
    // Kills that do not raise the wanted level are hostile gang members and pedestrians who were
    // chasing the player. A real officer, a fleeing pedestrian or a gang member not yet hostile
    // does raise it.
    const bool excused = IsPolice ? IsGangsta : IsChasingPlayer;
    GameManager* gm = GameManager::Instance();
    if (callPolice && !excused && gm) gm->WantedLevelUp(1);
    // Draws 0 to 9 and pays for 0 to 6, so seven deaths in ten leave cash; zombies leave none
    // here.
    if (gangID != kZombieMode && Random::Range(0, 10) <= 6 && gm) gm->SpawnCash(transform()->position() + Vector3(0.f, 1.f, 0.f));
    if (FxManager* fx = FxManager::Instance(); fx && first) fx->PlayBloodPs(first->position());
    if (callPolice) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowActionMessage(headHit);
        const ProgressManager* progress = ProgressManager::Instance();
        FxManager* fx = FxManager::Instance();
        if (progress && progress->SMKs && fx) fx->SloMoShort(0.2f, 0.3f);
    }
    RemoveFromAiList();
    if (gangID >= 0 && gangID < kStoryGang && crowd) crowd->UpdateGang(this);
    // Balances the count raised in BecomePolice: only a story gang member who had turned hostile
    // is reported, and only after the alert.
    if (gangID == kStoryGang && IsPolice && StoryGangAlerted()) {
        if (MissionControl* story = MissionControl::Control()) story->GangstaKilled();
    }
    if (IsGangsta) {
        // Killing a member who was still peaceful alerts the gang as well. IsAlive is already
        // false, so BecomePolice passes over the dead man himself.
        if (!IsPolice) AlertGang();
        if (gangID == kZombieMode) {
            if (Bank* bank = Bank::Instance()) bank->CollectMoney(Random::Range(3, 10));
            if (gm && gm->aliveZombies > 0) --gm->aliveZombies;
        }
    }
    if (AudioSource* s = aud.get(); s && s->clip) s->Stop();
}

void ManAI::RemoveFromAiList() {
    // A dead person leaves every register it is in: a shopkeeper may be idle as well.
    AIManager* crowd = Crowd();
    if (!crowd) return;
    const Ref<Transform> me(transform());
    std::erase(crowd->idlePeople, me);
    std::erase(crowd->shopPeople, me);
    const std::size_t before = crowd->alivePeople.size();
    std::erase(crowd->alivePeople, me);
    // Erasing reports nothing usable here, so the size before and after shows whether the person
    // was in alivePeople.
    wasInPool = crowd->alivePeople.size() != before;
}

void ManAI::EnableDestroy() {
    DestroyItself = true;
    // Starts the repeated removal check on every culler of the corpse, including those on parts
    // that are switched off at the moment.
    for (Culler* c : gameObject()->GetComponentsInChildren<Culler>(true)) {
        c->InvokeRepeating(&Culler::CheckNDestroy, kCheckDestroyPeriod, kCheckDestroyPeriod);
    }
}

// ---- contacts --------------------------------------------------------------------------------

void ManAI::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Car")) HitByCar(other);
    else if (other.CompareTag("Phzx")) HitByProp(other);
    else if (other.CompareTag("NPC")) {
        const Rigidbody* b = other.attachedRigidbody();
        const bool high = other.transform()->position().y > transform()->position().y + 1.f;
        // The push is the other body's velocity, or none if it has no rigid body. The police are
        // not called for such a death.
        Die(b ? b->velocity() : Vector3::zero, false, high);
    }
}

void ManAI::HitByCar(Collider& other) {
    // The car's contact collider sits under its root; loose debris tagged "Car" has no root
    // and is ignored.
    Transform* root = other.transform()->parent();
    if (!root) return;
    Rigidbody* body = root->gameObject()->GetComponent<Rigidbody>();
    if (health > kHeavyHealth) {
        // A person this sturdy takes no harm. The car is thrown back along the line from person to
        // car at a fixed speed, so its impact speed plays no part.
        if (body) body->SetVelocity((other.transform()->position() - transform()->position()).normalized() * kCarBounceSpeed);
        return;
    }
    // An officer can walk into a slow or parked car unhurt; for anyone else a touch at any speed
    // is fatal.
    if (IsPolice && (!body || body->velocity().magnitude() < kOfficerIgnoresCarBelow)) return;
    // A traffic car driving itself excuses the kill; one whose driver is off (frozen, or
    // taken by the player) counts as the player's. A car without a driver calls the police
    // only when it is the car the player drives.
    bool callPolice = false;
    if (const FollowAI* driver = root->gameObject()->GetComponent<FollowAI>()) {
        callPolice = !driver->enabled();
    } else if (const GameManager* gm = GameManager::Instance()) {
        const MobileInputGet* driven = gm->carToDrive.get();
        callPolice = driven && driven->transform() == root;
    }
    Die(Vector3::zero, callPolice, false);
    if (AudioManager* bank = SoundBank()) bank->PlayRandomCarAHit();
}

void ManAI::HitByProp(Collider& other) {
    const Vector3 o = other.transform()->position(), me = transform()->position();
    // The prop is used up before the damage is dealt, so it cannot hit a second person.
    other.gameObject()->SetActive(false);
    Tumble();
    // The vertical part of the push is dropped, so the force stays level whatever the height of
    // the prop.
    TakeDamage(kPhzxDamage, Vector3(o.x - me.x, 0.f, o.z - me.z) * kPhzxPush, false);
}

// ---- the boogie, the freeze and the arrest ---------------------------------------------------

void ManAI::StartDancing() {
    if (!IsAlive) return;  // a corpse's delayed return to its feet would wake its agent
    Animator* a = anim.get();
    if (a) a->SetTrigger("Dance" + std::to_string(Random::Range(1, 3)));
    // The speed is derived from the person's state, not read from the agent. A second blast during
    // the dance would otherwise save the zero set in the next line.
    currentSpeed = (IsChasingPlayer || RunningForLife) ? runSpeed : walkSpeed;
    if (NavMeshAgent* ag = agent.get()) ag->speed = 0.f;
    if (CanGreet) CancelInvoke(&ManAI::GetObjectInView);
    // This pending call also marks the dance: SetPoliceTarget asks for it and leaves the speed at
    // zero until it has run.
    Invoke(&ManAI::DanceToNormal, kDanceLength);
    PoliceTrigger* t = popoTrigger.get();
    // Only a trigger that is on is switched off and scheduled to return, so a second blast during
    // the dance adds no second return.
    if (t && t->gameObject()->activeSelf()) {
        t->gameObject()->SetActive(false);
        Invoke(&ManAI::EnablePopoTrigger, kDanceLength);
    }
}

void ManAI::DanceToNormal() {
    if (NavMeshAgent* ag = agent.get()) ag->speed = currentSpeed;
    if (RunningForLife) {
        // A fleeing person takes up the run with a new trigger; a chaser goes back to fighting,
        // and a peaceful one takes its normal pose again.
        RunForLife();
    } else if (IsChasingPlayer) {
        Show(hitTrigger, true);
        if (Animator* a = anim.get()) a->SetTrigger("Fight");
    } else if (!IsPolice) {
        // Pose sets walkSpeed to zero for someone with a fixed dance, so the value from before is
        // put back afterwards.
        const float keep = walkSpeed;
        Pose(false);
        if (danceId > 0) walkSpeed = keep;
    }
    // Restarts the check that StartDancing cancelled; someone hurt meanwhile has CanGreet off and
    // stays without it.
    if (CanGreet) InvokeRepeating(&ManAI::GetObjectInView, 1.f, 0.1f);
}

void ManAI::EnablePopoTrigger() {
    if (PoliceTrigger* t = popoTrigger.get()) t->gameObject()->SetActive(true);
}

void ManAI::Freeze() {
    // Without this exit a second freeze would save the zero speed as lastSpeed, and the person
    // would never walk again.
    if (IsFrozen) return;
    CanGreet = false;
    IsFrozen = true;
    if (Animator* a = anim.get()) a->speed = 0.f;
    if (NavMeshAgent* ag = agent.get()) {
        lastSpeed = ag->speed;
        // The agent stays enabled and keeps its destination, so UnFreeze only has to return the
        // speed. Chase decisions in between leave the speed alone because IsFrozen is set.
        ag->speed = 0.f;
    }
    Invoke(&ManAI::UnFreeze, kFreezeLength);
}

void ManAI::UnFreeze() {
    // Thawing early by a direct call is allowed; the timer that fires later then finds nothing to
    // do.
    if (!IsFrozen) return;
    CanGreet = true;
    IsFrozen = false;
    if (Animator* a = anim.get()) a->speed = 1.f;
    if (NavMeshAgent* ag = agent.get()) ag->speed = lastSpeed;
}

void ManAI::DisableWalking() {
    if (Animator* a = anim.get()) a->SetTrigger("Idle");
    if (NavMeshAgent* ag = agent.get()) ag->SetEnabled(false);
    // Disabling the component ends Update and runs OnDisable, which takes a counted person off the
    // active count or stops an officer's decisions. A walking timer left running does nothing, as
    // the agent is off.
    SetEnabled(false);
}
