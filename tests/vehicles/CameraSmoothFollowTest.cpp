/*
 * Checks a rig that trails a helicopter's camera point, with a camera as its child. The fixture
 * places the helicopter, builds the rig and takes one step; the tests then move the helicopter by
 * hand and step again. OffAim measures how far the rig's facing is off, while the last test reads
 * the child camera's local pose.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/HeliFixture.h"

namespace {

class CameraSmoothFollowTest : public HeliFixture {
protected:
    void SetUp() override {
        HeliFixture::SetUp();
        BuildHeli({0, 30.f, 0}, false);
        // Kinematic, so gravity and forces leave the helicopter where a test puts it.
        body->SetIsKinematic(true);
        GameObject* rig = GameObject::Create("Heli Camera Rig");
        rig->transform()->SetPosition({20, 10, -40});
        GameObject* cam = GameObject::Create("Heli Camera");
        cam->transform()->SetParent(rig->transform(), false);
        follow = rig->AddComponent<CameraSmoothFollow>([&](CameraSmoothFollow& f) { f.target = heli->camTarget; });
        camera = cam->transform();
        StepFixed();
    }
    // Degrees between the rig's forward and the way to the helicopter.
    float OffAim() const {
        const Vector3 to = heli->transform()->position() - follow->transform()->position();
        return Vector3::Angle(follow->transform()->forward(), to);
    }

    CameraSmoothFollow* follow = nullptr;
    Transform* camera = nullptr;
};

TEST_F(CameraSmoothFollowTest, withoutSmoothingTheRigFacesTheHelicopterExactlyEveryStep) {
    follow->smoothRotation = false;
    for (int i = 0; i < 10; ++i) {
        heli->transform()->SetPosition(heli->transform()->position() + Vector3(1.f, 0.2f, 2.f));
        StepFixed();
        EXPECT_LT(OffAim(), 0.05f);
    }
}

// The rig keeps the helicopter's roll: its up follows the camera point's up, not the world's.
TEST_F(CameraSmoothFollowTest, theRigBanksWithTheHelicopter) {
    // Without smoothing one step is enough to take over the 30 degree roll; with it the rig would
    // turn just part of the way.
    follow->smoothRotation = false;
    heli->transform()->SetRotation(Quaternion::Euler(0.f, 0.f, 30.f));
    StepFixed();
    const Transform* rig = follow->transform();
    const Vector3 up = heli->camTarget->up();
    // The rig's up lies in the plane of the target's up and the rig's forward.
    EXPECT_NEAR(Vector3::Dot(rig->up(), Vector3::Cross(rig->forward(), up).normalized()), 0.f, 1e-3f);
    EXPECT_GT(Vector3::Dot(rig->up(), up), 0.8f);
    EXPECT_GT(Vector3::Angle(rig->up(), Vector3::up), 10.f);
}

TEST_F(CameraSmoothFollowTest, withSmoothingTheRigClosesItsShareOfTheTurnAndOfTheWay) {
    StepFixed(200);
    ASSERT_LT(OffAim(), 0.5f);
    heli->transform()->SetPosition({15.f, 32.f, 6.f});  // the helicopter (and its camera point) jump aside
    const Vector3 before = follow->transform()->position();
    const Quaternion turnedFrom = follow->transform()->rotation();
    const Vector3 goal = heli->camTarget->position();
    follow->FollowStep(kStep);
    // The part of the way covered in one step: 10 m left before and 9 m after would give 1 - 9 /
    // 10 = 0.1. The goal is read after the jump, so both distances are to the same point.
    const float share = 1.f - Vector3::Distance(follow->transform()->position(), goal) / Vector3::Distance(before, goal);
    EXPECT_NEAR(share, kStep * follow->damping, 1e-3f);
    // The aim is taken from where the rig stands after the step, because the move itself changes
    // the direction to the helicopter.
    const Quaternion want = Quaternion::LookRotation(heli->transform()->position() - follow->transform()->position(),
                                                     heli->camTarget->up());
    const float left = Quaternion::Angle(follow->transform()->rotation(), want);
    EXPECT_NEAR(left, (1.f - kStep * follow->rotationDamping) * Quaternion::Angle(turnedFrom, want), 0.05f);
}

TEST_F(CameraSmoothFollowTest, bustedTheRigHoldsAndItsCameraCreepsAndRollsAndSwitchingOffResetsIt) {
    gm->busted = true;
    const Vector3 held = follow->transform()->position();
    StepFixed(400);
    EXPECT_LT(Vector3::Distance(follow->transform()->position(), held), 1e-4f);
    EXPECT_GT(camera->localPosition().z, 1.5f);
    EXPECT_NEAR(camera->localEulerAngles().z, 10.f, 2.f);
    // The creep and the roll sit in the child camera's local pose, so switching the rig off has to
    // clear that pose or they would still be there at the next use.
    follow->gameObject()->SetActive(false);
    EXPECT_LT(camera->localPosition().magnitude(), 1e-6f);
    EXPECT_LT(Quaternion::Angle(camera->localRotation(), Quaternion::identity), 1e-3f);
}

}  // namespace
