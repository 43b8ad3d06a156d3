/*
 * Turns a 128-bit integer state into uniform integers, floats and geometric samples. Draws bottom
 * out in NextUInt, which advances the four state words; the float helpers go through Value, while
 * the integer Range reads raw words. The static Random functions fetch the calling thread's
 * generator and share its state, so adding, removing or reordering a draw changes what later calls
 * on that thread return.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace {

// k must stay within 1..31, because k = 0 would shift right by 32, which is undefined; the callers
// pass 7 and 11.
uint32_t Rotl(uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}

// Spreads a 32-bit seed over the generator state so nearby seeds give unrelated streams.
uint32_t SplitMix32(uint32_t& s) {
    // Advances s through the reference, so Seed's four calls mix four different inputs.
    uint32_t z = (s += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    uint32_t s = seed;
    for (uint32_t& w : s_) w = SplitMix32(s);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never moves
}

uint32_t RandomGenerator::NextUInt() {
    // The result comes from s_[1] before the update, and t must also be taken before s_[1] is
    // overwritten below. The xors feed each other, so their order is part of the sequence.
    const uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float RandomGenerator::Value() {
    // 24 bits spread over 0..2^24-1 and divided by 2^24-1: exact floats, 0 and 1 included.
    return static_cast<float>(NextUInt() >> 8) / 16777215.f;
}

int RandomGenerator::Range(int a, int b) {
    // An empty range returns without drawing, so the sequence does not move.
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);  // 1..2^32-1
    // Multiply-shift with rejection of the short tail: unbiased and always < span.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        // For span 6 the threshold is 4, since 2^32 leaves remainder 4. The threshold is below
        // span, so the outer test skips the modulo in the common case.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    // Added in 64 bits because the offset alone can exceed the int maximum.
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(product >> 32));
}

float RandomGenerator::Range(float a, float b) {
    const float t = Value();
    // Returns b itself, since a + (b - a) can round to a neighbouring float.
    if (t >= 1.f) return b;
    const float v = a + (b - a) * t;
    // Rounding must not step outside the range.
    return Mathf::Clamp(v, Mathf::Min(a, b), Mathf::Max(a, b));
}

RandomGenerator& Random::Generator() {
    // Built and default-seeded on each thread's first use, so InitState reseeds the calling thread
    // alone.
    thread_local RandomGenerator generator;
    return generator;
}

void Random::InitState(int seed) {
    Generator().Seed(static_cast<uint32_t>(seed));
}

float Random::value() {
    return Generator().Value();
}

int Random::Range(int a, int b) {
    return Generator().Range(a, b);
}

float Random::Range(float a, float b) {
    return Generator().Range(a, b);
}

Vector3 Random::insideUnitSphere() {
    RandomGenerator& g = Generator();
    for (;;) {
        // Braces fix the draw order as x, y, z. About 52% of the cube's points fall inside the
        // ball, so the number of draws varies.
        const Vector3 p{g.Range(-1.f, 1.f), g.Range(-1.f, 1.f), g.Range(-1.f, 1.f)};
        if (p.sqrMagnitude() <= 1.f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    RandomGenerator& g = Generator();
    for (;;) {
        const Vector3 p{g.Range(-1.f, 1.f), g.Range(-1.f, 1.f), g.Range(-1.f, 1.f)};
        const float sq = p.sqrMagnitude();
        // Dropping the cube's corners keeps directions uniform, and the lower bound avoids
        // dividing by a tiny length.
        if (sq <= 1.f && sq > 1e-6f) return p / std::sqrt(sq);
    }
}

Vector2 Random::insideUnitCircle() {
    RandomGenerator& g = Generator();
    for (;;) {
        const Vector2 p{g.Range(-1.f, 1.f), g.Range(-1.f, 1.f)};
        if (p.sqrMagnitude() <= 1.f) return p;
    }
}

Vector2 Random::onUnitCircle() {
    const float angle = Generator().Range(0.f, 2.f * Mathf::PI);
    return {std::cos(angle), std::sin(angle)};
}

Quaternion Random::rotation() {
    // Uniform unit quaternion from three uniform numbers (subgroup algorithm).
    RandomGenerator& g = Generator();
    const float u1 = g.Value();
    const float u2 = g.Value() * 2.f * Mathf::PI;
    const float u3 = g.Value() * 2.f * Mathf::PI;
    // a² + b² = 1 makes the quaternion unit length up to rounding: u1 = 0.25 gives a ≈ 0.866 and b
    // = 0.5.
    const float a = std::sqrt(1.f - u1);
    const float b = std::sqrt(u1);
    return Quaternion::Normalize(
        {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                       float valueMin, float valueMax, float alphaMin, float alphaMax) {
    RandomGenerator& g = Generator();
    const float h = Mathf::Lerp(hueMin, hueMax, g.Value());
    const float s = Mathf::Lerp(saturationMin, saturationMax, g.Value());
    const float v = Mathf::Lerp(valueMin, valueMax, g.Value());
    Color c = Color::HSVToRGB(h, s, v);
    // Set after the conversion, which yields a whole Color. Alpha takes a draw even when its range
    // is a single value.
    c.a = Mathf::Lerp(alphaMin, alphaMax, g.Value());
    return c;
}
