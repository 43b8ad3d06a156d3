/*
 * Engine health, boost, sound and smoke are handled here. The physics step settles the boost state
 * and plays its sounds from the change since the previous step; the frame update then eases the
 * engine sound and switches the particles to match that state.
 */
#include "vehicles/Motor.h"

#include <cmath>

#include "director/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/F.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleParent.h"

void Motor::Start() {
    vp = F::GetTopmostParentComponent<VehicleParent>(transform());
    snd = gameObject()->GetComponent<AudioSource>();
    if (AudioSource* s = snd.get()) s->pitch = minPitch;
    if (AudioSource* loop = boostLoopSnd.get()) {
        // The start and end clips play from a twin of the loop's source, so they never cut it.
        GameObject* twin = GameObject::Create(loop->gameObject()->name() + "(Clone)");
        twin->transform()->SetParent(loop->transform(), false);
        twin->transform()->SetLocalPosition(Vector3::zero);
        twin->transform()->SetLocalRotation(Quaternion::identity);
        boostSnd = twin->AddComponent<AudioSource>([&](AudioSource& a) {
            a.volume = loop->volume;
            a.pitch = loop->pitch;
            a.spatialBlend = loop->spatialBlend;
            a.minDistance = loop->minDistance;
            a.maxDistance = loop->maxDistance;
            a.playOnAwake = false;
            a.loop = false;
        });
    }
    // Remembered because Update overwrites the rate every frame and needs the full value to scale
    // from.
    if (ParticleSystem* s = smoke.get()) initialSmokeEmission = s->rateOverTime;
}

bool Motor::BoostAllowed() const {
    const VehicleParent* root = vp.get();
    if (!root || !canBoost || !ignition || health <= 0.f || root->crashing || boost <= 0.f) return false;
    // A hover vehicle may boost in either direction, others only with forward throttle or forward
    // motion.
    const bool moving = root->hover
                            ? (root->accelInput != 0.f || std::fabs(root->localVelocity.z) > 1.f)
                            : (root->accelInput > 0.f || root->localVelocity.z > 1.f);
    // A new boost needs the button let go first, while a running one may continue. When the boost
    // runs out with the button held, it does not restart on a refill until the button is released.
    return moving && root->boostButton && (boostReleased || boosting);
}

void Motor::UpdateBoost() {
    const GameManager* gm = GameManager::Instance();
    if (!(gm && gm->UnlimitedNos)) {
        // At normal time scale and a factor of 1, a burn rate of 2 uses 0.1 per step. The clamp
        // below stops at 0, which ends the boost in the check that follows.
        if (boosting) boost -= boostBurnRate * Time::timeScale() * 0.05f * TimeMaster::inverseFixedTimeFactor();
        boost = Mathf::Clamp(boost, 0.f, maxBoost);
    }
    // Saved before the new decision so that UpdateBoostSounds can tell a start or an end from a
    // steady state.
    boostPrev = boosting;
    if (BoostAllowed()) {
        boosting = true;
        boostReleased = false;
    } else {
        boosting = false;
    }
    const VehicleParent* root = vp.get();
    if (!root || !root->boostButton) boostReleased = true;
}

void Motor::UpdateBoostSounds() {
    AudioSource* loop = boostLoopSnd.get();
    AudioSource* shot = boostSnd.get();
    if (!loop || !shot) return;
    if (boosting) {
        if (!loop->isPlaying()) loop->Play();
    } else if (loop->isPlaying()) {
        loop->Stop();
    }
    if (boosting && !boostPrev && boostStart) shot->PlayOneShot(boostStart);
    if (!boosting && boostPrev && boostEnd) shot->PlayOneShot(boostEnd);
}

void Motor::FixedUpdate() {
    // Clamped first because the boost check reads health.
    health = Mathf::Clamp01(health);
    UpdateBoost();
    UpdateBoostSounds();
}

void Motor::Update() {
    if (!ignition) targetPitch = 0.f;
    if (AudioSource* s = snd.get()) {
        if (ignition && health > 0.f) {
            s->SetEnabled(true);
            const float dt = Time::deltaTime();
            // The wobble is zero at full health and grows with damage: at health 0.5 it swings by
            // 0.05 times damagePitchWiggle.
            const float wobble =
                damagePitchWiggle * std::sin(Time::time() * 200.f * (1.f - health)) * (1.f - health) * 0.1f;
            s->pitch = Mathf::Lerp(s->pitch, Mathf::Lerp(minPitch, maxPitch, targetPitch), dt * 20.f) + wobble;
            // Volume heads for 0.3 at target pitch 0 and for 1 at target pitch 1.
            s->volume = Mathf::Lerp(s->volume, 0.3f + 0.7f * targetPitch, dt * 20.f);
        } else {
            s->SetEnabled(false);
        }
    }
    for (const Ref<ParticleSystem>& ref : boostParticles) {
        ParticleSystem* p = ref.get();
        if (!p) continue;
        if (boosting && !p->isPlaying()) p->Play();
        if (!boosting && p->isPlaying()) p->Stop();
    }
    // Smoke starts below 0.7 health and thickens with damage: health 0.6 gives 0.4 of the initial
    // rate.
    if (ParticleSystem* s = smoke.get()) s->rateOverTime = health < 0.7f ? (1.f - health) * initialSmokeEmission : 0.f;
}
