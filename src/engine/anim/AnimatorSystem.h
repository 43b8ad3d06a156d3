#pragma once

// Steps the animators and legacy animations of one engine context: after Update (before
// LateUpdate) on the frame's scaled or unscaled time, or within each fixed step for
// animators in AnimatePhysics mode. Animators and animations add themselves while enabled;
// each is stepped in the order it was enabled. Animators whose rig no camera saw last frame
// step without posing their bones (see AnimatorCullingMode); in the render phase, before the
// HUD and the renderer, those a camera now sees are posed so no stale pose is drawn.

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
    void Render() override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> list_;  // the one being walked (handlers may change the other)
    std::vector<Ref<Animation>> animations_;
};
