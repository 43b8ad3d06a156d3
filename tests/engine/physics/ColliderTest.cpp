/*
 * Drops, throws and ray-casts small scenes to check that a collider, and the shape its body is
 * given in Bullet, act where the scene says the collider is. Each test builds objects, advances
 * time with StepFixed, then reads transforms, raycast hits or the lines a ContactLog gathered.
 * Table-driven suites cover the collision detection modes and the choice between a plain shape and
 * a compound. The single tests change colliders while the simulation runs. Much of what they
 * expect is a rest height above ground at y = 0, so a collider reaching 0.5 m below its transform
 * leaves that transform near y = 0.5.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"

namespace {

// Adds nothing to the fixture, but gives these tests a suite name of their own and the
// parameterised suites below a common base.
class ColliderTest : public PhysicsFixture {};

// A cube of side `size` centred on the origin, as triangles.
std::shared_ptr<PhysicsMesh> CubeMesh(float size) {
    auto mesh = std::make_shared<PhysicsMesh>();
    const float h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so vertex 5 is (h, -h, h).
        // The triangle list relies on this numbering, and changing the order here would scramble
        // the faces.
        mesh->vertices.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
    }
    mesh->triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                       2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}

struct SweepCase {
    const char* name;
    CollisionDetectionMode mode;
    // True when the ball must still be on the near side of the wall, x < 0, after four steps.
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
    // The start is picked so that no step ends touching the wall. The ball's centre would land at
    // -1.3 and then 1.7, while contact needs it within 0.125 of zero (0.1 of ball plus half of the
    // 0.05 wall). Only a mode that looks along the path between the steps can stop it, and a
    // different start or speed could make the discrete case hit by luck.
    GameObject* ball = Ball("Ball", {-4.3f, 0, 0}, 0.1f);
    BodyOf(ball)->SetCollisionDetectionMode(GetParam().mode);
    BodyOf(ball)->SetVelocity({150, 0, 0});
    StepFixed(4);
    EXPECT_EQ(ball->transform()->position().x < 0.f, GetParam().stopped)
        << ball->transform()->position().x;
}

// Same throw as above in a mode that is known to stop the ball, so passing the wall shows that the
// sweep honours the ignored pair as well as the ordinary contacts do.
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

// GoogleTest takes the case names as test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DetectionModeTest, testing::ValuesIn(kSweeps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, resizingABodysColliderAtRunTimeChangesWhereItRests) {
    Ground();
    GameObject* box = Box("Box", {0, 0.6f, 0});
    StepFixed(60);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    // The box lies at y = 0.5 and now reaches 1 m down, so it starts half a metre inside the
    // ground. It has to be pushed up to y = 1, which also shows that the body did not keep its old
    // shape.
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
    // The door spans x = 2.9 to 3.1 and the car's own box ends at 0.5, so a ray at x = 3 can meet
    // only the door. It is cast before any step, so the query has to see the new place by itself.
    auto hit = Physics::Raycast({3, 5, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), door->GetComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody.get(), BodyOf(car));
    // The hit names the door as collider but the car as transform, since the transform reported is
    // that of the body and not of the child.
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
    // As with a resized box, the cube of side 2 begins sunk 0.5 m into the ground and must rise
    // until its centre is 1 m up.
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
    // Thirty steps of 0.02 s are 0.6 s of free fall, about 1.8 m, which takes the box from 0.5 to
    // roughly -1.3.
    EXPECT_LT(box->transform()->position().y, -1.f);
    // The ground's log must show the old contact ending and the overlap starting, once each,
    // although neither object was removed or re-created.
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
        // One target per step turns the paddle by 4 degrees at a time, giving it a real turning
        // speed to knock the ball with. A single jump to the last angle would not sweep through
        // the ball in the same way.
        BodyOf(paddle)->MoveRotation(Quaternion::Euler(0, -4.f * i, 0));
        StepFixed();
    }
    // The last target is -80 degrees, which reads back as 280.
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
    // The ray starts above both objects and must report the limb at about y = 3 rather than the
    // ground behind it.
    auto hit = Physics::Raycast({0, 10, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), limb);
    StepFixed(60);
    EXPECT_LT(limb->transform()->position().y, -1.f);
    EXPECT_TRUE(log->lines.empty());
    // Switched back on above the ground, it lands.
    limb->transform()->SetPosition({0, 2, 0});
    // The limb has been falling for over a second and moves at about 12 m/s. Without this reset it
    // would carry that speed into the second drop.
    BodyOf(limb)->SetVelocity(Vector3::zero);
    BodyOf(limb)->SetDetectCollisions(true);
    StepFixed(60);
    EXPECT_NEAR(limb->transform()->position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->Count("CollisionEnter:Limb"), 1);
}

}  // namespace

// ---- the shape Bullet is given for a body ----------------------------------------------------

namespace {

// A body's colliders as Bullet sees them: one collider at the centre of mass goes in as its
// own shape; anything else as a compound. Either way the body rests, turns and is hit where
// its colliders are.
struct BodyShapeCase {
    const char* name;
    // Runs once the Rigidbody is already on the crate, so each case adds its colliders to a live
    // body. The lambdas capture nothing, which lets them convert to this plain function pointer.
    void (*build)(GameObject& crate, Rigidbody& body);
    bool compound;
    float restY;  // the crate's transform at rest on the ground
    // Where possible it lies where a wrongly placed or sized shape would be missed.
    float rayX;   // a ray straight down here meets the body
};

// The child is put in place before the caller adds a collider to it. That order matters to the
// tests: a collider moved after it was added ends up in a compound, even when it is the only one.
GameObject* ChildOf(GameObject& parent, const char* name, Vector3 local) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent.transform(), false);
    child->transform()->SetLocalPosition(local);
    return child;
}

const BodyShapeCase kBodyShapes[] = {
    {"oneBoxIsItsOwnShape", [](GameObject& g, Rigidbody&) { g.AddComponent<BoxCollider>(); },
     false, 0.5f, 0.f},
    {"aCentredBoxIsItsOwnShapeAtTheCentreOfMass",
     [](GameObject& g, Rigidbody&) {
         // The box's bottom is level with the transform, so the crate rests at y = 0 instead of
         // 0.5.
         g.AddComponent<BoxCollider>([](BoxCollider& b) { b.SetCenter({0.3f, 0.5f, 0}); });
     },
     false, 0.f, 0.3f},
    {"aScaledBoxIsItsOwnShapeAtItsScale",
     [](GameObject& g, Rigidbody&) {
         // Doubling the scale makes the half size 1, so the crate rests at y = 1 and the ray at
         // 0.9 hits. At the unscaled half size of 0.5 that ray would miss.
         g.transform()->SetLocalScale({2, 2, 2});
         g.AddComponent<BoxCollider>();
     },
     false, 1.f, 0.9f},
    {"aBoxOnAChildIsItsOwnShape",
     [](GameObject& g, Rigidbody&) { ChildOf(g, "Side", {1, 0, 0})->AddComponent<BoxCollider>(); },
     false, 0.5f, 1.f},
    {"aTriggerBesideTheBoxStandsAlone",
     [](GameObject& g, Rigidbody&) {
         g.AddComponent<BoxCollider>();
         ChildOf(g, "Sensor", {0, 0, 0})->AddComponent<SphereCollider>([](SphereCollider& s) {
             // The sphere reaches well below the box, so the crate would rest at 1.5 if the
             // trigger were treated as solid.
             s.SetRadius(1.5f);
             s.SetIsTrigger(true);
         });
     },
     false, 0.5f, 0.f},
    {"aTurnedChildBoxIsACompound",
     [](GameObject& g, Rigidbody&) {
         GameObject* c = ChildOf(g, "Turned", {0, 0, 0});
         // Turned by 45 degrees, the box reaches about 0.71 along x. The ray at 0.6 therefore hits
         // only if the turn made it into the shape.
         c->transform()->SetLocalEulerAngles({0, 45, 0});
         c->AddComponent<BoxCollider>();
     },
     true, 0.5f, 0.6f},
    {"aCentreOfMassSetAsideMakesACompound",
     [](GameObject& g, Rigidbody& r) {
         g.AddComponent<BoxCollider>();
         // The centre of mass is no longer at the box's centre, so the box needs an offset inside
         // the body, yet the crate must still rest at 0.5.
         r.SetCenterOfMass({0, -0.3f, 0});
     },
     true, 0.5f, 0.f},
    {"aBoxAndABallAreACompound",
     [](GameObject& g, Rigidbody&) {
         g.AddComponent<BoxCollider>();
         ChildOf(g, "Ball", {0, 1, 0})->AddComponent<SphereCollider>();
     },
     true, 0.5f, 0.f},
};

class BodyShapeTest : public ColliderTest, public testing::WithParamInterface<BodyShapeCase> {};

TEST_P(BodyShapeTest, restsAndIsHitWhereItsCollidersAre) {
    Ground();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 3, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    GetParam().build(*crate, *body);
    // Asked before any step, so the answer must already reflect the colliders just added.
    EXPECT_EQ(PhysicsWorld::Get().ShapedAsCompound(*body), GetParam().compound);
    StepFixed(100);
    EXPECT_NEAR(crate->transform()->position().y, GetParam().restY, 0.03f);
    // A crate whose mass is not centred over its collider would tip. The box on a child covers x =
    // 0.5 to 1.5, for example, and could not balance a centre of mass left at x = 0.
    EXPECT_LT(Quaternion::Angle(crate->transform()->rotation(), Quaternion::identity), 1.f);
    auto hit = Physics::Raycast({GetParam().rayX, 10, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody.get(), body);
    EXPECT_EQ(hit->transform.get(), crate->transform());
    // Three metres further on, the ray must reach the ground, which rules out a shape that is too
    // wide.
    hit = Physics::Raycast({GetParam().rayX + 3.f, 10, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "Ground");
}

INSTANTIATE_TEST_SUITE_P(Table, BodyShapeTest, testing::ValuesIn(kBodyShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, aSecondColliderMakesACompoundAndTakingItOffMakesItPlainAgain) {
    Ground();
    GameObject* crate = Box("Crate", {0, 5, 0});
    auto* log = crate->AddComponent<ContactLog>();
    Rigidbody* body = BodyOf(crate);
    EXPECT_FALSE(PhysicsWorld::Get().ShapedAsCompound(*body));
    StepFixed(10);
    const float falling = body->velocity().y;
    GameObject* lid = ChildOf(*crate, "Lid", {0, 0.6f, 0});
    // The lid's underside is at 0.6 - 0.1 = 0.5, flush with the crate's top, so it changes the
    // body's outline without altering its rest height.
    lid->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1, 0.2f, 1}); });
    EXPECT_TRUE(PhysicsWorld::Get().ShapedAsCompound(*body));
    StepFixed();
    // The switch keeps the fall going.
    EXPECT_NEAR(body->velocity().y, falling - 9.81f * kStep, 1e-3f);
    StepFixed(150);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    auto hit = Physics::Raycast({0, 5, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), lid);
    // The crate rests at 0.5 and the lid's top is 0.7 above that, at 1.2. Once the lid is off, the
    // top is at 1 and the distance becomes 4.
    EXPECT_NEAR(hit->distance, 5.f - 1.2f, 1e-2f);

    lid->SetActive(false);
    EXPECT_FALSE(PhysicsWorld::Get().ShapedAsCompound(*body));
    StepFixed(30);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    hit = Physics::Raycast({0, 5, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), crate);
    EXPECT_NEAR(hit->distance, 4.f, 1e-2f);
    // The crate heard the ground all along, as one pair: one Enter, never an Exit.
    EXPECT_EQ(log->Count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(log->Count("CollisionExit:Ground"), 0);
    // Falling takes about 48 of the 191 steps so far, which leaves some 140 in contact,
    // comfortably above the bound.
    EXPECT_GT(log->Count("CollisionStay:Ground"), 100);

    // Its last collider gone, the body has nothing to rest on and falls through.
    crate->GetComponent<BoxCollider>()->SetEnabled(false);
    StepFixed(30);
    EXPECT_LT(crate->transform()->position().y, 0.f);
}

TEST_F(ColliderTest, aLoneChildColliderMovedOnItsBodyIsHitWhereItNowIs) {
    GameObject* car = GameObject::Create("Car");
    Rigidbody* body = car->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    GameObject* door = ChildOf(*car, "Door", {0, 0, 0});
    door->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.2f, 1, 1}); });
    EXPECT_FALSE(PhysicsWorld::Get().ShapedAsCompound(*body));
    door->transform()->SetLocalPosition({3, 0, 0});
    // This scene has no ground, so a ray through the door's old place must find nothing at all. No
    // step has run since the move.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down));
    auto hit = Physics::Raycast({3, 5, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), door->GetComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody.get(), body);
    // Once moved off its place it is kept in a compound, so moving again does not rebuild.
    EXPECT_TRUE(PhysicsWorld::Get().ShapedAsCompound(*body));
    door->transform()->SetLocalPosition({-3, 0, 0});
    StepFixed();
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, Vector3::down));
    EXPECT_TRUE(Physics::Raycast({-3, 5, 0}, Vector3::down));
}

TEST_F(ColliderTest, aTriggerRidingOnAPlainBodyStillReports) {
    Ground();
    GameObject* crate = Box("Crate", {0, 3, 0});
    GameObject* sensor = ChildOf(*crate, "Sensor", {0, 0, 0});
    sensor->AddComponent<SphereCollider>([](SphereCollider& s) {
        // At rest the sensor's centre is 0.9 from the post's near face, inside the radius of 1.2,
        // while the crate itself ends at 0.5 and leaves the post untouched.
        s.SetRadius(1.2f);
        s.SetIsTrigger(true);
    });
    auto* log = sensor->AddComponent<ContactLog>();
    // Beside where the crate lands, inside the sensor's reach once it is down.
    Box("Post", {1, 0.5f, 0}, {0.2f, 1, 0.2f}, false);
    EXPECT_FALSE(PhysicsWorld::Get().ShapedAsCompound(*BodyOf(crate)));
    // After 20 steps the crate is still near y = 2.2, about 1.5 from the post's nearest edge, so
    // the sensor must not have reported yet. It lands within the next 60.
    StepFixed(20);
    EXPECT_EQ(log->Count("TriggerEnter:Post"), 0);
    StepFixed(60);
    EXPECT_EQ(log->Count("TriggerEnter:Post"), 1);
    EXPECT_EQ(log->Count("TriggerExit:Post"), 0);
}

}  // namespace
