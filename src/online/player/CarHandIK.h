#pragma once

// For a character model that holds something with both hands (a driver on his wheel): the
// head looks at the right-hand target and both hands are bent onto theirs in the IK pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Animator;

class CarHandIK final : public Behaviour {
public:
    Ref<Animator> manAnim;  // taken at start
    Ref<Transform> rHandPos, lHandPos;
    Ref<Transform> rHand;  // moved onto the right-hand target

    void OnAnimatorIK(int layer);

    static void Declare(Declarations<CarHandIK>& d);  // "OnAnimatorIK"

protected:
    void Start() override;
    void Update() override;

private:
    void PlaceHand();
};
