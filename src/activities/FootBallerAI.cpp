#include "activities/FootBallerAI.h"

// Sections: creation; the frame (the computer's chase, the player's run); the kick; falling
// and getting up.

#include <algorithm>

#include "activities/FootBallManager.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "player/Look.h"

namespace {

constexpr float kAnimScale = 3.f;     // stick deflection to the "fwd" and "turn" floats
constexpr float kAnimDamp = 0.9f;     // s, and the step the damping takes each frame
constexpr float kSideSlow = 1.5f;     // sideways runs this much slower than forward
constexpr float kTurnRate = 20.f;     // share of the way to the wanted facing per second
constexpr std::size_t kFaceBody = 5;  // the ragdoll body whose forward tells face up from face down

void Play(const AudioManager::Clip AudioManager::*clip) {
    if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->*clip);
}

// The player's touch look sensitivity: degrees per drag over the full screen width.
float LookSensitivity() {
    if (const FxManager* fx = FxManager::Instance(); fx && fx->look) return fx->look->sensitivity;
    if (const ProgressManager* pm = ProgressManager::Instance()) return pm->sensitivity;
    return Look{}.sensitivity;
}

}  // namespace

void FootBallerAI::Declare(Declarations<FootBallerAI>& d) {
    d.Method("KickBall", &FootBallerAI::KickBall);
    d.Method("ApplyForceToBall", &FootBallerAI::ApplyForceToBall);
    d.Method("CanWalkNow", &FootBallerAI::CanWalkNow);
    d.Method("BecomeRagdoll", &FootBallerAI::BecomeRagdoll);
    d.Method("StandUp", &FootBallerAI::StandUp);
    d.Method("ResetKick", &FootBallerAI::ResetKick);
}

// ---- creation ------------------------------------------------------------------------------

void FootBallerAI::Awake() {
    FootBallManager* pitch = GetComponentInParent<FootBallManager>();
    manager = pitch;
    if (pitch && pitch->ball) ball = pitch->ball->transform();
    anim = GetComponent<Animator>();
    bodies.clear();
    for (Rigidbody* r : GetComponentsInChildren<Rigidbody>(true)) bodies.emplace_back(r);
    SetParts(false);
    // The facing starts as the body stands, not at world north.
    yaw = fYaw = transform()->eulerAngles().y;
    if (IsPlayer) {
        playerBody = GetComponent<Rigidbody>();
        if (pitch) pitch->player = this;
    } else {
        agent = GetComponent<NavMeshAgent>();
        if (NavMeshAgent* a = agent.get()) a->speed = speed;
    }
}

// ---- the frame -----------------------------------------------------------------------------

void FootBallerAI::Update() {
    if (IsPlayer) {
        if (canRun) Run();
    } else if (NavMeshAgent* a = agent.get(); a && a->enabled()) {
        Chase();
    }
}

void FootBallerAI::Chase() {
    const Transform* b = ball.get();
    if (!b) return;
    agent->SetDestination(b->position());
    if (Vector3::Distance(transform()->position(), b->position()) < kChaseKickReach && canKick) KickBall();
}

void FootBallerAI::Run() {
    const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
    if (Animator* a = anim.get()) {
        a->SetFloat("fwd", v * kAnimScale, kAnimDamp, kAnimDamp);
        a->SetFloat("turn", h * kAnimScale, kAnimDamp, kAnimDamp);
    }
    const float dt = Time::deltaTime();
    Transform* t = transform();
    const Vector3 to = t->position() + (t->forward() * v + t->right() * (h / kSideSlow)) * (speed * dt);
    if (Rigidbody* body = playerBody.get()) {
        body->MovePosition(to);
        body->SetVelocity(Vector3::zero);
    } else {
        t->SetPosition(to);
    }

    // Drags on the right two thirds turn the footballer; the left third belongs to the stick.
    const float width = static_cast<float>(Screen::width());
    if (width > 0.f) {
        const float sensitivity = LookSensitivity();
        for (const Touch& touch : Input::touches()) {
            if (touch.position.x > width / 3.f && touch.phase == TouchPhase::Moved) {
                yaw += touch.deltaPosition.x * sensitivity / width;
            }
        }
    }
    fYaw = yaw;
    const Quaternion facing = Quaternion::Slerp(t->rotation(), Quaternion::Euler(0.f, fYaw, 0.f), dt * kTurnRate);
    if (Rigidbody* body = playerBody.get()) body->MoveRotation(facing);
    else t->SetRotation(facing);
}

