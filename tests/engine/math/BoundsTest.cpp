/*
 * One small box, kBox, serves for most checks of the axis-aligned bounds: corners, containment,
 * growth, overlap, ray hits and nearest point. The surface counts as part of the box throughout,
 * so touching boxes intersect and a ray along an edge hits. The ray cases are a table, each row
 * run as its own test.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/MathExpect.h"

namespace {

// The second triple is the full size; extents hold half of it.
const Bounds kBox{{0, 1, 0}, {2, 2, 2}};  // x -1..1, y 0..2, z -1..1

TEST(Bounds, minMaxAndSizeComeFromCentreAndExtents) {
    EXPECT_EQ(kBox.min(), Vector3(-1, 0, -1));
    EXPECT_EQ(kBox.max(), Vector3(1, 2, 1));
    EXPECT_EQ(kBox.size(), Vector3(2, 2, 2));
    Bounds b;
    // Sorted per axis the corners are (0, 2, 0) and (4, 4, 4), hence extents of half (4, 2, 4).
    b.SetMinMax({4, 4, 4}, {0, 2, 0});  // corners in any order
    EXPECT_EQ(b.center, Vector3(2, 3, 2));
    EXPECT_EQ(b.extents, Vector3(2, 1, 2));
}

TEST(Bounds, containsItsSurfaceButNotBeyond) {
    EXPECT_TRUE(kBox.Contains({0, 1, 0}));
    EXPECT_TRUE(kBox.Contains({1, 2, 1}));
    EXPECT_FALSE(kBox.Contains({1.01f, 1, 0}));
    EXPECT_FALSE(kBox.Contains({0, -0.01f, 0}));
}

TEST(Bounds, encapsulateGrowsToFit) {
    Bounds b = kBox;
    b.Encapsulate(Vector3{3, 0.5f, 0});
    EXPECT_EQ(b.min(), Vector3(-1, 0, -1));
    EXPECT_EQ(b.max(), Vector3(3, 2, 1));
    // This box spans y -5.5 to -4.5 and lies within the others, so only the lower y moves.
    b.Encapsulate(Bounds{{0, -5, 0}, {1, 1, 1}});
    EXPECT_EQ(b.min(), Vector3(-1, -5.5f, -1));
    Bounds e = kBox;
    // The amount is added to the whole size, so each face moves out by 1.
    e.Expand(2.f);
    EXPECT_EQ(e.size(), Vector3(4, 4, 4));
    EXPECT_EQ(e.center, kBox.center);
}

TEST(Bounds, intersectsWhenTouchingOrOverlapping) {
    EXPECT_TRUE(kBox.Intersects(Bounds{{2, 1, 0}, {2, 2, 2}}));  // shares a face
    EXPECT_TRUE(kBox.Intersects(Bounds{{0.5f, 1, 0.5f}, {1, 1, 1}}));
    // Its x range is 2 to 4, which leaves a gap of 1.
    EXPECT_FALSE(kBox.Intersects(Bounds{{3, 1, 0}, {2, 2, 2}}));
}

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    bool hits;
    float distance;
};

// Distances are in world units even when the direction is not of unit length: the row with 20
// still gives 4. The diagonal row enters at (-1, 0, -1), one unit away on each axis, so sqrt(3). A
// ray starting inside reports 0.
const RayCase kRays[] = {
    {"headOn", {0, 1, -5}, {0, 0, 1}, true, 4},
    {"fromAbove", {0, 10, 0}, {0, -1, 0}, true, 8},
    {"diagonalIntoCorner", {-2, -1, -2}, {1, 1, 1}, true, 1.7320508f},
    {"unnormalisedDirection", {0, 1, -5}, {0, 0, 20}, true, 4},
    {"startsInside", {0, 1, 0}, {1, 0, 0}, true, 0},
    {"pointsAway", {0, 1, -5}, {0, 0, -1}, false, 0},
    {"missesToTheSide", {5, 1, -5}, {0, 0, 1}, false, 0},
    {"parallelOutsideSlab", {0, 3, -5}, {0, 0, 1}, false, 0},
    {"grazesAnEdge", {1, 2, -5}, {0, 0, 1}, true, 4},
};

class IntersectRayTest : public testing::TestWithParam<RayCase> {};

TEST_P(IntersectRayTest, findsTheEntryDistance) {
    const RayCase& c = GetParam();
    // Starts at a value no row expects, so a hit that fails to set the distance is caught.
    float d = -1.f;
    EXPECT_EQ(kBox.IntersectRay(Ray(c.origin, c.direction), d), c.hits);
    if (c.hits) {
        EXPECT_NEAR(d, c.distance, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IntersectRayTest, testing::ValuesIn(kRays), RowName());

TEST(Bounds, closestPointAndDistance) {
    EXPECT_EQ(kBox.ClosestPoint({5, 1, 0}), Vector3(1, 1, 0));
    EXPECT_EQ(kBox.ClosestPoint({0, 1, 0.5f}), Vector3(0, 1, 0.5f));
    // The nearest point is (1, 2, 0), which is 3 away in x and 4 in y.
    EXPECT_FLOAT_EQ(kBox.SqrDistance({4, 6, 0}), 9.f + 16.f);
    EXPECT_FLOAT_EQ(kBox.SqrDistance({0, 1, 0}), 0.f);
}

}  // namespace
