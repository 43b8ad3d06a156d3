/*
 * Checks that a ray scales its direction to unit length, so GetPoint takes a distance, and that a
 * zero direction never leaves the origin.
 */
#include "engine/math/Ray.h"

#include <gtest/gtest.h>

namespace {

TEST(Ray, normalisesItsDirection) {
    const Ray r({1, 2, 3}, {0, 0, 5});
    EXPECT_EQ(r.direction, Vector3::forward);
    EXPECT_EQ(r.GetPoint(2.f), Vector3(1, 2, 5));
    EXPECT_EQ(r.GetPoint(0.f), r.origin);
}

TEST(Ray, zeroDirectionStaysAtItsOrigin) {
    const Ray r({1, 2, 3}, Vector3::zero);
    EXPECT_EQ(r.GetPoint(10.f), Vector3(1, 2, 3));
}

}  // namespace