// ---- the kick ------------------------------------------------------------------------------

void FootBallerAI::KickBall() {
    if (Animator* a = anim.get()) a->SetTrigger("Kick");
    canKick = false;
}

void FootBallerAI::ApplyForceToBall() {
    if (const Transform* b = ball.get()) {
        const float d = Vector3::Distance(transform()->position(), b->position());
        Debug::LogF(d);
        if (d < kKickReach) {
            Play(&AudioManager::golfHit);
            if (FootBallManager* m = manager.get()) m->KickTheBall(this, myGoal.get());
        }
    }
    // Everyone standing at the foot goes down with the ball, each once, never the kicker.
    if (const Transform* f = foot.get()) {
        std::vector<FootBallerAI*> hit;
        for (const Ref<Collider>& c : Physics::OverlapSphere(f->position(), kKnockReach)) {
            GameObject* other = c ? c->gameObject() : nullptr;
            if (!other || !other->CompareTag("PPL") || other == gameObject()) continue;
            FootBallerAI* fb = other->GetComponentInParent<FootBallerAI>();
            if (fb && fb != this && std::find(hit.begin(), hit.end(), fb) == hit.end()) hit.push_back(fb);
        }
        for (FootBallerAI* fb : hit) fb->BecomeRagdoll();
    }
    Invoke("ResetKick", kKickRest);
}

void FootBallerAI::ResetKick() { canKick = true; }

// ---- falling and getting up ----------------------------------------------------------------

void FootBallerAI::OnCollisionEnter(const Collision& c) {
    const Transform* b = ball.get();
    if (b && c.gameObject() == b->gameObject() && b->position().y > kFaceHeight) BecomeRagdoll();
}

void FootBallerAI::SetParts(bool falling) {
    for (const Ref<Rigidbody>& r : bodies) {
        Rigidbody* body = r.get();
        if (!body || body->gameObject() == gameObject()) continue;
        body->SetIsKinematic(!falling);
        body->SetDetectCollisions(falling);
        if (Collider* c = body->GetComponent<Collider>()) c->SetEnabled(falling);
    }
}

void FootBallerAI::BecomeRagdoll() {
    // Already on the ground: the first fall's stand-up stands.
    if (IsInvoking("StandUp")) return;
    if (Animator* a = anim.get()) a->SetEnabled(false);
    SetParts(true);
    if (IsPlayer) {
        if (Rigidbody* body = playerBody.get()) body->SetIsKinematic(true);
        canRun = false;
    } else if (NavMeshAgent* a = agent.get()) {
        a->SetEnabled(false);
    }
    Invoke("StandUp", kDownTime);
    Play(&AudioManager::punch);
}

void FootBallerAI::StandUp() {
    // He gets up where he lies: the root comes over the fallen hips (the first part under it)
    // before the animator takes the bones back, or he would snap back to where he was hit.
    Transform* root = transform();
    if (const Rigidbody* hips = bodies.size() > 1 ? bodies[1].get() : nullptr) {
        const Vector3 lying = hips->transform()->position();
        root->SetPosition({lying.x, root->position().y, lying.z});  // the player's kinematic body follows its transform
    }
    if (Animator* a = anim.get()) a->SetEnabled(true);
    SetParts(false);
    const Rigidbody* face = bodies.size() > kFaceBody ? bodies[kFaceBody].get() : nullptr;
    const bool faceUp = face && face->transform()->forward().y > 0.f;
    if (Animator* a = anim.get()) a->SetTrigger(faceUp ? "Stand1" : "Stand2");
    canKick = true;
}

void FootBallerAI::CanWalkNow() {
    if (IsPlayer) {
        canRun = true;
        if (Rigidbody* body = playerBody.get()) body->SetIsKinematic(false);
    } else if (NavMeshAgent* a = agent.get()) {
        a->SetEnabled(true);
    }
}
