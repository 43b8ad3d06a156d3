/*
 * Checks quaternion rotations: the Euler angle convention, construction from axes and directions,
 * blending, and the basic algebra. Tables state where a known vector must end up, and property
 * tests then check the same rows by another route, such as composing three single-axis turns.
 * Rotations are mostly compared by the angle between them, because q and -q turn vectors
 * identically. Component-by-component checks are kept for results that must be exact.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/MathExpect.h"

namespace {

// --- The Euler convention: roll z, then pitch x, then yaw y; clockwise looking along axis ---

struct EulerCase {
    const char* name;
    // Degrees, with pitch in x, yaw in y and roll in z.
    Vector3 euler;
    Vector3 input;
    Vector3 becomes;
};

const Vector3 kF = Vector3::forward;
const Vector3 kR = Vector3::right;
const Vector3 kU = Vector3::up;

// For pitchThenYaw, pitching forward by 30 gives (0, -0.5, 0.866), and yawing by 60 splits the
// 0.866 into x = 0.75 and z = 0.433. For rollBeforePitch, roll takes right to up and pitch then
// takes up to forward; pitching first would have left the result at up.
const EulerCase kEuler[] = {
    {"noRotationKeepsForward", {0, 0, 0}, kF, kF},
    {"pitchNinetyLooksDown", {90, 0, 0}, kF, {0, -1, 0}},
    {"pitchMinusNinetyLooksUp", {-90, 0, 0}, kF, {0, 1, 0}},
    {"pitchFortyFiveLooksHalfDown", {45, 0, 0}, kF, {0, -0.70710678f, 0.70710678f}},
    {"yawNinetyLooksRight", {0, 90, 0}, kF, {1, 0, 0}},
    {"yawMinusNinetyLooksLeft", {0, -90, 0}, kF, {-1, 0, 0}},
    {"yawOneEightyLooksBack", {0, 180, 0}, kF, {0, 0, -1}},
    {"yawNinetyTurnsRightToBack", {0, 90, 0}, kR, {0, 0, -1}},
    {"rollNinetyTurnsRightToUp", {0, 0, 90}, kR, {0, 1, 0}},
    {"rollNinetyTurnsUpToLeft", {0, 0, 90}, kU, {-1, 0, 0}},
    {"rollLeavesForward", {0, 0, 45}, kF, kF},
    {"pitchThenYaw", {30, 60, 0}, kF, {0.75f, -0.5f, 0.4330127f}},
    {"pitchDownThenYawStaysDown", {90, 90, 0}, kF, {0, -1, 0}},
    {"rollBeforePitch", {90, 0, 90}, kR, {0, 0, 1}},
    {"rollBeforeYaw", {0, 90, 90}, kR, {0, 1, 0}},
    {"rollThenPitchThenYaw", {90, 90, 90}, kR, {1, 0, 0}},
    {"yawAboveThreeSixtyWraps", {0, 450, 0}, kF, {1, 0, 0}},
};

class EulerTest : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, turnsVectorsAsTheConventionSays) {
    const EulerCase& c = GetParam();
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.becomes);
}

TEST_P(EulerTest, isYawTimesPitchTimesRoll) {
    const Vector3 e = GetParam().euler;
    // The rightmost factor acts first, so roll stands last in the product and yaw first.
    const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                Quaternion::AngleAxis(e.x, Vector3::right) *
                                Quaternion::AngleAxis(e.z, Vector3::forward);
    ExpectSameRotation(Quaternion::Euler(e), composed);
}

TEST_P(EulerTest, eulerAnglesReadBackTheSameRotationInZeroToThreeSixty) {
    const Quaternion q = Quaternion::Euler(GetParam().euler);
    const Vector3 back = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.f);
        // The range is half open, so a tiny negative angle must not round up to 360 itself.
        EXPECT_LT(back[i], 360.f);
    }
    // Different angle triples can name one rotation, for example yaw 450 and yaw 90, so the
    // rotations are compared and not the angles.
    ExpectSameRotation(Quaternion::Euler(back), q);
}

INSTANTIATE_TEST_SUITE_P(Table, EulerTest, testing::ValuesIn(kEuler), RowName());

struct ReadBackCase {
    const char* name;
    Vector3 euler;
    Vector3 readBack;
};

// At a pitch of 90 or -90, yaw and roll turn about the same line and only their combination can be
// recovered. These rows expect all of it in yaw, with roll 0. Pitch -90 reads back as 270.
const ReadBackCase kReadBack[] = {
    {"plainAngles", {10, 20, 30}, {10, 20, 30}},
    {"negativesWrapUp", {-10, -20, -30}, {350, 340, 330}},
    {"pastThreeSixtyWrapsDown", {0, 370, 0}, {0, 10, 0}},
    {"zeroStaysZero", {0, 0, 0}, {0, 0, 0}},
    {"halfTurnYaw", {0, 180, 0}, {0, 180, 0}},
    {"steepPitch", {80, 300, 200}, {80, 300, 200}},
    {"straightDownPutsRollIntoYaw", {90, 30, 0}, {90, 30, 0}},
    {"straightUp", {-90, 45, 0}, {270, 45, 0}},
};

class EulerReadBackTest : public testing::TestWithParam<ReadBackCase> {};

TEST_P(EulerReadBackTest, givesTheCanonicalAngles) {
    const Vector3 got = Quaternion::Euler(GetParam().euler).eulerAngles();
    const Vector3 want = GetParam().readBack;
    // Comparing through DeltaAngle lets 359.99 count as close to 0.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Mathf::DeltaAngle(got[i], want[i]), 0.f, 0.05f) << i;
}

INSTANTIATE_TEST_SUITE_P(Table, EulerReadBackTest, testing::ValuesIn(kReadBack), RowName());

// --- AngleAxis, FromToRotation, LookRotation ---

TEST(AngleAxis, turnsClockwiseLookingAlongTheAxis) {
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right);
    // The axis length must not affect the turn, so five times up gives the same rotation.
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up * 5.f) * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::AngleAxis(-90, Vector3::forward) * Vector3::right, Vector3::down);
    // A zero axis names no direction to turn about, so the angle is ignored.
    ExpectSameRotation(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
}

TEST(AngleAxis, roundTripsThroughToAngleAxis) {
    const Vector3 axis = Vector3(1, 2, -1).normalized();
    float angle = 0;
    Vector3 gotAxis;
    Quaternion::AngleAxis(70, axis).ToAngleAxis(angle, gotAxis);
    EXPECT_NEAR(angle, 70.f, 1e-3f);
    ExpectNear(gotAxis, axis);
    Quaternion::identity.ToAngleAxis(angle, gotAxis);
    EXPECT_EQ(angle, 0.f);
    // A zero turn has no axis of its own, but callers must still get a unit vector rather than
    // zero or NaN.
    EXPECT_NEAR(gotAxis.magnitude(), 1.f, 1e-6f);
}

struct FromToCase {
    const char* name;
    Vector3 from;
    Vector3 to;
};

// The opposite rows are the hard ones: the cross product of the two directions is zero, so a
// perpendicular axis has to be found another way. Several axes would do, so the test checks where
// the vector lands and not which quaternion was chosen.
const FromToCase kFromTo[] = {
    {"forwardToRight", kF, kR},
    {"anyLengths", kF * 3.f, kU * 0.2f},
    {"sameDirection", {1, 1, 0}, {2, 2, 0}},
    {"oppositeForward", kF, Vector3::back},
    {"oppositeRight", kR, Vector3::left},
    {"oppositeUp", kU, Vector3::down},
    {"oppositeSkew", {1, 2, 3}, {-1, -2, -3}},
    {"general", {0.3f, -0.8f, 0.5f}, {-0.6f, 0.1f, 0.9f}},
};

class FromToTest : public testing::TestWithParam<FromToCase> {};

TEST_P(FromToTest, takesFromOntoTo) {
    const FromToCase& c = GetParam();
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.f, 1e-5f);
    // A rotation cannot change length, so only the directions are compared.
    ExpectNear(q * c.from.normalized(), c.to.normalized());
}

INSTANTIATE_TEST_SUITE_P(Table, FromToTest, testing::ValuesIn(kFromTo), RowName());

TEST(FromToRotation, zeroVectorsGiveIdentity) {
    ExpectSameRotation(Quaternion::FromToRotation(Vector3::zero, kF), Quaternion::identity);
    ExpectSameRotation(Quaternion::FromToRotation(kF, Vector3::zero), Quaternion::identity);
}

struct LookCase {
    const char* name;
    Vector3 forward;
    Vector3 up;
};

// In straightUpAlongUp, straightDownAlongUp and zeroUp the up vector gives no sideways hint, so
// the roll is left open. skewUpIsStraightened has an up that leans towards forward and must be
// made perpendicular.
const LookCase kLook[] = {
    {"forward", kF, kU},           {"right", kR, kU},
    {"back", Vector3::back, kU},   {"downSlope", {1, -1, 1}, kU},
    {"rolledUp", kF, kR},          {"skewUpIsStraightened", {0, 0, 2}, {0.5f, 1, 0.3f}},
    {"straightUpAlongUp", kU, kU}, {"straightDownAlongUp", Vector3::down, kU},
    {"zeroUp", kR, Vector3::zero},
};

class LookRotationTest : public testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTest, pointsForwardWithUpAsCloseAsPossible) {
    const LookCase& c = GetParam();
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.f, 1e-5f);
    ExpectNear(q * Vector3::forward, c.forward.normalized());
    // Removing the part of up that lies along forward leaves the closest up direction a
    // right-angled frame can have.
    const Vector3 upWanted = Vector3::ProjectOnPlane(c.up, c.forward).normalized();
    // Nothing remains when up is zero or parallel to forward, so no particular up is demanded
    // then.
    if (upWanted.sqrMagnitude() > 0.f) ExpectNear(q * Vector3::up, upWanted);
    // The frame stays right-angled and keeps its handedness.
    ExpectNear(Vector3::Cross(q * Vector3::right, q * Vector3::up), q * Vector3::forward);
}

INSTANTIATE_TEST_SUITE_P(Table, LookRotationTest, testing::ValuesIn(kLook), RowName());

TEST(LookRotation, zeroForwardGivesIdentity) {
    const Quaternion q = Quaternion::LookRotation(Vector3::zero);
    // Components are checked exactly, so neither -1 in w nor a nearly identity result passes.
    EXPECT_EQ(q.x, 0.f);
    EXPECT_EQ(q.y, 0.f);
    EXPECT_EQ(q.z, 0.f);
    EXPECT_EQ(q.w, 1.f);
}

TEST(LookRotation, agreesWithEulerYawAndPitch) {
    ExpectSameRotation(Quaternion::LookRotation({1, 0, 1}), Quaternion::Euler(0, 45, 0));
    // Sloping down as much as forward is a pitch of +45, since positive pitch looks down.
    ExpectSameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0));
}

// --- Blends ---

const Quaternion kA = Quaternion::Euler(10, 20, 30);
// This pair has no zero angles, so it exercises all components in the blend and algebra tests
// below.
const Quaternion kB = Quaternion::Euler(-40, 120, 5);

TEST(Slerp, hitsTheEndsAndClamps) {
    ExpectSameRotation(Quaternion::Slerp(kA, kB, 0), kA);
    ExpectSameRotation(Quaternion::Slerp(kA, kB, 1), kB);
    ExpectSameRotation(Quaternion::Slerp(kA, kB, 3), kB);
    ExpectSameRotation(Quaternion::Slerp(kA, kB, -2), kA);
    ExpectSameRotation(Quaternion::Lerp(kA, kB, 0), kA);
    ExpectSameRotation(Quaternion::Lerp(kA, kB, 1), kB);
    ExpectSameRotation(Quaternion::Lerp(kA, kB, 3), kB);
}

TEST(Slerp, movesAtConstantAngularSpeedTheShortWay) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
    // Unclamped blending carries on past b at the same speed: 2 * 90 = 180 degrees.
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.f), Quaternion::Euler(0, 180, 0));
    // 270 right is 90 left: the blend goes left.
    ExpectSameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 270, 0), 0.5f),
                       Quaternion::Euler(0, -45, 0));
    // The same rotation as b with the opposite sign, which makes its dot product with a negative.
    // Without flipping one operand, the blend would take the long way round.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
}

TEST(Slerp, staysUnitLength) {
    // The range goes about half a blend beyond each end. A straight mix of two unit quaternions is
    // in general not unit length, so LerpUnclamped has to normalize its result.
    for (float t = -0.5f; t <= 1.5f; t += 0.1f) {
        const Quaternion s = Quaternion::SlerpUnclamped(kA, kB, t);
        const Quaternion l = Quaternion::LerpUnclamped(kA, kB, t);
        EXPECT_NEAR(Quaternion::Dot(s, s), 1.f, 1e-5f);
        EXPECT_NEAR(Quaternion::Dot(l, l), 1.f, 1e-5f);
    }
}

TEST(RotateTowards, stepsByAtMostTheGivenAngleAndLands) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity, to, 10.f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 10.f, 1e-2f);
    Quaternion q = Quaternion::identity;
    // Nine steps of 10 degrees cover the 90, and the tenth absorbs rounding and shows that the
    // result stays put after arriving.
    for (int i = 0; i < 10; ++i) q = Quaternion::RotateTowards(q, to, 10.f);
    // Exact equality requires the last step to return the target itself, not a blend that comes
    // close.
    EXPECT_EQ(q.x, to.x);
    EXPECT_EQ(q.y, to.y);
    EXPECT_EQ(q.z, to.z);
    EXPECT_EQ(q.w, to.w);
}

// --- Algebra ---

TEST(Quaternion, inverseUndoesTheRotation) {
    ExpectSameRotation(kA * Quaternion::Inverse(kA), Quaternion::identity);
    const Vector3 v{1, -2, 3};
    ExpectNear(Quaternion::Inverse(kB) * (kB * v), v);
}

TEST(Quaternion, productAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    const Vector3 v = Vector3::right;
    // Pitch leaves right alone and yaw then turns it to back. The other order would yaw right to
    // back and pitch that to up, so swapped operands would be caught.
    ExpectNear((yaw * pitch) * v, yaw * (pitch * v));
}

TEST(Quaternion, angleMeasuresTheTurnBetween) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.f, 1e-2f);
    // Rounding can push the dot product of equal rotations just above 1, where acos gives NaN, and
    // NaN would fail this check.
    EXPECT_NEAR(Quaternion::Angle(kA, kA), 0.f, 1e-3f);
}

TEST(Quaternion, equalityTreatsMinusQAsTheSameRotation) {
    EXPECT_TRUE(kA == Quaternion(-kA.x, -kA.y, -kA.z, -kA.w));
    EXPECT_FALSE(kA == kB);
    // An all-zero quaternion has no length to divide by, so normalizing it must fall back to
    // identity.
    EXPECT_TRUE(Quaternion::Normalize({0, 0, 0, 0}) == Quaternion::identity);
}

}  // namespace
