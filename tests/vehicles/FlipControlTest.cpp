#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/FlipControl.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleParent.h"

namespace {

// The test car high in the air (nothing under it for 100 m unless a test lays it), no drag,
// no gravity so only air control turns it.
class FlipControlTest : public VehicleFixture {
protected:
    FlipControl* Airborne(Vector3 euler = {}, Vector3 angularVel = {}, bool gravity = false) {
        car = Car({.pos = {0, 150, 0}});
        car.root->transform()->SetRotation(Quaternion::Euler(euler));
        car.rb->SetUseGravity(gravity);
        car.rb->SetAngularDrag(0.f);
        car.rb->SetDrag(0.f);
        FlipControl* f = car.root->AddComponent<FlipControl>();
        StepFixed();
        car.rb->SetAngularVelocity(car.root->transform()->TransformDirection(angularVel));
        StepFixed();  // the root reads this spin before the next step's torques
        return f;
    }
    // Local angular velocity change over one step, per second.
    Vector3 SpinChange() {
        const Vector3 before = car.root->transform()->InverseTransformDirection(car.rb->angularVelocity());
        StepFixed();
        return (car.root->transform()->InverseTransformDirection(car.rb->angularVelocity()) - before) / kStep;
    }
    TestCar car;
};

TEST_F(FlipControlTest, withCorrectionOffAnAirborneCarKeepsItsSpinButForFlipAndStop) {
    FlipControl* f = Airborne({0, 0, 40.f}, {0.5f, 0, 0});
    f->rotationCorrection = {4, 1, 4};
    f->rotCorrectionIni = f->rotationCorrection;
    // The correction turns a rolled car back upright.
    EXPECT_GT(std::fabs(SpinChange().z), 1.f);
    f->EnabeRC(false);
    EXPECT_EQ(f->rotationCorrection, Vector3::zero);
    car.rb->SetAngularVelocity(car.root->transform()->TransformDirection({0.5f, 0, 0}));
    StepFixed();
    EXPECT_LT(SpinChange().magnitude(), 0.01f) << "nothing else turns it";
    // The stop torque damps the spin without input, the more the more upright (rolled 40°
    // here: up · world up = cos 40°, to the power 10 − |w|, × 10); the flip turns it.
    f->stopFlip = true;
    EXPECT_NEAR(SpinChange().x, -0.5f * std::pow(std::cos(40.f * Mathf::Deg2Rad), 9.5f) * 10.f, 0.02f);
    f->stopFlip = false;
    f->flipPower = {5, 3, 5};
    f->freeSpinFlip = true;
    car.vp->SetPitch(1.f);
    EXPECT_NEAR(SpinChange().x, 5.f, 0.05f);
    f->EnabeRC(true);
    EXPECT_EQ(f->rotationCorrection, Vector3(4, 1, 4)) << "back as authored";
}

struct FlipCase {
    const char* name;
    float spin;      // rad/s about the car's right axis
    float input;     // pitch
    float expected;  // angular acceleration, rad/s²
};

// Flip power 5 on pitch, no free spin.
const FlipCase kFlips[] = {
    {"pushesWithTheSpin", 2.f, 1.f, 5.f},                // input × p − w × 0 × p
    {"brakesASpinTheOtherWayFirst", 3.f, -1.f, -15.f},   // −w × |p|
    {"turnsFreelyWhenTheSpinIsSlow", 0.8f, -1.f, -5.f},  // |w| ≤ 1: input × p
    {"halfInputDampsHalf", 2.f, 0.5f, 2.5f - 5.f},       // 0.5 × 5 − 2 × 0.5 × 5
    {"noInputDampsTheSpin", 2.f, 0.f, -10.f},            // −w × |p|
};

void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

class FlipTorque : public FlipControlTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTorque, followsThePitchInput) {
    const FlipCase& c = GetParam();
    FlipControl* f = Airborne({}, {c.spin, 0, 0});
    f->flipPower = {5, 0, 0};
    car.vp->SetPitch(c.input);
    EXPECT_NEAR(SpinChange().x, c.expected, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, FlipTorque, testing::ValuesIn(kFlips),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float slope;    // degrees, falling on the ground below rising to the car's right
    bool followsSlope;
};

// A level car falling onto a slope: ground that counts (normal · up ≥ 0.5) is matched by
// rolling; ground steeper than that is ignored and the level car left as it is.
const SlopeCase kSlopes[] = {
    {"gentleSlopeIsMatched", 25.f, true},
    {"steepSlopeIsIgnoredForWorldUp", 70.f, false},
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class LandingSlope : public FlipControlTest, public testing::WithParamInterface<SlopeCase> {};

TEST_P(LandingSlope, decidesWhichWayIsUp) {
    GameObject* ground = GameObject::Create("Slope");
    ground->transform()->SetPositionAndRotation({0, 140, 0}, Quaternion::Euler(0, 0, GetParam().slope));
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({60, 1, 60}); });
    FlipControl* f = Airborne();
    f->rotationCorrection = {0, 0, 4};
    const float roll = SpinChange().z;
    if (GetParam().followsSlope) {
        EXPECT_GT(std::fabs(roll), 0.5f) << "rolls to land flat on the slope";
    } else {
        EXPECT_LT(std::fabs(roll), 1e-3f) << "level already";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LandingSlope, testing::ValuesIn(kSlopes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlipControlTest, restsWhileAWheelTouchesOrWhileCrashingWhenToldTo) {
    Ground();
    car = Car({.pos = {0, 0.65f, 0}});
    car.rb->SetAngularDrag(0.f);
    FlipControl* f = car.root->AddComponent<FlipControl>([](FlipControl& fc) { fc.flipPower = {6, 6, 6}; });
    StepFixed(40);
    ASSERT_GT(car.vp->groundedWheels, 0);
    car.vp->SetPitch(1.f);
    car.vp->SetRoll(1.f);
    const Vector3 spin = car.rb->angularVelocity();
    StepFixed();
    EXPECT_LT((car.rb->angularVelocity() - spin).magnitude(), 0.05f) << "on the ground: no air control";

    FlipControl* g = Airborne({}, {});
    g->flipPower = {6, 0, 0};
    g->disableDuringCrash = true;
    car.vp->crashing = true;
    car.vp->SetPitch(1.f);
    EXPECT_LT(std::fabs(SpinChange().x), 1e-3f) << "crashing";
    g->disableDuringCrash = false;
    EXPECT_NEAR(SpinChange().x, 6.f, 0.05f);
    (void)f;
}

TEST_F(FlipControlTest, divesTheNoseAlongTheFlightPath) {
    FlipControl* f = Airborne();
    f->diveFactor = 2.f;
    car.rb->SetVelocity({0, 0, 50.f});
    StepFixed();
    car.rb->SetVelocity({0, 0, 50.f});
    // Pitching about the right axis tips the nose down: positive x.
    EXPECT_NEAR(SpinChange().x, 2.f * 0.5f, 0.05f);
}

}  // namespace
