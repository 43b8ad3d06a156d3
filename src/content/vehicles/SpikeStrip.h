#pragma once

// A police spike strip laid across a lane: a low hinged base with rows of spikes, tagged
// "Pop Tire" so a tyre that can pop starts leaking when it rolls over it.

#include "engine/math/Vector3.h"

class GameObject;

namespace SpikeStrip {

inline constexpr float kLength = 3.2f;  // across the lane, metres
inline constexpr float kDepth = 0.45f;  // along the lane
inline constexpr float kHeight = 0.04f;

// Builds the strip on the ground at `pos`, its length across `yaw` degrees from north.
GameObject* Build(Vector3 pos, float yaw);

}  // namespace SpikeStrip
