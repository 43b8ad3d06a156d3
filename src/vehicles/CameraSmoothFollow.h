#pragma once

// The helicopter camera rig: trails the helicopter's camera point with a damped position
// and turns, damped or at once, to look at the helicopter. While the player is busted it
// holds still and its camera (the first child) creeps forward and rolls; switching the rig
// off puts the camera back.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Transform;

class CameraSmoothFollow final : public Behaviour {
public:
    // After the helicopter's own step, so the rig follows where it is now.
    static constexpr int executionOrder = 200;

    Ref<Transform> target;        // the helicopter's camTarget (the director sets it)
    float distance = 3.f;         // kept from the scene; the follow does not use it
    float height = 3.f;           // kept from the scene; the follow does not use it
    float damping = 5.f;          // position smoothing rate, per second
    bool smoothRotation = true;   // damped turning instead of an instant look
    bool followBehind = true;     // kept from the scene; the follow does not use it
    float rotationDamping = 10.f; // turning smoothing rate, per second

    // One follow step as the physics step runs it (for tests and tools).
    void FollowStep(float dt);

    static void Declare(Declarations<CameraSmoothFollow>&) {}

protected:
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void BustedZoom(float dt);
    Transform* Camera() const;
};
