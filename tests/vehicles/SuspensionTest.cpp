/*
 * Builds a small test car, steps the physics a fixed number of times and checks what its
 * suspensions, wheels and steering then report. Tests that need contact lay a ground first, while
 * those about free travel, steering or presets hang the car 30 m up so that no wheel touches
 * anything. Values a test wants to control, such as travel or steer angle, are written after a
 * first step and read back after the next. The drive test follows one record from suspension to
 * wheel and the wheel's speed on its way back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VehicleFixture.h"
#include "vehicles/PropertyToggleSetter.h"
#include "vehicles/SuspensionPropertyToggle.h"

namespace {

// ---- springs -------------------------------------------------------------------------------

TEST_F(VehicleFixture, aChassisDroppedFromHalfAMetreSettlesAtItsRideHeight) {
    Ground();
    const TestCarShape shape;
    // Free wheel centre height plus half a metre.
    TestCar car = Car({.pos = {0, shape.radius + shape.suspensionDistance + 0.5f, 0}});
    StepFixed(250);
    // At rest the four springs carry gravity: 4 × springForce × (1 − compression) = g.
    const float compression = 1.f - 9.81f / (4.f * shape.springForce);
    // Compression is 1 for a spring at full length and 0 for one pressed to its stop, so a heavier
    // load gives a smaller number.
    for (Suspension* s : car.sus) EXPECT_NEAR(s->compression, compression, 0.03f);
    // The same sum as the free height used for the drop, with the suspension distance scaled by
    // compression: at compression 1 the two agree.
    const float rideHeight = shape.radius + shape.suspensionDistance * compression;
    EXPECT_NEAR(car.root->transform()->position().y, rideHeight, 0.02f);
    EXPECT_LT(car.rb->velocity().magnitude(), 0.02f);
    EXPECT_EQ(car.vp->groundedWheels, 4);
    // The rim rides with the spring: its centre one tyre radius above the ground.
    EXPECT_NEAR(car.wheels[0]->transform()->position().y, shape.radius, 0.03f);
}

struct ExtendCase {
    const char* name;
    float extendSpeed;
    float after;  // travel after one step in the air from 0.2
};

// One step covers extendSpeed × 0.02 of the way still left to 1, capped at the whole way: 20 gives
// 0.4, 5 gives 0.1, and 100 would give 2, so the wheel arrives at exactly 1.
const ExtendCase kExtends[] = {
    {"defaultDropsFortyPercentOfTheWayPerStep", 20.f, 0.2f + 0.8f * 0.4f},
    {"aSlowSpringDropsTenPercent", 5.f, 0.2f + 0.8f * 0.1f},
    {"aFastOneDropsAtOnce", 100.f, 1.f},
};

class ExtendTest : public VehicleFixture, public testing::WithParamInterface<ExtendCase> {};

TEST_P(ExtendTest, aLiftedWheelDropsAtExtendSpeed) {
    TestCar car = Car({.pos = {0, 30, 0}});
    StepFixed();
    for (Suspension* s : car.sus) s->extendSpeed = GetParam().extendSpeed;
    // Written after the first step, so the next one starts from a known 0.2 with nothing under the
    // wheel.
    for (Wheel* w : car.wheels) w->travelDist = 0.2f;
    StepFixed();
    EXPECT_NEAR(car.wheels[0]->travelDist, GetParam().after, 1e-4f);
    // The spring reads full length at once, even while the wheel's own travel is still on its way
    // down.
    EXPECT_EQ(car.sus[0]->compression, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Table, ExtendTest, testing::ValuesIn(kExtends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleFixture, aBottomedWheelWithoutAHardColliderGetsTheHardPush) {
    Ground();
    // Springs far too soft for the car: both bottom out; only one may push back hard.
    TestCarShape soft{.springForce = 0.5f, .hardColliders = false};
    // With a spring force of 0.5 the rest formula gives 1 − 9.81 / 2, about −3.9, which is below
    // 0, so these springs cannot carry the car. The two cars stand 10 m apart and differ only in
    // applyHardContactForce.
    soft.pos = {-5, 0.8f, 0};
    TestCar pushed = Car(soft);
    soft.pos = {5, 0.8f, 0};
    TestCar limp = Car(soft);
    for (Suspension* s : limp.sus) s->applyHardContactForce = false;
    StepFixed(150);
    // Compression stops at exactly 0; how far the wheel is pressed beyond that shows up as a
    // negative penetration instead.
    EXPECT_EQ(pushed.sus[0]->compression, 0.f);
    EXPECT_LT(pushed.sus[0]->penetration, 0.f);
    // The push holds the pushed car up out of the ground; the other sinks onto its body.
    EXPECT_GT(pushed.root->transform()->position().y, limp.root->transform()->position().y + 0.05f);
}

TEST_F(VehicleFixture, suspensionsOnTheLeftAreFlippedAndSpringsPointDown) {
    Ground();
    TestCar car = Car({.pos = {0, 0.6f, 0}});
    StepFixed();
    EXPECT_EQ(car.sus[0]->flippedSideFactor, -1.f);
    EXPECT_EQ(car.sus[1]->flippedSideFactor, 1.f);
    EXPECT_NEAR(car.sus[0]->springDirection.y, -1.f, 1e-5f);
}

TEST_F(VehicleFixture, withoutTheGroundNormalObjectTheSuspensionSaysSoAndDoesNothing) {
    TestCar car = Car({.pos = {0, 0.6f, 0}});
    StepFixed();
    // Destroyed at once rather than at the end of a frame, so the very next step already finds the
    // object gone.
    Object::DestroyImmediate(car.vp->norm->gameObject());
    StepFixed();
    EXPECT_TRUE(Logged("Norm Null is Suspension"));
}

// ---- property presets ----------------------------------------------------------------------

TEST_F(VehicleFixture, presetsSwitchThePropertiesAndCycleBackToTheFirst) {
    TestCar car = Car({.pos = {0, 30, 0}, .steering = true});
    using Prop = SuspensionToggledProperty::Properties;
    std::vector<Ref<SuspensionPropertyToggle>> toggles;
    // The position of a property in this list is the index that ToggleProperty and SetProperty
    // take: 0 steers, 1 drives, 2 is the skid-steer brake. The preset rows below use the same
    // order.
    for (Suspension* s : car.sus) {
        toggles.push_back(s->gameObject()->AddComponent<SuspensionPropertyToggle>([](SuspensionPropertyToggle& p) {
            p.properties = {{Prop::steerEnable, true}, {Prop::driveEnable, true}, {Prop::skidSteerBrake, false}};
        }));
    }
    PropertyToggleSetter* setter = car.root->AddComponent<PropertyToggleSetter>([&](PropertyToggleSetter& p) {
        p.steerer = car.steering;
        p.suspensionProperties = toggles;
        PropertyTogglePreset normal;
        // One row for each of the four wheels, matched to the toggles in the order they were
        // collected.
        normal.wheels.assign(4, {{true, true, false}});
        PropertyTogglePreset skid;
        skid.limitSteer = false;
        skid.wheels.assign(4, {{false, true, true}});
        p.presets = {normal, skid};
    });
    StepFixed();
    setter->ChangePreset(setter->currentPreset + 1);
    EXPECT_EQ(setter->currentPreset, 1);
    EXPECT_FALSE(car.sus[0]->steerEnabled);
    EXPECT_TRUE(car.sus[3]->skidSteerBrake);
    EXPECT_FALSE(car.steering->limitSteer);
    // Asks for preset 2 of a list of two, which wraps round to 0.
    setter->ChangePreset(setter->currentPreset + 1);
    EXPECT_EQ(setter->currentPreset, 0);
    EXPECT_TRUE(car.sus[0]->steerEnabled);
    EXPECT_FALSE(car.sus[3]->skidSteerBrake);
    // The first preset leaves limitSteer at its default, so switching back has to write that value
    // over the second preset's false.
    EXPECT_TRUE(car.steering->limitSteer);
    // One suspension on its own: an index past the end changes nothing.
    toggles[2]->ToggleProperty(0);
    EXPECT_FALSE(car.sus[2]->steerEnabled);
    toggles[2]->ToggleProperty(9);
    // Steering is off at this point, so an index pulled up to 0 instead of ignored would switch it
    // back on and fail the check below.
    toggles[2]->SetProperty(-1, true);
    EXPECT_FALSE(car.sus[2]->steerEnabled);
}

TEST_F(VehicleFixture, theDriveRecordPassesDownToTheWheelAndTheWheelSpeedComesBack) {
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    StepFixed();
    DriveForce* in = car.sus[2]->targetDrive.get();
    ASSERT_NE(in, nullptr);
    // The input is written before every step so that each one sees the same demand, whatever the
    // step itself leaves in the record.
    for (int i = 0; i < 60; ++i) {
        in->rpm = 600.f;
        in->torque = 0.05f;
        StepFixed();
    }
    const DriveForce* wheelDrive = car.wheels[2]->targetDrive.get();
    EXPECT_EQ(wheelDrive->rpm, 600.f);
    // Speed travels the other way: the wheel's turning comes back up into the record that the
    // suspension was given.
    EXPECT_GT(in->feedbackRPM, 20.f);
    EXPECT_GT(car.vp->localVelocity.z, 0.1f);  // one driven wheel pulls the car forwards
    EXPECT_TRUE(in->active);
    car.sus[2]->driveEnabled = false;
    StepFixed();
    EXPECT_FALSE(in->active);
}

// ---- steering ------------------------------------------------------------------------------

struct SteerCase {
    const char* name;
    float forward;  // m/s, held
    bool applyInReverse;
    float angle;  // where the steering settles for full lock
};

// The limit falls in a straight line from 1 at rest to 0.1 at 30 m/s and stays there: at 15 m/s it
// is 1 − 0.9 × 15 / 30 = 0.55. In reverse the same curve applies to the speed without its sign,
// unless applyInReverse is off.
const SteerCase kSteers[] = {
    {"atRestFullLock", 0.f, true, 1.f},
    {"atFifteenHalfway", 15.f, true, 0.55f},
    {"atThirtyATenth", 30.f, true, 0.1f},
    {"aboveThirtyStillATenth", 45.f, true, 0.1f},
    {"reversingAtThirtyATenth", -30.f, true, 0.1f},
    {"reversingWithoutTheLimitFullLock", -30.f, false, 1.f},
};

class SteerTest : public VehicleFixture, public testing::WithParamInterface<SteerCase> {};

TEST_P(SteerTest, isWeakerAtSpeed) {
    Physics::SetGravity(Vector3::zero);
    TestCar car = Car({.pos = {0, 30, 0}, .steering = true});
    car.steering->applyInReverse = GetParam().applyInReverse;
    // Velocity and steer input are renewed each step, and a hundred steps give the angle time to
    // ease to its limit.
    for (int i = 0; i < 100; ++i) {
        car.rb->SetVelocity({0, 0, GetParam().forward});
        car.vp->SetSteer(1.f);
        StepFixed();
    }
    EXPECT_NEAR(car.sus[0]->steerAngle, GetParam().angle, 0.01f);
    EXPECT_NEAR(car.sus[1]->steerAngle, GetParam().angle, 0.01f);
    EXPECT_EQ(car.sus[2]->steerAngle, 0.f);  // not steered
    // The wheel turns by the angle times its range (30°).
    EXPECT_NEAR(car.sus[1]->steerDegrees, 30.f * GetParam().angle, 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Table, SteerTest, testing::ValuesIn(kSteers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleFixture, aSuspensionWithSteeringDisabledReturnsStraightAtTheRate) {
    Physics::SetGravity(Vector3::zero);
    TestCar car = Car({.pos = {0, 30, 0}, .steering = true});
    StepFixed();
    car.sus[0]->steerAngle = 1.f;
    car.sus[0]->steerEnabled = false;
    // Full lock is requested on purpose: a suspension with steering disabled must head for 0
    // regardless of the input.
    car.vp->SetSteer(1.f);
    StepFixed();
    // steerRate 0.1 × inverse fixed-time factor 2 per step towards 0.
    EXPECT_NEAR(car.sus[0]->steerAngle, 0.8f, 1e-4f);
    StepFixed();
    // The step takes a fifth of what is left, 0.8 − 0.2 × 0.8 = 0.64; a constant rate would have
    // reached 0.6.
    EXPECT_NEAR(car.sus[0]->steerAngle, 0.64f, 1e-4f);
}

}  // namespace
