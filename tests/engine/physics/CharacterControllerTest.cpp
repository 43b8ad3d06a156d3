#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"

namespace {

// Walks its controller every physics step the way the player's mover does: `speed` across,
// a small push into the ground while grounded, gravity while airborne.
class Walker : public Behaviour {
public:
    Vector3 speed;
    float stick = 2.f;  // m/s down while grounded
    float jump = 0.f;   // m/s up, taken at the next grounded step
    float fall = 0.f;
    std::vector<CollisionFlags> flags;
    std::vector<ControllerColliderHit> hits;
    bool push = false;  // shove the bodies it walks into, like the player's mover

    bool Touched(CollisionFlags f) const {
        for (CollisionFlags x : flags) {
            if (HasAny(x, f)) return true;
        }
        return false;
    }

protected:
    void FixedUpdate() override {
        auto* cc = GetComponent<CharacterController>();
        if (cc->isGrounded()) {
            fall = jump > 0.f ? jump : -stick;
            jump = 0.f;
        } else {
            fall += Physics::gravity().y * Time::deltaTime();
        }
        flags.push_back(cc->Move((speed + Vector3::up * fall) * Time::deltaTime()));
    }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        hits.push_back(hit);
        Rigidbody* body = hit.rigidbody.get();
        if (push && body && !body->isKinematic()) {
            body->AddForceAtPosition(hit.controller->velocity() * 0.1f, hit.point,
                                     ForceMode::Impulse);
        }
    }
};

class CharacterControllerTest : public PhysicsFixture {
protected:
    // A person 2 m tall whose transform is at its feet.
    GameObject* Person(Vector3 feet, float stepOffset = 0.3f) {
        GameObject* go = GameObject::Create("Person");
        go->transform()->SetPosition(feet);
        go->AddComponent<CharacterController>([stepOffset](CharacterController& cc) {
            cc.SetCenter({0, 1, 0});
            cc.stepOffset = stepOffset;
        });
        go->AddComponent<Walker>();
        return go;
    }
    static Walker* WalkerOf(GameObject* go) { return go->GetComponent<Walker>(); }
    static CharacterController* ControllerOf(GameObject* go) {
        return go->GetComponent<CharacterController>();
    }
    static Vector3 Feet(GameObject* go) { return go->transform()->position(); }
};

TEST_F(CharacterControllerTest, landingSetsGroundedAndRestsTheSkinAboveTheGround) {
    Ground();
    GameObject* p = Person({0, 2, 0});
    StepFixed();
    EXPECT_FALSE(ControllerOf(p)->isGrounded());
    StepFixed(60);
    EXPECT_TRUE(ControllerOf(p)->isGrounded());
    EXPECT_EQ(ControllerOf(p)->collisionFlags(), CollisionFlags::Below);
    EXPECT_NEAR(Feet(p).y, ControllerOf(p)->skinWidth, 0.01f);
    EXPECT_NEAR(ControllerOf(p)->velocity().y, 0.f, 0.01f);
    // Walking on flat ground keeps it grounded, at the asked speed.
    WalkerOf(p)->speed = {2, 0, 0};
    StepFixed(20);
    EXPECT_TRUE(ControllerOf(p)->isGrounded());
    EXPECT_NEAR(ControllerOf(p)->velocity().x, 2.f, 1e-3f);
    EXPECT_NEAR(Feet(p).y, ControllerOf(p)->skinWidth, 0.01f);
    EXPECT_FALSE(WalkerOf(p)->Touched(CollisionFlags::Sides));
}

struct StepCase {
    const char* name;
    float stepHeight;
    float stepOffset;
    bool climbs;
};

const StepCase kSteps[] = {
    {"climbsAStepBelowItsOffset", 0.3f, 0.4f, true},
    {"stopsAtAStepAboveItsOffset", 0.5f, 0.4f, false},
    {"climbsAKerbWithTheDefaultOffset", 0.15f, 0.3f, true},
    {"withoutAnOffsetAKerbIsAWall", 0.15f, 0.f, false},
};

