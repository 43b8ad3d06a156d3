#include "population/ManAI.h"

// Sections: declarations and hit rows; creation, activation and start; the pose; walking;
// eyes, looks and greeting; head look-at and the off-screen switch; turning hostile; what the
// director's powers and blasts ask.

#include <algorithm>
#include <string>

#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "shared/HitRoutes.h"

namespace {

AIManager* Crowd() { return AIManager::Instance(); }
AudioManager* SoundBank() { return AudioManager::Instance(); }

const PlayerController* ThePlayer() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->player.get() : nullptr;
}

template <class T>
const T* Pick(const std::vector<T>& list) {
    return list.empty() ? nullptr : &list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

// ---- declarations and hit rows ---------------------------------------------------------------

void ManAI::Declare(Declarations<ManAI>& d) {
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
}

void ManAI::RegisterHitRoutes() {
    HitRoutes& routes = HitRoutes::Get();
    const HitKey ppl = HitKey::Tag("PPL");
    // Shots, the slap and blasts all land on TakeDamage; the boogie blast makes people dance
    // and counts each dancer.
    for (HitSource s : {HitSource::Gun, HitSource::Melee, HitSource::Blast}) {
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
    for (Rigidbody* b : go->GetComponentsInChildren<Rigidbody>(true)) bodies.push_back(b);
    aud = go->GetComponent<AudioSource>();
    // An officer finds its melee trigger here once the melee trigger exists.
    RegisterHitRoutes();
}

void ManAI::OnEnable() {
    if (IsPolice) {
        InvokeRepeating(&ManAI::SetPoliceTarget, 0.f, kPoliceTargetPeriod);
        return;
    }
    if (NavMeshAgent* a = agent.get()) a->speed = walkSpeed;
    Pose(true);
    if (AIManager* crowd = Crowd(); crowd && !IsGangsta) ++crowd->ActivePeopleCount;
}

void ManAI::OnDisable() {
    if (IsPolice) {
        CancelInvoke(&ManAI::SetPoliceTarget);
        return;
    }
    if (AIManager* crowd = Crowd(); crowd && !IsGangsta && crowd->ActivePeopleCount > 0) --crowd->ActivePeopleCount;
}

void ManAI::OnDestroy() {
    if (Transform* icon = policeLocator.get()) Destroy(icon->gameObject());
}

void ManAI::Start() {
    // Width and depth share one value; whatever scale the spawner gave goes.
    const float r1 = Random::Range(0.9f, 1.1f), r2 = Random::Range(0.9f, 1.1f);
    transform()->SetLocalScale({r1, r2, r1});
    if (IsPolice) {
        IsChasingPlayer = true;
        InvokeRepeating(&ManAI::SetPoliceTarget, 0.f, kPoliceTargetPeriod);
        const UIManager* ui = UIManager::Instance();
        const GameObject* icon = ui ? ui->policeLocater.get() : nullptr;
        Transform* map = ui && ui->miniMap ? ui->miniMap->transform() : nullptr;
        if (icon && map) policeLocator = Instantiate(icon, map)->transform();
    } else {
        if (!Eyes.empty()) Invoke(&ManAI::CloseEyes, kFirstBlink);
        AIManager* crowd = Crowd();
        if (IsShopkeeper) {
            if (crowd) crowd->shopPeople.push_back(transform());
        } else if (!IsIdle) {
            InvokeRepeating(&ManAI::SetRandomTarget, 0.f, kWalkTargetPeriod);
        } else if (!IsGangsta && crowd) {
            crowd->idlePeople.push_back(transform());
        }
        Pose(false);
    }
    // Set after the pose: the brisk walk styles hold from the second activation on.
    if (NavMeshAgent* a = agent.get()) a->speed = walkSpeed;
    SetBodies(false);
    if (IsGangsta && IsShooter) Show(pistol, true);
    if (Randomise) RandomiseAppearance();
    if (IsIdle || IsPolice) CanGreet = false;
    else if (CanGreet) InvokeRepeating(&ManAI::GetObjectInView, kFirstGreetCheck, kGreetCheckPeriod);
    Invoke(&ManAI::EnableAgent, kEnableAgentDelay);
    if (!mouths.empty()) {
        if (SpriteRenderer* m = mouth.get()) m->sprite = *Pick(mouths);
        mouths.clear();
    }
}

void ManAI::SetBodies(bool on) {
    for (const Ref<Rigidbody>& ref : bodies) {
        if (Rigidbody* b = ref.get()) {
            b->SetIsKinematic(!on);
            b->SetDetectCollisions(on);
        }
    }
}

void ManAI::Update() {
    if (!IsPolice) return;
    // A stopped officer turns to face the player.
    NavMeshAgent* a = agent.get();
    if (a && a->isActiveAndEnabled() && a->isStopped() && !IsFrozen) {
        transform()->SetRotation(Quaternion::Lerp(transform()->rotation(), Quaternion::Euler(tarAngle), 8.f * Time::deltaTime()));
    }
    if (Transform* icon = policeLocator.get()) {
        const Vector3 p = transform()->position();
        icon->SetLocalPosition(Vector3(p.x, p.z, 0.f) * 1.285f);
    }
}

// ---- the pose --------------------------------------------------------------------------------

// The first match wins. Only at an activation does the angry pose also switch the agent off.
void ManAI::Pose(bool atActivation) {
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
        const int dance = Random::Range(1, kDanceCount + 1);
        if (a) {
            a->SetInteger("Dance", dance);
            a->applyRootMotion = true;
        }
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
            a->applyRootMotion = danceId != kNoRootMotionDance;
        }
        walkSpeed = 0.f;
    } else {
        RandomWalk();
    }
}

