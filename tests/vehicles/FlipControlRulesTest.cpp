#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// Which axes the stop and correction torques leave alone (an axis the driver holds, a yaw at
// low speed), and the landing probe never taking the car's own parts for the ground.

namespace {

// The test car high in the air, no gravity or drag, so only air control turns it.
class AirRules : public VehicleFixture {
protected:
    FlipControl* Airborne(Vector3 euler, Vector3 angularVel, Vector3 velocity) {
        car = Car({.pos = {0, 150, 0}});
        car.root->transform()->SetRotation(Quaternion::Euler(euler));
        car.rb->SetUseGravity(false);
        car.rb->SetAngularDrag(0.f);
        car.rb->SetDrag(0.f);
        FlipControl* f = car.root->AddComponent<FlipControl>();
        StepFixed();
        car.rb->SetVelocity(velocity);
        car.rb->SetAngularVelocity(car.root->transform()->TransformDirection(angularVel));
        StepFixed();  // the root reads them before the next step's torques
        return f;
    }
    Vector3 SpinChange() {
        const Vector3 before = car.root->transform()->InverseTransformDirection(car.rb->angularVelocity());
        StepFixed();
        return (car.root->transform()->InverseTransformDirection(car.rb->angularVelocity()) - before) / kStep;
    }
    TestCar car;
};

struct AxisCase {
    const char* name;
    Vector3 euler, spin, velocity;  // the car's attitude, local spin (rad/s) and velocity (m/s)
    std::function<void(FlipControl&, VehicleParent&)> set;
    Vector3 expected;  // local angular acceleration, rad/s²
};

const AxisCase kAxes[] = {
    // Stop: yaw is damped only along a flight path faster than √5 m/s (here 10 × 2 × 1⁸).
    {"theStopLeavesYawAloneWhenSlow", {}, {0, 2.f, 0}, {0, 0, 2.f},
     [](FlipControl& f, VehicleParent&) { f.stopFlip = true; }, {}},
    {"theStopDampsYawAlongAFastFlightPath", {}, {0, 2.f, 0}, {0, 0, 5.f},
     [](FlipControl& f, VehicleParent&) { f.stopFlip = true; }, {0, -20.f, 0}},
    // Stop: an axis the driver pushes on keeps only the flip (free spin: input × power).
    {"theStopLeavesAHeldPitchToTheFlip", {}, {1.f, 0, 0}, {},
     [](FlipControl& f, VehicleParent& v) {
         f.stopFlip = true;
         f.flipPower = {5, 0, 0};
         f.freeSpinFlip = true;
         v.SetPitch(1.f);
     },
     {5.f, 0, 0}},
    // Correction: yaw only above a squared speed of 10 (damping −10 × 2, no travel across).
    {"theCorrectionLeavesYawAloneWhenSlow", {}, {0, 2.f, 0}, {0, 0, 3.f},
     [](FlipControl& f, VehicleParent&) { f.rotationCorrection = {0, 1, 0}; }, {}},
    {"theCorrectionDampsYawAtSpeed", {}, {0, 2.f, 0}, {0, 0, 5.f},
     [](FlipControl& f, VehicleParent&) { f.rotationCorrection = {0, 1, 0}; }, {0, -20.f, 0}},
    // Correction: a roll the driver holds is not turned back (no flip power, so nothing at all).
    {"theCorrectionLeavesAHeldRollAlone", {0, 0, 40.f}, {}, {},
     [](FlipControl& f, VehicleParent& v) {
         f.rotationCorrection = {0, 0, 4};
         v.SetRoll(1.f);
     },
     {}},
};

void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class AirAxis : public AirRules, public testing::WithParamInterface<AxisCase> {};

TEST_P(AirAxis, turnsOnlyTheAxesItShould) {
    const AxisCase& c = GetParam();
    FlipControl* f = Airborne(c.euler, c.spin, c.velocity);
    c.set(*f, *car.vp);
    const Vector3 change = SpinChange();
    // Within 0.3: the car has turned a little by the time it is measured.
    EXPECT_NEAR(change.x, c.expected.x, 0.3f);
    EXPECT_NEAR(change.y, c.expected.y, 0.3f);
    EXPECT_NEAR(change.z, c.expected.z, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Table, AirAxis, testing::ValuesIn(kAxes),
                         [](const auto& info) { return std::string(info.param.name); });

// A rolled car with a skid plate under its floor, far above flat ground: the probe looks past
// the plate (whose face would say the car is level already) to the ground, and rolls it back.
TEST_F(AirRules, theLandingProbeLooksPastTheCarsOwnParts) {
    GameObject* ground = GameObject::Create("Ground Below");
    ground->transform()->SetPosition({0, 130, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({60, 1, 60}); });
    FlipControl* f = Airborne({0, 0, 40.f}, {}, {});
    GameObject* plate = GameObject::Create("Skid Plate");
    plate->transform()->SetParent(car.root->transform(), false);
    plate->transform()->SetLocalPosition({0, -0.6f, 0});
    plate->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({3.f, 0.1f, 3.f}); });
    f->rotationCorrection = {0, 0, 4};
    // −rightDot × (1 − |forwardDot|) × 4 = −sin 40° × 4 against world up; 0 against the plate.
    EXPECT_NEAR(SpinChange().z, -std::sin(40.f * Mathf::Deg2Rad) * 4.f, 0.3f);
}

}  // namespace
