#pragma once

// A clip an animator layer is playing and its share of the layer's blend.

#include <memory>

class AnimationClip;

struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 0;
};
