#include "population/PoliceHelicopter.h"

// Sections: start-up and removal; the idle patrol; each frame (freeze, rotors, light, icon,
// dodge); the flight; obstacles; aim and firing; damage and destruction; the fall; contacts;
// hit routes.

#include <algorithm>
#include <cmath>
#include <string>

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "shared/HitRoutes.h"

namespace {

constexpr int kFirstShotMin = 3, kFirstShotMax = 6;  // whole seconds, upper bound excluded
constexpr int kShotMin = 4, kShotMax = 8;
constexpr float kIdleFarSpeed = 25.f;
constexpr float kSwayStep = 0.66f;                   // phase apart per helicopter already chasing
constexpr float kIdleRing = 700.f, kIdleBeyond = 1000.f;
constexpr int kIdleHeightMin = 35, kIdleHeightMax = 60;
constexpr int kIdleSideMin = -200, kIdleSideMax = 200;
constexpr float kLightPeak = 20.f, kLightRate = 50.f;  // triangle wave of 50 i between 0 and 20
constexpr float kDodgeRise = 3.f, kDodgeSink = 0.3f;   // per second
constexpr float kDodgeTime = 3.f;
constexpr float kCarLeadEase = 0.5f, kFootLeadEase = 0.05f;  // fraction per second
constexpr float kLeadLift = 0.3f, kLookLift = 0.2f;
constexpr float kSwayEase = 3.f, kFallRootEase = 6.f, kAimEase = 4.f, kAimAhead = 0.5f;
const Vector3 kObstacleFrom{-1.f, 0.f, 8.f};  // world axes, from the helicopter's position
constexpr float kCrashAhead = 30.f;
constexpr int kCrashSideMin = -50, kCrashSideMax = 50;
constexpr float kTorqueMin = 10.f, kTorqueMax = 15.f;
constexpr float kDriftMin = 0.2f, kDriftMax = 0.5f;
constexpr float kSpinFactor = 1.6f, kFallSpeedGain = 2.f;
constexpr float kContactRadius = 15.f, kContactForce = 2.f, kDestructForce = 5.f;
constexpr float kRotorDebrisSpin = 800.f, kBodyDebrisSpin = 50.f;
constexpr float kCrashSwitchDelay = 1.f;
const Vector3 kDebrisSlab{1.5f, 0.4f, 1.5f};  // a part with nothing drawn
constexpr float kDebrisMin = 0.2f;            // m: the thinnest side of a debris box

// A coin of the fall's draws: a whole number 0..9 below 5.
bool Heads() { return Random::Range(0, 10) < 5; }

// The box round the shown meshes of `go` in its own space; a small slab when there are none.
Bounds DebrisBox(const GameObject& go) {
    const Transform* t = go.transform();
    Bounds box;
    bool any = false;
    for (const Renderer* r : go.GetComponentsInChildren<Renderer>()) {
        Bounds local;
        Matrix4x4 toWorld;
        if (!r->LocalBounds(local, toWorld)) continue;
        const Vector3 lo = local.min(), hi = local.max();
        for (int k = 0; k < 8; ++k) {
            const Vector3 corner(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
            const Vector3 p = t->InverseTransformPoint(toWorld.MultiplyPoint3x4(corner));
            if (any) box.Encapsulate(p);
            else box = Bounds(p, Vector3::zero);
            any = true;
        }
    }
    if (!any) return Bounds(Vector3::zero, kDebrisSlab);
    return Bounds(box.center, Vector3::Max(box.size(), Vector3(kDebrisMin, kDebrisMin, kDebrisMin)));
}

}  // namespace

void PoliceHelicopter::Declare(Declarations<PoliceHelicopter>& d) {
    d.Method("Shoot", &PoliceHelicopter::Shoot);
    d.Method("ResetIdleHeli", &PoliceHelicopter::ResetIdleHeli);
    d.Method("CheckObstacle", &PoliceHelicopter::CheckObstacle);
    d.Method("DisableDodge", &PoliceHelicopter::DisableDodge);
    d.Method("ResetCrashSwitch", &PoliceHelicopter::ResetCrashSwitch);
    d.Method("UpdateTarget", &PoliceHelicopter::UpdateTarget);
    d.Method("StopChasingPlayer", &PoliceHelicopter::StopChasingPlayer);
}

// ---- start-up and removal ---------------------------------------------------------------------

void PoliceHelicopter::Start() {
    RegisterHitRoutes();
    if (IsIdle) {
        GameObject* target = GameObject::Create(gameObject()->name() + "'s Target");
        myTarget = target->transform();
        ownTarget_ = true;
        SetTarget();
        ShowLaser(false);
        farSpeed = kIdleFarSpeed;
    } else {
        const GameManager* gm = GameManager::Instance();
        myTarget = gm ? gm->policeTarget : Ref<Transform>{};
        if (IsChasingPlayer) Invoke(&PoliceHelicopter::Shoot, static_cast<float>(Random::Range(kFirstShotMin, kFirstShotMax)));
    }
    // The icon goes on the minimap's picture; the template stays where it is.
    const UIManager* ui = UIManager::Instance();
    Transform* map = ui && ui->miniMap ? ui->miniMap->transform() : nullptr;
    const GameObject* icon = uiWings.get();
    uiWings = icon && map ? Instantiate(icon, map) : nullptr;
    if (GameObject* copy = uiWings.get()) copy->SetActive(true);
    InvokeRepeating(&PoliceHelicopter::CheckObstacle, 1.f, 1.f);
    const AIManager* crowd = AIManager::Instance();
    i = kSwayStep * static_cast<float>(crowd ? crowd->activeHelis.size() : 0);
    xDist += Random::Range(0.f, 0.5f * xDist);
    zDist += Random::Range(0.f, 0.2f * zDist);
}

void PoliceHelicopter::OnDestroy() {
    CancelInvoke();
    if (AIManager* crowd = AIManager::Instance()) {
        if (!IsIdle) {
            std::erase(crowd->activeHelis, Ref<Transform>(transform()));
            crowd->Invoke("SpawnOneHeli", kReplaceAfter);
        } else {
            crowd->Invoke("SpawnIdleHeli", kReplaceAfter);
        }
    }
    if (GameObject* icon = uiWings.get()) Destroy(icon);
    // The idle kind's target object was made for it alone.
    if (Transform* t = myTarget.get(); t && ownTarget_) Destroy(t->gameObject());
}

// ---- the idle patrol --------------------------------------------------------------------------

void PoliceHelicopter::SetTarget() {
    const Vector3 p = PlayerPosition();
    // On a ring round the player: a unit vector in the ground plane, so it always starts
    // 700 m out (a steep one would put it right above the player).
    const Vector2 dir = Random::onUnitCircle();
    Vector3 at = p + Vector3(dir.x, 0.f, dir.y) * kIdleRing;
    at.y = static_cast<float>(Random::Range(kIdleHeightMin, kIdleHeightMax));
    transform()->SetPosition(at);
    if (Transform* t = myTarget.get()) {
        const float a = static_cast<float>(Random::Range(kIdleSideMin, kIdleSideMax));
        Vector3 beyond = p + (p + Vector3(a, 0.f, 0.f) - at).normalized() * kIdleBeyond;
        beyond.y = 0.f;
        t->SetPosition(beyond);
    }
    Invoke(&PoliceHelicopter::ResetIdleHeli, kIdleReset);
}

void PoliceHelicopter::ResetIdleHeli() {
    if (Vector3::Distance(transform()->position(), PlayerPosition()) > kIdleClearDist) SetTarget();
    else Invoke(&PoliceHelicopter::ResetIdleHeli, kIdleRetry);
}

// ---- each frame -------------------------------------------------------------------------------

void PoliceHelicopter::LateUpdate() {
    const FxManager* fx = FxManager::Instance();
    if (fx && fx->IsUsingFreezePow) return;  // helicopter, rotors and icon stand still
    const float t = Time::deltaTime();
    if (health <= 0) Fall(t);
    else Fly(t);

    const float k = health > kSlowRotorHealth ? kFastRotor : kSlowRotor;
    if (Transform* w = wings.get()) w->Rotate(Vector3::up, k * t, Space::Self);
    if (Transform* w = tailWing.get()) w->Rotate(Vector3::right, k * t, Space::Self);
    if (Light* l = spotLight.get()) l->intensity = Mathf::PingPong(kLightRate * i, kLightPeak);
    if (GameObject* icon = uiWings.get()) {
        const Vector3 p = transform()->position();
        icon->transform()->SetLocalPosition(Vector3(p.x, p.z, 0.f) * kIconScale);
        icon->transform()->Rotate(Vector3::forward, kIconSpin * t, Space::Self);
    }
    if (dodge && dodgeTurnSpeed < 1.f) dodgeTurnSpeed += kDodgeRise * t;
    else if (!dodge && dodgeTurnSpeed > 0.f) dodgeTurnSpeed -= kDodgeSink * t;
}

// ---- the flight -------------------------------------------------------------------------------

void PoliceHelicopter::Fly(float t) {
    const GameManager* gm = GameManager::Instance();
    Transform* me = transform();
    const Vector3 player = PlayerPosition();
    const float g = Vector3::Distance(player, me->position() - Vector3(0.f, heliHeight, 0.f));
    if (g < close.x) speed = close.y;
    else if (g < mid.x) speed = mid.y;
    else speed = farSpeed;
    const bool inCar = gm && gm->InTheCar;
    const float wanted = !inCar && g < kOnFootSlowDist ? kOnFootSpeed : speed;
    currSpeed = Mathf::MoveTowards(currSpeed, wanted, kSpeedEase * t);

    const Transform* target = myTarget.get();
    Vector3 look = me->forward();
    if (IsChasingPlayer) {
        if (target) {
            const Vector3 lead = target->forward() * kLeadAhead + me->right() * (kDodgeLead * dodgeTurnSpeed);
            finalFwd = Vector3::Lerp(finalFwd, Vector3(lead.x, kLeadLift * lead.y, lead.z),
                                     t * (inCar ? kCarLeadEase : kFootLeadEase));
            const Vector3 goal = target->position() + Vector3(0.f, heliHeight, 0.f) + finalFwd + target->right() * xOffset;
            me->SetPosition(Vector3::MoveTowards(me->position(), goal, currSpeed * t));
            look = target->position() - me->position();
        }
    } else {
        // After the chase it hovers at its height over the manager's idle point (flying to
        // the point itself would put it on the ground).
        const AIManager* crowd = AIManager::Instance();
        if (const Transform* idle = crowd ? crowd->popoCarIdleTarget.get() : nullptr) {
            const Vector3 goal = idle->position() + Vector3(0.f, heliHeight, 0.f);
            me->SetPosition(Vector3::MoveTowards(me->position(), goal, currSpeed * t));
        }
        if (target) look = target->position() - me->position();
    }
    const Vector3 face(look.x, kLookLift * look.y, look.z);
    if (face.sqrMagnitude() > 0.f) me->SetRotation(Quaternion::Slerp(me->rotation(), Quaternion::LookRotation(face), t));

    s = std::sin(i);
    i += sinSpeed;
    if (Transform* root = heliRoot.get()) {
        root->SetLocalPosition(Vector3::Lerp(root->localPosition(), Vector3(s * xDist, s, 0.f), kSwayEase * t));
        root->SetLocalRotation(
            Quaternion::Slerp(root->localRotation(), Quaternion::Euler(0.f, 0.f, s * zDist), kSwayEase * t));
    }

    if (IsChasingPlayer && !IsIdle) {
        if (g < kLaserDist) {
            if (!LaserShown()) ShowLaser(true);
            Aim(t);
        } else {
            ShowLaser(false);
        }
    }
}

// ---- obstacles --------------------------------------------------------------------------------

void PoliceHelicopter::CheckObstacle() {
    Transform* me = transform();
    // The ray starts on world axes from the helicopter and may pass through its own body:
    // only other things count.
    bool hit = false;
    for (const RaycastHit& h : Physics::RaycastAll(me->position() + kObstacleFrom, me->forward(), kObstacleRay,
                                                   Physics::kAllLayers)) {
        const Collider* c = h.collider.get();
        if (!c) continue;
        bool own = false;
        for (const Transform* p = c->transform(); p && !own; p = p->parent()) own = p == me;
        if (!own) {
            hit = true;
            break;
        }
    }
    if (!hit) return;
    if (IsChasingPlayer) {
        dodge = true;
        Invoke(&PoliceHelicopter::DisableDodge, kDodgeTime);
    } else if (Transform* t = myTarget.get(); t && ownTarget_) {
        // Only its own target object moves: after a chase its target is the police target
        // (the player or the search point), which is not the helicopter's to move.
        t->SetPosition(t->position() + me->right() * kIdleBeyond);
    }
}

// ---- aim and firing ---------------------------------------------------------------------------

bool PoliceHelicopter::LaserShown() const {
    const LineRenderer* l = laser.get();
    return l && l->enabled();
}

void PoliceHelicopter::ShowLaser(bool show) {
    LineRenderer* l = laser.get();
    if (l && l->enabled() != show) l->SetEnabled(show);
}

void PoliceHelicopter::Aim(float t) {
    const Transform* target = myTarget.get();
    if (!target) return;
    shootPos = Vector3::Lerp(shootPos, target->position() + transform()->forward() * kAimAhead, kAimEase * t);
    if (Transform* arm = SniperArm.get()) arm->LookAt(shootPos);
    if (LineRenderer* l = laser.get()) {
        const Vector3 from = l->transform()->position();
        if (l->positionCount() < 2) l->SetPositionCount(2);
        l->SetPosition(0, from);
        l->SetPosition(1, shootPos + (shootPos - from));
    }
}

void PoliceHelicopter::Shoot() {
    if (LaserShown()) {
        if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->shoot);
        if (FxManager* fx = FxManager::Instance()) fx->PlayHit(shootPos);
        const GameManager* gm = GameManager::Instance();
        PlayerController* p = gm ? gm->player.get() : nullptr;
        if (p && Vector3::Distance(shootPos, p->transform()->position()) < kShotReach) p->TakeDamage(kShotDamage);
    }
    Invoke(&PoliceHelicopter::Shoot, static_cast<float>(Random::Range(kShotMin, kShotMax)));
}

