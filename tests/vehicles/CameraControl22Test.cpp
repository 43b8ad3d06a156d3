/*
 * Checks which views move the CameraControl22 rig, what it takes from a car on getting in, and how
 * field of view, shake and anchor tilt blend over physics steps. SetUp builds the car, its engine,
 * the mount and the rig; a test then calls SetTargets to give the rig its car, steps, and compares
 * the outcome with a worked-out blend or a resting pose.
 */
#include <gtest/gtest.h>

#include <string>

#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "shared/CameraAngle.h"
#include "vehicles/CameraControl22.h"
#include "vehicles/Motor.h"
#include "VehicleFixture.h"

namespace {

// The spare rig (rig → anchor → camera) behind the small test car with an engine whose boost
// flag the test sets, and a first-person mount in its cabin.
class CameraControl22Test : public VehicleFixture {
protected:
    void SetUp() override {
        Ground();
        car = Car({.pos = {0, 0.7f, 0}});
        GameObject* engineObj = GameObject::Create("Engine");
        engineObj->transform()->SetParent(car.root->transform(), false);
        motor = engineObj->AddComponent<Motor>();
        motor->SetEnabled(false);
        mount = GameObject::Create("FPV Mount")->transform();
        mount->SetParent(car.root->transform(), false);
        mount->SetLocalPosition({-0.35f, 0.6f, 0.1f});

        rig = GameObject::Create("Spare Camera Rig");
        // Well away from the car, so a view that leaves the rig alone can be told from one that
        // moves it; the top-down row expects this very point.
        rig->transform()->SetPosition({30.f, 10.f, 30.f});
        anchor = GameObject::Create("Cam Anchor")->transform();
        anchor->SetParent(rig->transform(), false);
        GameObject* camObj = GameObject::Create("Camera");
        camObj->transform()->SetParent(anchor, false);
        camera = camObj->AddComponent<Camera>([](Camera& c) { c.nearClipPlane = 0.1f; });
        cc = rig->AddComponent<CameraControl22>([&](CameraControl22& c) {
            c.iniHeight = 2.f;
            c.iniDist = 6.f;
            c.camAnchor = anchor;
        });
    }

    TestCar car;
    Motor* motor = nullptr;
    Transform* mount = nullptr;
    GameObject* rig = nullptr;
    Transform* anchor = nullptr;
    Camera* camera = nullptr;
    CameraControl22* cc = nullptr;
};

// A row sets at most one of the two flags; with both false the rig must not move at all.
struct ViewCase {
    const char* name;
    CameraAngle angle;
    bool chases;       // the rig ends behind the car
    bool onTheMount;   // the rig ends on the first-person mount
};

const ViewCase kViews[] = {
    {"farChases", CameraAngle::Far, true, false},
    {"firstPersonSitsOnTheMount", CameraAngle::FirstPerson, false, true},
    {"topDownStandsStill", CameraAngle::TopDown, false, false},
};

class CameraControl22Views : public CameraControl22Test, public testing::WithParamInterface<ViewCase> {};

TEST_P(CameraControl22Views, chasesOnlyInTheFarView) {
    cc->angle = GetParam().angle;
    cc->SetTargets(car.root->transform(), mount);
    StepFixed(150);
    // In the car's own frame a settled chase reads about (0, 2, -6): iniHeight above it and
    // iniDist behind.
    const Vector3 off = car.root->transform()->InverseTransformPoint(rig->transform()->position());
    const bool behind = std::fabs(off.x) < 0.1f && std::fabs(off.z + 6.f) < 0.2f && std::fabs(off.y - 2.f) < 0.2f;
    EXPECT_EQ(behind, GetParam().chases);
    const bool mounted = Vector3::Distance(rig->transform()->position(), mount->position()) < 1e-3f;
    EXPECT_EQ(mounted, GetParam().onTheMount);
    if (!GetParam().chases && !GetParam().onTheMount) {
        EXPECT_LT(Vector3::Distance(rig->transform()->position(), {30.f, 10.f, 30.f}), 1e-4f);
    }
}

// The row's name becomes part of the test's name, so names must differ and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CameraControl22Views, testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControl22Test, gettingInLeavesTheAnchorUntilted) {
    anchor->SetLocalRotation(Quaternion::identity);
    cc->SetTargets(car.root->transform(), mount);
    // Checked before any step runs, so the anchor's settling can't hide a tilt given by
    // SetTargets.
    EXPECT_LT(Quaternion::Angle(anchor->localRotation(), Quaternion::identity), 1e-4f);
    EXPECT_EQ(cc->motor.get(), motor);
    EXPECT_FLOAT_EQ(cc->distance, 6.f);
}

TEST_F(CameraControl22Test, hasNoBustedZoomAndBoostsEvenFromAbove) {
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->SetEnabled(false);
    gm->busted = true;
    cc->angle = CameraAngle::TopDown;
    cc->SetTargets(car.root->transform(), mount);
    motor->boosting = true;
    camera->fieldOfView = 60.f;
    StepFixed(1);
    // Blended towards 80 by 2·dt, busted or not, top down or not.
    EXPECT_NEAR(camera->fieldOfView, 60.f + 20.f * 2.f * kStep, 1e-3f);
    // Every step keeps 0.96 of the gap to 80, so after 101 steps about 0.3 of the 20 degrees is
    // left.
    StepFixed(100);
    EXPECT_GT(camera->fieldOfView, 75.f);
    // The shake keeps the camera within 5 cm of its place: no creep forward to (0, 0, 1).
    EXPECT_LT(camera->transform()->localPosition().magnitude(), 0.051f);
    motor->boosting = false;
    StepFixed(200);
    EXPECT_NEAR(camera->fieldOfView, 60.f, 0.1f);
    EXPECT_LT(camera->transform()->localPosition().magnitude(), 1e-3f);
    EXPECT_LT(Quaternion::Angle(camera->transform()->localRotation(), Quaternion::identity), 0.01f);
}

TEST_F(CameraControl22Test, theAnchorSettlesLevelWhenNotDrifting) {
    anchor->SetLocalRotation(Quaternion::Euler(-10.f, 0.f, 6.f));
    cc->SetTargets(car.root->transform(), mount);
    // At three per second a 0.02 s step keeps 0.94 of the tilt; 150 steps leave about a
    // ten-thousandth of it.
    StepFixed(150);
    EXPECT_LT(Quaternion::Angle(anchor->localRotation(), Quaternion::identity), 0.1f);
}

TEST_F(CameraControl22Test, theCarsOwnCameraOffsetsAddToTheRigsAndTheAnchorSettlesAtThreePerSecond) {
    // The offsets must be in place before SetTargets, which adds them up: 6 + 1.5 = 7.5 and 2 +
    // 0.5 = 2.5.
    car.vp->cameraDistanceChange = 1.5f;
    car.vp->cameraHeightChange = 0.5f;
    const Quaternion tilted = Quaternion::Euler(0.f, 0.f, 12.f);
    anchor->SetLocalRotation(tilted);
    cc->SetTargets(car.root->transform(), mount);
    EXPECT_FLOAT_EQ(cc->distance, 7.5f);
    EXPECT_FLOAT_EQ(cc->height, 2.5f);
    StepFixed(1);
    // One step covers 3 · 0.02 = 0.06 of the way, so 12 degrees of roll becomes about 11.3.
    const Quaternion once = Quaternion::Lerp(tilted, Quaternion::identity, 3.f * kStep);
    EXPECT_LT(Quaternion::Angle(anchor->localRotation(), once), 1e-3f);
}

}  // namespace
