/*
 * Checks 4x4 transform matrices: building them from position, rotation and scale, inverting and
 * decomposing them, projecting points, and multiplying. One table of transforms feeds several
 * parameterized tests, each comparing the matrix with the same work done another way, such as
 * quaternion and vector math. Some comparisons use memcmp because the results must match in every
 * bit, including the sign of zero. Projection tests take points in view space, with the camera
 * looking along +z, and check where they land in clip space.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/math/MathExpect.h"

namespace {

struct TrsCase {
    const char* name;
    Vector3 pos;
    Vector3 euler;
    Vector3 scale;
};

// tinyScale has a determinant of only 1e-6 yet must still invert, so a singularity cutoff must lie
// below that. mirrored has a negative determinant, which no pure rotation can produce.
const TrsCase kTrs[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"translateOnly", {3, -2, 7}, {0, 0, 0}, {1, 1, 1}},
    {"yawAndMove", {1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {"everything", {-4, 0.5f, 9}, {30, -60, 15}, {2, 0.5f, 3}},
    {"tinyScale", {0, 0, 0}, {10, 20, 30}, {0.01f, 0.01f, 0.01f}},
    {"mirrored", {1, 1, 1}, {0, 45, 0}, {-1, 2, 1}},
};

class TrsTest : public testing::TestWithParam<TrsCase> {};

TEST_P(TrsTest, agreesWithScalingRotatingAndMovingByHand) {
    const TrsCase& c = GetParam();
    const Quaternion rot = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
    for (const Vector3 p : {Vector3{1, 2, 3}, Vector3{-0.5f, 0, 4}, Vector3::zero}) {
        // Scale comes first, along the object's own axes, then rotation, then the move. Another
        // order would stretch or swing the wrong axes.
        const Vector3 byHand = rot * Vector3::Scale(c.scale, p) + c.pos;
        ExpectNear(m.MultiplyPoint3x4(p), byHand);
        ExpectNear(m.MultiplyPoint(p), byHand);
        // MultiplyVector treats its input as a direction, so the position is left out.
        ExpectNear(m.MultiplyVector(p), rot * Vector3::Scale(c.scale, p));
    }
    const Matrix4x4 composed =
        Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(c.scale);
    // The rightmost factor acts on a point first, so this product scales, rotates and then moves.
    EXPECT_TRUE(composed == m);
}

TEST_P(TrsTest, inverseRoundTrips) {
    const TrsCase& c = GetParam();
    const Matrix4x4 m = Matrix4x4::TRS(c.pos, Quaternion::Euler(c.euler), c.scale);
    const Matrix4x4 inv = m.inverse();
    EXPECT_TRUE((m * inv).isIdentity());
    EXPECT_TRUE((inv * m).isIdentity());
    const Vector3 p{5, -3, 2};
    // The tolerance is wider here because undoing a scale of 0.01 multiplies any rounding error by
    // 100.
    ExpectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f);
}

TEST_P(TrsTest, decomposesBackIntoItsParts) {
    const TrsCase& c = GetParam();
    const Quaternion rot = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
    ExpectNear(m.GetPosition(), c.pos);
    // A matrix does not record which axis was flipped, since flips of different axes differ only
    // by a rotation. The mirrored row flips x, and lossyScale must report the sign there.
    ExpectNear(m.lossyScale(), c.scale);
    // The pair (rotation, lossyScale) rebuilds the same matrix even when mirrored.
    EXPECT_TRUE(Matrix4x4::TRS(m.GetPosition(), m.rotation(), m.lossyScale()) == m);
}

// Every moving transform builds one a frame and kept matrices are compared with fresh ones
// to the bit, so TRS must give exactly the rotation matrix with its columns scaled and the
// position put in, for a unit rotation and for one a little off unit length.
TEST_P(TrsTest, isTheRotationScaledAndMovedToTheBit) {
    const TrsCase& c = GetParam();
    const Quaternion unit = Quaternion::Euler(c.euler);
    // Scaling all four components by 1.001 makes the length 1.001, so any difference in how TRS
    // and Rotate handle length shows in the bits.
    const Quaternion off{unit.x * 1.001f, unit.y * 1.001f, unit.z * 1.001f, unit.w * 1.001f};
    for (const Quaternion rot : {unit, off}) {
        Matrix4x4 byHand = Matrix4x4::Rotate(rot);
        // The bottom row is left alone: multiplying its zeros by a scale of -1 would turn them
        // into -0, which differs in bits.
        for (int row = 0; row < 3; ++row) {
            byHand(row, 0) *= c.scale.x;
            byHand(row, 1) *= c.scale.y;
            byHand(row, 2) *= c.scale.z;
        }
        byHand(0, 3) = c.pos.x;
        byHand(1, 3) = c.pos.y;
        byHand(2, 3) = c.pos.z;
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
        EXPECT_EQ(std::memcmp(m.m, byHand.m, sizeof m.m), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TrsTest, testing::ValuesIn(kTrs), RowName());

TEST(Matrix4x4, isColumnMajorWithRowColAccess) {
    const Matrix4x4 t = Matrix4x4::Translate({4, 5, 6});
    // Element (row, col) sits at m[row + 4 * col], so the translation in column 3 occupies m[12]
    // to m[14].
    EXPECT_EQ(t.m[12], 4.f);
    EXPECT_EQ(t.m[13], 5.f);
    EXPECT_EQ(t.m[14], 6.f);
    EXPECT_EQ(t(0, 3), 4.f);
    EXPECT_EQ(t.GetColumn(3), Vector4(4, 5, 6, 1));
    EXPECT_EQ(t.transpose().GetRow(3), Vector4(4, 5, 6, 1));
    Matrix4x4 s = Matrix4x4::identity;
    // Column 1 is where the y axis goes, so this doubles y.
    s.SetColumn(1, {0, 2, 0, 0});
    ExpectNear(s.MultiplyVector(Vector3::up), {0, 2, 0});
}

TEST(Matrix4x4, singularInverseIsZero) {
    // Scaling y by zero flattens space, and the determinant of 0 leaves nothing to divide by. The
    // agreed answer is the zero matrix, so callers can test for it.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero);
}

struct ClipCase {
    const char* name;
    Vector3 viewPoint;
    bool inside;
};

// The view is 60 degrees high and 16:9, so at distance 10 it reaches 10 * tan(30) = 5.77 up and
// 10.26 sideways. That keeps x = 3 and rejects x = 20. The other rows sit on either side of the
// near and far planes at 0.3 and 1000.
const ClipCase kClip[] = {
    {"straightAhead", {0, 0, 10}, true},     {"justPastNear", {0, 0, 0.31f}, true},
    {"nearFar", {0, 0, 999}, true},          {"offToTheSideButVisible", {3, -2, 10}, true},
    {"behindTheCamera", {0, 0, -10}, false}, {"beforeNear", {0, 0, 0.1f}, false},
    {"pastFar", {0, 0, 1001}, false},        {"outsideTheFieldOfView", {20, 0, 10}, false},
};

class PerspectiveTest : public testing::TestWithParam<ClipCase> {};

TEST_P(PerspectiveTest, keepsWhatIsInFrontOfTheCamera) {
    const Matrix4x4 proj = Matrix4x4::Perspective(60.f, 16.f / 9.f, 0.3f, 1000.f);
    const Vector4 clip = proj * Vector4(GetParam().viewPoint, 1.f);
    // Comparing against w avoids dividing by it, so points with a zero or negative w are simply
    // rejected.
    const bool inside = clip.w > 0.f && std::fabs(clip.x) <= clip.w &&
                        std::fabs(clip.y) <= clip.w && std::fabs(clip.z) <= clip.w;
    EXPECT_EQ(inside, GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Table, PerspectiveTest, testing::ValuesIn(kClip), RowName());

TEST(Perspective, mapsNearAndFarToTheClipDepthRange) {
    const Matrix4x4 proj = Matrix4x4::Perspective(60.f, 1.f, 0.5f, 100.f);
    // MultiplyPoint includes the divide by w, which is what brings the near plane to -1 and the
    // far plane to +1.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 0.5f}).z, -1.f, 1e-5f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100.f}).z, 1.f, 1e-4f);
    // Top edge of a 60 degree view at distance 1 lands on y = +1; right stays right.
    EXPECT_NEAR(proj.MultiplyPoint({0, std::tan(30.f * Mathf::Deg2Rad), 1}).y, 1.f, 1e-5f);
    EXPECT_GT(proj.MultiplyPoint({1, 0, 5}).x, 0.f);
}

TEST(Perspective, seesWhatACameraLooksAtThroughItsViewMatrix) {
    const Vector3 eye{10, 5, -3};
    const Quaternion rot = Quaternion::Euler(20, 135, 0);
    const Matrix4x4 view = Matrix4x4::View(eye, rot);
    // A view matrix takes world space into camera space, so it is the inverse of the camera's own
    // transform with unit scale.
    EXPECT_TRUE(view == Matrix4x4::TRS(eye, rot, Vector3::one).inverse());
    const Matrix4x4 proj = Matrix4x4::Perspective(60.f, 1.5f, 0.3f, 1000.f);
    // A point 20 units straight ahead must land in the centre of the screen, between the near and
    // far planes.
    const Vector3 ahead = eye + rot * Vector3::forward * 20.f;
    const Vector3 ndc = (proj * view).MultiplyPoint(ahead);
    EXPECT_NEAR(ndc.x, 0.f, 1e-4f);
    EXPECT_NEAR(ndc.y, 0.f, 1e-4f);
    EXPECT_GT(ndc.z, -1.f);
    EXPECT_LT(ndc.z, 1.f);
    // Something to the camera's right shows on the right of the screen, above shows above.
    EXPECT_GT((proj * view).MultiplyPoint(ahead + rot * Vector3::right).x, 0.f);
    EXPECT_GT((proj * view).MultiplyPoint(ahead + rot * Vector3::up).y, 0.f);
}

TEST(LookAt, placesAnObjectFacingItsTarget) {
    const Matrix4x4 m = Matrix4x4::LookAt({0, 0, 0}, {5, 0, 5});
    // This matrix places an object in the world, carrying its local forward onto the line to the
    // target. A view matrix would go the other way.
    ExpectNear(m.MultiplyVector(Vector3::forward), Vector3(1, 0, 1).normalized());
    ExpectNear(m.MultiplyVector(Vector3::up), Vector3::up);
}

TEST(Ortho, mapsTheBoxOntoClipSpace) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
    ExpectNear(o.MultiplyPoint({-4, -3, 1}), {-1, -1, -1});
    ExpectNear(o.MultiplyPoint({4, 3, 11}), {1, 1, 1});
    // Depth is linear here, so z = 6, halfway between 1 and 11, lands on 0.
    ExpectNear(o.MultiplyPoint({0, 0, 6}), {0, 0, 0});
}

// Cached world matrices are compared to fresh ones by their bits, so the product must give
// every element the same products summed in the same order as the textbook loop, whatever
// the signs (a -0 among the terms included) and however lopsided the magnitudes.
TEST(MatrixProduct, matchesTheElementByElementSumToTheBit) {
    auto reference = [](const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                // Starting from +0 matters: adding only -0 terms still leaves +0, whereas starting
                // from the first product would leave -0 and fail the bit comparison.
                float s = 0.f;
                for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
                r(row, col) = s;
            }
        }
        return r;
    };
    std::uint32_t seed = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps, and the fixed seed gives the same matrices on each run, so a
        // failing round can be repeated.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, giving a value from 0 up to but not including 1.
        const float unit = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        const int kind = static_cast<int>(seed & 7u);
        if (kind == 0) return -0.f;
        if (kind == 1) return 0.f;
        // Most values fall within 3.5 of zero, while kinds 2 and 3 are huge or tiny so that a
        // changed order of addition alters the rounding.
        return (unit - 0.5f) * (kind == 2 ? 1e6f : kind == 3 ? 1e-6f : 7.f);
    };
    for (int round = 0; round < 200; ++round) {
        Matrix4x4 a, b;
        for (float& f : a.m) f = next();
        for (float& f : b.m) f = next();
        const Matrix4x4 fast = a * b;
        const Matrix4x4 slow = reference(a, b);
        EXPECT_EQ(std::memcmp(fast.m, slow.m, sizeof fast.m), 0) << "round " << round;
    }
    // Infinities and NaNs among the entries: the same lanes must carry them the same way.
    const float odd[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(), -0.f, 1.f, -3.5f};
    for (int round = 0; round < 60; ++round) {
        Matrix4x4 a, b;
        for (float& f : a.m) f = next();
        for (float& f : b.m) f = next();
        a.m[round % 16] = odd[round % 6];
        // The first 36 rounds pair each odd value in a with each one in b. Round 8 puts NaN at
        // a.m[8] and, since 56 % 16 = 8, negative infinity at b.m[8].
        b.m[(round * 7) % 16] = odd[(round / 6) % 6];
        const Matrix4x4 fast = a * b;
        const Matrix4x4 slow = reference(a, b);
        // Comparing bytes also works for NaN, which is never equal to itself under ==.
        EXPECT_EQ(std::memcmp(fast.m, slow.m, sizeof fast.m), 0) << "odd round " << round;
    }
    const Matrix4x4 trs = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler({10, 20, 30}), {1, 2, 0.5f});
    const Matrix4x4 chained = trs * trs;
    const Matrix4x4 expected = reference(trs, trs);
    EXPECT_EQ(std::memcmp(chained.m, expected.m, sizeof chained.m), 0);
}

}  // namespace
