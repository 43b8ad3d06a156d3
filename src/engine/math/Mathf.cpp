/*
 * Blends, wraps, smooths and rounds single floats and ints. The angle code rests on Repeat:
 * DeltaAngle wraps a difference into a signed turn, and the angle blends and steps work from that
 * turn instead of the raw target. The one piece of mutable state here is the pointer to the frame
 * time source; smoothing velocity belongs to the caller. Noise reads a table built at compile
 * time, so it needs no setup.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace {

float DefaultDeltaTime() {
    return 0.02f;
}

// Stays callable from start-up on, because the setter swaps null for the default; DeltaTime relies
// on that and calls it unchecked.
std::atomic<float (*)()> gDeltaTimeSource{&DefaultDeltaTime};

// Noise lattice: a fixed shuffle of 0..255 (made once from a constant seed, so the noise is the
// same on every run and machine), doubled so corner lookups never wrap.
constexpr std::array<uint8_t, 512> MakePermutation() {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        // Swapping from the top down with j in 0..i keeps the table a permutation. The shift drops
        // the low bits, which repeat with short periods in this kind of generator.
        const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
        const uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<uint8_t, 512> out{};
    for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
    return out;
}

constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

float Fade(float t) {
    // Slope and curvature are zero at t = 0 and t = 1, so neighbouring noise cells join without
    // creases.
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}

// Dot of the offset with one of eight unit-ish lattice gradients.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

// Lattice cell of an already floored coordinate, 0..255; works for any finite float
// (a plain integer cast would overflow far from the origin).
int LatticeIndex(float floored) {
    float r = std::fmod(floored, 256.f);
    if (r < 0.f) r += 256.f;
    return static_cast<int>(r) & 255;
}

}  // namespace

float Mathf::DeltaTime() {
    return gDeltaTimeSource.load(std::memory_order_relaxed)();
}

void Mathf::SetDeltaTimeSource(float (*fn)()) {
    gDeltaTimeSource.store(fn ? fn : &DefaultDeltaTime, std::memory_order_relaxed);
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // This test is what stops an overshoot. A negative maxDelta cannot pass it, so the step below
    // then runs away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at the unwrapped equivalent of target, so 350 towards 10 by 5 gives 355. The branch
    // above returns target as passed in: 359 towards 1 by 5 gives 1, not 361.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.f - 2.f * t);
    return from + (to - from) * t;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    if (deltaTime < 0.f) deltaTime = DeltaTime();
    if (deltaTime <= 0.f) return current;
    // Critically damped spring with omega = 2 / smoothTime; the exponential decay is replaced
    // by its cubic Taylor-style approximation, which is stable for any step size.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    // The speed limit as a distance: 10 units per second with smoothTime 0.5 caps the gap at 5.
    // Target is then pulled within that gap, while goal keeps the real end.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never pass the goal: land on it and stop.
    if ((goal - current > 0.f) == (out > goal)) {
        // The two sides of the test agree once out lies beyond goal in the direction of travel:
        // from 0 to 10, an out of 10.2 gives true == true. Leftover velocity would carry the next
        // call past the goal.
        out = goal;
        velocity = 0.f;
    }
    return out;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime,
                      maxSpeed, deltaTime);
}

float Mathf::DeltaAngle(float current, float target) {
    // The upper half of the wrapped range becomes a negative turn: 10 to 350 wraps to 340, hence
    // -20.
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.f) return 0.f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can leave r == length for tiny negative t; wrap that to 0.
    return r >= length ? 0.f : Clamp(r, 0.f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    // A triangle wave of period 2 * length: t = 7 with length 5 gives 5 - |7 - 5| = 3.
    return length - std::fabs(t - length);
}

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int xi = LatticeIndex(fx);
    const int yi = LatticeIndex(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    // Cell indices and table entries reach 255 at most, so the largest index used below is 255 +
    // 255 + 1 = 511, the table's last.
    const int a = kPerm[xi] + yi;
    const int b = kPerm[xi + 1] + yi;
    const float n00 = Grad(kPerm[a], dx, dy);
    const float n10 = Grad(kPerm[b], dx - 1.f, dy);
    const float n01 = Grad(kPerm[a + 1], dx, dy - 1.f);
    const float n11 = Grad(kPerm[b + 1], dx - 1.f, dy - 1.f);
    const float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    // With these gradients |n| stays below 1; map to 0..1 and clamp for rounding.
    return Clamp01(n * 0.5f + 0.5f);
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance is relative, about 0.001 near 1000; the tiny second term lets 0 match 0 under
    // the strict comparison.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}

float Mathf::Round(float v) {
    return std::nearbyint(v);
}
int Mathf::RoundToInt(float v) {
    // The rounded value must fit an int, since an out-of-range cast is undefined; FloorToInt and
    // CeilToInt share this precondition.
    return static_cast<int>(std::nearbyint(v));
}
int Mathf::FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
int Mathf::CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}

float Mathf::Sqrt(float v) {
    return std::sqrt(v);
}
float Mathf::Pow(float v, float p) {
    return std::pow(v, p);
}
float Mathf::Sin(float radians) {
    return std::sin(radians);
}
float Mathf::Cos(float radians) {
    return std::cos(radians);
}
float Mathf::Tan(float radians) {
    return std::tan(radians);
}
float Mathf::Asin(float v) {
    // Nothing is clamped: an input that rounding pushed past 1 yields NaN, in Acos too.
    return std::asin(v);
}
float Mathf::Acos(float v) {
    return std::acos(v);
}
float Mathf::Atan(float v) {
    return std::atan(v);
}
float Mathf::Atan2(float y, float x) {
    return std::atan2(y, x);
}
float Mathf::Exp(float v) {
    return std::exp(v);
}
float Mathf::Log(float v) {
    return std::log(v);
}
float Mathf::Log(float v, float base) {
    return std::log(v) / std::log(base);
}
float Mathf::Log10(float v) {
    return std::log10(v);
}
float Mathf::Floor(float v) {
    return std::floor(v);
}
float Mathf::Ceil(float v) {
    return std::ceil(v);
}

int Mathf::NextPowerOfTwo(int v) {
    if (v <= 1) return 1;
    // Doubling stops at 2^30 because one more shift would overflow int, so a larger v gets a
    // result below itself.
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

int Mathf::ClosestPowerOfTwo(int v) {
    if (v <= 1) return 1;
    const int next = NextPowerOfTwo(v);
    const int prev = next >> 1;
    if (next < v) return next;  // beyond 2^30
    // Ties go up: 6 is 2 away from both 4 and 8 and gives 8, while 5 gives 4.
    return (next - v) <= (v - prev) ? next : prev;
}
