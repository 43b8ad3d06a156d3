/*
 * Builds keyframe curves and samples them. The constructor and AddKey keep the keys sorted with no
 * repeated time, and Evaluate depends on that both for its binary search and for dividing by the
 * segment length. Code that edits the public key list directly has to keep the same order.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    // The sort must be stable so that, of keys sharing a time, the one given first comes first and
    // survives the unique pass.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Two keys at one time would make a zero-length segment; keep the first of them.
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) return -1;
    // Taken before the insert, which may reallocate and invalidate the iterator.
    const auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys.erase(keys.begin() + index);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The checks above leave t strictly between the first and last key, so there is a key on both
    // sides.
    const auto right = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    // A step holds the left value until t reaches the right key's time.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite basis; tangents are per unit of time, so scale them by the segment length.
    // h00 = 1 - h01 is folded in so a flat segment returns its value exactly.
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    // With flat keys (0, 0) and (2, 10), t = 0.5 gives s = 0.25 and h01 = 0.15625, so 1.5625. With
    // both tangents at 5, the other two terms add 1.40625 and -0.46875, giving 2.5, on the
    // straight line.
    return k0.value + h01 * (k1.value - k0.value) + h10 * dt * k0.outTangent +
           h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below, so one key with v0 remains.
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
    const float slope = (v1 - v0) / (t1 - t0);
    // The outer tangents can stay 0, since Evaluate never reads them.
    return AnimationCurve({Keyframe{t0, v0, 0.f, slope}, Keyframe{t1, v1, slope, 0.f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
    // Zero default tangents are what flatten both ends.
    return AnimationCurve({Keyframe{t0, v0}, Keyframe{t1, v1}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v}});
    return AnimationCurve({Keyframe{t0, v}, Keyframe{t1, v}});
}
