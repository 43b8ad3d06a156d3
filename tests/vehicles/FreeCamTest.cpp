/*
 * Checks a free-flying camera by feeding it key and mouse input, running fixed steps and reading
 * back its speed, position and pitch. Each test starts from a fresh camera with known tuning, and
 * some write the speed directly so that a single step gives an exact result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "vehicles/FreeCam.h"
#include "VehicleFixture.h"

namespace {

class FreeCamTest : public VehicleFixture {
protected:
    void SetUp() override {
        // The expected speeds below follow from these three values, so changing one means
        // reworking them.
        cam = GameObject::Create("Free Cam")->AddComponent<FreeCam>([](FreeCam& f) {
            f.AccelerationMod = 0.2f;
            f.DecelerationMod = 0.3f;
            f.MaximumMovementSpeed = 1.f;
        });
    }
    void Hold(std::vector<KeyCode> keys, bool down) {
        for (KeyCode k : keys) InputFeed::Key(k, down);
    }
    FreeCam* cam = nullptr;
};

TEST_F(FreeCamTest, aHeldKeyAcceleratesUpToTheTopSpeed) {
    Hold({KeyCode::W}, true);
    StepFixed(1);
    EXPECT_NEAR(cam->_moveSpeed.z, 0.2f, 1e-5f);
    StepFixed(10);
    EXPECT_NEAR(cam->_moveSpeed.magnitude(), 1.f, 1e-5f);
    // Two keys at once push along their diagonal, normalised.
    Hold({KeyCode::D}, true);
    // W is still down; clearing the speed isolates one push, 0.2 × 0.7071 ≈ 0.141 on each axis.
    cam->_moveSpeed = Vector3::zero;
    StepFixed(1);
    EXPECT_NEAR(cam->_moveSpeed.x, 0.2f * 0.70710678f, 1e-5f);
    EXPECT_NEAR(cam->_moveSpeed.z, 0.2f * 0.70710678f, 1e-5f);
}

TEST_F(FreeCamTest, oppositeKeysHeldTogetherDecelerate) {
    cam->_moveSpeed = {0.f, 0.f, 0.8f};
    Hold({KeyCode::W, KeyCode::S}, true);
    // 0.8 − 0.3 = 0.5, then 0.2, which is less than another 0.3.
    StepFixed(1);
    EXPECT_NEAR(cam->_moveSpeed.z, 0.5f, 1e-5f);
    StepFixed(1);
    EXPECT_NEAR(cam->_moveSpeed.z, 0.2f, 1e-5f);
    // Slower than the deceleration: exactly still.
    StepFixed(1);
    EXPECT_EQ(cam->_moveSpeed.z, 0.f);
}

TEST_F(FreeCamTest, itMovesBySmoothedSpeedInItsOwnAxesEachFrame) {
    cam->transform()->SetEulerAngles({0.f, 90.f, 0.f});
    // Matches the yaw set above, so both agree on the heading.
    cam->rotationHorizontal = 90.f;
    cam->_moveSpeed = {0.f, 0.f, 1.f};
    // With no key held, this keeps the target speed at 1 during the step.
    cam->DecelerationMod = 0.f;
    StepFixed(1);
    // Blended by 3·dt towards 1, then moved that far along its own forward (east).
    const float moved = 3.f * kStep;
    EXPECT_NEAR(cam->smoothSpeed.z, moved, 1e-5f);
    EXPECT_NEAR(cam->transform()->position().x, moved, 1e-4f);
    EXPECT_NEAR(cam->transform()->position().z, 0.f, 1e-4f);
}

TEST_F(FreeCamTest, thePitchIsClampedToTheMaximumAngle) {
    for (int i = 0; i < 10; ++i) {
        InputFeed::MouseDelta({0.f, 2000.f});
        StepFixed(1);
    }
    // SetUp leaves the limit alone, so 60 is the component's own setting.
    EXPECT_FLOAT_EQ(cam->_rotationX, 60.f);
}

}  // namespace
