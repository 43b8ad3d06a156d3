/*
 * Checks how a remote copy's position and yaw follow the updates it receives. Reading an update
 * sets a target, and Update then glides towards it frame by frame, while a first update or a long
 * jump is taken over at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/multiplayer/NetStream.h"
#include "platform/multiplayer/TransformSync.h"

namespace {
// Writes and reads back through a real stream, so both ends must agree on the layout. Returns
// whether Read accepted the values.
bool Feed(TransformSync& s, Vector3 p, float yaw) {
    NetStream out = NetStream::ForWriting();
    TransformSync::Write(out, p, yaw);
    NetStream in = NetStream::ForReading(out.values());
    return s.Read(in);
}

float Dist(Vector3 a, Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}
}  // namespace

TEST(TransformSync, firstUpdateSnapsAndSmallMovesGlide) {
    TransformSync s;
    ASSERT_TRUE(Feed(s, {10, 0, 5}, 90));
    EXPECT_EQ(s.position(), (Vector3{10, 0, 5}));
    EXPECT_FLOAT_EQ(s.yaw(), 90);
    ASSERT_TRUE(Feed(s, {11, 0, 5}, 90));
    EXPECT_EQ(s.position(), (Vector3{10, 0, 5}));  // nothing moves until the frame runs
    s.Update(1 / 60.f);
    EXPECT_GT(s.position().x, 10.f);
    EXPECT_LT(s.position().x, 11.f);
    for (int i = 0; i < 120; ++i) s.Update(1 / 60.f);
    EXPECT_LT(Dist(s.position(), {11, 0, 5}), 1e-3f);
}

TEST(TransformSync, aJumpBeyondTheTeleportDistanceSnaps) {
    TransformSync s;
    Feed(s, {0, 0, 0}, 0);
    ASSERT_TRUE(Feed(s, {0, 0, s.teleportDistance + 0.5f}, 45));
    EXPECT_EQ(s.position(), (Vector3{0, 0, s.teleportDistance + 0.5f}));
    EXPECT_FLOAT_EQ(s.yaw(), 45);
}

TEST(TransformSync, yawTurnsTheShortWayRoundThroughNorth) {
    TransformSync s;
    Feed(s, {}, 350);
    Feed(s, {}, 10);
    s.Update(1 / 60.f);
    // From 350 to 10 the short way is 20 degrees through 0. The long way would pass through 180
    // and fail here.
    EXPECT_TRUE(s.yaw() > 350.f || s.yaw() < 10.f) << s.yaw();
    for (int i = 0; i < 120; ++i) s.Update(1 / 60.f);
    EXPECT_NEAR(s.yaw(), 10.f, 1e-2f);
}

TEST(TransformSync, valuesThatAreNotFiniteFloatsLeaveTheTargetAlone) {
    TransformSync s;
    Feed(s, {1, 2, 3}, 0);
    // Four values is the right count, so only their type can cause the refusal.
    NetStream ints =
        NetStream::ForReading({std::int32_t{1}, std::int32_t{2}, std::int32_t{3}, std::int32_t{4}});
    EXPECT_FALSE(s.Read(ints));
    EXPECT_FALSE(Feed(s, {std::nanf(""), 0, 0}, 0));
    EXPECT_EQ(s.targetPosition(), (Vector3{1, 2, 3}));
}
