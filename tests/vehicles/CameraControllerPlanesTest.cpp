#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Cursor.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "vehicles/PlaneFixture.h"

namespace {

// The plane camera on a flown plane held in the air and turned a little.
class PlaneCamera : public PlaneFixture {
protected:
    void SetUp() override {
        PlaneFixture::SetUp();
        plane = MakePlane();
        mount = GameObject::Create("Mount");
        mount->transform()->SetParent(plane->transform(), false);
        mount->transform()->SetLocalPosition({0.f, 3.f, 11.f});
        plane->lockedCameraPosition = mount->transform();
        Run(1);
        Fly(plane);
        plane->SetEnabled(false);  // the camera alone moves
        plane->transform()->SetPositionAndRotation({10.f, 200.f, 20.f}, Quaternion::Euler(0.f, 40.f, 0.f));
        rig = planeCam->cameraRig.get();
    }

    void Press(KeyCode key) { InputFeed::Key(key, true); }
    void Release(KeyCode key) { InputFeed::Key(key, false); }

    EasyAirplaneControls* plane = nullptr;
    GameObject* mount = nullptr;
    Transform* rig = nullptr;
};

TEST_F(PlaneCamera, lockedItRidesOnThePlaneAndEasesToTheMount) {
    Run(200);
    EXPECT_FALSE(planeCam->freeCamera);
    EXPECT_LT(Vector3::Distance(rig->position(), plane->transform()->position()), 1e-3f);
    EXPECT_LT(Quaternion::Angle(rig->rotation(), plane->transform()->rotation()), 0.5f);
    EXPECT_LT(Vector3::Distance(planeCam->transform()->position(), mount->transform()->position()), 0.05f);
    // Free look would start from here.
    EXPECT_NEAR(Mathf::DeltaAngle(planeCam->rigRotationY, 40.f), 0.f, 0.5f);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

TEST_F(PlaneCamera, toggleAndEscapeInOneFrameStayLocked) {
    Run(5);
    Press(KeyCode::C);
    Press(KeyCode::Escape);
    Run(1);
    Release(KeyCode::C);
    Release(KeyCode::Escape);
    EXPECT_FALSE(planeCam->freeCamera);
    Run(1);
    Press(KeyCode::C);
    Run(1);
    Release(KeyCode::C);
    EXPECT_TRUE(planeCam->freeCamera);
    Run(1);
    Press(KeyCode::Escape);
    Run(1);
    Release(KeyCode::Escape);
    EXPECT_FALSE(planeCam->freeCamera);
}

TEST_F(PlaneCamera, freeLookTurnsByTheCameraAxesOnlyWithoutTouchInput) {
    Run(100);
    Press(KeyCode::C);
    Run(1);
    Release(KeyCode::C);
    ASSERT_TRUE(planeCam->freeCamera);
    const float yaw = planeCam->rigRotationY, pitch = planeCam->rigRotationX;
    // Touch play: the axes leave the stored angles alone.
    Press(KeyCode::L);
    Press(KeyCode::I);
    Run(50);
    EXPECT_EQ(planeCam->rigRotationY, yaw);
    EXPECT_EQ(planeCam->rigRotationX, pitch);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    // Keyboard play: they turn the view.
    plane->enableMobileInput = false;
    Run(50);
    Release(KeyCode::L);
    Release(KeyCode::I);
    EXPECT_GT(planeCam->rigRotationY, yaw + 20.f);
    EXPECT_GT(planeCam->rigRotationX, pitch + 20.f);
    Run(100);
    // The camera settles 15 m behind the rig and the rig on the stored angles.
    EXPECT_LT(Vector3::Distance(planeCam->transform()->localPosition(), {0.f, 0.f, 15.f}), 0.05f);
    EXPECT_LT(Quaternion::Angle(rig->rotation(), Quaternion::Euler(planeCam->rigRotationX, planeCam->rigRotationY, 0.f)),
              1.f);
}

TEST_F(PlaneCamera, bustedItStopsFollowingAndRollsKeepingPitchAndYaw) {
    Run(100);
    const Vector3 rigAt = rig->position();
    const Vector3 before = planeCam->transform()->localEulerAngles();
    const float worldPitch = planeCam->transform()->eulerAngles().x;
    gm->busted = true;
    plane->transform()->SetPosition({300.f, 250.f, 20.f});
    Run(300);
    EXPECT_LT(Vector3::Distance(rig->position(), rigAt), 1e-3f);
    const Vector3 after = planeCam->transform()->localEulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(after.z, 10.f), 0.f, 0.3f);
    EXPECT_NEAR(Mathf::DeltaAngle(after.y, before.y), 0.f, 0.3f);
    EXPECT_NEAR(Mathf::DeltaAngle(after.x, worldPitch), 0.f, 0.3f);
    gm->busted = false;
}

// Locked behind a climbing plane, the stored angles are the rig's pitch and yaw; free look
// then eases the camera out to 15 m behind the rig at 3·dt, not in one jump.
TEST_F(PlaneCamera, lockedItStoresPitchAndYawAndFreeLookEasesOut) {
    plane->transform()->SetRotation(Quaternion::Euler(20.f, 40.f, 0.f));
    Run(200);
    EXPECT_NEAR(Mathf::DeltaAngle(planeCam->rigRotationX, 20.f), 0.f, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(planeCam->rigRotationY, 40.f), 0.f, 0.5f);
    const Vector3 from = planeCam->transform()->localPosition();
    Press(KeyCode::C);
    Run(1);
    Release(KeyCode::C);
    ASSERT_TRUE(planeCam->freeCamera);
    const float left = Vector3::Distance(planeCam->transform()->localPosition(), {0.f, 0.f, 15.f});
    const float before = Vector3::Distance(from, {0.f, 0.f, 15.f});
    EXPECT_GT(left, before * 0.9f);
    EXPECT_LT(left, before * 0.99f);
}

}  // namespace
