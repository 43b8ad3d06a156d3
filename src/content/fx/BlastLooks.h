#pragma once

// What a blast looks like, on the effects manager's shared "Explosion" system: its own
// particles are the fireball (growing, turning from yellow to deep red and fading), and each
// time it is played this look also throws smoke that rises and thins, sparks and debris that
// fall under gravity, a flash of light on the ground for a moment, and a scorch mark where
// the blast met the ground. A tree broken by it falls over instead of vanishing: the
// "Tree Break" system's look tips a copy of the tree over and lets it sink away.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class GameObject;
class Light;
class ParticleSystem;
class Transform;

// Its parts are the children named "Smoke", "Sparks", "Debris" and "Flash", found by name so
// a copy of the system drives its own.
class ExplosionLook final : public Behaviour {
public:
    float flashIntensity = 9.f;
    float flashTime = 0.35f;     // seconds the flash takes to die away
    float scorchSize = 4.5f;     // metres across
    float scorchLife = 25.f;     // seconds a scorch mark stays

    // Where the last blast went off (a falling tree leans away from it).
    static Vector3 lastBlast();

protected:
    // A copy made of a busy blast starts as a blast of its own, not mid-way through this one.
    void Awake() override {
        wasPlaying_ = false;
        flashAge_ = 1e6f;
    }
    void LateUpdate() override;

private:
    void Go();
    void Scorch(Vector3 at);
    Light* Flash() const;

    bool wasPlaying_ = false;
    float flashAge_ = 1e6f;
};

class TreeFallLook final : public Behaviour {
public:
    float fallTime = 1.3f;   // seconds from upright to lying down
    float lieTime = 3.f;     // seconds on the ground before it sinks
    float sinkTime = 1.5f;

protected:
    void LateUpdate() override;

private:
    bool wasPlaying_ = false;
};

namespace BlastLooks {
// Gives the shared explosion system its fireball look, children and look component.
void DressExplosion(ParticleSystem& fireball);
// Gives the shared tree-break system the falling tree.
void DressTreeBreak(ParticleSystem& leaves);
}  // namespace BlastLooks
