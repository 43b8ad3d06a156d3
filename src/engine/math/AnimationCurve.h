#pragma once

// A float curve over time made of keyframes joined by cubic Hermite segments: speed ramps,
// falloffs, animation-driven fields. Outside its keys it holds the first or last value.

#include <vector>

// Tangents are slopes (value per unit of time); an infinite tangent makes the segment a step.
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // sorted by time, no two at the same time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);

    // Inserts in time order (flat tangents) and returns the key's index; -1 and no change
    // when a key already sits at that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);
    // Value at time t: 0 with no keys, the only value with one key.
    float Evaluate(float t) const;
    // Number of keys.
    int length() const { return static_cast<int>(keys.size()); }

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, S-shaped in between.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Holds v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);
};
