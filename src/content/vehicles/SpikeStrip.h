#pragma once

// A police spike strip laid across a lane: a low hinged base with rows of spikes, tagged
// "Pop Tire" so a tyre that can pop starts leaking when it rolls over it. The template lets
// the police drop one where they like; a few lie in the city's streets from the start.

#include "engine/math/Vector3.h"

class GameObject;
class Prefab;

namespace SpikeStrip {

inline constexpr float kLength = 3.2f;  // across the lane, metres
inline constexpr float kDepth = 0.45f;  // along the lane
inline constexpr float kHeight = 0.04f;

inline constexpr const char* kTemplateName = "Spike Strip";

// Builds the strip on the ground at `pos`, its length across `yaw` degrees from north.
GameObject* Build(Vector3 pos, float yaw);
// The strip as a template (registered once per run), built at the origin facing north.
const Prefab* Template();
// A copy of the template on the ground at `pos`, its length across `yaw` degrees from north.
GameObject* Place(Vector3 pos, float yaw);

}  // namespace SpikeStrip