class ControllerStepTest : public CharacterControllerTest,
                           public testing::WithParamInterface<StepCase> {};

TEST_P(ControllerStepTest, walksOntoAStepOnlyUpToItsStepOffset) {
    const StepCase& c = GetParam();
    Ground();
    // The step's face is at x = 1.
    Box("Step", {3, c.stepHeight * 0.5f, 0}, {4, c.stepHeight, 4}, false);
    GameObject* p = Person({0, 0.1f, 0}, c.stepOffset);
    StepFixed(10);
    WalkerOf(p)->speed = {2, 0, 0};
    WalkerOf(p)->flags.clear();
    StepFixed(100);
    if (c.climbs) {
        EXPECT_GT(Feet(p).x, 3.f);
        EXPECT_NEAR(Feet(p).y, c.stepHeight + ControllerOf(p)->skinWidth, 0.02f);
        EXPECT_TRUE(ControllerOf(p)->isGrounded());
    } else {
        // Held at the face, or where the round bottom meets a low edge.
        EXPECT_LT(Feet(p).x, 1.f - 0.5f * 0.5f);
        EXPECT_NEAR(Feet(p).y, ControllerOf(p)->skinWidth, 0.02f);
        EXPECT_TRUE(HasAny(ControllerOf(p)->collisionFlags(), CollisionFlags::Sides));
        EXPECT_TRUE(ControllerOf(p)->isGrounded());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ControllerStepTest, testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float angle;    // degrees; the slope rises towards +x
    float walkUp;   // m/s towards +x
    float minRise;  // metres gained over two seconds (negative: lost)
    float maxRise;
};

const SlopeCase kSlopes[] = {
    {"standsStillOnAGentleSlope", 30.f, 0.f, -0.01f, 0.01f},
    {"walksUpAGentleSlope", 30.f, 2.f, 2.f, 2.6f},
    {"slidesDownASlopeSteeperThanItsLimit", 60.f, 0.f, -10.f, -1.f},
    {"cannotWalkUpASlopeSteeperThanItsLimit", 60.f, 2.f, -10.f, 0.f},
};

class ControllerSlopeTest : public CharacterControllerTest,
                            public testing::WithParamInterface<SlopeCase> {};

TEST_P(ControllerSlopeTest, climbsOnlySlopesWithinItsLimit) {
    const SlopeCase& c = GetParam();
    const float a = c.angle * Mathf::Deg2Rad;
    // A long slab whose top face runs through the origin, tilted about z.
    GameObject* slope =
        Box("Slope", {0.5f * std::sin(a), -0.5f * std::cos(a), 0}, {40, 1, 6}, false);
    slope->transform()->SetEulerAngles({0, 0, c.angle});
    GameObject* p = Person({0, 0.8f, 0});
    StepFixed(30);  // drops onto the slope
    ASSERT_TRUE(ControllerOf(p)->isGrounded());
    const float startY = Feet(p).y;
    WalkerOf(p)->speed = {c.walkUp, 0, 0};
    WalkerOf(p)->flags.clear();
    StepFixed(100);
    const float rise = Feet(p).y - startY;
    EXPECT_GE(rise, c.minRise);
    EXPECT_LE(rise, c.maxRise);
    // Never sinks into the slope.
    const float surface = Feet(p).x * std::tan(a);
    EXPECT_GT(Feet(p).y, surface - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, ControllerSlopeTest, testing::ValuesIn(kSlopes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, aWallStopsItAndAnAngledWalkSlidesAlongIt) {
    Ground();
    Box("Wall", {2, 1.5f, 0}, {1, 3, 20}, false);  // face at x = 1.5
    GameObject* p = Person({0, 0.1f, 0});
    StepFixed(5);
    WalkerOf(p)->speed = {2, 0, 2};
    StepFixed(100);
    EXPECT_NEAR(Feet(p).x, 1.5f - 0.5f - ControllerOf(p)->skinWidth, 0.02f);
    EXPECT_GT(Feet(p).z, 3.f);  // kept going along the wall
    EXPECT_TRUE(HasAny(ControllerOf(p)->collisionFlags(), CollisionFlags::Sides));
    EXPECT_NEAR(ControllerOf(p)->velocity().x, 0.f, 0.05f);
    EXPECT_NEAR(ControllerOf(p)->velocity().z, 2.f, 0.05f);
}

TEST_F(CharacterControllerTest, withoutSkinItStillWalksToAWallAndAlongIt) {
    Ground();
    Box("Wall", {2, 1.5f, 0}, {1, 3, 20}, false);
    GameObject* p = Person({0, 0.1f, 0});
    ControllerOf(p)->skinWidth = 0.f;
    StepFixed(10);
    WalkerOf(p)->speed = {2, 0, 2};
    StepFixed(100);
    EXPECT_NEAR(Feet(p).x, 1.f, 0.01f);
    EXPECT_GT(Feet(p).z, 3.f);
    EXPECT_NEAR(Feet(p).y, 0.f, 0.01f);
    EXPECT_TRUE(ControllerOf(p)->isGrounded());
}

TEST_F(CharacterControllerTest, itsCapsuleStaysUprightWhenItsObjectTips) {
    GameObject* p = Person({0, 0, 0});
    p->GetComponent<Walker>()->SetEnabled(false);
    p->transform()->SetEulerAngles({0, 0, 90});  // lying on its side, centre at (-1, 0, 0)
    const Bounds b = ControllerOf(p)->bounds();
    EXPECT_NEAR(b.size().y, 2.f, 1e-3f);
    EXPECT_NEAR(b.size().x, 1.f, 1e-3f);
    auto hit = Physics::Raycast({-1, 5, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.f, 1e-3f);
}

TEST_F(CharacterControllerTest, aJumpIntoALowCeilingTouchesAbove) {
    Ground();
    Box("Ceiling", {0, 3, 0}, {10, 0.5f, 10}, false);  // underside at 2.75
    GameObject* p = Person({0, 0.1f, 0});
    StepFixed(5);
    WalkerOf(p)->jump = 6.f;
    WalkerOf(p)->flags.clear();
    StepFixed(30);
    EXPECT_TRUE(WalkerOf(p)->Touched(CollisionFlags::Above));
    EXPECT_LT(Feet(p).y + 2.f, 2.75f);
}

TEST_F(CharacterControllerTest, itsHitsNameWhatItRanIntoOncePerMoveAndCanPushBodies) {
    Ground();
    GameObject* crate = Ball("Crate", {1.6f, 0.5f, 0});
    GameObject* p = Person({0, 0.1f, 0});
    WalkerOf(p)->push = true;
    StepFixed(5);
    WalkerOf(p)->hits.clear();
    WalkerOf(p)->speed = {3, 0, 0};
    StepFixed(40);
    int crateHits = 0, groundHits = 0;
    for (const ControllerColliderHit& h : WalkerOf(p)->hits) {
        if (h.gameObject() == crate) {
            ++crateHits;
            EXPECT_EQ(h.rigidbody.get(), BodyOf(crate));
            EXPECT_LT(h.normal.x, -0.5f);  // facing back at the controller
            EXPECT_NEAR(h.moveDirection.x, 1.f, 1e-3f);
            EXPECT_EQ(h.controller.get(), ControllerOf(p));
        } else {
            ++groundHits;
            EXPECT_GT(h.normal.y, 0.99f);
        }
    }
    EXPECT_GT(crateHits, 0);
    EXPECT_LE(groundHits, 40);                          // the ground once per move at most
    EXPECT_GT(crate->transform()->position().x, 2.5f);  // shoved along
}

TEST_F(CharacterControllerTest, bodiesBounceOffItWithoutMovingIt) {
    Ground();
    GameObject* p = Person({0, 0.1f, 0});
    StepFixed(20);
    const Vector3 before = Feet(p);
    GameObject* ball = Ball("Ball", {3, 1, 0}, 0.3f);
    BodyOf(ball)->SetVelocity({-10, 0, 0});
    StepFixed(30);
    // Only its own push into the ground can slide it off the ball lying against it.
    EXPECT_LT(Vector3::Distance(Feet(p), before), 0.01f);
    EXPECT_GT(ball->transform()->position().x, 0.5f);  // never got into the capsule
}

TEST_F(CharacterControllerTest, itEntersAndLeavesATriggerOnceEach) {
    Ground();
    GameObject* zone = Box("Zone", {3, 1, 0}, {1, 2, 4}, false);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* p = Person({0, 0.1f, 0});
    auto* personLog = p->AddComponent<ContactLog>();
    WalkerOf(p)->speed = {3, 0, 0};
    StepFixed(120);
    EXPECT_GT(Feet(p).x, 5.f);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Person"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Person"), 1);
    EXPECT_EQ(personLog->Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(personLog->Count("TriggerExit:Zone"), 1);
}

// Standing still, each move ends where it began: the transform (and what hangs below it) is
// left alone, while everything the old same-place write did that anyone can see still holds.
TEST_F(CharacterControllerTest, standingStillLeavesItsTransformAloneYetWakesWhatLeansOnIt) {
    Ground();
    GameObject* p = Person({0, 0.1f, 0});
    GameObject* hips = GameObject::Create("Hips");
    hips->transform()->SetParent(p->transform());
    hips->transform()->SetLocalPosition({0, 1, 0});
    hips->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.3f, 0.3f, 0.3f}); });
    hips->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    GameObject* zone = Box("Zone", {0, 1, 0}, {3, 3, 3}, false);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    StepFixed(30);
    ASSERT_TRUE(ControllerOf(p)->isGrounded());

    const std::uint64_t feet = p->transform()->version(), bone = hips->transform()->version();
    const Vector3 at = Feet(p);
    zoneLog->lines.clear();
    StepFixed(10);
    EXPECT_EQ(p->transform()->version(), feet);
    EXPECT_EQ(hips->transform()->version(), bone);
    EXPECT_EQ(Feet(p), at);
    EXPECT_EQ(ControllerOf(p)->collisionFlags(), CollisionFlags::Below);
    EXPECT_EQ(ControllerOf(p)->velocity(), Vector3::zero);
    EXPECT_EQ(zoneLog->Count("TriggerStay:Person"), 10);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Person"), 0);

    // A box put to sleep beside the capsule wakes at the next step, as it did while the
    // still moves wrote the transform.
    GameObject* crate = Box("Crate", {1.07f, 0.5f, 0});
    StepFixed(5);
    BodyOf(crate)->Sleep();
    ASSERT_TRUE(BodyOf(crate)->IsSleeping());
    StepFixed();
    EXPECT_FALSE(BodyOf(crate)->IsSleeping());

    // Walking off writes again, and the hips follow.
    WalkerOf(p)->speed = {-1, 0, 0};
    StepFixed(5);
    EXPECT_LT(Feet(p).x, at.x - 0.05f);
    EXPECT_NEAR(hips->transform()->position().x, Feet(p).x, 1e-5f);
}

