/*
 * Checks a rectangle stored as a corner and a size, mostly through one shared constant whose edges
 * run from (10, 20) to (110, 70). Minimum edges belong to it and maximum ones don't, so rectangles
 * side by side never both contain a point on their common edge.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace {

const Rect kRect{10, 20, 100, 50};

TEST(Rect, edgesAndCentre) {
    EXPECT_EQ(kRect.xMin(), 10.f);
    EXPECT_EQ(kRect.xMax(), 110.f);
    EXPECT_EQ(kRect.yMin(), 20.f);
    EXPECT_EQ(kRect.yMax(), 70.f);
    EXPECT_EQ(kRect.center(), Vector2(60, 45));
    EXPECT_EQ(kRect.position(), Vector2(10, 20));
    EXPECT_EQ(kRect.size(), Vector2(100, 50));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 110, 70), kRect);
}

TEST(Rect, containsTheMinimumEdgesButNotTheMaximumOnes) {
    EXPECT_TRUE(kRect.Contains({10, 20}));
    EXPECT_TRUE(kRect.Contains({60, 45}));
    EXPECT_FALSE(kRect.Contains({110, 45}));
    EXPECT_FALSE(kRect.Contains({60, 70}));
    EXPECT_FALSE(kRect.Contains({9.9f, 45}));
}

TEST(Rect, overlapsOnlyWhenInteriorsMeet) {
    EXPECT_TRUE(kRect.Overlaps({100, 60, 50, 50}));
    EXPECT_FALSE(kRect.Overlaps({110, 20, 10, 10}));  // touching edge
    EXPECT_FALSE(kRect.Overlaps({0, 0, 5, 5}));
    EXPECT_TRUE(kRect.Overlaps({20, 30, 1, 1}));  // fully inside
}

TEST(Rect, negativeSizeStillGivesOrderedEdges) {
    // The edges are sorted after adding the size: 10 - 4 = 6 becomes xMin and 10 becomes xMax.
    const Rect r{10, 10, -4, -2};
    EXPECT_EQ(r.xMin(), 6.f);
    EXPECT_EQ(r.xMax(), 10.f);
    EXPECT_TRUE(r.Contains({8, 9}));
}

}  // namespace
