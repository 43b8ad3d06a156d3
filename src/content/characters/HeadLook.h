#pragma once

// Turns a humanoid's head (and a little of its body, and its eyes) toward a target in the
// animator's IK pass: the given transform, or the main camera when none is set.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Animator;

class HeadLook final : public Behaviour {
public:
    Ref<Transform> target;
    float weight = 1.f;
    float bodyWeight = 0.3f;
    float headWeight = 1.f;
    float eyesWeight = 1.f;
    float clampWeight = 0.5f;

    void OnAnimatorIK(int layer);

    static void Declare(Declarations<HeadLook>& d);  // "OnAnimatorIK"
};
