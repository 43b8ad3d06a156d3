#pragma once

// What blood looks like, on the effects manager's shared "Blood" system: its own particles are
// drops that fly out of the wound, darken and fall; each time it is played this look also
// throws a fine red mist and a few heavy drops, and spatters the ground under the wound with
// splats that stay a while. A burst at a body that has just fallen dead (a ragdoll limb of a
// person that is no longer alive) also leaves a pool that spreads under the corpse once it
// lies still, and goes when the corpse is cleared away.

#include <deque>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class GameObject;
class ParticleSystem;
class Rigidbody;

// The parts are the children named "Mist" and "Heavy Drops", found by name so a copy of the
// system drives its own.
class BloodLook final : public Behaviour {
public:
    static constexpr int kMaxSplats = 40;  // the oldest goes first beyond this (phones)

    int splatsPerBurst = 3;
    float splatSize = 0.7f;   // metres across, the largest of a burst
    float splatLife = 45.f;    // seconds a splat stays
    float groundReach = 3.f;   // metres below the wound the ground may lie
    float landDelay = 0.3f;    // seconds from the wound to the drops reaching the ground

    int splatCount() const { return static_cast<int>(splats_.size()); }

protected:
    void LateUpdate() override;

private:
    void Go();
    void Spatter(Vector3 at, float heading);
    void PoolUnderCorpse(Vector3 at) const;

    struct Falling {
        Vector3 from;
        float heading;  // degrees: the way the spray flew
        float landsAt;  // Time::time
    };
    bool wasPlaying_ = false;
    Vector3 lastAt_;
    std::vector<Falling> falling_;
    std::deque<Ref<GameObject>> splats_;
};

// Put on a corpse by the blood look: waits for its body to come to rest, then spreads a pool
// of blood on the ground under it. The pool leaves with the corpse.
class BloodPool final : public Behaviour {
public:
    Ref<Rigidbody> body;        // the body the pool forms under (the hips)
    float size = 1.7f;          // metres across when spread
    float spreadTime = 6.f;     // seconds from the first drop to the full pool
    float restSpeed = 0.35f;    // m/s below which the body counts as lying still
    float maxWait = 4.f;        // seconds after which it spreads anyway

    Transform* pool() const { return pool_.get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Spread(Vector3 at);

    float age_ = 0.f, still_ = 0.f, spread_ = -1.f;
    Ref<Transform> pool_;
};

namespace BloodLooks {
// Gives the shared blood system its drops, its mist and heavy drops and the look component.
void DressBlood(ParticleSystem& drops);
}  // namespace BloodLooks
