#pragma once

// The golf tee: the player turns the golfer towards the hole with the horizontal axis; the
// tee camera starts over the hole, settles behind the golfer, and once the ball is struck
// follows it at the offset the ball had from the camera's resting place. No score, no
// money. Every entry to the tee (the HUD shows the tee's object) puts the ball back on the
// tee and the camera back over the hole, so the tee can be played again.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Transform;

class GolfManager final : public Behaviour {
public:
    // The camera moves after every other component's late work, so it sees the ball where
    // this frame left it.
    static constexpr int executionOrder = 200;

    Ref<Transform> golfCam;       // the tee camera
    Ref<Transform> golfer;        // turned to aim
    Ref<Transform> golfBall;
    float golfAimSpeed = 20.f;    // degrees per second at full axis
    Ref<Transform> targetHole;
    Ref<Transform> camTargetPos;  // the camera's resting place behind the golfer
    bool followBall = false;      // set by the stroke
    Vector3 camOffset;            // ball position - resting place, taken at creation

    // The ball back on its tee at rest, the camera back over the hole, aiming again.
    void ResetTee();

    static void Declare(Declarations<GolfManager>& d);  // "ResetTee"

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    Vector3 ballStart_;
    Quaternion ballStartRotation_;
};
