/*
 * A curve is a list of keys sorted by time, and Evaluate gives the value between them from cubic
 * segments shaped by the tangents. The cases compare it with known values: the keys themselves,
 * the end values held outside the range, and the shapes made by Linear, EaseInOut and Constant.
 * They also pin down how AddKey and RemoveKey keep the list in order.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AnimationCurve, emptyCurveIsZeroAndOneKeyIsConstant) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(3.f), 0.f);
    AnimationCurve one;
    one.AddKey(2.f, 7.f);
    EXPECT_EQ(one.Evaluate(-10.f), 7.f);
    EXPECT_EQ(one.Evaluate(2.f), 7.f);
    EXPECT_EQ(one.Evaluate(10.f), 7.f);
}

TEST(AnimationCurve, passesThroughEveryKey) {
    AnimationCurve c;
    // The four numbers are time, value, in-tangent and out-tangent.
    c.AddKey({0.f, 1.f, 0.f, 3.f});
    c.AddKey({1.f, -2.f, 0.5f, -1.f});
    c.AddKey({2.5f, 4.f, 2.f, 0.f});
    for (const Keyframe& k : c.keys) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value);
}

TEST(AnimationCurve, clampsToTheEndValuesOutsideTheKeys) {
    const AnimationCurve c = AnimationCurve::Linear(1.f, 10.f, 3.f, 20.f);
    EXPECT_EQ(c.Evaluate(0.f), 10.f);
    EXPECT_EQ(c.Evaluate(-100.f), 10.f);
    EXPECT_EQ(c.Evaluate(3.5f), 20.f);
}

TEST(AnimationCurve, linearIsAStraightLine) {
    const AnimationCurve c = AnimationCurve::Linear(0.f, 0.f, 2.f, 4.f);
    // A step of 0.125 is exact in binary, so the loop does land on t = 2.
    for (float t = 0.f; t <= 2.f; t += 0.125f) EXPECT_NEAR(c.Evaluate(t), 2.f * t, 1e-5f);
}

TEST(AnimationCurve, easeInOutIsFlatAtTheEndsAndHalfwayInTheMiddle) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(c.Evaluate(0.01f), 0.001f);             // slope 0 at the start
    EXPECT_GT(c.Evaluate(0.99f), 0.999f);             // and at the end
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-5f);  // 3t^2 - 2t^3
}

TEST(AnimationCurve, tangentsSetTheSlopeAtEachKeyScaledByTheInterval) {
    // Over an interval of 4 s, an out-tangent of 2 per second must show as slope 2 near the
    // left key, whatever the interval length.
    AnimationCurve c;
    c.AddKey({0.f, 0.f, 0.f, 2.f});
    c.AddKey({4.f, 0.f, -3.f, 0.f});
    // Short enough for the difference quotient to stay close to the true slope. If the tangent
    // were not multiplied by the 4 s interval, the first check would see about 0.5 in place of 2.
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0.f)) / h, 2.f, 1e-2f);
    EXPECT_NEAR((c.Evaluate(4.f) - c.Evaluate(4.f - h)) / h, -3.f, 1e-2f);
    // The right key's out-tangent and the left key's in-tangent play no part.
    AnimationCurve d = c;
    d.keys[0].inTangent = 50.f;
    d.keys[1].outTangent = -50.f;
    EXPECT_FLOAT_EQ(d.Evaluate(1.3f), c.Evaluate(1.3f));
}

TEST(AnimationCurve, infiniteTangentHoldsTheLeftValue) {
    AnimationCurve c;
    // An infinite out-tangent turns the segment into a step: 1 up to the next key, then 5. It
    // needs its own path, as infinity in the cubic would not give a usable number.
    c.AddKey({0.f, 1.f, 0.f, INFINITY});
    c.AddKey({1.f, 5.f});
    EXPECT_EQ(c.Evaluate(0.9f), 1.f);
    EXPECT_EQ(c.Evaluate(1.f), 5.f);
}

TEST(AnimationCurve, addKeyKeepsKeysSortedAndRefusesDuplicates) {
    AnimationCurve c;
    // The result is the index where the key landed: 0, then 0 again as an earlier time goes in
    // front, then 1 between the two. A time already present gives -1 and the old value 10 stays.
    EXPECT_EQ(c.AddKey(2.f, 20.f), 0);
    EXPECT_EQ(c.AddKey(0.f, 0.f), 0);
    EXPECT_EQ(c.AddKey(1.f, 10.f), 1);
    EXPECT_EQ(c.AddKey(1.f, 99.f), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys[0].time, 0.f);
    EXPECT_EQ(c.keys[1].value, 10.f);
    EXPECT_EQ(c.keys[2].time, 2.f);
    c.RemoveKey(1);
    EXPECT_EQ(c.length(), 2);
    c.RemoveKey(7);  // out of range: ignored
    EXPECT_EQ(c.length(), 2);
}

TEST(AnimationCurve, constantHoldsItsValue) {
    const AnimationCurve c = AnimationCurve::Constant(0.f, 5.f, 3.f);
    // Samples beyond both ends as well as between the keys.
    for (float t = -1.f; t <= 6.f; t += 0.5f) EXPECT_EQ(c.Evaluate(t), 3.f);
}

}  // namespace