void ManAI::RandomWalk() {
    if (walkSpeed == 0.f) return;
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
    return a && a->remainingDistance() < kReachedDistance;
}

void ManAI::SetTarget(Vector3 pos) {
    NavMeshAgent* a = agent.get();
    if (a && a->enabled()) a->SetDestination(pos);
}

void ManAI::SetRandomTarget() {
    NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled() || !HasReached()) return;
    const AIManager* crowd = Crowd();
    if (const Transform* t = crowd ? crowd->GetRandomTarget() : nullptr) SetTarget(t->position());
}

void ManAI::SetPoliceTarget() {
    if (!IsPolice && !IsChasingPlayer) return;
    // The chase decision (speed, destination, attack range, ShootCar / ChasePlayer) runs here
    // with the police chase.
}

void ManAI::EnableAgent() {
    if (NavMeshAgent* a = agent.get()) a->SetEnabled(true);
}

// ---- eyes, looks and greeting ----------------------------------------------------------------

void ManAI::CloseEyes() {
    if (Eyes.empty()) return;
    for (const Ref<SpriteRenderer>& e : Eyes) {
        if (SpriteRenderer* s = e.get()) s->transform()->SetLocalScale({1.f, 0.1f, 1.f});
    }
    Invoke(&ManAI::OpenEyes, kBlinkLength);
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
    if (Vector3::Distance(me, p->transform()->position()) > kGreetReach) return;
    // The ray starts inside the person's own capsule and limbs: the first thing beyond them counts.
    std::vector<RaycastHit> hits =
        Physics::RaycastAll(me + Vector3(0.f, kGreetEyeHeight, 0.f), transform()->forward(), kGreetReach);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& hit : hits) {
        const Collider* c = hit.collider.get();
        if (!c || c->transform()->IsChildOf(transform())) continue;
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
        CanGreet = false;
        Invoke(&ManAI::Greetable, kAngryGreetPause);
        return;
    }
    const NavMeshAgent* ag = agent.get();
    if (ag && ag->isStopped()) return;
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
    lookAtWeight = Mathf::Lerp(lookAtWeight, near ? 1.f : 0.f, Time::deltaTime());
    Animator* a = anim.get();
    const Camera* cam = Camera::main();
    if (!a || !cam) return;
    a->SetLookAtPosition(cam->transform()->position());
    a->SetLookAtWeight(lookAtWeight);
}

void ManAI::Optimize(bool activateStuff) {
    if (IsAlive) {
        if (IsPolice) return;
        if (Animator* a = anim.get()) a->SetEnabled(activateStuff);
        Show(rig, activateStuff);
        return;
    }
    if (!IsFrozen) Show(rig, activateStuff);
}

// ---- turning hostile -------------------------------------------------------------------------

void ManAI::BecomePolice() {
    if (!IsAlive || IsPolice) return;
    IsPolice = true;
    // The story's count of hostile gang members goes up here with the story.
    if (gangID != kStoryGang) {
        if (Animator* a = anim.get()) a->SetTrigger("Attack");
    } else if (AIManager* crowd = Crowd(); crowd && crowd->popoAnimController) {
        if (Animator* a = anim.get()) a->SetRuntimeAnimatorController(crowd->popoAnimController);
    }
    Invoke(&ManAI::BecomePoliceNow, kBecomePoliceDelay);
}

void ManAI::BecomePoliceNow() {
    IsChasingPlayer = true;
    if (NavMeshAgent* a = agent.get()) a->speed = runSpeed;
    InvokeRepeating(&ManAI::SetPoliceTarget, 0.f, kPoliceTargetPeriod);
    // The melee trigger is found among the children here once the melee trigger exists.
    if (Animator* a = anim.get()) a->SetEnabled(true);
    Show(rig, true);
}

// ---- what the director's powers and blasts ask -----------------------------------------------

void ManAI::TakeDamage(const Hit& hit) {
    // Wounds, ragdoll falls and deaths are dealt with by the damage rules; until then a hit
    // is only counted.
    ++hitsTaken;
    lastHitDamage = hit.damage;
}

void ManAI::StartDancing() {
    if (!IsAlive || IsPolice) return;
    // The full boogie (speed saved, music, back to the pose) comes with the reactions; the
    // dance itself shows now.
    if (Animator* a = anim.get()) a->SetTrigger(Random::Range(0, 2) == 0 ? "Dance1" : "Dance2");
}

void ManAI::Freeze() {
    if (IsFrozen) return;
    IsFrozen = true;
    if (NavMeshAgent* a = agent.get()) {
        lastSpeed = a->speed;
        a->speed = 0.f;
    }
    if (Animator* a = anim.get()) a->speed = 0.f;
}

void ManAI::UnFreeze() {
    if (!IsFrozen) return;
    IsFrozen = false;
    if (NavMeshAgent* a = agent.get()) a->speed = lastSpeed;
    if (Animator* a = anim.get()) a->speed = 1.f;
}

bool ManAI::GetScared() {
    const bool wasRunning = RunningForLife;
    if (!IsAlive || IsPolice || IsFrozen) return wasRunning;
    // Screams and the flight's route come with the reactions; the person runs now.
    RunningForLife = true;
    if (NavMeshAgent* a = agent.get()) a->speed = runSpeed;
    if (Animator* a = anim.get()) a->SetTrigger(Random::Range(0, 2) == 0 ? "Run1" : "Run2");
    return wasRunning;
}