void PoliceHelicopter::UpdateTarget() {
    if (const GameManager* gm = GameManager::Instance()) myTarget = gm->policeTarget;
}

void PoliceHelicopter::StopChasingPlayer() {
    IsChasingPlayer = false;
    CancelInvoke(&PoliceHelicopter::Shoot);
    ShowLaser(false);
}

// ---- damage and destruction -------------------------------------------------------------------

void PoliceHelicopter::TakeDamage(int dmg) {
    if (health <= 0) return;
    health -= dmg;
    if (health <= 0) Destruct(true);
}

void PoliceHelicopter::TakeDamageToPilot(int dmg) {
    if (health <= 0) return;
    health -= kPilotFactor * dmg;
    if (health > 0) return;
    Destruct(false);
    if (GameObject* man = pilot.get()) {
        const Vector3 at = man->transform()->position();
        man->SetActive(false);
        if (pilotRagdoll) Instantiate(*pilotRagdoll, at, Quaternion::identity);
    }
    canCrash = false;
    health = 0;
    Invoke(&PoliceHelicopter::ResetCrashSwitch, kCrashSwitchDelay);
}

void PoliceHelicopter::Destruct(bool explosion) {
    health = 0;
    Transform* me = transform();
    GameManager* gm = GameManager::Instance();
    if (explosion && gm) gm->MakeExplosion(me->position(), 0.f, kDestructForce, false);
    const float a = static_cast<float>(Random::Range(kCrashSideMin, kCrashSideMax));
    crashPoint = me->position() + me->forward() * kCrashAhead + me->right() * a;
    crashPoint.y = kCrashHeight;
    crashTorque = Random::Range(kTorqueMin, kTorqueMax);
    if (Heads()) crashTorque = -crashTorque;
    driftSpeed = Vector3(Random::Range(kDriftMin, kDriftMax), 0.f, Random::Range(kDriftMin, kDriftMax));
    if (Heads()) driftSpeed.x = -driftSpeed.x;
    if (Heads()) driftSpeed.z = -driftSpeed.z;
    xDist = 0.f;
    ShowLaser(false);
    CancelInvoke(&PoliceHelicopter::Shoot);
    WreckTouchesScenery();
    if (!justCollided) {
        if (gm) gm->WantedLevelUp(2);
        justCollided = true;
    }
}

