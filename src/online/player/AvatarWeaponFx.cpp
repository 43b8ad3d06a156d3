/*
 * Plays a gun model's shot effects when called, and throws a loose gun each time the model is
 * switched off. Awake swaps the template for one scene copy, which OnDisable shows and throws and
 * OnEnable hides again, so the same object serves for each drop. Both tracer calls share one
 * particle system and set its lifetime before emitting.
 */
#include "online/player/AvatarWeaponFx.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "online/match/LumoManager.h"

void AvatarWeaponFx::Awake() {
    // Read before ShowTracer first overwrites startLifetime; a later read could return a shortened
    // value.
    if (const ParticleSystem* streak = tracer.get()) tracerLife_ = streak->startLifetime.max;
    aud = GetComponent<AudioSource>();
    if (AudioSource* a = aud.get()) {
        if (const LumoManager* lumo = LumoManager::Instance()) a->maxDistance *= lumo->GetGunDistanceX();
    }
    if (const GameObject* original = gunToDrop.get()) {
        GameObject* copy = Object::Instantiate(original);
        copy->SetActive(false);
        gunToDrop = copy;
        // From here gunToDrop is the copy, no longer the template; OnDestroy checks this flag so
        // that it never destroys the template.
        made_ = true;
    }
}

void AvatarWeaponFx::OnEnable() {
    if (GameObject* loose = gunToDrop.get()) loose->SetActive(false);
}

void AvatarWeaponFx::OnDisable() {
    GameObject* loose = gunToDrop.get();
    if (!loose) return;
    loose->SetActive(true);
    loose->transform()->SetPosition(transform()->position());
    if (Rigidbody* body = loose->GetComponent<Rigidbody>()) {
        // The root's heading, not the gun's: the throw follows the whole body however the hand
        // holds the gun.
        const Vector3 forward = transform()->root()->forward();
        // The integer range leaves out its upper bound, hence the + 1: ahead is 1 or 2, up is 5, 6
        // or 7.
        const auto ahead = static_cast<float>(Random::Range(kForwardMin, kForwardMax + 1));
        const auto up = static_cast<float>(Random::Range(kUpMin, kUpMax + 1));
        body->SetVelocity(forward * ahead + Vector3(0.f, up, 0.f));
        body->SetAngularVelocity(transform()->right() * kSpin);
    }
}

void AvatarWeaponFx::OnDestroy() {
    if (GameObject* loose = gunToDrop.get(); loose && made_) Object::Destroy(loose);
}

void AvatarWeaponFx::ShowEffects(bool playSound) {
    if (ParticleSystem* flash = muzzle.get()) flash->Play();
    if (ParticleSystem* cases = shell.get()) cases->Emit(1);
    if (AudioSource* a = aud.get(); a && playSound) a->Play();
}

void AvatarWeaponFx::ShowTracer(Vector3 target) {
    ParticleSystem* streak = tracer.get();
    if (!streak) return;
    Transform* t = streak->transform();
    t->LookAt(target);
    // The streak dies where the shot struck instead of flying on through the wall.
    const float speed = streak->startSpeed.max;
    const float reach = Vector3::Distance(t->position(), target);
    // At 100 m/s a target 25 m away gives 0.25 s, unless the tracer's own lifetime is shorter. A
    // zero speed would divide by zero, so it takes the full life.
    streak->startLifetime = speed > 0.f ? std::min(tracerLife_, reach / speed) : tracerLife_;
    streak->Emit(1);
}

void AvatarWeaponFx::ShowTracer() {
    ParticleSystem* streak = tracer.get();
    if (!streak) return;
    streak->transform()->SetRotation(transform()->rotation());
    // Puts the full life back, as an aimed streak may have left a shorter one.
    streak->startLifetime = tracerLife_;
    streak->Emit(1);
}

void AvatarWeaponFx::Declare(Declarations<AvatarWeaponFx>& d) { d.Method("ShowEffects", &AvatarWeaponFx::ShowEffects); }
