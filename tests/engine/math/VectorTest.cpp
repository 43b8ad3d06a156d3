/*
 * Checks the vector types on small cases worked out by hand: normalising, products, angles,
 * interpolation, stepping towards a target and conversions. Vector3 equality is approximate, so
 * tests that need an exact landing compare component by component, while ExpectNear serves results
 * that carry rounding. Zero-length and parallel inputs are included because they have no direction
 * to divide out.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/MathExpect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace {

TEST(Vector3, normalizeOfZeroStaysZero) {
    Vector3 v = Vector3::zero;
    v.Normalize();
    EXPECT_EQ(v.x, 0.f);
    EXPECT_EQ(v.y, 0.f);
    EXPECT_EQ(v.z, 0.f);
    EXPECT_EQ(Vector3(0, 0, 0).normalized().sqrMagnitude(), 0.f);
    EXPECT_EQ(Vector2(0, 0).normalized().sqrMagnitude(), 0.f);
    EXPECT_EQ(Vector4(0, 0, 0, 0).normalized().sqrMagnitude(), 0.f);
    EXPECT_NEAR(Vector3(3, 4, 0).normalized().magnitude(), 1.f, 1e-6f);
}

TEST(Vector3, crossFollowsTheLeftHandedAxes) {
    ExpectNear(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    ExpectNear(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    ExpectNear(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
}

TEST(Vector3, equalityIsApproximate) {
    // A difference of about 1e-6 counts as equal and one of 1e-3 doesn't.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000001f, 2, 3));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1.001f, 2, 3));
}

TEST(Vector3, moveTowardsLandsExactlyOnTheTarget) {
    const Vector3 target{1.1f, -2.7f, 3.3f};
    Vector3 v{0.3f, 0.2f, 0.1f};
    int steps = 0;
    // Compares components because == would already accept a point close to the target. The
    // distance is about 4.39, so steps of 0.07 need about 63 passes; the cap stops the loop if it
    // never lands.
    while (!(v.x == target.x && v.y == target.y && v.z == target.z) && steps < 1000) {
        v = Vector3::MoveTowards(v, target, 0.07f);
        ++steps;
    }
    EXPECT_LT(steps, 1000);
    EXPECT_EQ(Vector3::MoveTowards(target, target, 0.f).x, target.x);
}

TEST(Vector2, moveTowardsLandsExactlyOnTheTarget) {
    const Vector2 target{0.7f, -0.3f};
    // Only about 0.014 is left and the step allows 1, so the result must be the target itself, not
    // a point beyond it.
    const Vector2 got = Vector2::MoveTowards({0.69f, -0.29f}, target, 1.f);
    EXPECT_EQ(got.x, target.x);
    EXPECT_EQ(got.y, target.y);
}

TEST(Vector3, lerpClampsUnlessUnclamped) {
    ExpectNear(Vector3::Lerp(Vector3::zero, Vector3::one, 2.f), Vector3::one);
    ExpectNear(Vector3::Lerp(Vector3::zero, Vector3::one, -1.f), Vector3::zero);
    ExpectNear(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2.f), {2, 2, 2});
}

TEST(Vector3, anglesAndSignedAnglesFollowTheConvention) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90.f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180.f, 1e-3f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.f);
    // The sign depends on the axis: about up, forward to right is positive. In 2D,
    // counter-clockwise is positive.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.f, 1e-4f);
}

TEST(Vector3, projectionsSplitAVector) {
    const Vector3 v{3, 4, 5};
    // The normal has length 2 on purpose, to show that projection divides by its squared length:
    // dot 8 / 4 = 2, and 2 * (0, 2, 0) = (0, 4, 0).
    const Vector3 n{0, 2, 0};
    ExpectNear(Vector3::Project(v, n), {0, 4, 0});
    ExpectNear(Vector3::ProjectOnPlane(v, n), {3, 0, 5});
    ExpectNear(Vector3::Project(v, Vector3::zero), Vector3::zero);
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0});
}

TEST(Vector3, clampMagnitudeOnlyShortens) {
    ExpectNear(Vector3::ClampMagnitude({0, 0, 10}, 2.f), {0, 0, 2});
    ExpectNear(Vector3::ClampMagnitude({0, 1, 0}, 2.f), {0, 1, 0});
}

TEST(Vector3, slerpTurnsDirectionAndBlendsLength) {
    // Halfway, the direction has turned 45 degrees and the length is the mean of 1 and 3.
    ExpectNear(Vector3::Slerp(Vector3::forward, Vector3::right * 3.f, 0.5f),
               Vector3(1, 0, 1).normalized() * 2.f);
    ExpectNear(Vector3::Slerp(Vector3::forward, Vector3::right, 1.5f), Vector3::right);
    // Opposite directions still go round a great circle at unit length.
    EXPECT_NEAR(Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f).magnitude(), 1.f, 1e-4f);
}

TEST(Vector3, rotateTowardsStepsInDegreesAndLands) {
    // The third argument limits the turn in degrees and the fourth limits the change in length.
    const Vector3 step = Vector3::RotateTowards(Vector3::forward, Vector3::right, 45.f, 0.f);
    ExpectNear(step, Vector3(1, 0, 1).normalized());
    // Both limits exceed what is left, 90 degrees and 1 unit of length, so the result stops at the
    // target.
    ExpectNear(Vector3::RotateTowards(Vector3::forward, Vector3::right * 2.f, 180.f, 10.f),
               Vector3::right * 2.f);
}

TEST(Vector3, smoothDampConvergesWithoutOvershoot) {
    const Vector3 target{4, -2, 7};
    Vector3 v = Vector3::zero;
    Vector3 velocity = Vector3::zero;
    float prevDist = Vector3::Distance(v, target);
    for (int i = 0; i < 300; ++i) {
        // SmoothDamp keeps its state in velocity, so the same variable must go into each call. 300
        // steps of 0.02 make 6 s, or 24 smoothing times.
        v = Vector3::SmoothDamp(v, target, velocity, 0.25f, Mathf::Infinity, 0.02f);
        const float dist = Vector3::Distance(v, target);
        ASSERT_LE(dist, prevDist + 1e-5f) << i;
        // The walk starts at the origin, so target is also the direction of travel, and this dot
        // product turns negative once v has gone past.
        ASSERT_GE(Vector3::Dot(target - v, target), -1e-4f) << "passed the target at " << i;
        prevDist = dist;
    }
    ExpectNear(v, target, 1e-3f);
}

TEST(Vector3, orthoNormalizeGivesAUnitPerpendicularPair) {
    Vector3 n{0, 3, 0};
    Vector3 t{1, 1, 0};
    // n is only normalised, while t loses its part along n: (1, 1, 0) becomes (1, 0, 0).
    Vector3::OrthoNormalize(n, t);
    ExpectNear(n, Vector3::up);
    ExpectNear(t, Vector3::right);
    Vector3 n2 = Vector3::up;
    Vector3 t2 = Vector3::up * 2.f;  // parallel: any perpendicular will do
    Vector3::OrthoNormalize(n2, t2);
    EXPECT_NEAR(t2.magnitude(), 1.f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(n2, t2), 0.f, 1e-5f);
}

TEST(Vector3, scaleIsComponentWise) {
    ExpectNear(Vector3::Scale({1, 2, 3}, {4, 5, 6}), {4, 10, 18});
    ExpectNear(Vector3::Min({1, 5, 3}, {4, 2, 6}), {1, 2, 3});
    ExpectNear(Vector3::Max({1, 5, 3}, {4, 2, 6}), {4, 5, 6});
}

TEST(VectorConversions, dropAndAddComponents) {
    const Vector3 v3 = Vector3::FromVector2({1, 2});
    ExpectNear(v3, {1, 2, 0});
    const Vector2 v2 = Vector2::FromVector3({1, 2, 3});
    EXPECT_EQ(v2, Vector2(1, 2));
    const Vector4 v4(Vector3{1, 2, 3}, 1.f);
    EXPECT_EQ(v4, Vector4(1, 2, 3, 1));
    EXPECT_EQ(v4.xyz(), Vector3(1, 2, 3));
}

TEST(Vector3, indexingReadsAndWritesComponents) {
    Vector3 v{1, 2, 3};
    v[2] = 9;
    EXPECT_EQ(v[0], 1.f);
    EXPECT_EQ(v.z, 9.f);
    EXPECT_EQ((2.f * v).y, 4.f);
}

}  // namespace
