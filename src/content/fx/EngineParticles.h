#pragma once

// The particle looks of a car's engine: the flame a tailpipe throws while the boost burns and
// the smoke a damaged engine pours from under the bonnet. Both are made stopped or empty;
// the engine plays the flames while boosting and sets the smoke's rate from its health.

#include "engine/math/Vector3.h"

class ParticleSystem;
class Transform;

namespace EngineParticles {

// Emission the smoke is authored with, particles a second: the engine scales it by damage.
inline constexpr float kSmokeRate = 36.f;

// The two layers of one tailpipe's flame, a white-blue core inside an orange tongue, on
// children of `pipe` blowing along its forward axis. `length` scales the flame (metres of
// tongue at 1). Both start stopped.
struct Flame {
    ParticleSystem* core = nullptr;
    ParticleSystem* tongue = nullptr;
};
Flame ExhaustFlame(Transform* pipe, float length = 1.f);

// Grey-black smoke rising from `at` (in `parent`'s space) and drifting back off the car; it
// plays from the start at kSmokeRate, which the engine turns down to nothing while healthy.
ParticleSystem* EngineSmoke(Transform* parent, Vector3 at, float size = 1.f);

}  // namespace EngineParticles
