#include "engine/anim/BoneSampling.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"

std::size_t BoneSampling::KeyAt(const std::vector<float>& times, float t, float& f) {
    if (times.size() < 2 || t <= times.front()) {
        f = 0;
        return 0;
    }
    if (t >= times.back()) {
        f = 1;
        return times.size() - 2;
    }
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    const std::size_t i = static_cast<std::size_t>(it - times.begin()) - 1;
    const float span = times[i + 1] - times[i];
    f = span > 0 ? (t - times[i]) / span : 0.f;
    return i;
}

Quaternion BoneSampling::Rotation(const BoneTrack& track, std::size_t key, float f) {
    if (track.rotations.empty()) return Quaternion::identity;
    if (track.rotations.size() == 1) return track.rotations[0];
    return Quaternion::Slerp(track.rotations[key], track.rotations[key + 1], f);
}

Vector3 BoneSampling::Position(const BoneTrack& track, std::size_t key, float f) {
    if (track.positions.empty()) return Vector3::zero;
    if (track.positions.size() == 1) return track.positions[0];
    return Vector3::LerpUnclamped(track.positions[key], track.positions[key + 1], f);
}

// At t = 1 the blend's weights come out exactly 0 for `from` and 1 for `to` on both of its
// paths (the near-parallel lerp and the spherical one), so this is the sum it makes; the
// products with zero are kept, as they decide the sign of a zero part.
Quaternion BoneSampling::SlerpWhole(const Quaternion& from, const Quaternion& to) {
    const Quaternion end = Quaternion::Dot(from, to) < 0.f ? Quaternion(-to.x, -to.y, -to.z, -to.w) : to;
    return Quaternion::Normalize(Quaternion(from.x * 0.f + end.x, from.y * 0.f + end.y, from.z * 0.f + end.z,
                                            from.w * 0.f + end.w));
}
