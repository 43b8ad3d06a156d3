#pragma once

// A character model's IK hook that only reports that its IK pass ran.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"

class Animator;

class IKHandler final : public Behaviour {
public:
    Ref<Animator> anim;  // taken at start

    void OnAnimatorIK(int layer);

    static void Declare(Declarations<IKHandler>& d);  // "OnAnimatorIK"

protected:
    void Start() override;
};
