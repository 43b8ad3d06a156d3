/*
 * Tests the vehicle debug tool's two reset keys and its fall limit on a car that SetUp leaves on
 * its side, sliding and with a damaged engine, so a reset has something to clear in pose, motion
 * and health. A reset spans two steps: the one inside Press starts it and the next finishes it,
 * which is why the tests step once more before they check the car.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/Motor.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleDebug.h"
#include "VehicleFixture.h"

namespace {

// The test car knocked over and rolling, its engine damaged, with the debug tool on it.
class VehicleDebugTest : public VehicleFixture {
protected:
    void SetUp() override {
        Ground();
        car = Car({.pos = {3.f, 2.f, 4.f}, .yaw = 30.f});
        GameObject* engineObj = GameObject::Create("Engine");
        engineObj->transform()->SetParent(car.root->transform(), false);
        motor = engineObj->AddComponent<Motor>();
        // The motor is here to carry a health value the resets can restore, so it need not run.
        motor->SetEnabled(false);
        car.root->AddComponent<VehicleDamage>([&](VehicleDamage& d) { d.damageParts = {engineObj->transform()}; });
        debug = car.root->AddComponent<VehicleDebug>([](VehicleDebug& d) {
            d.spawnPos = {-20.f, 1.f, 0.f};
            d.spawnRot = {0.f, 0.f, -1.f};
        });
        // One step first, so start-up is over before the pose, speed and health below are set by
        // hand.
        StepFixed(1);
        // The 90 degree roll lays the car on its side while the heading stays at 30, the value the
        // rotation test compares with.
        car.root->transform()->SetEulerAngles({0.f, 30.f, 90.f});
        car.rb->SetVelocity({4.f, 0.f, 6.f});
        car.rb->SetAngularVelocity({0.f, 0.f, 0.f});
        motor->health = 0.3f;
    }
    // Holds the key over exactly one frame and its physics step, so a single press is seen and
    // later steps find the key up.
    void Press(KeyCode k) {
        InputFeed::Key(k, true);
        StepFixed(1);
        InputFeed::Key(k, false);
    }
    TestCar car;
    Motor* motor = nullptr;
    VehicleDebug* debug = nullptr;
};

TEST_F(VehicleDebugTest, resetRotationStandsItUprightAMetreUpKeepingItsHeading) {
    const Vector3 before = car.root->transform()->position();
    Press(KeyCode::F5);  // "Reset Rotation": the sequence waits for the physics step
    EXPECT_TRUE(debug->resetting());
    StepFixed(1);
    EXPECT_FALSE(debug->resetting());
    const Vector3 e = car.root->transform()->eulerAngles();
    // DeltaAngle takes the short way round, so an angle of 359.9999 counts as almost 0 instead of
    // failing.
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, e.x), 0.f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, e.z), 0.f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(30.f, e.y), 0.f, 2.f);
    EXPECT_GT(car.root->transform()->position().y, before.y + 0.5f);
    EXPECT_LT(car.rb->angularVelocity().magnitude(), 1e-4f);
    // Only the level part of the velocity is checked, as gravity may already be pulling the car
    // down again.
    EXPECT_LT(Vector3(car.rb->velocity().x, 0.f, car.rb->velocity().z).magnitude(), 1e-3f);
    EXPECT_FLOAT_EQ(motor->health, 1.f);
}

TEST_F(VehicleDebugTest, resetPositionPutsItBackAtTheSpawnPointFacingTheSpawnDirection) {
    Press(KeyCode::F6);
    StepFixed(1);
    EXPECT_LT(Vector3::Distance(car.root->transform()->position(), {-20.f, 1.f, 0.f}), 0.05f);
    // spawnRot is a direction to face, not a set of Euler angles: (0, 0, -1) is Vector3::back.
    EXPECT_LT(Vector3::Angle(car.root->transform()->forward(), Vector3::back), 0.01f);
    EXPECT_LT(car.rb->angularVelocity().magnitude(), 1e-4f);
    EXPECT_FLOAT_EQ(motor->health, 1.f);
}

struct FallCase {
    const char* name;
    float y;
    bool reset;
};

const FallCase kFalls[] = {
    {"exactlyAtTheLimitStays", -10.f, false},
    {"justBelowTheLimitComesBack", -10.01f, true},
    {"farBelowComesBack", -300.f, true},
};

class VehicleDebugFalls : public VehicleDebugTest, public testing::WithParamInterface<FallCase> {};

TEST_P(VehicleDebugFalls, aFallBelowTenMetresPutsItBack) {
    EXPECT_FLOAT_EQ(debug->fallLimit, -10.f);
    // Without gravity or speed the car stays at the height it is given; otherwise the case at
    // exactly -10 would sink past the limit during the physics step.
    car.rb->SetUseGravity(false);
    car.rb->SetVelocity(Vector3::zero);
    // About 86 m from the spawn point, so the 0.05 m check below can pass only if the car was
    // moved back.
    car.root->transform()->SetPosition({50.f, GetParam().y, 50.f});
    Step(1, 0.f);  // a frame with no physics step: the fall is noticed where it was put
    // Finishes the reset that the frame before began.
    StepFixed(1);
    const bool back = Vector3::Distance(car.root->transform()->position(), {-20.f, 1.f, 0.f}) < 0.05f;
    EXPECT_EQ(back, GetParam().reset);
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleDebugFalls, testing::ValuesIn(kFalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleDebugTest, resetRotationOfACarOnItsRoofKeepsItsHeading) {
    for (float yaw : {30.f, 150.f, -100.f}) {
        car.root->transform()->SetEulerAngles({0.f, yaw, 180.f});  // wheels up
        // Heading is read from the forward vector, because an upside-down pose has more than one
        // Euler form: (0, 30, 180) is the same as (180, 210, 0).
        const Vector3 heading = Vector3::ProjectOnPlane(car.root->transform()->forward(), Vector3::up).normalized();
        Press(KeyCode::F5);
        StepFixed(1);
        EXPECT_GT(car.root->transform()->up().y, 0.999f) << yaw;
        EXPECT_LT(Vector3::Angle(car.root->transform()->forward(), heading), 2.f) << yaw;
    }
}

}  // namespace