void PoliceHelicopter::WreckTouchesScenery() {
    // Flying, its kinematic body meets only moving things (cars, thrown bodies, debris), so
    // it never clips a building in a chase. The falling wreck's body becomes a held dynamic
    // one (no gravity, every axis frozen, its pose still written each frame), so the ground
    // and buildings it falls into are contacts too and it breaks up where it lands.
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb || !rb->isKinematic()) return;
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    rb->SetIsKinematic(false);
}

// ---- the fall ---------------------------------------------------------------------------------

void PoliceHelicopter::Fall(float t) {
    Transform* me = transform();
    const Vector3 pos = me->position();
    const float y = Mathf::MoveTowards(pos.y, crashPoint.y, crashspeed * t);
    const Vector3 flat = Vector3::MoveTowards(pos, crashPoint, 2.f * crashspeed * t);
    me->SetPosition(Vector3(flat.x, y, flat.z));
    // The spin takes the up vector as angles about its own axes, so the wreck tumbles as
    // well as turns once it tilts.
    me->Rotate(me->up() * (crashTorque * t * crashspeed * kSpinFactor), Space::Self);
    if (Transform* root = heliRoot.get()) root->SetLocalPosition(Vector3::Lerp(root->localPosition(), Vector3::zero, kFallRootEase * t));
    crashPoint += driftSpeed;
    crashspeed += kFallSpeedGain * t;
    if (y == crashPoint.y) Destroy(gameObject());
}

