/*
 * Moves one fade level between 0 and 1 and uses it twice per update, to scale the noise and to
 * slow the walk through it. rising_ picks the direction, and holdAtFull_ decides whether reaching
 * 1 turns it round. Fades advance only inside UpdateShake, by the dt it is given.
 */
#include "platform/camerashake/CameraShakeInstance.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

CameraShakeInstance::CameraShakeInstance(float magnitude_, float roughness_, float fadeInTime,
                                         float fadeOutTime, bool sustain)
    : magnitude(magnitude_),
      roughness(roughness_),
      positionInfluence(0.15f, 0.15f, 0.15f),
      rotationInfluence(1, 1, 1),
      fadeInDuration_(std::max(0.f, fadeInTime)),
      fadeOutDuration_(std::max(0.f, fadeOutTime)),
      holdAtFull_(sustain),
      rising_(sustain || fadeInTime > 0),
      fade_(fadeInTime > 0 ? 0.f : 1.f),
      // A random start in the noise, so two shakes started together do not move alike.
      tick_(Random::Range(-100.f, 100.f)) {}

Vector3 CameraShakeInstance::UpdateShake(float dt) {
    if (rising_) {
        fade_ = fadeInDuration_ > 0 ? std::min(1.f, fade_ + dt / fadeInDuration_) : 1.f;
        if (fade_ >= 1.f && !holdAtFull_) rising_ = false;  // a one-shot turns straight round
    } else {
        fade_ = fadeOutDuration_ > 0 ? std::max(0.f, fade_ - dt / fadeOutDuration_) : 0.f;
    }
    tick_ += dt * roughness * fade_;
    // Noise reads 0.5 at rest; centring it gives a signed offset.
    const Vector3 amount{Mathf::PerlinNoise(tick_, 0.f) - 0.5f,
                         Mathf::PerlinNoise(0.f, tick_) - 0.5f,
                         Mathf::PerlinNoise(tick_, tick_) - 0.5f};
    return amount * (magnitude * fade_);
}

// The fade goes on from where it stands, and the time is that of a full fall from 1 to 0: at 0.5,
// with 2 seconds given, it loses 0.5 per second and is silent after 1 second.
void CameraShakeInstance::StartFadeOut(float fadeOutTime) {
    fadeOutDuration_ = std::max(0.f, fadeOutTime);
    holdAtFull_ = false;
    rising_ = false;
}

void CameraShakeInstance::StartFadeIn(float fadeInTime) {
    fadeInDuration_ = std::max(0.f, fadeInTime);
    holdAtFull_ = true;
    rising_ = true;
}

CameraShakeInstance::State CameraShakeInstance::currentState() const {
    // Tested first because a shake that has yet to fade in also stands at 0 and must not read as
    // Inactive.
    if (rising_) return fade_ < 1.f ? State::FadingIn : State::Sustained;
    return fade_ > 0.f ? State::FadingOut : State::Inactive;
}
