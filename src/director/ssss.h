#pragma once

// A particle emitter whose particles push what they hit: each fixed step, every body met by
// one of its live particles gets a steady force of 5 N away from the emitter, and the tag of
// everything met goes to the log, once per object (the stream touches the same things every
// step). Sits beside the ParticleSystem it watches.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/physics/Physics.h"

class GameObject;

class ssss final : public Behaviour {
public:
    static constexpr float kPush = 5.f;  // newtons, along emitter → object

    // One particle collision with `other`: the push when it has a body; the tag is logged the
    // first time this emitter meets the object.
    void OnParticleCollision(GameObject& other);

    static void Declare(Declarations<ssss>& d);

protected:
    void FixedUpdate() override;

private:
    std::vector<Physics::Sphere> spheres_;  // this step's live particles
    std::vector<GameObject*> metThisStep_;  // for this step only: each object is hit once a step
    std::unordered_set<std::uint64_t> logged_;  // instance ids whose tag is already in the log
};
