/*
 * Draws many numbers from fixed seeds and checks ranges, repeatability and rough evenness. Some
 * tests use the static Random functions, which work on the calling thread's generator, and the
 * others build a RandomGenerator of their own. A static test calls InitState first, so its draws
 * don't depend on what ran before on that thread.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <thread>

namespace {

TEST(RandomRange, integerRangeNeverReturnsTheUpperBound) {
    Random::InitState(1234);
    std::array<int, 3> seen{};
    for (int i = 0; i < 1000000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    // An even spread gives each value about 333,333 of the million draws, so 300,000 leaves a
    // tenth of slack.
    for (int n : seen) EXPECT_GT(n, 300000);
}

TEST(RandomRange, integerRangeHoldsForHugeAndNegativeSpans) {
    RandomGenerator g(99);
    for (int i = 0; i < 100000; ++i) {
        // This span is 2^32 - 1, too wide for a signed int, so computing max - min as int would
        // overflow.
        const int full = g.Range(INT_MIN, INT_MAX);
        ASSERT_LT(full, INT_MAX);
        const int neg = g.Range(-10, -7);
        ASSERT_GE(neg, -10);
        ASSERT_LT(neg, -7);
        ASSERT_EQ(g.Range(5, 6), 5);
    }
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_EQ(g.Range(5, 2), 5);
}

TEST(RandomRange, floatRangeStaysWithinBothEnds) {
    Random::InitState(7);
    float lo = 10.f, hi = -10.f;
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::Range(-2.f, 3.f);
        ASSERT_GE(v, -2.f);
        ASSERT_LE(v, 3.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float r = Random::Range(1.f, -1.f);  // reversed ends still bound the result
        ASSERT_GE(r, -1.f);
        ASSERT_LE(r, 1.f);
    }
    // A slice 0.01 wide out of a span of 5 should catch about 400 of the 200,000 draws, so both
    // extremes must come close to the ends.
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 2.99f);
    EXPECT_EQ(Random::Range(4.f, 4.f), 4.f);
}

TEST(RandomValue, staysInZeroToOne) {
    RandomGenerator g(3);
    for (int i = 0; i < 100000; ++i) {
        const float v = g.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
}

TEST(RandomGenerator, sameSeedGivesTheSameSequence) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t va = a.NextUInt();
        ASSERT_EQ(va, b.NextUInt());
        // c has to advance on every pass to stay in step with a; |= doesn't short-circuit, so it
        // does.
        differs |= va != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    Random::InitState(5);
    const float first = Random::value();
    Random::InitState(5);
    EXPECT_EQ(Random::value(), first);
}

TEST(RandomGenerator, eachThreadHasItsOwnStream) {
    Random::InitState(11);
    const int mainFirst = Random::Range(0, 1000000);
    // Rewinds this thread's stream before the other thread starts. Were the generator shared, the
    // thread's last draw would have used up the first value and the final check would see the
    // second.
    Random::InitState(11);
    int otherFirst = -1;
    std::thread t([&] {
        Random::InitState(11);
        Random::Range(0, 10);  // consumes from this thread's generator only
        Random::InitState(11);
        otherFirst = Random::Range(0, 1000000);
    });
    t.join();
    EXPECT_EQ(otherFirst, mainFirst);
    EXPECT_EQ(Random::Range(0, 1000000), mainFirst);  // untouched by the other thread
}

TEST(RandomPoints, insideAndOnTheUnitShapes) {
    Random::InitState(2024);
    float maxInside = 0.f;
    for (int i = 0; i < 20000; ++i) {
        const float in = Random::insideUnitSphere().magnitude();
        ASSERT_LE(in, 1.f + 1e-6f);
        maxInside = std::max(maxInside, in);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.f, 1e-5f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.f + 1e-6f);
        ASSERT_NEAR(Random::onUnitCircle().magnitude(), 1.f, 1e-5f);
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.f, 1e-5f);
    }
    // Guards against points that bunch up near the centre, which the upper bound alone would
    // accept.
    EXPECT_GT(maxInside, 0.95f);
}

TEST(RandomPoints, onUnitSphereCoversEveryDirection) {
    Random::InitState(8);
    Vector3 sum = Vector3::zero;
    const int n = 50000;
    for (int i = 0; i < n; ++i) sum += Random::onUnitSphere();
    // Evenly spread directions cancel out: the mean of 50,000 unit vectors is typically about
    // 0.0045 long, while a bias to one side would push it past 0.02.
    EXPECT_LT((sum / static_cast<float>(n)).magnitude(), 0.02f);
}

TEST(RandomColor, staysInsideTheRequestedHsvRanges) {
    Random::InitState(77);
    for (int i = 0; i < 5000; ++i) {
        const Color c = Random::ColorHSV(0.f, 1.f, 0.5f, 1.f, 0.25f, 0.75f, 0.2f, 0.4f);
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        // Saturation and value go through RGB and back, so they get a rounding allowance; alpha
        // isn't converted and is held to its exact limits.
        ASSERT_GE(s, 0.5f - 1e-4f);
        ASSERT_LE(v, 0.75f + 1e-4f);
        ASSERT_GE(v, 0.25f - 1e-4f);
        ASSERT_GE(c.a, 0.2f);
        ASSERT_LE(c.a, 0.4f);
    }
    const Color opaque = Random::ColorHSV();
    EXPECT_EQ(opaque.a, 1.f);
}

}  // namespace
