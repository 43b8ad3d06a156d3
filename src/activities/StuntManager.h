#pragma once

// The scene's stunt rates and flip definitions. At creation it copies them into the values
// every car's StuntDetect reads; those live in the engine context, so two game clients in one
// process each keep their own.

#include <vector>

#include "activities/Stunt.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

class StuntManager final : public Behaviour {
public:
    float driftScoreRate = 0.f;     // score per m/s of slide per 0.01 s of physics time
    float driftConnectDelay = 0.f;  // grace before a drift ends, in 0.01 s of physics time
    float driftBoostAdd = 0.f;      // nitro per m/s of slide, × 0.0002 per 0.01 s
    float jumpScoreRate = 0.f;      // score per (metre + second) of a jump
    float jumpBoostAdd = 0.f;       // nitro per 0.01 s in the air, × 0.01; and per (m + s) at landing
    std::vector<Stunt> stunts;      // flip definitions, names unique

    // The copies the detectors read (all 0 and no flips until a StuntManager is created).
    static float driftScoreRateStatic() { return statics_.get().driftScoreRate; }
    static float driftConnectDelayStatic() { return statics_.get().driftConnectDelay; }
    static float driftBoostAddStatic() { return statics_.get().driftBoostAdd; }
    static float jumpScoreRateStatic() { return statics_.get().jumpScoreRate; }
    static float jumpBoostAddStatic() { return statics_.get().jumpBoostAdd; }
    static const std::vector<Stunt>& stuntsStatic() { return statics_.get().stunts; }

protected:
    void Awake() override;

private:
    struct Statics {
        float driftScoreRate = 0.f, driftConnectDelay = 0.f, driftBoostAdd = 0.f;
        float jumpScoreRate = 0.f, jumpBoostAdd = 0.f;
        std::vector<Stunt> stunts;
    };
    static inline ContextLocal<Statics> statics_;
};
