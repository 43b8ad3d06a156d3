#pragma once

// The engine every vehicle carries (the gas engine on cars and bikes, the hover engine on hover
// vehicles): owns the boost reserve and its sounds and flames, the engine's health with its
// smoke and pitch wobble, and the engine sound's pitch and volume.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

class AudioClip;
class AudioSource;
class ParticleSystem;
class VehicleParent;

class Motor : public Behaviour {
public:
    // Root 100 → steering 110 → engine 120 → transmission 130 → suspension 140 → wheel 150.
    static constexpr int executionOrder = 120;

    Ref<VehicleParent> vp;
    bool ignition = true;
    float power = 1.f;  // torque scale
    AnimationCurve inputCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);  // throttle magnitude → input
    float actualInput = 0.f;  // shaped throttle, signed

    Ref<AudioSource> snd;
    float minPitch = 0.5f, maxPitch = 2.f;
    float targetPitch = 0.f;  // 0..1 inside the pitch range
    float pitchFactor = 1.f, airPitch = 1.f;

    bool canBoost = true;
    bool boosting = false;
    float boost = 1.f;  // reserve
    bool boostReleased = false;
    bool boostPrev = false;
    AnimationCurve boostPowerCurve = AnimationCurve::EaseInOut(0, 0.1f, 50, 0.2f);  // by forward m/s
    float maxBoost = 1.f;
    float boostBurnRate = 0.01f;  // per 0.01 s of physics time at time scale 1, × 0.05
    Ref<AudioSource> boostLoopSnd;
    Ref<AudioSource> boostSnd;  // made at start beside the loop, for the start and end clips
    std::shared_ptr<AudioClip> boostStart, boostEnd;
    std::vector<Ref<ParticleSystem>> boostParticles;

    float strength = 1.f;  // resistance to damage
    float health = 1.f;    // 0..1
    float damagePitchWiggle = 0.f;
    Ref<ParticleSystem> smoke;
    float initialSmokeEmission = 0.f;

    // True when the boost may run this step, given the button and the vehicle's motion; the
    // whole rule of the boost step except the reserve bookkeeping (for tests and tools).
    bool BoostAllowed() const;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void UpdateBoost();
    void UpdateBoostSounds();
};
