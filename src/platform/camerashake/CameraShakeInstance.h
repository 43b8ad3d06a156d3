#pragma once

// One running camera shake: smooth noise scaled by a magnitude, moving through the noise
// at `roughness` per second, faded in and out. A one-shot shake fades in, then straight
// out, and is over (exactly zero) once its fade-out has run.

#include "engine/math/Vector3.h"

class CameraShakeInstance {
public:
    enum class State { FadingIn, FadingOut, Sustained, Inactive };

    // Sustained shakes hold at full strength until StartFadeOut; one-shots fade straight out.
    CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                        bool sustain);

    float magnitude;
    float roughness;
    Vector3 positionInfluence;
    Vector3 rotationInfluence;

    // Advances by dt seconds and returns this frame's shake (each axis within ±magnitude/2).
    Vector3 UpdateShake(float dt);
    void StartFadeOut(float fadeOutTime);
    void StartFadeIn(float fadeInTime);

    State currentState() const;
    // 0 (silent) .. 1 (full strength).
    float normalizedFadeTime() const { return fade_; }

private:
    float fadeInDuration_;
    float fadeOutDuration_;
    bool holdAtFull_;  // sustained: stays at full strength until StartFadeOut
    bool rising_;      // fading in, or held at full strength
    float fade_;
    float tick_;
};
