#pragma once

// A ragdoll bone that bulges for a moment on a hard hit (an impulse of 3 or more): 10 %
// bigger for 0.3 s, with its first child kept at its own size, and a small hop up.

#include "engine/core/Behaviour.h"

class RagdollBones final : public Behaviour {
public:
    void ResizeBone();

    static void Declare(Declarations<RagdollBones>& d);  // "ResizeBone"

protected:
    void OnCollisionEnter(const Collision& c) override;

private:
    void Scale(float factor);
};
