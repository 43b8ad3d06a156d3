/*
 * Checks VehicleParent's inputs, burnout, reversing, wheel-group casting, centre of mass and
 * motion state, along with two helpers from F. Table rows hold a scenario and a hand-worked
 * result, and one parameterised body runs each row. The setter rows act on a bare component and
 * read it straight back with no physics step. The burnout and reversing tests settle a car on the
 * ground first, then force its velocity and pedals again before each step, because the step in
 * between changes the body's motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "VehicleFixture.h"
#include "vehicles/F.h"

namespace {

// ---- input setters -------------------------------------------------------------------------

struct SetterCase {
    // Becomes the suffix of the gtest name, so it must be unique within its table and use only
    // letters, digits and underscores.
    const char* name;
    // The calls inside run in order on a component that has never been stepped, and several rows
    // rely on state left by an earlier call.
    std::function<void(VehicleParent&)> act;
    std::function<float(const VehicleParent&)> read;
    float expected;
};

const SetterCase kSetters[] = {
    {"accelIsClampedToOne", [](VehicleParent& v) { v.SetAccel(2.f); }, [](auto& v) { return v.accelInput; }, 1.f},
    {"brakeIsClampedBothWays", [](VehicleParent& v) { v.SetBrake(-3.f); }, [](auto& v) { return v.brakeInput; }, -1.f},
    {"negativeThrottleIsTheBrakeWhateverTheArgument",
     [](VehicleParent& v) {
         v.accelAxisIsBrake = true;
         v.SetAccel(-0.6f);
         // The argument is 0, yet the brake must read 0.6, the size of the negative throttle.
         v.SetBrake(0.f);
     },
     [](auto& v) { return v.brakeInput; }, 0.6f},
    {"negativeThrottleIgnoresAFullBrakeArgument",
     [](VehicleParent& v) {
         v.accelAxisIsBrake = true;
         v.SetAccel(-0.6f);
         v.SetBrake(1.f);
     },
     [](auto& v) { return v.brakeInput; }, 0.6f},
    {"positiveThrottleGivesNoBrakeFromTheAxis",
     [](VehicleParent& v) {
         v.accelAxisIsBrake = true;
         v.SetAccel(0.8f);
         // A throttle of 0.8 has no negative part, so the expected brake is 0 even with a full
         // argument.
         v.SetBrake(1.f);
     },
     [](auto& v) { return v.brakeInput; }, 0.f},
    {"steerIsClamped", [](VehicleParent& v) { v.SetSteer(-5.f); }, [](auto& v) { return v.steerInput; }, -1.f},
    {"rollIsClamped", [](VehicleParent& v) { v.SetRoll(4.f); }, [](auto& v) { return v.rollInput; }, 1.f},
    {"handbrakeIsNeverNegative", [](VehicleParent& v) { v.SetEbrake(-1.f); }, [](auto& v) { return v.ebrakeInput; }, 0.f},
    {"aTouchOfHandbrakeParksFully",
     [](VehicleParent& v) {
         v.holdEbrakePark = true;
         // With parking enabled and the car still, 0.2 is raised to a full 1 instead of being
         // stored as it is.
         v.SetEbrake(0.2f);
     },
     [](auto& v) { return v.ebrakeInput; }, 1.f},
    {"aParkedHandbrakeStaysOnWhenReleased",
     [](VehicleParent& v) {
         v.holdEbrakePark = true;
         v.SetEbrake(0.2f);
         // Passing 0 is the driver letting go; the latch set by the call before must hold the
         // input at 1.
         v.SetEbrake(0.f);
     },
     [](auto& v) { return v.ebrakeInput; }, 1.f},
    {"parkingNeedsTheCarStill",
     [](VehicleParent& v) {
         v.holdEbrakePark = true;
         // Written by hand because no step runs here to work it out. At 3 the car counts as
         // moving, so the 0.2 below passes through unchanged.
         v.velMag = 3.f;
         v.SetEbrake(0.2f);
     },
     [](auto& v) { return v.ebrakeInput; }, 0.2f},
    {"throttleReleasesTheParkingLatch",
     [](VehicleParent& v) {
         v.holdEbrakePark = true;
         v.SetEbrake(0.2f);
         v.SetAccel(0.5f);
         // This release shows whether the latch has gone: without the throttle call, the same 0
         // reads back as 1 in the row for a released handbrake.
         v.SetEbrake(0.f);
     },
     [](auto& v) { return v.ebrakeInput; }, 0.f},
    {"reverseBrakeReleasesTheParkingLatch",
     [](VehicleParent& v) {
         v.holdEbrakePark = true;
         // Makes the brake pedal a way of driving off, so pressing it must drop the latch just as
         // the throttle does.
         v.brakeIsReverse = true;
         v.SetEbrake(0.3f);
         v.SetBrake(0.5f);
         v.SetEbrake(0.f);
     },
     [](auto& v) { return v.ebrakeInput; }, 0.f},
};

class SetterTest : public VehicleFixture, public testing::WithParamInterface<SetterCase> {};

TEST_P(SetterTest, storesWhatTheRulesSay) {
    VehicleParent* v = GameObject::Create("Root")->AddComponent<VehicleParent>();
    GetParam().act(*v);
    // The tolerance covers float rounding in values such as 0.6.
    EXPECT_NEAR(GetParam().read(*v), GetParam().expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, SetterTest, testing::ValuesIn(kSetters),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- burnout and reversing -----------------------------------------------------------------

struct BurnoutCase {
    const char* name;
    float forwardSpeed;  // held every step, m/s
    float throttle;
    float brake;
    // Worked out as throttle times (1 - |forwardSpeed| / 5) once both pedals are past the
    // threshold, otherwise 0.
    float expected;  // where the burnout settles
};

// At 2.5 m/s with full throttle the target is 1 * (1 - 2.5 / 5) = 0.5. The throttle of 0.95 starts
// a burnout and 0.85 does not, so these rows need changing if the threshold leaves that gap.
const BurnoutCase kBurnouts[] = {
    {"bothPedalsAtRestBuildTowardsTheThrottle", 0.f, 1.f, 1.f, 1.f},
    {"aPartThrottleBuildsTowardsItsMagnitude", 0.f, 0.95f, 0.95f, 0.95f},
    {"atFiveForwardTheTargetIsZero", 5.f, 1.f, 1.f, 0.f},
    {"atFiveBackwardTheTargetIsZero", -5.f, 1.f, 1.f, 0.f},
    {"halfwayToFiveHalvesIt", 2.5f, 1.f, 1.f, 0.5f},
    {"pedalsBelowTheThresholdNeverStartOne", 0.f, 0.85f, 1.f, 0.f},
};

class BurnoutTest : public VehicleFixture, public testing::WithParamInterface<BurnoutCase> {};

TEST_P(BurnoutTest, settlesWhereTheSpeedAndThrottleSay) {
    Ground();
    TestCar car = Car({.pos = {0, 0.45f, 0}});
    StepFixed(50);  // settle on the springs
    // Burnout builds up over many steps, so the same state is held for 150 of them before the
    // value is read.
    for (int i = 0; i < 150; ++i) {
        // Keeps the vertical velocity the springs produced; zeroing it would disturb the
        // suspension on every step.
        car.rb->SetVelocity({0, car.rb->velocity().y, GetParam().forwardSpeed});
        car.vp->SetAccel(GetParam().throttle);
        car.vp->SetBrake(GetParam().brake);
        StepFixed();
    }
    // A car off the ground has no burnout either, so without this the rows expecting 0 could pass
    // for the wrong reason.
    ASSERT_GT(car.vp->groundedWheels, 0);
    EXPECT_NEAR(car.vp->burnout, GetParam().expected, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, BurnoutTest, testing::ValuesIn(kBurnouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleFixture, burnoutNeedsAWheelOnTheGround) {
    TestCar car = Car({.pos = {0, 20, 0}});
    // Without gravity the car hangs at 20 m for all 50 steps and no wheel can touch anything.
    Physics::SetGravity(Vector3::zero);
    for (int i = 0; i < 50; ++i) {
        car.vp->SetAccel(1.f);
        car.vp->SetBrake(1.f);
        StepFixed();
    }
    EXPECT_EQ(car.vp->groundedWheels, 0);
    // Compared exactly, since the value must never have started to build.
    EXPECT_EQ(car.vp->burnout, 0.f);
}

TEST_F(VehicleFixture, brakeAsReverseSetsReversingAtLowSpeedAndForwardMotionClearsIt) {
    Ground();
    TestCar car = Car({.pos = {0, 0.45f, 0}});
    StepFixed(50);
    car.vp->brakeIsReverse = true;
    // Sets speed and pedal, then advances one step. The car and its reversing flag carry over
    // between calls, so the order of the calls below is part of the test.
    auto stepAt = [&](float forward, float brake) {
        car.rb->SetVelocity({0, car.rb->velocity().y, forward});
        car.vp->SetBrake(brake);
        StepFixed();
    };
    stepAt(0.f, 1.f);
    EXPECT_TRUE(car.vp->reversing);
    stepAt(-3.f, 0.f);  // rolling back off the brake keeps it
    EXPECT_TRUE(car.vp->reversing);
    stepAt(2.f, 1.f);  // above 1 m/s the brake brakes
    EXPECT_FALSE(car.vp->reversing);
    car.vp->brakeIsReverse = false;
    // The same standstill and full brake as the first call, which set the flag while
    // brakeIsReverse was on.
    stepAt(0.f, 1.f);
    EXPECT_FALSE(car.vp->reversing);
}

// ---- the wheel-check cycle -----------------------------------------------------------------

struct CycleCase {
    const char* name;
    // Zero leaves the wheels ungrouped, and the body then checks all of them on each step.
    int groups;
    // After each of the first steps: which groups (by index) had their wheels casting.
    std::vector<std::vector<bool>> casting;
};

// An inner list that is empty means every wheel must cast. With three groups the first step casts
// groups 0 and 1, and the turns then run 1, 2, 0, 1, so group 1 casts twice in a row at the start.
const CycleCase kCycles[] = {
    {"noGroupsEveryWheelChecksEveryStep", 0, {{}, {}, {}, {}}},
    {"aSingleGroupChecksEveryStep", 1, {{true}, {true}, {true}, {true}}},
    {"twoGroupsTakeTurns", 2, {{true, false}, {false, true}, {true, false}, {false, true}, {true, false}}},
    {"threeGroupsTakeTurnsAfterTheFirstStep",
     3,
     {{true, true, false}, {false, true, false}, {false, false, true}, {true, false, false}, {false, true, false},
      {false, false, true}, {true, false, false}}},
};

class WheelCycleTest : public VehicleFixture, public testing::WithParamInterface<CycleCase> {};

TEST_P(WheelCycleTest, castsTheGroupsInTurn) {
    Ground();
    TestCar car = Car({.pos = {0, 0.6f, 0}, .groups = GetParam().groups});
    for (size_t s = 0; s < GetParam().casting.size(); ++s) {
        // Step before reading: entry s describes the state after step s + 1.
        StepFixed();
        const std::vector<bool>& expected = GetParam().casting[s];
        if (expected.empty()) {
            for (Wheel* w : car.wheels) EXPECT_TRUE(w->getContact) << "step " << s + 1;
            continue;
        }
        for (int g = 0; g < GetParam().groups; ++g) {
            for (const Ref<Wheel>& w : car.vp->wheelGroups[g].wheels) {
                EXPECT_EQ(w->getContact, expected[g]) << "step " << s + 1 << " group " << g;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WheelCycleTest, testing::ValuesIn(kCycles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleFixture, aWheelOutOfTurnKeepsItsContactMovingWithTheBody) {
    Ground();
    TestCar car = Car({.pos = {0, 0.6f, 0}, .groups = 2});
    StepFixed(40);
    Wheel* resting = car.wheels[1];  // group 1: casting on odd steps after the first cycle
    EXPECT_TRUE(resting->grounded);
    // Only one of the two groups casts in a step, so counting four needs the other group's wheels
    // to keep the contact they found earlier.
    EXPECT_EQ(car.vp->groundedWheels, 4);
}

// ---- centre of mass ------------------------------------------------------------------------

TEST_F(VehicleFixture, centreOfMassDropsByThePairwiseAverageOfTheTravelsAndKeepsTheInertia) {
    // Serves as the control for the inertia check, placed 10 m away so that the two bodies do not
    // touch.
    TestCar twin = Car({.pos = {10, 5, 0}});
    Object::DestroyImmediate(twin.vp);  // the same body with no root to pin it
    TestCar car = Car({.pos = {0, 5, 0}});
    car.sus[0]->suspensionDistance = 0.2f;
    car.sus[1]->suspensionDistance = 0.4f;
    car.sus[2]->suspensionDistance = 0.6f;
    // Order matters in this running average: a plain mean of the three would be 0.4, so the
    // expected 0.45 tells the two apart. Dropping the last wheel also keeps its unset travel out
    // of the sum.
    car.vp->wheels.pop_back();  // three wheels: ((0.2 + 0.4) / 2 + 0.6) / 2 = 0.45
    car.vp->suspensionCenterOfMass = true;
    car.vp->centerOfMassOffset = {0, 0.1f, 0.2f};
    StepFixed();
    const Vector3 com = car.rb->centerOfMass();
    EXPECT_NEAR(com.x, 0.f, 1e-5f);
    // The offset raises the centre by 0.1 and the travels lower it by 0.45, which gives -0.35.
    EXPECT_NEAR(com.y, 0.1f - 0.45f, 1e-5f);
    EXPECT_NEAR(com.z, 0.2f, 1e-5f);
    // The tensor is pinned: a change of mass (a wheel knocked off, say) scales the twin's, not
    // this one's.
    const Vector3 pinned = car.rb->inertiaTensor();
    // Must be read before the masses change, as the last check measures the twin's shift from it.
    const Vector3 twinBefore = twin.rb->inertiaTensor();
    car.rb->SetMass(2000.f);
    twin.rb->SetMass(2000.f);
    StepFixed(3);
    const Vector3 after = car.rb->inertiaTensor();
    EXPECT_NEAR(after.x, pinned.x, pinned.x * 1e-4f);
    EXPECT_NEAR(after.y, pinned.y, pinned.y * 1e-4f);
    EXPECT_NEAR(after.z, pinned.z, pinned.z * 1e-4f);
    // Proves the new mass really does alter an unpinned tensor by over 1%; otherwise the unchanged
    // values above would show nothing.
    EXPECT_GT(std::fabs(twin.rb->inertiaTensor().x - twinBefore.x), twinBefore.x * 0.01f);
}

// ---- motion state --------------------------------------------------------------------------

TEST_F(VehicleFixture, aPositionThatIsNotANumberGoesToTheOriginWithItsLogLine) {
    TestCar car = Car({.pos = {3, 5, 3}});
    StepFixed();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only x is bad, but the whole position is expected to be reset, so y = 5 and z = 3 must not
    // survive.
    car.root->transform()->SetPosition({nan, 5, 3});
    StepFixed();
    EXPECT_TRUE(Logged("transform is NAN"));
    const Vector3 p = car.root->transform()->position();
    EXPECT_FALSE(std::isnan(p.x));
    // Allows for the little the car can move within the step that resets it.
    EXPECT_LT(p.magnitude(), 0.5f);
}

TEST_F(VehicleFixture, groundedWheelsAverageTheirNormalsAndLocalVelocityIsInVehicleAxes) {
    Ground();
    TestCar car = Car({.pos = {0, 0.45f, 0}, .yaw = 90.f});
    StepFixed(50);
    car.rb->SetVelocity({4, 0, 0});  // along the car's forward (it faces east)
    StepFixed();
    EXPECT_EQ(car.vp->groundedWheels, 4);
    EXPECT_NEAR(car.vp->wheelNormalAverage.y, 1.f, 1e-4f);
    // World +x is the car's forward after the 90 degree yaw, so the 4 m/s must show up on local z.
    // The margin leaves room for what the step takes off.
    EXPECT_NEAR(car.vp->localVelocity.z, 4.f, 0.2f);
    EXPECT_NEAR(car.vp->speed, 2.f * car.rb->velocity().magnitude(), 0.3f);
    EXPECT_NEAR(car.vp->upDot, 1.f, 1e-4f);
    // The ground-normal object looks along the normal with the car's forward as up.
    EXPECT_NEAR(car.vp->norm->forward().y, 1.f, 1e-4f);
}

// ---- helpers -------------------------------------------------------------------------------

struct MaxAbsCase {
    const char* name;
    std::vector<float> values;
    // Keeps the sign of the chosen element; it is not the magnitude.
    float expected;
};

// On a tie the first element stays, so {3, -3} gives 3 and a later equal magnitude must not
// replace it.
const MaxAbsCase kMaxAbs[] = {
    {"emptyIsZero", {}, 0.f},
    {"oneValue", {-0.5f}, -0.5f},
    {"keepsTheSign", {1.f, -3.f, 2.f}, -3.f},
    {"earliestWinsATie", {3.f, -3.f}, 3.f},
    {"earliestWinsANegativeTie", {-2.f, 2.f, 1.f}, -2.f},
};

class MaxAbsTest : public testing::TestWithParam<MaxAbsCase> {};

// Exact comparison works because the result is one of the inputs unchanged, or 0 for an empty
// list.
TEST_P(MaxAbsTest, picksTheLargestMagnitude) { EXPECT_EQ(F::MaxAbs(GetParam().values), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, MaxAbsTest, testing::ValuesIn(kMaxAbs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleFixture, topmostParentComponentIsTheHighestAncestorsAndNeverTheTransformItself) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    GameObject* d = GameObject::Create("D");
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(b->transform());
    d->transform()->SetParent(c->transform());
    // Components sit on A, C and D but not on B, so a search from D meets a nearer match on C
    // before the right one on A.
    VehicleParent* top = a->AddComponent<VehicleParent>();
    c->AddComponent<VehicleParent>();
    d->AddComponent<VehicleParent>();
    EXPECT_EQ(F::GetTopmostParentComponent<VehicleParent>(d->transform()), top);
    EXPECT_EQ(F::GetTopmostParentComponent<VehicleParent>(b->transform()), top);
    // A has a component of its own but no ancestors, so the starting transform must be left out of
    // the search.
    EXPECT_EQ(F::GetTopmostParentComponent<VehicleParent>(a->transform()), nullptr);
    EXPECT_EQ(F::GetTopmostParentComponent<Wheel>(d->transform()), nullptr);
    EXPECT_EQ(F::GetTopmostParentComponent<VehicleParent>(nullptr), nullptr);
}

}  // namespace
