#pragma once

// Scalar helpers every component uses: clamped and unclamped blends, angle arithmetic in
// degrees, critically damped smoothing, 2D gradient noise and rounding with the game's rules.

#include <limits>

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    // The smallest positive float; use Approximately for "close enough" tests.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // Frame time used by SmoothDamp when no deltaTime is passed. The engine core installs a
    // source reading its Time (per context, so per thread); until then it is 0.02 s.
    static float DeltaTime();
    static void SetDeltaTimeSource(float (*fn)());

    static constexpr float Abs(float v) { return v < 0.f ? -v : v; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static constexpr float Clamp(float v, float min, float max) {
        return v < min ? min : (v > max ? max : v);
    }
    static constexpr int Clamp(int v, int min, int max) {
        return v < min ? min : (v > max ? max : v);
    }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
    // +1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Blends angles (degrees) the short way round; the result is not wrapped.
    static float LerpAngle(float a, float b, float t);
    // Where v lies between a and b as 0..1 (clamped); 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float v) {
        return a != b ? Clamp01((v - a) / (b - a)) : 0.f;
    }
    // Steps by at most maxDelta and lands exactly on target; a negative maxDelta moves away.
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Hermite ease from `from` to `to` with t clamped to 0..1.
    static float SmoothStep(float from, float to, float t);

    // Critically damped approach to target taking about smoothTime seconds; never overshoots.
    // velocity is the caller's state (units per second). deltaTime < 0 means DeltaTime().
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed = Infinity, float deltaTime = -1.f);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed = Infinity, float deltaTime = -1.f);

    // Shortest signed turn from current to target in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // t wrapped into [0, length).
    static float Repeat(float t, float length);
    // t bounced between 0 and length.
    static float PingPong(float t, float length);
    // Smooth, deterministic 2D gradient noise in 0..1 (0.5 on integer lattice points).
    static float PerlinNoise(float x, float y);

    static bool Approximately(float a, float b);
    // Halves round to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float Round(float v);
    static int RoundToInt(float v);
    static int FloorToInt(float v);
    static int CeilToInt(float v);

    static float Sqrt(float v);
    static float Pow(float v, float p);
    static float Sin(float radians);
    static float Cos(float radians);
    static float Tan(float radians);
    static float Asin(float v);
    static float Acos(float v);
    static float Atan(float v);
    static float Atan2(float y, float x);
    static float Exp(float v);
    static float Log(float v);
    static float Log(float v, float base);
    static float Log10(float v);
    static float Floor(float v);
    static float Ceil(float v);

    static constexpr bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
    static int ClosestPowerOfTwo(int v);
    static int NextPowerOfTwo(int v);
};
