#include "player/Rocket.h"

#include <optional>

#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "platform/multiplayer/NetworkObjectFactory.h"
#include "platform/multiplayer/NetworkView.h"

namespace {
constexpr float kLaunchSpeed = 15.f;  // × the speed factor
constexpr float kBoostSpeed = 40.f;
constexpr float kBoostAfter = 0.3f;   // seconds
constexpr float kGravityAfter = 5.f;
constexpr float kAimReach = 200.f;
constexpr float kTurnRate = 90.f;     // radians per second per unit of misalignment
// A networked rocket made by another client: it only follows its owner's stream.
bool IsOthersCopy(const Rocket& r) {
    const NetworkView* view = NetworkView::Of(r);
    return view && view->isBound() && !view->IsMine();
}
}  // namespace

void Rocket::Declare(Declarations<Rocket>& d) {
    d.Method("SpeedUp", &Rocket::SpeedUp);
    d.Method("ActivateGravity", &Rocket::ActivateGravity);
    d.Method("Explode", &Rocket::Explode);
}

void Rocket::Awake() {
    if (!rig) rig = GetComponent<Rigidbody>();
    // Another client's rocket is moved by its owner's stream, not by physics here.
    if (Rigidbody* body = rig.get(); body && IsOthersCopy(*this)) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
}

void Rocket::Fire(float speedMul) {
    Rigidbody* body = rig.get();
    if (!body) return;
    CancelInvoke(&Rocket::SpeedUp);
    CancelInvoke(&Rocket::ActivateGravity);
    body->SetVelocity(Vector3::zero);
    if (Transform* spawn = rocketSpawn.get()) {
        transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
    }
    if (Transform* tgt = target.get()) {
        body->SetFreezeRotation(false);
        if (tgt->gameObject()->CompareTag("Tv")) {
            tarOffset = Vector3(0.f, 2.f, 0.f);
            Debug::Log(tgt->gameObject()->name());
        }
    } else {
        body->SetFreezeRotation(true);
    }
    // Aim at whatever the launch line points at.
    if (const auto hit = Physics::Raycast(transform()->position(), transform()->forward(), kAimReach)) {
        transform()->LookAt(hit->point);
    }
    body->SetVelocity(transform()->forward() * kLaunchSpeed * speedMul);
    if (AudioManager* bank = AudioManager::Instance()) {
        bank->PlayGlobalAudio(bank->rocketLaunch);
    } else if (MPAudioManager* match = MPAudioManager::Instance()) {
        match->PlayGlobalAudio(match->rocketLaunch);
    }
    body->SetUseGravity(false);
    lastPos_ = transform()->position();
    if (!target) {
        Invoke(&Rocket::SpeedUp, kBoostAfter);
        body->SetUseGravity(true);
        Invoke(&Rocket::ActivateGravity, kGravityAfter);
    }
}

void Rocket::SpeedUp() {
    if (Rigidbody* body = rig.get()) {
        body->SetUseGravity(false);
        body->SetVelocity(transform()->forward() * kBoostSpeed);
    }
}

void Rocket::ActivateGravity() {
    if (Rigidbody* body = rig.get()) body->SetUseGravity(true);
}

void Rocket::FixedUpdate() {
    if (!IsOthersCopy(*this) && StruckOnTheWay()) return;
    Transform* tgt = target.get();
    Rigidbody* body = rig.get();
    if (!tgt || !body) return;
    const Vector3 d = (tgt->position() + tarOffset - transform()->position()).normalized();
    body->SetAngularVelocity(-Vector3::Cross(d, transform()->forward()) * kTurnRate);
    body->SetVelocity(transform()->forward() * speed);
    if (Vector3::Distance(transform()->position(), tgt->position()) < kHomingBlastDistance) Explode();
}

// A rocket's collider is a trigger, which the physics tests only where a step ends: at
// 40 m/s a step covers 0.8 m, more than a wall or a house front is thick. So each step also
// looks along the way it came, and a wall passed counts as the wall struck. Whatever carries
// the launcher (the shooter, the armed car) is not in the way.
bool Rocket::StruckOnTheWay() {
    const Vector3 now = transform()->position();
    const Vector3 step = now - lastPos_;
    const Vector3 from = lastPos_;
    lastPos_ = now;
    const float length = step.magnitude();
    if (length < 1e-4f) return false;
    const Transform* launcher = rocketSpawn ? rocketSpawn->root() : nullptr;
    std::optional<Vector3> struck;
    float nearest = length;
    for (const RaycastHit& hit : Physics::RaycastAll(from, step / length, length, Physics::kDefaultRaycastLayers,
                                                     QueryTriggerInteraction::Ignore)) {
        const Collider* c = hit.collider.get();
        if (!c || (launcher && c->transform()->root() == launcher) || hit.distance > nearest) continue;
        nearest = hit.distance;
        struck = hit.point;
    }
    if (!struck) return false;
    transform()->SetPosition(*struck);
    Explode();
    return true;
}

void Rocket::OnTriggerEnter(Collider&) {
    // Where another client's rocket ends is its owner's call: its copy here may brush past a
    // body or a wall the owner's rocket missed.
    if (IsOthersCopy(*this)) return;
    Explode();
}

void Rocket::Explode() {
    // Once spent (switched off or on its way out) a rocket makes no second blast.
    if (spent_ || !gameObject()->activeInHierarchy() || IsOthersCopy(*this)) return;
    CancelInvoke(&Rocket::SpeedUp);
    CancelInvoke(&Rocket::ActivateGravity);
    if (GameManager* gm = GameManager::Instance()) {
        gm->MakeExplosion(transform()->position(), kBlastRadius, kBlastForce, false);
        gameObject()->SetActive(false);  // the pooled rocket waits for the next shot
        if (DestroyOnCollision) Destroy(gameObject());
        return;
    }
    // In a match the owner's rocket blows up through the match director, which tells the
    // others and takes the rocket out of the room on every client.
    const NetworkView* view = NetworkView::Of(*this);
    const bool networked = view && view->isBound() && view->IsMine();
    if (MPGameManager* match = MPGameManager::Instance(); match && networked) {
        match->NetworkExplosion(transform()->position(), gameObject());
    } else if (networked && DestroyOnCollision) {
        NetworkObjectFactory::Destroy(gameObject());  // no director to blow it up: just gone
    }
    if (networked && DestroyOnCollision) {
        // Left to the room's destroy at the end of the frame; it makes no second blast meanwhile.
        spent_ = true;
        return;
    }
    gameObject()->SetActive(false);
}
