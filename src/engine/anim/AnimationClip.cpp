/*
 * Builds clips and checks their content as it is added, so that playback can rely on it. Curves
 * are resolved to a property index and channel up front, events are kept sorted by time, and bone
 * keys are normalised and turned to the same side. Content that fails a check is logged, then
 * either corrected or left out, and the builder methods return the clip so calls can be chained.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/BoneSampling.h"
#include "engine/app/Debug.h"
#include "engine/math/Mathf.h"

AnimationClip::AnimationClip(std::string clipName, float seconds, bool looping)
    : name(std::move(clipName)), length(seconds), loop(looping) {}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
    // The negated test also catches NaN. The constructor has no such check, so clips made directly
    // must bring a valid length.
    if (!(length >= 0.001f)) {
        Debug::LogErrorF("animation clip \"", name, "\": length ", length, " s, using 1 s");
        length = 1.f;
    }
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

AnimationClip& AnimationClip::AddCurve(const AnimatedType& type, std::string path,
                                       std::string_view property, AnimationCurve curve) {
    ClipCurve c;
    if (!type.table.Resolve(property, c.propertyIndex, c.channel)) {
        Debug::LogErrorF("animation clip \"", name, "\": ", type.name, " has no animatable \"",
                         property, "\"");
        return *this;
    }
    c.path = std::move(path);
    // Only the address is kept, so the type description must outlive the clip.
    c.type = &type;
    c.property = std::string(property);
    c.curve = std::move(curve);
    curves_.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float normalizedTime, std::string functionName,
                                       AnimationEventArg argument) {
    if (!(normalizedTime >= 0.f && normalizedTime <= 1.f)) {
        Debug::LogErrorF("animation clip \"", name, "\": event \"", functionName, "\" at ",
                         normalizedTime, " moved into 0..1");
        // 1.3 becomes 1; -0.2 and NaN both become 0.
        normalizedTime = normalizedTime > 1.f ? 1.f : 0.f;
    }
    AnimationEvent e{normalizedTime, std::move(functionName), std::move(argument)};
    // Searching for the first later event puts a new one after those of equal time, so events at
    // the same moment keep the order they were added in.
    const auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                                     [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

// For a 2 s clip, 2.25 gives 0.5 s when looping and 2 s when not. Exactly 1 wraps to 0 on a
// looping clip.
float AnimationClip::ClipTime(float normalizedTime) const {
    if (loop) return Mathf::Repeat(normalizedTime, 1.f) * length;
    return Mathf::Clamp01(normalizedTime) * length;
}

Quaternion BoneTrack::SampleRotation(float seconds) const {
    float f = 0;
    const std::size_t i = BoneSampling::KeyAt(times, seconds, f);
    return BoneSampling::Rotation(*this, i, f);
}

Vector3 BoneTrack::SamplePosition(float seconds) const {
    float f = 0;
    const std::size_t i = BoneSampling::KeyAt(times, seconds, f);
    return BoneSampling::Position(*this, i, f);
}

AnimationClip& AnimationClip::AddBoneTrack(BoneTrack track) {
    const bool countsMatch = !track.times.empty() && track.rotations.size() == track.times.size() &&
                             (track.positions.empty() || track.positions.size() == track.times.size());
    // Equal neighbouring times pass this test; only a step backwards fails it.
    const bool ascending = std::is_sorted(track.times.begin(), track.times.end());
    if (!countsMatch || !ascending || track.bone.empty()) {
        Debug::LogErrorF("animation clip \"", name, "\": the keys of bone \"", track.bone,
                         "\" do not line up; the bone is left out");
        return *this;
    }
    for (Quaternion& q : track.rotations) q = Quaternion::Normalize(q);
    // Neighbouring keys on the same side of the sphere, so each blend takes the short way.
    for (std::size_t i = 1; i < track.rotations.size(); ++i) {
        // q and -q are the same rotation, so flipping changes no pose. Going in order matters:
        // each key is compared with a predecessor that may itself have just been flipped.
        if (Quaternion::Dot(track.rotations[i - 1], track.rotations[i]) < 0) {
            Quaternion& q = track.rotations[i];
            q = Quaternion(-q.x, -q.y, -q.z, -q.w);
        }
    }
    // The earlier track is removed only after the checks, so a rejected replacement leaves it in
    // place.
    std::erase_if(boneTracks_, [&](const BoneTrack& b) { return b.bone == track.bone; });
    boneTracks_.push_back(std::move(track));
    return *this;
}
