#pragma once

// Seedable random numbers. RandomGenerator is a small, fast xoshiro128** state for anything
// that needs its own stream; Random is the static API the game calls, backed by one generator
// per thread (so engine contexts on separate threads never share a sequence). Integer ranges
// exclude the upper bound, float ranges include both ends.

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class RandomGenerator {
public:
    RandomGenerator() { Seed(kDefaultSeed); }
    explicit RandomGenerator(uint32_t seed) { Seed(seed); }

    // The same seed always gives the same sequence, on every machine.
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    // Uniform in [0, 1], both ends reachable.
    float Value();
    // Uniform integer in [a, b); a when b <= a. Unbiased for any span.
    int Range(int a, int b);
    // Uniform in [a, b], both ends reachable (also when b < a).
    float Range(float a, float b);

    static constexpr uint32_t kDefaultSeed = 0x4B6F7276u;

private:
    uint32_t s_[4] = {};
};

class Random {
public:
    static void InitState(int seed);
    static float value();
    static int Range(int a, int b);
    static float Range(float a, float b);
    // Uniform in the unit ball (length <= 1).
    static Vector3 insideUnitSphere();
    // Uniform on the unit sphere (length 1).
    static Vector3 onUnitSphere();
    // Uniform in the unit disc.
    static Vector2 insideUnitCircle();
    // Uniform on the unit circle.
    static Vector2 onUnitCircle();
    // Uniformly distributed rotation.
    static Quaternion rotation();
    // A colour with hue, saturation, value and alpha each drawn uniformly from its range.
    static Color ColorHSV(float hueMin = 0.f, float hueMax = 1.f, float saturationMin = 0.f,
                          float saturationMax = 1.f, float valueMin = 0.f, float valueMax = 1.f,
                          float alphaMin = 1.f, float alphaMax = 1.f);
    // This thread's generator (starts from RandomGenerator::kDefaultSeed).
    static RandomGenerator& Generator();
};
