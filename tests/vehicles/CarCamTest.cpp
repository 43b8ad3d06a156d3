/*
 * Checks an orbit rig that turns with the mouse and pulls its child camera in when something
 * blocks the view. The tests feed mouse movement or place a wall, step, and then read both the
 * component's stored values and the resulting transforms. Nothing but the rig and its camera is
 * needed, so no car is built.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "vehicles/CarCam.h"
#include "VehicleFixture.h"

namespace {

// An orbit rig at 2 m with its camera 5 m behind it.
class CarCamTest : public VehicleFixture {
protected:
    void SetUp() override {
        rig = GameObject::Create("Car Cam");
        rig->transform()->SetPosition({0.f, 2.f, 0.f});
        camObj = GameObject::Create("Camera");
        camObj->transform()->SetParent(rig->transform(), false);
        camObj->transform()->SetLocalPosition({0.f, 0.f, -5.f});
        // The camera is already a child here, because the component picks it up on creation; the
        // lambda sets the mode in time for the cursor lock.
        cc = rig->AddComponent<CarCam>([](CarCam& c) { c.wantedMode = CursorLockMode::Confined; });
    }
    // Euler angles can read 330 for a view tilted up by 30; DeltaAngle from 0 turns that into -30.
    float Pitch() const { return Mathf::DeltaAngle(0.f, rig->transform()->eulerAngles().x); }

    GameObject* rig = nullptr;
    GameObject* camObj = nullptr;
    CarCam* cc = nullptr;
};

TEST_F(CarCamTest, creationTakesTheFirstChildAndLocksTheCursorAsTheSceneSays) {
    EXPECT_EQ(cc->cam.get(), camObj->transform());
    EXPECT_EQ(cc->camStartPos, Vector3(0.f, 0.f, -5.f));
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Confined);
    EXPECT_FALSE(Cursor::visible());
}

TEST_F(CarCamTest, keepsTheViewPitchBetweenMinus30AndPlus50) {
    for (int i = 0; i < 30; ++i) {
        InputFeed::MouseDelta({0.f, 400.f});  // far up
        StepFixed(1);
    }
    // The stored angle itself stops at the limit, with the opposite sign to the pitch. If it ran
    // on past 30, turning back would first have to undo the excess.
    EXPECT_NEAR(cc->L.y, 30.f, 1e-4f);
    EXPECT_NEAR(Pitch(), -30.f, 1e-3f);
    for (int i = 0; i < 60; ++i) {
        InputFeed::MouseDelta({0.f, -400.f});  // far down
        StepFixed(1);
    }
    EXPECT_NEAR(cc->L.y, -50.f, 1e-4f);
    EXPECT_NEAR(Pitch(), 50.f, 1e-3f);
}

TEST_F(CarCamTest, theMouseIsSmoothedBeforeItTurnsTheRig) {
    InputFeed::MouseDelta({10.f, 0.f});  // 1 unit of "Mouse X"
    StepFixed(1);
    // Scaled by sensitivity × smoothing (10) and blended in by 1/smoothing: 5 degrees.
    EXPECT_NEAR(cc->smoothV.x, 5.f, 1e-4f);
    EXPECT_NEAR(cc->L.x, 5.f, 1e-4f);
    StepFixed(1);
    EXPECT_NEAR(cc->smoothV.x, 2.5f, 1e-4f);
    // With no new input the smoothed value halves and is added again: 5 + 2.5 = 7.5.
    EXPECT_NEAR(cc->L.x, 7.5f, 1e-4f);
}

TEST_F(CarCamTest, aWallOnTheViewLayersPullsTheCameraInAndAClearViewLetsItBack) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0.f, 2.f, -3.f});
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({6.f, 6.f, 0.2f}); });
    StepFixed(2);
    EXPECT_TRUE(cc->viewBlocked);
    // The wall is 0.2 m thick and centred at -3, so its near face is at -3 + 0.1 = -2.9.
    EXPECT_NEAR(cc->camTarPos.z, -2.9f, 1e-3f);
    StepFixed(60);
    EXPECT_NEAR(camObj->transform()->position().z, -2.9f, 0.05f);
    // A wall on a layer outside 0 and 3 does not block.
    wall->SetLayer(5);
    StepFixed(60);
    EXPECT_FALSE(cc->viewBlocked);
    EXPECT_NEAR(camObj->transform()->localPosition().z, -5.f, 0.01f);
}

}  // namespace
