#include <gtest/gtest.h>

#include <memory>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"

namespace {

class ColliderTest : public PhysicsFixture {};

// A cube of side `size` centred on the origin, as triangles.
std::shared_ptr<PhysicsMesh> CubeMesh(float size) {
    auto mesh = std::make_shared<PhysicsMesh>();
    const float h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        mesh->vertices.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
    }
    mesh->triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                       2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}

struct SweepCase {
    const char* name;
    CollisionDetectionMode mode;
    bool stopped;
};

const SweepCase kSweeps[] = {
    {"discreteTunnelsThroughAThinWall", CollisionDetectionMode::Discrete, false},
    {"continuousIsStoppedByIt", CollisionDetectionMode::Continuous, true},
    {"continuousDynamicIsStoppedByIt", CollisionDetectionMode::ContinuousDynamic, true},
};

class DetectionModeTest : public ColliderTest, public testing::WithParamInterface<SweepCase> {};

// A 0.2 m ball at 150 m/s goes 3 m a step; the wall is 5 cm thick.
TEST_P(DetectionModeTest, aFastBallMeetsAThinWallAsItsModeSays) {
    Physics::SetGravity(Vector3::zero);
    Box("Wall", {0, 0, 0}, {0.05f, 4, 4}, false);
    GameObject* ball = Ball("Ball", {-4.3f, 0, 0}, 0.1f);
    BodyOf(ball)->SetCollisionDetectionMode(GetParam().mode);
    BodyOf(ball)->SetVelocity({150, 0, 0});
    StepFixed(4);
    EXPECT_EQ(ball->transform()->position().x < 0.f, GetParam().stopped)
        << ball->transform()->position().x;
}

TEST_F(ColliderTest, aFastBodyPassesAColliderItIsToldToIgnore) {
    Physics::SetGravity(Vector3::zero);
    GameObject* wall = Box("Wall", {0, 0, 0}, {0.05f, 4, 4}, false);
    GameObject* ball = Ball("Ball", {-4.3f, 0, 0}, 0.1f);
    BodyOf(ball)->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    Physics::IgnoreCollision(ball->GetComponent<Collider>(), wall->GetComponent<Collider>());
    BodyOf(ball)->SetVelocity({150, 0, 0});
    StepFixed(4);
    EXPECT_GT(ball->transform()->position().x, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Table, DetectionModeTest, testing::ValuesIn(kSweeps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, resizingABodysColliderAtRunTimeChangesWhereItRests) {
    Ground();
    GameObject* box = Box("Box", {0, 0.6f, 0});
    StepFixed(60);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    box->GetComponent<BoxCollider>()->SetSize({2, 2, 2});
    StepFixed(60);
    EXPECT_NEAR(box->transform()->position().y, 1.f, 0.02f);
}

TEST_F(ColliderTest, aChildColliderMovedOnItsBodyIsHitWhereItNowIs) {
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<BoxCollider>();
    car->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    GameObject* door = GameObject::Create("Door");
    door->transform()->SetParent(car->transform(), false);
    door->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.2f, 1, 1}); });
    door->transform()->SetLocalPosition({3, 0, 0});
    auto hit = Physics::Raycast({3, 5, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), door->GetComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody.get(), BodyOf(car));
    EXPECT_EQ(hit->transform.get(), car->transform());
    door->transform()->SetLocalPosition({-3, 0, 0});
    StepFixed();
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, Vector3::down));
    hit = Physics::Raycast({-3, 5, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), door->GetComponent<BoxCollider>());
}

TEST_F(ColliderTest, aMeshOnABodyIsItsHullAndTakesNewVerticesAtRunTime) {
    Ground();
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition({0, 1, 0});
    rock->AddComponent<MeshCollider>([](MeshCollider& m) { m.SetSharedMesh(CubeMesh(1.f)); });
    rock->AddComponent<Rigidbody>();
    StepFixed(80);
    EXPECT_NEAR(rock->transform()->position().y, 0.5f, 0.03f);
    rock->GetComponent<MeshCollider>()->SetSharedMesh(CubeMesh(2.f));
    StepFixed(80);
    EXPECT_NEAR(rock->transform()->position().y, 1.f, 0.03f);
}

TEST_F(ColliderTest, switchingTheGroundToATriggerLetsWhatRestsOnItFallThrough) {
    GameObject* ground = Ground();
    auto* log = ground->AddComponent<ContactLog>();
    GameObject* box = Box("Box", {0, 0.6f, 0});
    StepFixed(30);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    ground->GetComponent<BoxCollider>()->SetIsTrigger(true);
    StepFixed(30);
    EXPECT_LT(box->transform()->position().y, -1.f);
    EXPECT_EQ(log->Count("TriggerEnter:Box"), 1);
    EXPECT_EQ(log->Count("CollisionExit:Box"), 1);
}

TEST_F(ColliderTest, aKinematicBodyTurnedWithMoveRotationSweepsWhatItMeets) {
    Ground();
    // A paddle 4 m long turning about its centre knocks a ball lying by its end.
    GameObject* paddle = Box("Paddle", {0, 0.3f, 0}, {4, 0.4f, 0.2f});
    BodyOf(paddle)->SetIsKinematic(true);
    GameObject* ball = Ball("Ball", {1.5f, 0.3f, 0.5f}, 0.25f);
    StepFixed(5);
    for (int i = 1; i <= 20; ++i) {
        BodyOf(paddle)->MoveRotation(Quaternion::Euler(0, -4.f * i, 0));
        StepFixed();
    }
    EXPECT_NEAR(paddle->transform()->eulerAngles().y, 280.f, 0.1f);
    EXPECT_GT(ball->transform()->position().z, 0.8f);
}

}  // namespace

namespace {

TEST_F(ColliderTest, aBodyThatDetectsNoCollisionsFallsThroughYetQueriesFindIt) {
    GameObject* ground = Ground();
    auto* log = ground->AddComponent<ContactLog>();
    GameObject* limb = Box("Limb", {0, 3, 0});
    BodyOf(limb)->SetDetectCollisions(false);
    StepFixed();
    auto hit = Physics::Raycast({0, 10, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), limb);
    StepFixed(60);
    EXPECT_LT(limb->transform()->position().y, -1.f);
    EXPECT_TRUE(log->lines.empty());
    // Switched back on above the ground, it lands.
    limb->transform()->SetPosition({0, 2, 0});
    BodyOf(limb)->SetVelocity(Vector3::zero);
    BodyOf(limb)->SetDetectCollisions(true);
    StepFixed(60);
    EXPECT_NEAR(limb->transform()->position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->Count("CollisionEnter:Limb"), 1);
}

}  // namespace
