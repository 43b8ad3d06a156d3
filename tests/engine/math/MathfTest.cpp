/*
 * Checks scalar math helpers: angle wrapping, clamped and unclamped blends, stepping, rounding,
 * damping and noise. Tables cover the helpers with many edge cases, and the stateful ones are
 * driven in loops that feed each result into the next call. The damping tests carry a velocity
 * variable from step to step. One test replaces the frame time source that Mathf holds and puts
 * the default back before it ends.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/MathExpect.h"

namespace {

// --- DeltaAngle: shortest signed turn in (-180, 180] ---

struct AngleCase {
    const char* name;
    float current;
    float target;
    float expected;
};

// The wanted turn is target minus current, brought into range by whole turns: 0 to -370 gives -370
// + 360 = -10. Half turns expect +180 in both directions because -180 lies outside the range.
const AngleCase kDeltaAngle[] = {
    {"sameAngleIsZero", 30, 30, 0},
    {"smallTurnRight", 10, 30, 20},
    {"smallTurnLeft", 30, 10, -20},
    {"wrapsThroughZero", 350, 10, 20},
    {"wrapsBackThroughZero", 10, 350, -20},
    {"halfTurnIsPlusOneEighty", 0, 180, 180},
    {"halfTurnBackIsAlsoPlusOneEighty", 180, 0, 180},
    {"fullTurnsVanish", 0, 720, 0},
    {"negativeInputs", -90, 90, 180},
    {"largeNegative", 0, -370, -10},
};

class DeltaAngleTest : public testing::TestWithParam<AngleCase> {};

TEST_P(DeltaAngleTest, givesTheShortestSignedTurn) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, DeltaAngleTest, testing::ValuesIn(kDeltaAngle), RowName());

// --- Repeat and PingPong ---

struct WrapCase {
    const char* name;
    float t;
    float length;
    float repeat;
    float pingPong;
};

// Repeat restarts at each length, while PingPong runs back down and has a period of twice the
// length. For t = 4 and length 3, Repeat gives 4 - 3 = 1 and PingPong gives 6 - 4 = 2. For t = -1
// they give 3 - 1 = 2 and 1.
const WrapCase kWrap[] = {
    {"insideRange", 1.5f, 3, 1.5f, 1.5f},
    {"exactlyLengthWrapsToZero", 3, 3, 0, 3},
    {"pastLength", 4, 3, 1, 2},
    {"twiceLengthIsZero", 6, 3, 0, 0},
    {"negativeWrapsFromTop", -1, 3, 2, 1},
    {"zero", 0, 3, 0, 0},
    {"manyPeriods", 10.5f, 2, 0.5f, 1.5f},
};

class WrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, repeatsAndBounces) {
    const WrapCase& c = GetParam();
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, WrapTest, testing::ValuesIn(kWrap), RowName());

TEST(Repeat, neverReturnsTheLengthItself) {
    // Floats just below 360 are about 3e-5 apart, so adding 360 to -1e-6 rounds to 360 itself.
    // Doubling t walks from values lost in that rounding to ones that survive it.
    for (float t = -1e-6f; t > -1e-3f; t *= 2.f) {
        const float r = Mathf::Repeat(t, 360.f);
        EXPECT_GE(r, 0.f);
        EXPECT_LT(r, 360.f) << t;
    }
}

// --- InverseLerp ---

struct InverseLerpCase {
    const char* name;
    float a, b, v, expected;
};

// A reversed range still measures from a to b: (12.5 - 20) / (10 - 20) = 0.75. An empty range
// would divide by zero, so it must give 0 whatever v is.
const InverseLerpCase kInverseLerp[] = {
    {"middle", 10, 20, 15, 0.5f},
    {"atStart", 10, 20, 10, 0},
    {"atEnd", 10, 20, 20, 1},
    {"belowClampsToZero", 10, 20, 0, 0},
    {"aboveClampsToOne", 10, 20, 30, 1},
    {"reversedRange", 20, 10, 12.5f, 0.75f},
    {"emptyRangeIsZero", 5, 5, 5, 0},
    {"emptyRangeOffValueIsZero", 5, 5, 9, 0},
};

class InverseLerpTest : public testing::TestWithParam<InverseLerpCase> {};

TEST_P(InverseLerpTest, findsTheClampedFactor) {
    const InverseLerpCase& c = GetParam();
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.v), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, InverseLerpTest, testing::ValuesIn(kInverseLerp), RowName());

// --- Blends and steps ---

TEST(Lerp, clampsTheFactorUnlessUnclamped) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, -1), -10);
}

TEST(LerpAngle, goesTheShortWayRound) {
    // The result is not wrapped: 350 plus half of the 20 degree turn is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.f), 90, 1e-4f);
}

TEST(MoveTowards, landsExactlyOnTheTarget) {
    float v = 0.f;
    int steps = 0;
    // The exact comparison needs MoveTowards to land on the target itself, and the step cap ends
    // the loop if it does not.
    while (v != 1.f && steps < 100) {
        v = Mathf::MoveTowards(v, 1.f, 0.3f);
        ++steps;
    }
    EXPECT_EQ(v, 1.f);
    // Three steps reach about 0.9, and the fourth covers the remaining 0.1.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(Mathf::MoveTowards(0.1f, 0.7f, 10.f), 0.7f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5.f, 0.f, 2.f), 3.f);
}

TEST(MoveTowardsAngle, turnsThroughZeroAndLands) {
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // The 20 degree turn fits within the limit of 30, so the target is returned as given, not as
    // 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.f);
}

TEST(SmoothStep, easesBetweenTheEndsAndClamps) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 1), 10);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The usual curve 3t^2 - 2t^3 gives 0.028 at t = 0.1, which is 0.28 here against 1 for a
    // straight line.
    EXPECT_LT(Mathf::SmoothStep(0, 10, 0.1f), 1.f);  // slower than linear at the start
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 3), 10);
}

TEST(Sign, zeroCountsAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.f), 1.f);
    // Negative zero compares equal to zero, so the answer must not depend on its sign bit.
    EXPECT_EQ(Mathf::Sign(-0.f), 1.f);
    EXPECT_EQ(Mathf::Sign(3.f), 1.f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.f);
}

TEST(Clamp, coversFloatsAndInts) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 0.f, 1.f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(7.f), 1.f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-7.f), 0.f);
}

TEST(Rounding, halvesGoToTheEvenNeighbour) {
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    // Rounding halves away from zero would give -3 here.
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::RoundToInt(2.6f), 3);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(PowerOfTwo, recognisesAndRoundsToPowers) {
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
    // Zero needs its own check, since the common test n & (n - 1) == 0 also holds for it.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
    // 5 is 1 away from 4 but 3 away from 8, and 7 is the mirror case.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(0), 1);
    EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
}

TEST(Approximately, toleratesRoundingNotRealDifferences) {
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // Near 1000 these floats differ by about 1.2e-4, only two representable steps.
    EXPECT_TRUE(Mathf::Approximately(1000.f, 1000.0001f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
}

// --- SmoothDamp ---

TEST(SmoothDamp, convergesWithoutOvershoot) {
    // The steps run from far below the smoothing time of 0.3 to above it, where a plain
    // integration step could shoot past the target.
    for (const float dt : {0.005f, 0.02f, 0.1f, 0.5f}) {
        float v = 0.f;
        float velocity = 0.f;
        // Simulates about ten seconds whatever dt is, so every step size gets the same time to
        // settle.
        for (int i = 0; i < static_cast<int>(10.f / dt); ++i) {
            v = Mathf::SmoothDamp(v, 10.f, velocity, 0.3f, Mathf::Infinity, dt);
            ASSERT_LE(v, 10.f) << "dt " << dt << " step " << i;
        }
        EXPECT_NEAR(v, 10.f, 1e-3f) << dt;
    }
}

TEST(SmoothDamp, respectsTheSpeedLimit) {
    float v = 0.f;
    float velocity = 0.f;
    float prev = v;
    for (int i = 0; i < 100; ++i) {
        v = Mathf::SmoothDamp(v, 100.f, velocity, 0.1f, 5.f, 0.02f);
        // Speed 5 over 0.02 seconds allows 0.1 a step, plus slack for rounding. A hundred steps
        // cover at most about 10, so the target of 100 stays far off throughout.
        EXPECT_LE(v - prev, 5.f * 0.02f + 1e-4f);
        prev = v;
    }
}

TEST(SmoothDamp, usesTheInstalledFrameTimeByDefault) {
    Mathf::SetDeltaTimeSource([] { return 0.f; });
    float velocity = 0.f;
    // With zero elapsed time the value must stay exactly 1, with no division by the step turning
    // it into NaN.
    EXPECT_EQ(Mathf::SmoothDamp(1.f, 5.f, velocity, 0.2f), 1.f);  // no time passed
    // The source outlives this test, so leaving the zero one installed would freeze later calls
    // that rely on the default time. Null brings back the fixed 0.02.
    Mathf::SetDeltaTimeSource(nullptr);
    EXPECT_FLOAT_EQ(Mathf::DeltaTime(), 0.02f);
    EXPECT_GT(Mathf::SmoothDamp(1.f, 5.f, velocity, 0.2f), 1.f);
}

TEST(SmoothDampAngle, goesTheShortWayRound) {
    float a = 350.f;
    float velocity = 0.f;
    for (int i = 0; i < 500; ++i) a = Mathf::SmoothDampAngle(a, 10.f, velocity, 0.2f, 1e9f, 0.02f);
    // The angle settles near 370 rather than 10, so it is compared as a turn and not as a plain
    // number.
    EXPECT_NEAR(Mathf::DeltaAngle(a, 10.f), 0.f, 1e-3f);
    EXPECT_GT(a, 350.f);  // went up through 360 rather than down through 180
}

// --- PerlinNoise ---

TEST(PerlinNoise, staysInZeroToOne) {
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // The fractional strides keep samples moving through different positions inside the
            // cells, on both sides of x = 0.
            const float n = Mathf::PerlinNoise(i * 0.137f - 13.f, j * 0.091f + 7.f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    EXPECT_LT(lo, 0.3f);  // the noise actually varies
    EXPECT_GT(hi, 0.7f);
}

TEST(PerlinNoise, isContinuousAndDeterministic) {
    for (float x = -5.f; x < 5.f; x += 0.0173f) {
        const float a = Mathf::PerlinNoise(x, 2.3f * x);
        const float b = Mathf::PerlinNoise(x + 1e-3f, 2.3f * x);
        // Neighbours 0.001 apart may differ by less than 0.01. The walk crosses whole numbers,
        // where a mismatch between cells would show as a jump.
        EXPECT_LT(std::fabs(a - b), 0.01f) << x;
        EXPECT_EQ(a, Mathf::PerlinNoise(x, 2.3f * x));
    }
}

TEST(PerlinNoise, copesWithHugeAndNonFiniteInputs) {
    // These values do not fit in an int, so a direct conversion to a cell index would be
    // undefined. A NaN result fails both comparisons below.
    for (const float v : {1e12f, -1e20f, 3e38f, Mathf::Infinity, NAN}) {
        const float n = Mathf::PerlinNoise(v, 0.5f);
        EXPECT_GE(n, 0.f) << v;
        EXPECT_LE(n, 1.f) << v;
    }
}

TEST(PerlinNoise, isHalfOnTheLattice) {
    // Gradient noise is zero at whole coordinates, and moving it into 0 to 1 puts that at the
    // middle.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.f, 8.f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(-2.f, 0.f), 0.5f);
}

}  // namespace