// ---- contacts ---------------------------------------------------------------------------------

void PoliceHelicopter::OnCollisionEnter(const Collision&) {
    if (!canCrash || expl >= numExpls) return;
    justCollided = true;
    if (GameManager* gm = GameManager::Instance()) gm->MakeExplosion(transform()->position(), kContactRadius, kContactForce, false);
    if (expl == 0) {
        if (Transform* rotor = wings.get()) {
            MakeDebris(rotor, kRotorDebrisSpin);
            rotor->gameObject()->SetActive(false);
        }
    } else if (expl == 2) {
        Transform* root = heliRoot.get();
        if (root && root->childCount() > 0) MakeDebris(root->GetChild(0), kBodyDebrisSpin);
        Destroy(gameObject());
    }
    ++expl;
}

void PoliceHelicopter::MakeDebris(Transform* part, float torque) {
    GameObject* copy = Instantiate(part->gameObject(), part->position(), part->rotation());
    if (!copy) return;
    copy->transform()->SetLocalScale(part->lossyScale());
    copy->SetTag("Car");
    // Colliders inside the copied part (the body's "HeliBody", the pilot's) would still
    // answer shots and blasts as the helicopter's: the debris is one plain box.
    for (Collider* c : copy->GetComponentsInChildren<Collider>(true)) Destroy(c);
    // The box wraps what is seen of the part, so the wreck lies on the street instead of
    // sinking into it and the rotor rests on its blades.
    const Bounds shape = DebrisBox(*copy);
    copy->AddComponent<BoxCollider>([&shape](BoxCollider& b) {
        b.SetCenter(shape.center);
        b.SetSize(shape.size());
    });
    Rigidbody* body = copy->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetMass(100.f); });
    body->AddTorque(copy->transform()->up() * torque, ForceMode::Impulse);
    Destroy(copy, kReplaceAfter);
}

// ---- hit routes -------------------------------------------------------------------------------

void PoliceHelicopter::RegisterHitRoutes() {
    HitRoutes& routes = HitRoutes::Get();
    for (HitSource source : {HitSource::Gun, HitSource::Melee}) {
        routes.Receive<PoliceHelicopter>(source, HitKey::Name("HeliBody"),
                                         [](PoliceHelicopter& h, const Hit& hit) { h.TakeDamage(hit.damage); });
        routes.Receive<PoliceHelicopter>(source, HitKey::Name("Pilot"),
                                         [](PoliceHelicopter& h, const Hit& hit) { h.TakeDamageToPilot(hit.damage); });
    }
    // A blast through one of its "Tv" colliders sends it down, in the city and in a match; on
    // a helicopter already falling it only picks a new crash point.
    routes.Receive<PoliceHelicopter>(HitSource::Blast, HitKey::Tag("Tv"),
                                     [](PoliceHelicopter& heli, const Hit&) { heli.Destruct(false); });
}

// ---- helpers ----------------------------------------------------------------------------------

Vector3 PoliceHelicopter::PlayerPosition() const {
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    return p ? p->transform()->position() : Vector3::zero;
}
