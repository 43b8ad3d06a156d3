#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleParent.h"

// The drift help's finer rules (steering to a drift angle, reversing, straightening, the push)
// and rolling back over by the stick, each measured against the same car without the assist
// so the tyres' own forces cancel out.

namespace {

class AssistRules : public VehicleFixture {
protected:
    AssistRules() { Ground(); }
    // One step of a car on the ground moving at `v` (world, the car faces +z) with its turn
    // stopped, with or without the assist; the body's velocity and spin after it.
    struct After {
        Vector3 v, w;
    };
    After Slide(bool assist, Vector3 v, const std::function<void(VehicleAssist&, VehicleParent&)>& set) {
        // Each run on the same spot from the same start, the last car gone, so the two runs
        // differ only by the assist.
        TestCar car = Car({.pos = {0, 0.62f, 0}});
        VehicleAssist* a = car.root->AddComponent<VehicleAssist>();
        a->downforce = 0.f;
        a->SetEnabled(false);
        StepFixed(40);
        a->SetEnabled(assist);
        car.rb->SetVelocity(v);
        car.rb->SetAngularVelocity(Vector3::zero);
        set(*a, *car.vp);
        StepFixed();
        const After after{car.rb->velocity(), car.rb->angularVelocity()};
        Object::Destroy(car.root);
        StepFixed();
        return after;
    }
};

struct DriftCase {
    const char* name;
    Vector3 velocity;  // world; the car faces +z, so also its local velocity
    std::function<void(VehicleAssist&, VehicleParent&)> set;
    Vector3 spinAccel;   // rad/s², car axes (the car faces +z), from the assist alone
    Vector3 pushAccel;   // m/s², car axes (x right, z forward), from the assist alone
};

// Spin assist 2 with spin speed 3 unless a row says otherwise; the default spin curve gives 0.4
// for a 4 m/s slide.
const DriftCase kDrifts[] = {
    // Reversing with the brake held (its stronger pedal pulls back): the wanted turn flips,
    // (−3 − 0) × 2 × 0.4.
    {"reversingOnTheBrakeTurnsTheOtherWay", {-4.f, 0, -6.f},
     [](VehicleAssist& a, VehicleParent& v) {
         a.driftSpinAssist = 2.f;
         a.driftSpinSpeed = 3.f;
         v.SetSteer(1.f);
         v.SetBrake(1.f);
     },
     {0, -2.4f, 0}, {}},
    // Half steering into a slide the same way aims for the full drift angle (−70°):
    // W = 3 × |v − t| = 3 × 1.4363, × 2 × 0.4. Half the angle would give 2.28.
    {"steeringWithTheSlideAimsForTheFullAngle", {4.f, 0, 10.f},
     [](VehicleAssist& a, VehicleParent& v) {
         a.driftSpinAssist = 2.f;
         a.driftSpinSpeed = 3.f;
         a.autoSteerDrift = true;
         v.SetSteer(0.5f);
     },
     {0, 3.447f, 0}, {}},
    // No steering and nearly straight (right · velocity 0.05): pulled straight, 0.05 × 100 × 2.
    {"aSmallSlideIsPulledStraight", {0.5f, 0, 10.f},
     [](VehicleAssist& a, VehicleParent&) {
         a.driftSpinAssist = 2.f;
         a.straightenAssist = true;
     },
     {0, 9.988f, 0}, {}},
    {"aSmallSlideInReverseIsPulledTheOtherWay", {0.5f, 0, -10.f},
     [](VehicleAssist& a, VehicleParent&) {
         a.driftSpinAssist = 2.f;
         a.straightenAssist = true;
     },
     {0, -9.988f, 0}, {}},
    // A real slide (right · velocity 0.29) is left to the spin assist, which wants no turn here.
    {"aWideSlideIsNotStraightened", {3.f, 0, 10.f},
     [](VehicleAssist& a, VehicleParent&) {
         a.driftSpinAssist = 2.f;
         a.straightenAssist = true;
     },
     {}, {}},
    // The push, reversing on the throttle in a slide to the left: |1 × 4 × 2 × (1 − 6 / 7.21)|
    // = 1.344 across the car and back along its nose with the reversing.
    {"thePushFollowsTheCarBackwardsWhenReversing", {-4.f, 0, -6.f},
     [](VehicleAssist& a, VehicleParent& v) {
         a.driftPush = 2.f;
         v.SetAccel(1.f);
     },
     {}, {1.344f, 0, -1.344f}},
    {"thePushFollowsTheNoseForwards", {-4.f, 0, 6.f},
     [](VehicleAssist& a, VehicleParent& v) {
         a.driftPush = 2.f;
         v.SetAccel(1.f);
     },
     {}, {1.344f, 0, 1.344f}},
    // Downforce 3 inverted in reverse at 10 m/s (half of it by the default curve): it lifts the
    // car instead and pitches it by the same amount.
    {"invertedDownforceLiftsAndPitchesInReverse", {0, 0, -10.f},
     [](VehicleAssist& a, VehicleParent&) {
         a.downforce = 3.f;
         a.invertDownforceInReverse = true;
     },
     {1.5f, 0, 0}, {0, 1.5f, 0}},
    {"invertedDownforcePressesGoingForwards", {0, 0, 10.f},
     [](VehicleAssist& a, VehicleParent&) {
         a.downforce = 3.f;
         a.invertDownforceInReverse = true;
     },
     {}, {0, -1.5f, 0}},
};

void PrintTo(const DriftCase& c, std::ostream* os) { *os << c.name; }

class DriftRule : public AssistRules, public testing::WithParamInterface<DriftCase> {};

TEST_P(DriftRule, addsItsTurnAndPush) {
    const DriftCase& c = GetParam();
    const After off = Slide(false, c.velocity, c.set);
    const After on = Slide(true, c.velocity, c.set);
    const Vector3 spin = (on.w - off.w) / kStep;
    EXPECT_NEAR(spin.x, c.spinAccel.x, 0.05f) << "pitch";
    EXPECT_NEAR(spin.y, c.spinAccel.y, 0.05f) << "yaw";
    EXPECT_NEAR(spin.z, c.spinAccel.z, 0.05f) << "roll";
    const Vector3 push = (on.v - off.v) / kStep;
    EXPECT_NEAR(std::fabs(push.x), std::fabs(c.pushAccel.x), 0.02f) << "across the car";
    EXPECT_NEAR(push.z, c.pushAccel.z, 0.02f) << "along the nose";
    EXPECT_NEAR(push.y, c.pushAccel.y, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, DriftRule, testing::ValuesIn(kDrifts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- rolling back over ---------------------------------------------------------------------

struct RollCase {
    const char* name;
    bool autoRoll, steerRoll;
    float steer;
    Vector3 nudge;   // velocity given on its roof, m/s
    bool rolled;     // detected as rolled over
    float rollSign;  // sign of the assist's roll about the car's forward axis (0: none)
};

const RollCase kRolls[] = {
    {"theStickRollsItRightOnAPositiveSteer", false, true, 1.f, {}, true, -1.f},
    {"theStickRollsItTheOtherWay", false, true, -1.f, {}, true, 1.f},
    {"withoutSteeringOnlyTheAutomaticRollActs", false, true, 0.f, {}, true, 0.f},
    {"movingFasterThanTheThresholdIsNotRolledOver", true, true, 1.f, {0, 0, 3.f}, false, 0.f},
};

void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class RollRule : public AssistRules, public testing::WithParamInterface<RollCase> {};

TEST_P(RollRule, turnsTheCarOnItsRoofAsAsked) {
    const RollCase& c = GetParam();
    bool rolled = false;
    auto roofed = [&](bool assist) {
        TestCar car = Car({.pos = {0, 0.6f, 0}});
        car.root->transform()->SetRotation(Quaternion::Euler(0, 0, 180.f));
        VehicleAssist* a = car.root->AddComponent<VehicleAssist>();
        a->downforce = 0.f;
        a->autoRollOver = c.autoRoll;
        a->steerRollOver = c.steerRoll;
        a->rollOverForce = 30.f;
        a->rollCheckDistance = 1.2f;
        a->rollSpeedThreshold = 1.f;
        a->SetEnabled(false);
        StepFixed(100);
        a->SetEnabled(assist);
        car.rb->SetVelocity(c.nudge);
        car.rb->SetAngularVelocity(Vector3::zero);
        car.vp->SetSteer(c.steer);
        StepFixed();  // the root reads the nudge
        const Vector3 before = car.root->transform()->InverseTransformDirection(car.rb->angularVelocity());
        StepFixed();
        if (assist) rolled = a->rolledOver;
        const float r = (car.root->transform()->InverseTransformDirection(car.rb->angularVelocity()) - before).z / kStep;
        Object::Destroy(car.root);
        StepFixed();
        return r;
    };
    const float roll = roofed(true) - roofed(false);
    EXPECT_EQ(rolled, c.rolled) << roll;
    if (c.rollSign == 0.f) {
        EXPECT_NEAR(roll, 0.f, 1.f);
    } else {
        EXPECT_GT(roll * c.rollSign, 15.f) << roll;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RollRule, testing::ValuesIn(kRolls),
                         [](const auto& info) { return std::string(info.param.name); });

// A hop shorter than the stiff time: back on the ground the rotation is loose again at once.
TEST_F(AssistRules, landingInsideTheStiffTimeLoosensTheRotationAtOnce) {
    TestCar car = Car({.pos = {0, 0.62f, 0}});
    car.rb->SetAngularDrag(0.5f);
    VehicleAssist* a = car.root->AddComponent<VehicleAssist>();
    a->angularDragOnJump = true;
    StepFixed(30);
    ASSERT_GT(car.vp->groundedWheels, 0);
    const Vector3 resting = car.root->transform()->position();
    car.root->transform()->SetPosition({0, 60, 0});
    StepFixed(3);
    ASSERT_EQ(car.rb->angularDrag(), 10.f);
    ASSERT_GT(a->angDragTime, 0.f);
    car.root->transform()->SetPosition(resting);
    car.rb->SetVelocity(Vector3::zero);
    for (int i = 0; i < 4 && car.vp->groundedWheels == 0; ++i) StepFixed();
    ASSERT_GT(car.vp->groundedWheels, 0);
    StepFixed();
    EXPECT_EQ(car.rb->angularDrag(), 0.5f);
    EXPECT_EQ(a->angDragTime, 20.f) << "wound up again for the next take-off";
}

}  // namespace
