#pragma once

// The rocket of the player's launcher and of armed cars: launched from a spawn pose, it
// either homes on a locked target at `speed` or flies unguided (15 × the speed factor, a
// boost to 40 m/s at 0.3 s, gravity again at 5 s), and blows up on its first trigger contact
// or within 5 m of its target. The blast is the director's.
//
// parked (object off) → Fire → homing or unguided → blast → off (pooled) or destroyed (a copy).
//
// In a match the launcher's rockets are networked objects ("Rocket"): the owner's copy flies
// and blows up; the other clients' copies only follow its stream until the owner removes it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Rigidbody;

class Rocket final : public Behaviour {
public:
    static constexpr float kBlastRadius = 12.5f;
    static constexpr float kBlastForce = 2.f;
    static constexpr float kHomingBlastDistance = 5.f;  // metres from the target's origin
    static constexpr const char* kNetworkTemplate = "Rocket";  // the match's networked rocket

    Ref<Rigidbody> rig;
    Ref<Transform> rocketSpawn;     // launch pose
    Ref<Transform> target;          // empty for an unguided rocket
    bool DestroyOnCollision = false;  // after the blast: destroyed, or only switched off
    float speed = 100.f;            // homing speed, m/s
    // Added to the target's position when homing. Set for a police helicopter and kept for
    // every later target of the same rocket.
    Vector3 tarOffset;

    void Fire(float speedMul);
    void Explode();
    void SpeedUp();
    void ActivateGravity();

    static void Declare(Declarations<Rocket>& d);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    // Whether the last physics step carried it into something solid; if so it is put where
    // it struck and blown up there.
    bool StruckOnTheWay();

    bool spent_ = false;  // blown up and waiting for the networked destroy
    Vector3 lastPos_;     // where the previous physics step left it
};
