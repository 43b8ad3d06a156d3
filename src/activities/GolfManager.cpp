/*
 * Records the ball's pose and the camera offset once in Awake, which must run before the first
 * ResetTee, since each enabling puts the ball back at that stored pose. Update turns the golfer by
 * the axis. LateUpdate eases the camera to its resting place until followBall is set, then moves
 * it with the ball.
 */
#include "activities/GolfManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

namespace {
constexpr float kOverHole = 3.f;    // metres above the hole the camera starts
constexpr float kSettleRate = 2.f;  // fraction of the way to the resting place per second
}  // namespace

void GolfManager::Declare(Declarations<GolfManager>& d) { d.Method("ResetTee", &GolfManager::ResetTee); }

void GolfManager::Awake() {
    const Transform* ball = golfBall.get();
    const Transform* rest = camTargetPos.get();
    if (ball && rest) camOffset = ball->position() - rest->position();
    if (ball) {
        ballStart_ = ball->position();
        ballStartRotation_ = ball->rotation();
    }
}

void GolfManager::OnEnable() { ResetTee(); }

void GolfManager::ResetTee() {
    followBall = false;
    if (Transform* ball = golfBall.get()) {
        ball->SetPositionAndRotation(ballStart_, ballStartRotation_);
        if (Rigidbody* rb = ball->GetComponent<Rigidbody>()) {
            // Moving the ball does not stop it: with its old velocities it would roll straight off
            // the tee.
            rb->SetVelocity(Vector3::zero);
            rb->SetAngularVelocity(Vector3::zero);
        }
    }
    Transform* cam = golfCam.get();
    const Transform* hole = targetHole.get();
    if (cam && hole) cam->SetPosition(hole->position() + Vector3::up * kOverHole);
}

void GolfManager::Update() {
    if (Transform* g = golfer.get()) {
        g->Rotate(Vector3::up, Input::GetAxis("Horizontal") * Time::deltaTime() * golfAimSpeed, Space::Self);
    }
}

void GolfManager::LateUpdate() {
    Transform* cam = golfCam.get();
    const Transform* ball = golfBall.get();
    if (!cam) return;
    if (followBall && ball) {
        // With the resting place at (0, 2, -5) and the ball teed at the origin, camOffset is (0,
        // -2, 5), so a ball at z 20 puts the camera at (0, 2, 15).
        cam->SetPosition(ball->position() - camOffset);
        cam->LookAt(ball->position());
        return;
    }
    if (const Transform* rest = camTargetPos.get()) {
        // Covers a share of the gap left, about 0.033 per frame at 60 frames a second, so the
        // camera slows as it nears.
        cam->SetPosition(Vector3::Lerp(cam->position(), rest->position(), Time::deltaTime() * kSettleRate));
        cam->SetRotation(rest->rotation());
    }
}
