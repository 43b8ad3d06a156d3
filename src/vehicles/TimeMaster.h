#pragma once

// Scales the physics step with the time scale (slow motion slows the physics with it) and
// publishes the step factors the vehicle code multiplies by; keeps the master mixer's pitch
// on the time scale. One per scene; it survives scene changes unless destroyOnLoad is set, so
// the copy a reloaded scene brings destroys itself at creation and the first one carries on.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"

class AudioMixer;

class TimeMaster final : public Singleton<TimeMaster, SingletonPolicy::KeepFirst> {
public:
    // Before the vehicle parts, which read the factors in the same step.
    static constexpr int executionOrder = 80;

    float initialFixedTime = 0.f;
    std::shared_ptr<AudioMixer> masterMixer;
    bool destroyOnLoad = false;

    // 0.01 s divided by the start-up physics step, and its inverse. Until a TimeMaster
    // wakes they read as for the default 0.02 s step.
    struct Factors {
        float fixedTimeFactor = 0.5f;
        float inverseFixedTimeFactor = 2.f;
    };
    // Sets the physics step from the time scale and the factors; run every physics step.
    // The engine runs no physics steps while paused, but a step asked for then (a pause in
    // the middle of a frame's steps) keeps the last real one.
    void ScaleStep();

    static float fixedTimeFactor() { return factors_.get().fixedTimeFactor; }
    static float inverseFixedTimeFactor() { return factors_.get().inverseFixedTimeFactor; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    static inline ContextLocal<Factors> factors_;
};
