#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleParent.h"

namespace {

class VehicleAssistTest : public VehicleFixture {
protected:
    VehicleAssist* Fit(TestCar& c) {
        c.rb->SetAngularDrag(0.5f);
        return c.root->AddComponent<VehicleAssist>();
    }
};

// ---- how much of the car is on the ground ----------------------------------------------------

struct GroundedCase {
    const char* name;
    int wheels, hoverWheels;
    bool hover;
    int grounded;
    float factor;
};

// A whole-number share: anything short of every wheel is 0; a hover car counts its pods.
const GroundedCase kGrounded[] = {
    {"allFourWheelsDown", 4, 0, false, 4, 1.f},
    {"oneWheelUp", 4, 0, false, 3, 0.f},
    {"noneDown", 4, 0, false, 0, 0.f},
    {"hoverCarOnAllItsPods", 0, 4, true, 4, 1.f},
    {"hoverCarWithAPodOffTheGround", 0, 4, true, 2, 0.f},
    {"neitherWheelsNorPods", 0, 0, true, 0, 0.f},
};

void PrintTo(const GroundedCase& c, std::ostream* os) { *os << c.name; }

class GroundedShare : public VehicleAssistTest, public testing::WithParamInterface<GroundedCase> {};

TEST_P(GroundedShare, isAWholeNumber) {
    const GroundedCase& c = GetParam();
    TestCar car = Car();
    VehicleAssist* a = Fit(car);
    car.vp->wheels.resize(static_cast<size_t>(c.wheels));
    car.vp->hoverWheels.resize(static_cast<size_t>(c.hoverWheels));
    car.vp->hover = c.hover;
    car.vp->groundedWheels = c.grounded;
    const float f = a->GroundedFactor();
    EXPECT_FALSE(std::isnan(f));
    EXPECT_EQ(f, c.factor);
}

INSTANTIATE_TEST_SUITE_P(Table, GroundedShare, testing::ValuesIn(kGrounded),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the ground assists ----------------------------------------------------------------------

// A car at speed in a slide to the left, steering right: the spin assist turns it to the
// right, until a wheel lifts (with basedOnWheelsGrounded). Measured against the same car
// without the assist, so the tyres' own turning cancels out.
TEST_F(VehicleAssistTest, theSpinAssistStopsAsSoonAsAWheelLifts) {
    Ground();
    float x = 0.f;
    auto yawRate = [&](bool assist, bool lift) {
        TestCar car = Car({.pos = {x += 10.f, 0.62f, 0}});
        VehicleAssist* a = Fit(car);
        a->SetEnabled(assist);
        a->basedOnWheelsGrounded = true;
        a->driftSpinAssist = 2.f;
        a->driftSpinSpeed = 3.f;
        a->driftSpinExponent = 0.5f;  // a fractional power of a negative slide must not be NaN
        a->downforce = 0.f;
        StepFixed(40);
        car.rb->SetVelocity({-4.f, 0, 10.f});
        car.rb->SetAngularVelocity(Vector3::zero);
        if (lift) {
            car.wheels[0]->getContact = false;  // keeps its last state: knock it off the ground
            car.wheels[0]->grounded = false;
        }
        car.vp->SetSteer(1.f);
        StepFixed();
        if (assist) {
            EXPECT_EQ(a->groundedFactor, lift ? 0.f : 1.f);
        }
        return car.rb->angularVelocity().y;
    };
    const float allDown = yawRate(true, false) - yawRate(false, false);
    const float oneUp = yawRate(true, true) - yawRate(false, true);
    EXPECT_FALSE(std::isnan(allDown));
    // (W − 0) × 2 × curve(√4 = 2) × 1 = 3 × 2 × 0.2 = 1.2 rad/s², one 0.02 s step.
    EXPECT_NEAR(allDown, 1.2f * kStep, 0.005f) << "turned into the slide's steering";
    EXPECT_NEAR(oneUp, 0.f, 1e-3f) << "a twentieth of that would be the tyres alone";
}

TEST_F(VehicleAssistTest, driftPushAndSpinDoNothingInTheAir) {
    auto flight = [&](bool assist) {
        TestCar car = Car({.pos = {assist ? 20.f : -20.f, 80, 0}});
        VehicleAssist* a = Fit(car);
        a->SetEnabled(assist);
        a->driftSpinAssist = 3.f;
        a->driftSpinSpeed = 3.f;
        a->driftPush = 2.f;
        a->downforce = 0.f;
        StepFixed();
        car.rb->SetVelocity({-4.f, 0, 10.f});
        car.rb->SetAngularVelocity(Vector3::zero);
        car.vp->SetSteer(1.f);
        car.vp->SetAccel(1.f);
        StepFixed(3);
        return std::pair(car.rb->velocity(), car.rb->angularVelocity());
    };
    const auto [v0, w0] = flight(false);
    const auto [v1, w1] = flight(true);
    EXPECT_LT(Vector3::Distance(v0, v1), 1e-4f);
    EXPECT_LT(Vector3::Distance(w0, w1), 1e-4f);
}

TEST_F(VehicleAssistTest, rotationStiffensForAFifthOfASecondAfterTakeOffWhileUpright) {
    Ground();
    TestCar car = Car({.pos = {0, 0.62f, 0}});
    VehicleAssist* a = Fit(car);
    a->angularDragOnJump = true;
    StepFixed(30);
    ASSERT_GT(car.vp->groundedWheels, 0);
    EXPECT_EQ(a->initialAngularDrag, 0.5f);
    car.root->transform()->SetPosition({0, 60, 0});
    int stiff = 0;
    for (int i = 0; i < 20; ++i) {
        StepFixed();
        if (car.vp->groundedWheels == 0 && car.rb->angularDrag() == 10.f) ++stiff;
    }
    // 20 hundredths at 2 per 0.02 s step; the first airborne step is the root's, one behind.
    EXPECT_GE(stiff, 9);
    EXPECT_LE(stiff, 10);
    EXPECT_EQ(car.rb->angularDrag(), 0.5f);
    // Taking off on its side: never stiff.
    car.root->transform()->SetPositionAndRotation({0, 0.62f, 0}, Quaternion::identity);
    StepFixed(30);
    car.root->transform()->SetPositionAndRotation({0, 60, 0}, Quaternion::Euler(0, 0, 80.f));
    for (int i = 0; i < 5; ++i) {
        StepFixed();
        EXPECT_EQ(car.rb->angularDrag(), 0.5f) << i;
    }
}

TEST_F(VehicleAssistTest, aCarOnItsRoofAtRestIsTorquedBackUntilAWheelTouches) {
    Ground();
    TestCar car = Car({.pos = {0, 0.6f, 0}});
    car.root->transform()->SetRotation(Quaternion::Euler(0, 0, 180.f));
    VehicleAssist* a = Fit(car);
    a->autoRollOver = true;
    a->rollOverForce = 40.f;
    a->rollCheckDistance = 1.2f;
    a->rollSpeedThreshold = 1.f;
    a->SetEnabled(false);
    StepFixed(100);
    ASSERT_LT(car.vp->upDot, -0.5f) << "resting on its roof";
    ASSERT_LT(car.vp->velMag, 0.1f);
    a->SetEnabled(true);
    int rolled = 0, steps = 0;
    while (car.vp->groundedWheels == 0 && steps < 300) {
        StepFixed();
        ++steps;
        if (a->rolledOver) ++rolled;
    }
    EXPECT_GT(rolled, 0);
    EXPECT_GT(car.vp->groundedWheels, 0) << "back on a wheel after " << steps << " steps";
    StepFixed(100);
    EXPECT_GT(car.vp->upDot, 0.95f);
    EXPECT_FALSE(a->rolledOver);
    // Without the assist it stays on its roof.
    TestCar other = Car({.pos = {10, 0.6f, 0}});
    other.root->transform()->SetRotation(Quaternion::Euler(0, 0, 180.f));
    StepFixed(200);
    EXPECT_LT(other.vp->upDot, -0.5f);
}

struct FallCase {
    const char* name;
    float vy;        // m/s, straight up (+) or down (−)
    bool upwards;    // applyFallLimitUpwards
    bool limited;    // pushed back by its own vertical speed, as an acceleration
};

// Limit 20 m/s.
const FallCase kFalls[] = {
    {"fallingTooFastIsSlowed", -30.f, false, true},
    {"fallingWithinTheLimitIsLeft", -15.f, false, false},
    {"risingIsLeftByDefault", 30.f, false, false},
    {"risingIsLimitedWhenAsked", 30.f, true, true},
};

void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class FallLimit : public VehicleAssistTest, public testing::WithParamInterface<FallCase> {};

TEST_P(FallLimit, holdsTheVerticalSpeed) {
    const FallCase& c = GetParam();
    TestCar car = Car({.pos = {0, 500, 0}});
    car.rb->SetUseGravity(false);
    car.rb->SetDrag(0.f);
    VehicleAssist* a = Fit(car);
    a->fallSpeedLimit = 20.f;
    a->applyFallLimitUpwards = c.upwards;
    a->downforce = 0.f;
    car.rb->SetVelocity({0, c.vy, 0});
    StepFixed();  // the root learns the speed
    const float before = car.rb->velocity().y;
    StepFixed();
    EXPECT_NEAR((car.rb->velocity().y - before) / kStep, c.limited ? -before : 0.f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, FallLimit, testing::ValuesIn(kFalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleAssistTest, pressesTheCarDownHarderTheFasterItGoes) {
    Ground();
    TestCar car = Car({.pos = {0, 0.62f, 0}});
    car.rb->SetUseGravity(false);
    VehicleAssist* a = Fit(car);
    a->downforce = 3.f;  // by the default curve: full at 20 m/s
    StepFixed(2);
    car.vp->groundedWheels = 4;
    car.rb->SetVelocity({0, 0, 10.f});
    StepFixed();
    car.root->transform()->SetPosition({0, 50, 0});  // off the ground: no downforce by default
    car.rb->SetVelocity({0, 0, 10.f});
    StepFixed();
    const float before = car.rb->velocity().y;
    StepFixed();
    EXPECT_NEAR(car.rb->velocity().y, before, 1e-4f) << "none in the air";
    a->applyDownforceInAir = true;
    const float before2 = car.rb->velocity().y;
    StepFixed();
    EXPECT_NEAR((car.rb->velocity().y - before2) / kStep, -3.f * 0.5f, 0.05f);
}

}  // namespace
