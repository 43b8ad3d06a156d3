#include "player/PlayerRagdoll.h"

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
        if (root) c->SetPosition(root->transform()->position() - c->forward() * kCamShowBack + Vector3(0.f, kCamHeight, 0.f));
    }
    const UIManager* ui = UIManager::Instance();
    const GameObject* selfie = ui ? ui->selfieUi.get() : nullptr;
    if (selfie && selfie->activeInHierarchy()) {
        if (GameObject* phone = HandyCam.get()) phone->SetActive(true);
    } else if (const int id = HeldWeapon(); id >= 0 && id < static_cast<int>(weapons.size())) {
        if (GameObject* w = weapons[static_cast<std::size_t>(id)].get()) w->SetActive(true);
    }
    const PlayerController* p = Player();
    if (p && p->health > 0) Invoke(&PlayerRagdoll::ForceStand, kForceStandDelay);
}

void PlayerRagdoll::FixedUpdate() {
    Rigidbody* root = bodies.empty() ? nullptr : bodies[0].get();
    if (!root) return;
    const float dt = Time::deltaTime();
    PlayerController* p = Player();
    if (Transform* c = cam.get()) {
        const Vector3 behind = root->transform()->position() - c->forward() * kCamFollowBack + Vector3(0.f, kCamHeight, 0.f);
        c->SetPosition(Vector3::Lerp(c->position(), behind, kCamMoveRate * dt));
        // The camera looks at the body, which still stands where the root was a step ago.
        if (p) {
            const Vector3 to = p->transform()->position() - c->position();
            if (to.sqrMagnitude() > 1e-6f) {
                c->SetRotation(Quaternion::Slerp(c->rotation(), Quaternion::LookRotation(to), kCamTurnRate * dt));
            }
        }
    }
    if (p) p->transform()->SetPosition(root->transform()->position());
}

void PlayerRagdoll::OnDisable() {
    if (Transform* c = cam.get()) c->gameObject()->SetActive(false);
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
        const Vector3 kick(static_cast<float>(Random::Range(-5, 5)), static_cast<float>(Random::Range(-5, 5)),
                           static_cast<float>(Random::Range(-5, 5)));
        root->AddForce(kick * shockForce, ForceMode::Impulse);
    }
    Invoke(&PlayerRagdoll::GetShocks, kShockPeriod);
}

void PlayerRagdoll::ForceStand() {
    if (GameManager* gm = GameManager::Instance()) gm->StandUp();
    Debug::Log("forced stand");
}
