#pragma once

// One footballer on the pitch (a child of it), the player's or the computer's. The computer
// runs at the ball on the navigation mesh and kicks it within 3 m; the player's runs on the
// stick, turns on drags over the right two thirds of the screen and kicks on the button. A
// kick knocks over the footballers near the foot, and so does a high ball in the face: the
// body falls as a ragdoll, gets up 2.5 s later and runs again when the stand-up ends.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Animator;
class FootBallManager;
class NavMeshAgent;
class Rigidbody;
class Transform;

class FootBallerAI final : public Behaviour {
public:
    static constexpr float kChaseKickReach = 3.f;  // m: the computer kicks when the ball is nearer
    static constexpr float kKickReach = 2.f;       // m: at the kick's contact the ball must be nearer
    static constexpr float kKnockReach = 1.f;      // m round the foot that knocks others over
    static constexpr float kKickRest = 1.f;        // s until the next kick
    static constexpr float kDownTime = 2.5f;       // s on the ground before standing up
    static constexpr float kFaceHeight = 1.5f;     // m: a ball above this knocks a footballer over

    bool IsPlayer = false;
    float speed = 5.f;  // m/s: the computer's navigation speed, or the player's move speed
    Ref<Transform> myGoal;  // the goal this footballer shoots at
    Ref<Transform> foot;    // the kicking foot
    Ref<NavMeshAgent> agent;
    Ref<FootBallManager> manager;
    Ref<Animator> anim;  // triggers "Kick", "Stand1", "Stand2"; floats "fwd", "turn"
    Ref<Transform> ball;
    std::vector<Ref<Rigidbody>> bodies;  // every body under the footballer, its own root's included
    Ref<Rigidbody> playerBody;
    bool canKick = true, canRun = true;
    float yaw = 0.f, fYaw = 0.f;  // the player's facing, degrees

    void KickBall();
    // Animation event at the kick's contact.
    void ApplyForceToBall();
    // Animation event at the stand-up's end.
    void CanWalkNow();
    void BecomeRagdoll();
    void StandUp();
    void ResetKick();

    static void Declare(Declarations<FootBallerAI>& d);

protected:
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    void Chase();
    void Run();
    // Switches the ragdoll parts (every body but the root's) between falling and carried.
    void SetParts(bool falling);
};
