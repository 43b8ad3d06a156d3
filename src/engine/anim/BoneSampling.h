#pragma once

// Pieces of sampling a rig's bone tracks that the animators share out: the keys of a track
// around a clip time, looked up apart from the blend between them (the tracks of a clip mostly
// share their key times, so a rig sampling the whole clip looks the time up once for all of
// them), and the blend of a layer at full weight.

#include <cstddef>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

struct BoneTrack;

namespace BoneSampling {

// The first key of the pair around `seconds` in `times` (ascending), and in `f` the blend
// from it to the next (0 before the first key, 1 after the last).
std::size_t KeyAt(const std::vector<float>& times, float seconds, float& f);
// The track's rotation and position between keys `key` and `key + 1`, blended by `f`.
Quaternion Rotation(const BoneTrack& track, std::size_t key, float f);
Vector3 Position(const BoneTrack& track, std::size_t key, float f);

// Quaternion::Slerp(from, to, 1) to the bit, without its trigonometry: `to` turned onto the
// side of the sphere `from` lies on, normalised. A layer at full weight over a bone its
// clips fully key (most bones, most frames) blends this way.
Quaternion SlerpWhole(const Quaternion& from, const Quaternion& to);

}  // namespace BoneSampling
