// The rocket's pose stream without a network: what the owner's copy writes (position, full
// rotation, its velocity over the last frame), what a reader takes from it, and the updates
// it refuses.
// Copies following the stream across clients are on the match bed
// (tests/content/online/MPShooterFireRoadTest.cpp).

#include "platform/multiplayer/NetworkPoseSync.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "platform/multiplayer/NetStream.h"
#include "support/EngineFixture.h"

namespace {

class PoseStream : public EngineFixture {
protected:
    NetworkPoseSync* Make(const char* name) {
        return GameObject::Create(name)->AddComponent<NetworkPoseSync>();
    }
    static std::vector<NetValue> Written(NetworkPoseSync& s) {
        NetStream out = NetStream::ForWriting();
        s.OnSerializeView(out, nullptr);
        return out.values();
    }
    static void Feed(NetworkPoseSync& s, std::vector<NetValue> values) {
        NetStream in = NetStream::ForReading(std::move(values));
        s.OnSerializeView(in, nullptr);
    }
};

TEST_F(PoseStream, theOwnerWritesPositionRotationAndItsVelocityOverTheLastFrame) {
    NetworkPoseSync* owner = Make("Rocket");
    const Quaternion q = Quaternion::Euler(-30.f, 45.f, 0.f);
    owner->transform()->SetPositionAndRotation({1.f, 2.f - 0.5f, 3.f - 0.25f}, q);
    Step(1, 0.05f);
    owner->transform()->SetPosition({1.f, 2.f, 3.f});  // 10 m/s up and 5 m/s ahead
    Step(1, 0.05f);
    const std::vector<NetValue> v = Written(*owner);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(NetworkPoseSync::kFloats));
    const Quaternion r = owner->transform()->rotation();
    const std::vector<float> head = {1.f, 2.f, 3.f, r.x, r.y, r.z, r.w};
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(std::get<float>(v[i]), head[i]) << i;
    EXPECT_NEAR(std::get<float>(v[7]), 0.f, 1e-3f);
    EXPECT_NEAR(std::get<float>(v[8]), 10.f, 1e-3f);
    EXPECT_NEAR(std::get<float>(v[9]), 5.f, 1e-3f);

    NetworkPoseSync* copy = Make("Rocket copy");
    Feed(*copy, v);
    ASSERT_TRUE(copy->hasUpdate());
    EXPECT_EQ(copy->streamedPosition(), Vector3(1.f, 2.f, 3.f));
    EXPECT_LT(Vector3::Distance(copy->streamedVelocity(), {0.f, 10.f, 5.f}), 1e-3f);
    // The first update puts the copy straight on the pose.
    EXPECT_LT(Vector3::Distance(copy->transform()->position(), {1.f, 2.f, 3.f}), 1e-5f);
    EXPECT_LT(Quaternion::Angle(copy->transform()->rotation(), q), 0.01f);
}

TEST_F(PoseStream, aShortBrokenOrDegenerateUpdateChangesNothing) {
    NetworkPoseSync* copy = Make("Rocket copy");
    Feed(*copy, {1.f, 2.f, 3.f, 0.f, 0.f, 0.f, 1.f, 4.f, 5.f, 6.f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<NetValue>> bad = {
        {9.f, 9.f, 9.f, 0.f, 0.f, 0.f, 1.f},                       // short
        {9.f, nan, 9.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f},        // not finite
        {9.f, 9.f, 9.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},        // no rotation
        {9.f, 9.f, 9.f, 0, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f},          // an int among them
    };
    for (const auto& values : bad) {
        Feed(*copy, values);
        EXPECT_EQ(copy->streamedPosition(), Vector3(1.f, 2.f, 3.f));
        EXPECT_EQ(copy->streamedVelocity(), Vector3(4.f, 5.f, 6.f));
    }
}

}  // namespace
