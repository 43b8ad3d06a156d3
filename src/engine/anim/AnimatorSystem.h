#pragma once

// Steps the animators and legacy animations of one engine context: after Update (before
// LateUpdate) on the frame's scaled or unscaled time, or within each fixed step for
// animators in AnimatePhysics mode. Animators and animations add themselves while enabled;
// each is stepped in the order it was enabled.

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class Animator;
class Animation;

class AnimatorSystem final : public EngineSystem {
public:
    // Ahead of the physics step within a fixed step, so moved limbs go into that step.
    AnimatorSystem() : EngineSystem(-100) {}

    void Add(Animator& a);
    void Remove(Animator& a);
    void Add(Animation& a);
    void Remove(Animation& a);

    void FixedStep(float dt) override;
    void PreLateUpdate() override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};
