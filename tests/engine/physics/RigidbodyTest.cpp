/*
 * Steps a physics world in fixed 0.02 s ticks and compares rigid bodies with closed-form values or
 * with bounds on where they end up. A typical test builds its scene with the fixture's helpers,
 * steps it, changes something through the transform or the Rigidbody, then steps again before
 * reading the result. The early tests cover gravity, drag, force modes and explosions; later ones
 * cover teleports, kinematic motion, sleeping and waking, piles, and bodies or colliders added,
 * copied or switched off at run time. Three tests are driven by parameters: force modes, masses,
 * and ways of waking a sleeper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, gravityIsExactlyMinusNinePointEightOneUntilSet) {
    EXPECT_EQ(Physics::gravity().x, 0.f);
    // Compared exactly, not within a tolerance: the default has to be this very float.
    EXPECT_EQ(Physics::gravity().y, -9.81f);
    EXPECT_EQ(Physics::gravity().z, 0.f);
    Physics::SetGravity({0, -3, 0});
    EXPECT_EQ(Physics::gravity().y, -3.f);
}

TEST_F(RigidbodyTest, aSphereFallsAndRestsOnTheGroundAtItsRadius) {
    Ground();
    GameObject* ball = Ball("Ball", {0, 3, 0}, 0.5f);
    StepFixed(20);
    // After 20 steps free fall covers 9.81 · 0.02² · 210 = 0.82, so the ball should be near 2.18,
    // well under the bound and still above the ground.
    EXPECT_LT(ball->transform()->position().y, 2.6f);  // falling
    StepFixed(200);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(BodyOf(ball)->velocity().magnitude(), 0.f, 0.05f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RigidbodyTest, aBodyFallsAsGravitySaysInTheFirstSteps) {
    GameObject* box = Box("Box", {0, 10, 0});
    StepFixed(10);
    // v after n steps is n·g·dt; position integrates the new velocity each step.
    EXPECT_NEAR(BodyOf(box)->velocity().y, -9.81f * 0.2f, 1e-4f);
    // The distance is a sum over steps, 1 + 2 + ... + 10 = 55, not ½·g·t²: 9.81 · 0.0004 · 55 =
    // 0.216, so the box ends near 9.784. The continuous formula would give 0.196 and miss the
    // tolerance.
    const float fallen = 9.81f * kStep * kStep * (10 * 11 / 2.f);
    EXPECT_NEAR(box->transform()->position().y, 10.f - fallen, 1e-3f);
}

TEST_F(RigidbodyTest, dragScalesVelocityByOneOverOnePlusDragTimesStep) {
    GameObject* box = Box("Box", {0, 10, 0});
    Rigidbody* rb = BodyOf(box);
    rb->SetUseGravity(false);
    rb->SetDrag(2.f);
    rb->SetVelocity({10, 0, 0});
    StepFixed(1);
    // The divisor is 1 + 2 · 0.02 = 1.04, so 10 becomes about 9.615. Multiplying by 1 - drag · dt
    // would give 9.6 and fail.
    EXPECT_NEAR(rb->velocity().x, 10.f / (1.f + 2.f * kStep), 1e-4f);
}

TEST_F(RigidbodyTest, aDragOfThreeHundredHoldsABodyStill) {
    GameObject* box = Box("Box", {0, 10, 0});
    // Here drag times the step is 6, where a factor of 1 - drag · dt would be -5 and blow up.
    // Dividing by 7 after gravity adds 0.196 a step settles the fall at about 0.033 m/s, roughly
    // 0.033 m in the 50 steps, inside the 0.05 allowed.
    BodyOf(box)->SetDrag(300.f);
    StepFixed(50);
    EXPECT_GT(box->transform()->position().y, 9.95f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedDv;  // for a push of 4 on a 2 kg body over one 0.02 s step
};

// The four modes differ in whether they divide by mass and whether they multiply by the step:
// expected changes are 0.04, 0.08, 2 and 4 m/s. The 2 kg mass is what separates Force from
// Acceleration and Impulse from VelocityChange.
const ForceCase kForces[] = {
    {"forceIsNewtonsOverTheStep", ForceMode::Force, 4.f / 2.f * 0.02f},
    {"accelerationIgnoresMass", ForceMode::Acceleration, 4.f * 0.02f},
    {"impulseIsNewtonSeconds", ForceMode::Impulse, 4.f / 2.f},
    {"velocityChangeIsMetresPerSecond", ForceMode::VelocityChange, 4.f},
};

class ForceModeTest : public PhysicsFixture, public testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, changesVelocityAsTheModeSays) {
    GameObject* box = Box("Box", {0, 5, 0}, Vector3::one, true, 2.f);
    Rigidbody* rb = BodyOf(box);
    // Gravity is off so that the push is the only thing that changes the velocity.
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    StepFixed(1);
    rb->AddForce({4, 0, 0}, GetParam().mode);
    StepFixed(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedDv, 1e-5f);
    StepFixed(1);  // continuous modes last one step only
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedDv, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, ForceModeTest, testing::ValuesIn(kForces),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the body's mass; the results must come out the same for a light and a very
// heavy body.
class PointAccelerationTest : public PhysicsFixture, public testing::WithParamInterface<float> {};

TEST_P(PointAccelerationTest, givesTheSameLinearChangeAndATurnThroughTheInertia) {
    const float mass = GetParam();
    GameObject* box = Box("Box", {0, 5, 0}, {2, 1, 1}, true, mass);
    Rigidbody* rb = BodyOf(box);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    StepFixed(1);
    // Up at the right-hand end: spins about +z... in this left-handed world, about -z.
    rb->AddForceAtPosition({0, 10, 0}, {1, 5, 0}, ForceMode::Acceleration);
    StepFixed(1);
    EXPECT_NEAR(rb->velocity().y, 10.f * kStep, 1e-4f);
    // τ = r × (m·a) = (1,0,0) × (0,10m,0) = (0,0,10m); Izz of a 2x1 box = m(4+1)/12.
    const Vector3 inertia = rb->inertiaTensor();
    // The tolerance grows with the mass because the inertia does: about 0.417 for 1 kg and 417 for
    // 1000 kg.
    EXPECT_NEAR(inertia.z, mass * 5.f / 12.f, mass * 1e-3f);
    // Mass cancels out: 10m / (5m/12) · 0.02 = 0.48 rad/s for both parameters. If the torque were
    // built from the bare acceleration, without the mass, the heavy box would hardly turn.
    EXPECT_NEAR(rb->angularVelocity().z, 10.f * mass / inertia.z * kStep, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().x, 0.f, 1e-5f);
}

// The generator turns the mass into a test name, since a float printed as it is could contain
// characters not allowed there.
INSTANTIATE_TEST_SUITE_P(Masses, PointAccelerationTest, testing::Values(1.f, 1000.f),
                         [](const auto& info) { return info.param < 10 ? "one" : "thousand"; });

TEST_F(RigidbodyTest, explosionFallsOffWithDistanceAndStopsAtTheRadius) {
    GameObject* near = Box("Near", {2, 0, 0});
    GameObject* far = Box("Far", {4, 0, 0});
    GameObject* outside = Box("Outside", {6, 0, 0});
    for (GameObject* go : {near, far, outside}) BodyOf(go)->SetUseGravity(false);
    StepFixed(1);
    for (GameObject* go : {near, far, outside}) {
        // The velocities are read below without another step, so an impulse must show in the
        // velocity as soon as it is given.
        BodyOf(go)->AddExplosionForce(100.f, Vector3::zero, 5.f, 0.f, ForceMode::Impulse);
    }
    // Falloff is linear in the distance to the box's centre: 100 · (1 - 2/5) = 60 here and 100 ·
    // (1 - 4/5) = 20 for the next box. Measured to the near face, 1.5 away, it would be 70.
    EXPECT_NEAR(BodyOf(near)->velocity().x, 100.f * (1 - 2 / 5.f), 1e-3f);
    EXPECT_NEAR(BodyOf(far)->velocity().x, 100.f * (1 - 4 / 5.f), 1e-3f);
    EXPECT_EQ(BodyOf(outside)->velocity(), Vector3::zero);
    EXPECT_NEAR(BodyOf(near)->velocity().y, 0.f, 1e-5f);
}

TEST_F(RigidbodyTest, explosionUpwardsModifierLiftsWhatItPushes) {
    GameObject* box = Box("Box", {3, 0, 0});
    Rigidbody* rb = BodyOf(box);
    rb->SetUseGravity(false);
    StepFixed(1);
    rb->AddExplosionForce(50.f, Vector3::zero, 10.f, 3.f, ForceMode::Impulse);
    EXPECT_GT(rb->velocity().y, 0.f);
    // With the blast moved to (0, -3, 0) the box lies 3 across and 3 up from it, so both
    // components are equal whatever the falloff makes of the strength.
    EXPECT_NEAR(rb->velocity().y, rb->velocity().x, 1e-3f);  // blast point 3 below: 45 degrees
}

TEST_F(RigidbodyTest, writingTheTransformOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
    GameObject* box = Box("Box", {0, 5, 0});
    Rigidbody* rb = BodyOf(box);
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    StepFixed(1);
    box->transform()->SetPosition({20, 5, 0});
    StepFixed(1);
    // The step starts from the written position and then moves on by 1 · 0.02, giving 20.02. A
    // result of 20 would mean the teleport had cost the body its motion.
    EXPECT_NEAR(box->transform()->position().x, 20.f + kStep, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f);
}

TEST_F(RigidbodyTest, kinematicBodiesFollowTheirTransformAlsoAsChildrenOfAMovingParent) {
    GameObject* carrier = GameObject::Create("Carrier");
    GameObject* child = Box("Child", {0, 2, 0});
    child->transform()->SetParent(carrier->transform());
    BodyOf(child)->SetIsKinematic(true);
    StepFixed(5);
    EXPECT_NEAR(child->transform()->position().y, 2.f, 1e-5f);  // no gravity on it
    // Only the parent is written; the child's world position changes through the hierarchy, and
    // the body has to notice that too.
    carrier->transform()->SetPosition({5, 0, 0});
    StepFixed(1);
    // The ray asks the physics world rather than the transform, so it shows that the collider
    // itself went along. The box is centred at y = 2 with height 1, hence the hit at 2.5.
    auto hit = Physics::Raycast({5, 10, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), child);
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
}

TEST_F(RigidbodyTest, aKinematicBodyPushesADynamicOneItMovesInto) {
    Ground();
    GameObject* pusher = Box("Pusher", {0, 0.5f, 0});
    BodyOf(pusher)->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {1.2f, 0.5f, 0});
    StepFixed(5);
    // The faces start 0.2 apart. 25 moves of 0.04 take the pusher to x = 1 and its front face to
    // 1.5, so a crate pushed cleanly has its centre at 2 or beyond; the 1.9 bound leaves room for
    // slight overlap.
    for (int i = 0; i < 25; ++i) {
        BodyOf(pusher)->MovePosition(pusher->transform()->position() + Vector3{0.04f, 0, 0});
        StepFixed(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.f, 1e-4f);
    EXPECT_GT(crate->transform()->position().x, 1.9f);
}

TEST_F(RigidbodyTest, anInactiveObjectsBodyLeavesTheWorldAndReturnsAtItsTransformAtRest) {
    Ground();
    GameObject* box = Box("Box", {0, 3, 0});
    StepFixed(10);
    PhysicsWorld& world = engine().Service<PhysicsWorld>();
    // The ground is not counted: it has colliders but no Rigidbody.
    EXPECT_EQ(world.bodyCount(), 1);
    box->SetActive(false);
    EXPECT_EQ(world.bodyCount(), 0);
    EXPECT_FALSE(BodyOf(box)->inWorld());
    // Nothing hits it while it is away.
    auto hit = Physics::Raycast({0, 10, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "Ground");
    // Moved while out of the world, so on its return the body must take its pose from the
    // transform and not from where it left.
    box->transform()->SetPosition({10, 4, 0});
    const float yBefore = box->transform()->position().y;
    StepFixed(5);
    EXPECT_EQ(box->transform()->position().y, yBefore);  // not simulated
    box->SetActive(true);
    StepFixed(1);
    EXPECT_EQ(world.bodyCount(), 1);
    EXPECT_NEAR(box->transform()->position().x, 10.f, 1e-4f);
    // One step of gravity gives -0.196. Had the ten steps of falling before the switch-off been
    // remembered, it would be about -2.16.
    EXPECT_NEAR(BodyOf(box)->velocity().y, -9.81f * kStep, 1e-3f);  // started again from rest
}

TEST_F(RigidbodyTest, maxAngularVelocityDefaultsToSevenAndCapsTheSpin) {
    GameObject* box = Box("Box", {0, 5, 0});
    Rigidbody* rb = BodyOf(box);
    rb->SetUseGravity(false);
    EXPECT_EQ(rb->maxAngularVelocity(), 7.f);
    rb->SetAngularVelocity({0, 50, 0});
    StepFixed(1);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 7.f, 1e-3f);
}

TEST_F(RigidbodyTest, aSetInertiaTensorIsKeptWhenCollidersChange) {
    GameObject* box = Box("Box", {0, 5, 0});
    Rigidbody* rb = BodyOf(box);
    StepFixed(1);
    // Writing back the same value changes no number but marks the tensor as set by hand, which is
    // what must stop it being worked out again.
    rb->SetInertiaTensor(rb->inertiaTensor());
    const Vector3 kept = rb->inertiaTensor();
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(box->transform(), false);
    part->transform()->SetLocalPosition({3, 0, 0});
    part->AddComponent<BoxCollider>();
    StepFixed(1);
    // The new box 3 to the side would raise the inertia about y if it were recomputed, so exact
    // equality shows the set value held. After the reset the same box has to count.
    EXPECT_EQ(rb->inertiaTensor(), kept);
    rb->ResetInertiaTensor();
    StepFixed(1);
    EXPECT_GT(rb->inertiaTensor().y, kept.y * 2);
}

TEST_F(RigidbodyTest, pointVelocityAddsTheSpinAboutTheCentreOfMass) {
    GameObject* box = Box("Box", {0, 5, 0});
    Rigidbody* rb = BodyOf(box);
    rb->SetUseGravity(false);
    rb->SetCenterOfMass({0, -1, 0});
    StepFixed(1);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 4.f, 1e-4f);
    rb->SetVelocity({1, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    // The point lies at (1, 0, 0) from the centre of mass, which the offset put at (0, 4, 0).
    const Vector3 v = rb->GetPointVelocity({1, 4, 0});
    // ω × r = (0,2,0) × (1,0,0) = (0,0,-2).
    EXPECT_NEAR(v.x, 1.f, 1e-5f);
    EXPECT_NEAR(v.z, -2.f, 1e-5f);
}

TEST_F(RigidbodyTest, aSleepingBodyWakesWhenPushed) {
    Ground();
    GameObject* box = Box("Box", {0, 0.5f, 0});
    Rigidbody* rb = BodyOf(box);
    StepFixed(200);
    ASSERT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 300, 0});
    // Checked before any step: the push itself must wake the body, not the next simulation tick.
    EXPECT_FALSE(rb->IsSleeping());
    StepFixed(1);
    EXPECT_GT(rb->velocity().y, 0.f);
}

// Something moved beside a sleeping body wakes it, even before they touch: a platform
// lowered from under it, a kinematic body slid up to it, a second box set down next to it.
struct WakeCase {
    const char* name;
    int dynamicNeighbours;  // other loose boxes asleep far away (many take the other search)
    void (*move)(GameObject* ground, GameObject* mover);
};

// Both slides stop at x = 1.03, where the mover's face is at 0.53 and the sleeper's at 0.5. The
// gap of 0.03 means no contact can do the waking.
const WakeCase kWakes[] = {
    {"aStaticPlatformLoweredALittle", 0,
     [](GameObject* ground, GameObject*) { ground->transform()->SetPosition({0, -0.52f, 0}); }},
    {"aKinematicBodySlidUpBesideIt", 0,
     [](GameObject*, GameObject* mover) { mover->transform()->SetPosition({1.03f, 0.5f, 0}); }},
    {"aKinematicBodySlidUpAmongManyLooseBoxes", 60,
     [](GameObject*, GameObject* mover) { mover->transform()->SetPosition({1.03f, 0.5f, 0}); }},
};

class WakeTest : public PhysicsFixture, public testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, aSleepingBoxWakesWhenSomethingMovesBesideIt) {
    GameObject* ground = Ground();
    Rigidbody* rb = BodyOf(Box("Box", {0, 0.5f, 0}));
    GameObject* mover = Box("Mover", {6, 0.5f, 0}, Vector3::one, true);
    BodyOf(mover)->SetIsKinematic(true);
    std::vector<Rigidbody*> far;
    for (int i = 0; i < GetParam().dynamicNeighbours; ++i) {
        // Rows of 30, two apart in x and three in z, so these unit boxes do not touch each other;
        // the nearest row is 30 away from the box under test.
        far.push_back(BodyOf(Box("Far", {-40.f + 2.f * static_cast<float>(i % 30), 0.5f,
                                         30.f + 3.f * static_cast<float>(i / 30)})));
    }
    StepFixed(200);
    ASSERT_TRUE(rb->IsSleeping());
    GetParam().move(ground, mover);
    // A single step is allowed: waking has to come with the move, not some time later.
    StepFixed(1);
    EXPECT_FALSE(rb->IsSleeping());
    // Nothing moved beside the far boxes: they sleep on.
    for (Rigidbody* f : far) EXPECT_TRUE(f->IsSleeping());
}

INSTANTIATE_TEST_SUITE_P(Table, WakeTest, testing::ValuesIn(kWakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, aToppledPileOfBoxesSettlesAndFallsAsleep) {
    // Stacks offset every other level so they topple into each other, as a crash or a blast
    // leaves props; a pile left alone must stop costing a step.
    Ground();
    std::vector<Rigidbody*> bodies;
    for (int stack = 0; stack < 4; ++stack) {
        for (int level = 0; level < 12; ++level) {
            // Four stacks on a 2 by 2 grid, 1.5 apart. Levels are 1.02 apart for boxes of height
            // 1, so each starts with a small gap and not with an overlap the solver would push
            // out.
            const Vector3 at{(stack % 2) * 1.5f + (level % 2) * 0.1f, 0.5f + level * 1.02f, (stack / 2) * 1.5f};
            bodies.push_back(BodyOf(Box("Box", at)));
        }
    }
    StepFixed(750);  // 15 s
    int awake = 0;
    for (Rigidbody* rb : bodies) awake += !rb->IsSleeping();
    EXPECT_EQ(awake, 0);
}

TEST_F(RigidbodyTest, aPileToppledByAPushFallsAsleepAndStaysPut) {
    // Straight stacks knocked over sideways: the boxes come to rest leaning on each other,
    // and a pile that keeps creeping below the sleep speeds tips a box now and then, which
    // keeps all of it awake.
    Ground();
    std::vector<Rigidbody*> bodies;
    for (int stack = 0; stack < 4; ++stack) {
        for (int level = 0; level < 12; ++level) {
            const Vector3 at{(stack % 2) * 1.5f, 0.5f + level * 1.02f, (stack / 2) * 1.5f};
            bodies.push_back(BodyOf(Box("Box", at)));
        }
    }
    StepFixed(25);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Bodies were added stack by stack, 12 at a time, so the remainder is the level. The upper
        // half gets 3.2 m/s at level 6 up to 4.2 at level 11, shearing the stacks apart instead of
        // sliding them whole.
        const int level = static_cast<int>(i % 12);
        if (level >= 6) bodies[i]->AddForce({2.f + 0.2f * level, 0, 0.5f}, ForceMode::VelocityChange);
    }
    StepFixed(1000);  // 20 s
    float highest = 0;
    int awake = 0;
    for (Rigidbody* rb : bodies) {
        awake += !rb->IsSleeping();
        highest = std::max(highest, rb->position().y);
    }
    // The top boxes start at 0.5 + 11 · 1.02 = 11.72, so a highest centre under 8 proves the
    // stacks fell and the sleep check below is about a real heap.
    EXPECT_LT(highest, 8.f) << "the push should have knocked the stacks over";
    EXPECT_EQ(awake, 0);
    // Asleep means at rest: another 5 s moves nothing.
    std::vector<Vector3> at;
    for (Rigidbody* rb : bodies) at.push_back(rb->position());
    StepFixed(250);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_LT(Vector3::Distance(bodies[i]->position(), at[i]), 1e-4f) << "box " << i;
    }
}

TEST_F(RigidbodyTest, stacksOffsetEveryOtherLevelStandAndFallAsleep) {
    // Each box's centre is over the one below, so the stacks stand: whatever helps piles sleep
    // must not tip them over (friction anchors in the contacts did).
    Ground();
    std::vector<Rigidbody*> bodies;
    for (int stack = 0; stack < 4; ++stack) {
        for (int level = 0; level < 16; ++level) {
            const Vector3 at{stack * 1.5f + (level % 2) * 0.1f, 0.5f + level * 1.02f, 0};
            bodies.push_back(BodyOf(Box("Box", at)));
        }
    }
    StepFixed(300);  // 6 s
    int awake = 0;
    float highest = 0;
    for (Rigidbody* rb : bodies) {
        awake += !rb->IsSleeping();
        highest = std::max(highest, rb->position().y);
    }
    // Sixteen levels standing with their gaps closed put the top centre near 15.5; losing even one
    // level would bring it below 15.
    EXPECT_GT(highest, 15.f);
    EXPECT_EQ(awake, 0);
}

TEST_F(RigidbodyTest, aBoxAsleepOnTheGroundIsWokenByAHit) {
    Ground();
    GameObject* box = Box("Box", {0, 0.5f, 0});
    Rigidbody* rb = BodyOf(box);
    StepFixed(200);
    ASSERT_TRUE(rb->IsSleeping());
    GameObject* ball = Ball("Ball", {-3.f, 0.5f, 0}, 0.3f);
    BodyOf(ball)->SetMass(5.f);
    BodyOf(ball)->SetVelocity({10.f, 0, 0});
    bool woke = false;
    // The ball has 2.2 to cover before it touches, about 11 steps at 10 m/s. The loop ends at the
    // first waking, because the box might fall asleep again later.
    for (int i = 0; i < 50 && !woke; ++i) {
        StepFixed(1);
        woke = !rb->IsSleeping();
    }
    EXPECT_TRUE(woke);
    StepFixed(10);
    EXPECT_GT(box->transform()->position().x, 0.1f) << "the hit should have pushed it along";
}

TEST_F(RigidbodyTest, frozenAxesDoNotMove) {
    GameObject* box = Box("Box", {0, 5, 0});
    Rigidbody* rb = BodyOf(box);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY |
                       RigidbodyConstraints::FreezeRotation);
    // The impulse acts half a unit off the centre, so without the rotation freeze it would spin
    // the box as well as push it along z. Gravity is left on to test the frozen y.
    rb->AddForceAtPosition({0, 0, 5}, {0.5f, 5, 0}, ForceMode::Impulse);
    StepFixed(10);
    EXPECT_NEAR(box->transform()->position().y, 5.f, 1e-5f);
    EXPECT_GT(box->transform()->position().z, 0.f);
    EXPECT_EQ(box->transform()->rotation(), Quaternion::identity);
}

TEST_F(RigidbodyTest, aBodyAddedToAnObjectWithCollidersTakesThemAlong) {
    Ground();
    GameObject* crate = Box("Crate", {0, 3, 0}, Vector3::one, false);
    GameObject* lid = GameObject::Create("Lid");
    lid->transform()->SetParent(crate->transform(), false);
    lid->transform()->SetLocalPosition({0, 0.6f, 0});
    lid->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1, 0.2f, 1}); });
    StepFixed(5);
    // Colliders without a Rigidbody stay put, so exact equality is expected.
    EXPECT_EQ(crate->transform()->position().y, 3.f);
    crate->AddComponent<Rigidbody>();
    StepFixed(150);
    // Resting on its box, the lid riding on top.
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    auto hit = Physics::Raycast({0, 5, 0}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), lid);
    EXPECT_EQ(hit->rigidbody.get(), BodyOf(crate));
    // The hit names the lid as collider, but its rigidbody and transform are the crate's: the
    // transform reported is that of the body owning the collider.
    EXPECT_EQ(hit->transform.get(), crate->transform());
}

TEST_F(RigidbodyTest, massChangesAtRunTimeKeepTheMotion) {
    GameObject* box = Box("Box", {0, 5, 0});
    Rigidbody* rb = BodyOf(box);
    rb->SetUseGravity(false);
    rb->SetVelocity({2, 0, 0});
    StepFixed(1);
    rb->SetMass(50);
    rb->AddForce({50, 0, 0}, ForceMode::Impulse);
    StepFixed(1);
    // Velocity is kept, not momentum: 2 + 50/50 = 3. Keeping momentum through the change from 1 kg
    // to 50 kg would leave 0.04 + 1.
    EXPECT_NEAR(rb->velocity().x, 3.f, 1e-4f);
}

TEST_F(RigidbodyTest, aCopyOfALiveBodyIsABodyOfItsOwn) {
    Ground();
    GameObject* box = Box("Box", {0, 3, 0});
    StepFixed(10);
    // Copied in mid-fall, when the original already has a live body, so the copy must make its own
    // and not share it. Both then land, 5 apart.
    GameObject* copy = Object::Instantiate(box, {5, 3, 0}, Quaternion::identity);
    EXPECT_EQ(BodyOf(copy)->mass(), 1.f);
    StepFixed(150);
    EXPECT_EQ(engine().Service<PhysicsWorld>().bodyCount(), 2);
    EXPECT_NEAR(copy->transform()->position().x, 5.f, 0.01f);
    EXPECT_NEAR(copy->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
}

}  // namespace
