/*
 * Counts down two reload timers each frame and, while the player has the controls and a HUD button
 * is held, casts a ray from a weapon's pivot and plays its report. What the ray hits is settled at
 * the shot; a coroutine waits out the flight time and only then applies damage, pushes or the
 * explosion. Each shot costs ammunition and starts the reload, whether or not the ray hits.
 */
#include "vehicles/HeliWeapons.h"

// Sections: creation, the frame (reloads, gun, rockets), the delayed hits.

#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "interface/UIManager.h"
#include "population/ManAI.h"
#include "vehicles/HeliController.h"

namespace {

// Indices into WeaponsPivot, so the list filled in the scene must keep this order.
enum Pivot : std::size_t { kGun = 0, kRightPod = 1, kLeftPod = 2 };

// Sound and one puff of smoke or flash from a weapon's pivot.
void Report(GameObject* pivot, float pitchLo, float pitchHi) {
    if (!pivot) return;
    if (AudioSource* s = pivot->GetComponent<AudioSource>()) {
        s->pitch = Random::Range(pitchLo, pitchHi);
        s->Play();
    }
    if (ParticleSystem* ps = pivot->GetComponent<ParticleSystem>()) ps->Emit(1);
}

}  // namespace

void HeliWeapons::Awake() {
    if (Transform* parent = transform()->parent()) _heli = parent->gameObject();
}

Vector3 HeliWeapons::HeliForward() const {
    const GameObject* heli = _heli.get();
    return heli ? heli->transform()->forward() : transform()->forward();
}

void HeliWeapons::Update() {
    const float dt = Time::deltaTime();
    // Runs before the controls check, so a reload also finishes while nobody flies.
    if (_curRocketReload > 0.f) _curRocketReload -= dt;
    if (_curBulletReload > 0.f) _curBulletReload -= dt;
    const GameObject* heliObj = _heli.get();
    const HeliController* heli = heliObj ? heliObj->GetComponent<HeliController>() : nullptr;
    if (!heli || !heli->EnableControls) return;
    const UIManager* hud = UIManager::Instance();
    if (!hud) return;
    // One shot a frame at most: the reload time spaces them (a zero reload cannot spin here).
    if (hud->shootBulletsH && Bullets > 0 && _curBulletReload <= 0.f) FireGun();
    if (hud->shootRockets && Rockets > 0 && _curRocketReload <= 0.f) FireRocket();
}

void HeliWeapons::FireGun() {
    GameObject* gun = WeaponsPivot.size() > kGun ? WeaponsPivot[kGun].get() : nullptr;
    if (gun) {
        const GameManager* gm = GameManager::Instance();
        const int layers = gm ? gm->scareMask.value : 0;
        const Transform* t = gun->transform();
        if (auto hit = Physics::Raycast(t->position(), t->forward(), kGunRange, layers)) {
            // The wait grows with distance: a hit at 100 m lands after 1.2 s.
            if (const Collider* c = hit->collider.get()) StartCoroutine(GunHit(c->gameObject(), hit->distance * kGunFlight));
        }
    }
    Report(gun, 0.8f, 1.2f);
    _curBulletReload = BulletReloadTime;
    --Bullets;
}

void HeliWeapons::FireRocket() {
    // The flag starts false, so the first rocket leaves the left pod; it flips on every shot, even
    // if the pod is missing.
    const std::size_t side = _rightRocketSide ? kRightPod : kLeftPod;
    GameObject* pod = WeaponsPivot.size() > side ? WeaponsPivot[side].get() : nullptr;
    Report(pod, 0.9f, 1.1f);
    _rightRocketSide = !_rightRocketSide;
    if (pod) {
        const Transform* t = pod->transform();
        if (auto hit = Physics::Raycast(t->position(), t->forward())) {
            const Collider* c = hit->collider.get();
            StartCoroutine(RocketHit(c ? c->gameObject() : nullptr, hit->point, hit->distance * kRocketFlight));
        }
    }
    _curRocketReload = RocketReloadTime;
    --Rockets;
}

// --- Delayed hits ----------------------------------------------------------------------------

Sequence HeliWeapons::GunHit(Ref<GameObject> target, float wait) {
    if (GameObject* go = target.get()) Debug::Log(go->tag());
    co_await WaitForSeconds(wait);
    // Read again after the wait, since the target may have been destroyed meanwhile.
    GameObject* go = target.get();
    if (!go) co_return;
    // The direction is the helicopter's heading at the moment of landing, not at the shot.
    const Vector3 push = HeliForward() * kGunPush;
    if (go->CompareTag("PPL")) {
        if (ManAI* man = go->GetComponent<ManAI>()) man->TakeDamage(kGunDamage, push, false);
    }
    if (Rigidbody* rb = go->GetComponent<Rigidbody>()) rb->AddForce(push);
}

Sequence HeliWeapons::RocketHit(Ref<GameObject> target, Vector3 point, float wait) {
    co_await WaitForSeconds(wait);
    // The blast uses the stored point, so it goes off even when the target is gone.
    if (GameManager* gm = GameManager::Instance()) gm->MakeExplosion(point, kBlastRadius, 1.f, false);
    if (GameObject* go = target.get()) {
        if (Rigidbody* rb = go->GetComponent<Rigidbody>()) rb->AddForce(HeliForward() * kRocketPush);
    }
    for (const Ref<Collider>& ref : Physics::OverlapSphere(point, kBlastRadius)) {
        const Collider* c = ref.get();
        // Bodies are reached through their colliders, so one with two colliders in the sphere is
        // pushed twice.
        if (Rigidbody* rb = c ? c->attachedRigidbody() : nullptr) rb->AddExplosionForce(kBlastPush, point, kBlastRadius, kBlastLift);
    }
}