TEST_F(CharacterControllerTest, aControllerPutInsideAWallIsPushedOutByItsNextMove) {
    Ground();
    Box("Wall", {1.2f, 1.5f, 0}, {1, 3, 4}, false);  // face at x = 0.7
    GameObject* p = Person({0.5f, 0.1f, 0});         // capsule reaches x = 1.0
    StepFixed(5);
    EXPECT_LE(Feet(p).x, 0.7f - 0.5f + 1e-3f);
    EXPECT_TRUE(ControllerOf(p)->isGrounded());
}

TEST_F(CharacterControllerTest, ignoredLayersAreWalkedThrough) {
    Ground();
    GameObject* wall = Box("Wall", {2, 1.5f, 0}, {1, 3, 4}, false);
    wall->SetLayer(8);
    GameObject* p = Person({0, 0.1f, 0});
    p->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    WalkerOf(p)->speed = {3, 0, 0};
    StepFixed(100);
    EXPECT_GT(Feet(p).x, 4.f);
}

TEST_F(CharacterControllerTest, movingASwitchedOffControllerWarnsAndDoesNothing) {
    GameObject* p = Person({0, 0, 0});
    p->GetComponent<Walker>()->SetEnabled(false);
    auto* cc = ControllerOf(p);
    cc->SetEnabled(false);
    std::vector<std::string> warnings;
    Debug::messageReceived().Add([&](const std::string& text, LogType type) {
        if (type == LogType::Warning) warnings.push_back(text);
    });
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Feet(p), Vector3::zero);
    EXPECT_EQ(warnings.size(), 1u);
    cc->SetEnabled(true);
    EXPECT_EQ(cc->Move({Mathf::Infinity, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace

namespace {

// A body thrown at a person standing (or walking) on the ground: what the body hears, and
// that the person's own object hears no collision (it has its controller hits instead).
struct ControllerContactCase {
    const char* name;
    Vector3 from;        // where the ball starts
    Vector3 velocity;    // thrown at this, m/s
    Vector3 walk;        // the person's walking speed, m/s
    bool hits;           // the ball reaches the person
};

const ControllerContactCase kControllerContacts[] = {
    {"ballThrownAtTheChest", {3, 1.2f, 0}, {-10, 0, 0}, {0, 0, 0}, true},
    {"ballDroppedOnTheHead", {0, 2.9f, 0}, {0, -2, 0}, {0, 0, 0}, true},
    {"ballThrownAtSomeoneWalkingIntoIt", {4, 1.2f, 0}, {-8, 0, 0}, {2, 0, 0}, true},
    {"ballThrownPastMisses", {3, 1.2f, 2.f}, {-10, 0, 0}, {0, 0, 0}, false},
};

class ControllerContactTest : public CharacterControllerTest,
                              public testing::WithParamInterface<ControllerContactCase> {};

TEST_P(ControllerContactTest, theBodyHearsEnterStayAndExitWithTheControllerAsTheOtherSide) {
    const ControllerContactCase& c = GetParam();
    Ground();
    GameObject* p = Person({0, 0.1f, 0});
    auto* personLog = p->AddComponent<ContactLog>();
    StepFixed(10);
    WalkerOf(p)->speed = c.walk;
    GameObject* ball = Ball("Ball", c.from, 0.25f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    BodyOf(ball)->SetVelocity(c.velocity);
    BodyOf(ball)->SetUseGravity(false);
    StepFixed(25);
    // Then the person steps well away, so the pair ends.
    WalkerOf(p)->speed = {0, 0, 6};
    StepFixed(40);

    EXPECT_TRUE(std::none_of(personLog->lines.begin(), personLog->lines.end(),
                             [](const std::string& l) { return l.rfind("Collision", 0) == 0; }));
    if (!c.hits) {
        EXPECT_EQ(ballLog->Count("CollisionEnter:Person"), 0);
        return;
    }
    EXPECT_EQ(ballLog->Count("CollisionEnter:Person"), 1);
    EXPECT_EQ(ballLog->Count("CollisionExit:Person"), 1);
    ASSERT_FALSE(ballLog->collisions.empty());
    const Collision& first = ballLog->collisions.front();
    EXPECT_EQ(first.collider.get(), ControllerOf(p));
    EXPECT_EQ(first.rigidbody.get(), nullptr);
    // Seen from the ball: the person's velocity minus its own, before the step resolved it.
    const Vector3 expected = c.walk - c.velocity;
    EXPECT_NEAR(first.relativeVelocity.x, expected.x, 0.5f);
    EXPECT_NEAR(first.relativeVelocity.y, expected.y, 0.5f);
    ASSERT_GT(first.contactCount(), 0);
    EXPECT_GT(Vector3::Dot(first.GetContact(0).normal, first.relativeVelocity), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Table, ControllerContactTest, testing::ValuesIn(kControllerContacts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
