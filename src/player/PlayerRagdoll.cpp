/*
 * Keeps a knocked-down player on screen. Awake records the bodies and their rest pose in three
 * vectors that share one index, and ResetRagdoll puts the pose back from them. Showing the object
 * places the camera, puts the held item in hand and starts the stand-up timer; hiding it undoes
 * these. In between, FixedUpdate moves the walking body and LateUpdate the camera, both from the
 * position of bodies[0].
 */
#include "player/PlayerRagdoll.h"

#include <algorithm>

#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"

namespace {
constexpr float kForceStandDelay = 15.f;
constexpr float kShockPeriod = 0.1f;
constexpr float kCamShowBack = 3.f, kCamFollowBack = 4.f, kCamHeight = 1.f;  // metres
constexpr float kCamMoveRate = 5.f, kCamTurnRate = 7.f;
// However fast a blast throws the body, the camera stays within this of it and keeps it this
// close to the middle of the view, from the first frame on.
constexpr float kCamMaxBack = 7.f;          // metres
constexpr float kCamMaxOffAxis = 12.f;      // degrees

PlayerController* Player() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->player.get() : nullptr;
}
}  // namespace

void PlayerRagdoll::Declare(Declarations<PlayerRagdoll>& d) {
    d.Method("GetShocks", &PlayerRagdoll::GetShocks);
    d.Method("ForceStand", &PlayerRagdoll::ForceStand);
}

void PlayerRagdoll::Awake() {
    // The first body found becomes bodies[0], which the rest of the code takes for the root, so
    // the root must come first in the search order.
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>(true)) {
        bodies.push_back(body);
        postions.push_back(body->transform()->localPosition());
        rots.push_back(body->transform()->localRotation());
    }
}

int PlayerRagdoll::HeldWeapon() const {
    const GameManager* gm = GameManager::Instance();
    const Shooter* s = gm ? gm->shooter.get() : nullptr;
    return s ? s->currGunId : 0;
}

void PlayerRagdoll::OnEnable() {
    Rigidbody* root = bodies.empty() ? nullptr : bodies[0].get();
    if (Transform* c = cam.get()) {
        c->gameObject()->SetActive(true);
        if (root) {
            const Vector3 body = root->transform()->position();
            // Starts from the way the camera already faces: 3 m back along its forward and 1 m up.
            // With a level view that is about 3.2 m from the body, well inside the 7 m limit.
            c->SetPosition(body - c->forward() * kCamShowBack + Vector3(0.f, kCamHeight, 0.f));
            c->SetRotation(Quaternion::LookRotation(body - c->position()));
        }
    }
    const UIManager* ui = UIManager::Instance();
    const GameObject* selfie = ui ? ui->selfieUi.get() : nullptr;
    if (selfie && selfie->activeInHierarchy()) {
        if (GameObject* phone = HandyCam.get()) phone->SetActive(true);
    } else if (const int id = HeldWeapon(); id >= 0 && id < static_cast<int>(weapons.size())) {
        if (GameObject* w = weapons[static_cast<std::size_t>(id)].get()) w->SetActive(true);
    }
    const PlayerController* p = Player();
    // Health is read only at this moment, so it must be lowered before a dead player's ragdoll is
    // shown, or the timer would stand the body up.
    if (p && p->health > 0) Invoke(&PlayerRagdoll::ForceStand, kForceStandDelay);
}

void PlayerRagdoll::FixedUpdate() {
    Rigidbody* root = bodies.empty() ? nullptr : bodies[0].get();
    if (!root) return;
    // The hidden body rides along, so it stands up where the ragdoll lies.
    if (PlayerController* p = Player()) p->transform()->SetPosition(root->transform()->position());
}

// After the physics of the frame, so the camera sees where the body is now, not a step ago.
void PlayerRagdoll::LateUpdate() {
    Rigidbody* root = bodies.empty() ? nullptr : bodies[0].get();
    Transform* c = cam.get();
    if (!root || !c) return;
    const float dt = Time::deltaTime();
    const Vector3 body = root->transform()->position();
    Vector3 flat = c->forward();
    flat.y = 0.f;
    // A camera looking almost straight up or down has no usable level direction (under 0.01 long),
    // so world forward is used.
    flat = flat.sqrMagnitude() > 1e-4f ? flat.normalized() : Vector3::forward;
    const Vector3 behind = body - flat * kCamFollowBack + Vector3(0.f, kCamHeight, 0.f);
    Vector3 pos = Vector3::Lerp(c->position(), behind, kCamMoveRate * dt);
    // A launched body drags the camera along rather than leaving it behind.
    const Vector3 off = pos - body;
    if (off.magnitude() > kCamMaxBack) pos = body + off.normalized() * kCamMaxBack;
    c->SetPosition(pos);
    const Vector3 to = body - pos;
    if (to.sqrMagnitude() < 1e-6f) return;
    const Quaternion look = Quaternion::LookRotation(to);
    // Turn smoothly, but never let the body drift more than a few degrees off the middle.
    const float apart = Quaternion::Angle(c->rotation(), look);
    float t = kCamTurnRate * dt;
    // At 48 degrees off, 1 - 12/48 = 0.75 of the turn is made at once, which leaves 12. Nearer the
    // middle the step is 7 × dt, capped at 1 for frames longer than 1/7 s.
    if (apart > kCamMaxOffAxis) t = std::max(t, 1.f - kCamMaxOffAxis / apart);
    c->SetRotation(Quaternion::Slerp(c->rotation(), look, std::min(t, 1.f)));
}

void PlayerRagdoll::OnDisable() {
    if (Transform* c = cam.get()) c->gameObject()->SetActive(false);
    // A timer left running would cut a later fall short: up after 5 s, down again at 8 s, and the
    // old one would fire 7 s into the new fall.
    CancelInvoke(&PlayerRagdoll::ForceStand);
    if (const int id = HeldWeapon(); id >= 0 && id < static_cast<int>(weapons.size())) {
        if (GameObject* w = weapons[static_cast<std::size_t>(id)].get()) w->SetActive(false);
    }
    if (GameObject* phone = HandyCam.get()) phone->SetActive(false);
    ResetRagdoll();
}

void PlayerRagdoll::ResetRagdoll() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody* body = bodies[i].get();
        if (!body) continue;
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
        body->transform()->SetLocalPosition(postions[i]);
        body->transform()->SetLocalRotation(rots[i]);
    }
}

void PlayerRagdoll::GetShocks() {
    if (Rigidbody* root = bodies.empty() ? nullptr : bodies[0].get()) {
        // The whole-number Range leaves out its upper bound, so each axis gets -5 to 4; with
        // shockForce at 10 that is -50 to 40 N·s.
        const Vector3 kick(static_cast<float>(Random::Range(-5, 5)), static_cast<float>(Random::Range(-5, 5)),
                           static_cast<float>(Random::Range(-5, 5)));
        root->AddForce(kick * shockForce, ForceMode::Impulse);
    }
    // Each call queues the next, so one start gives ten kicks a second until the invoke is
    // cancelled.
    Invoke(&PlayerRagdoll::GetShocks, kShockPeriod);
}

void PlayerRagdoll::ForceStand() {
    if (GameManager* gm = GameManager::Instance()) gm->StandUp();
    Debug::Log("forced stand");
}
