#pragma once

// The keys of a bone track around a clip time, looked up apart from the blend between them:
// the tracks of a clip mostly share their key times (a clip keys every bone of the body at
// once), so a rig sampling the whole clip looks the time up once for all of them.

#include <cstddef>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

struct BoneTrack;

namespace BoneKeys {

// The first key of the pair around `seconds` in `times` (ascending), and in `f` the blend
// from it to the next (0 before the first key, 1 after the last).
std::size_t At(const std::vector<float>& times, float seconds, float& f);
// The track's rotation and position between keys `key` and `key + 1`, blended by `f`.
Quaternion Rotation(const BoneTrack& track, std::size_t key, float f);
Vector3 Position(const BoneTrack& track, std::size_t key, float f);

}  // namespace BoneKeys
