#pragma once

// Scales the physics step with the time scale (slow motion slows the physics with it) and
// publishes the step factors the vehicle code multiplies by; keeps the master mixer's pitch
// on the time scale. One per scene; it survives scene changes unless destroyOnLoad is set.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

class AudioMixer;

class TimeMaster final : public Behaviour {
public:
    float initialFixedTime = 0.f;
    std::shared_ptr<AudioMixer> masterMixer;
    bool destroyOnLoad = false;

    // 0.01 s divided by the start-up physics step, and its inverse.
    static inline ContextLocal<float> fixedTimeFactor;
    static inline ContextLocal<float> inverseFixedTimeFactor;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
};
