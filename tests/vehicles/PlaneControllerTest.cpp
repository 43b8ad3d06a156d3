/*
 * Drives a plane through virtual axes and a speed slider, then compares its rotation, its velocity
 * and the pose of its chase camera with values worked out by hand. The fixture hangs a
 * gravity-free body 100 m up and hands the controller its camera and slider. The tests set an
 * input, advance physics steps and read the transforms, so the number of fixed steps in a frame
 * matters as much as the frame's length.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Slider.h"
#include "vehicles/PlaneController.h"
#include "VehicleFixture.h"

namespace {

class PlaneControllerTest : public VehicleFixture {
protected:
    void SetUp() override {
        VirtualInput::RegisterAxis("Horizontal");
        VirtualInput::RegisterAxis("Vertical");
        GameObject* canvas = DefaultControls::CreateCanvas("HUD", {1280.f, 720.f});
        slider = DefaultControls::CreateSlider(canvas, "Speed");
        camera = GameObject::Create("Plane Camera")->transform();
        GameObject* body = GameObject::Create("Plane");
        body->transform()->SetPosition({0.f, 100.f, 0.f});
        body->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({8.f, 1.f, 6.f}); });
        // Without gravity the velocity changes only by what the controller does, which the
        // zero-slider test relies on.
        rb = body->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
        plane = body->AddComponent<PlaneController>([&](PlaneController& p) {
            p.cam = camera;
            p.speedSlider = slider;
            p.up = 10.f;
        });
    }
    Transform* me() const { return plane->transform(); }
    Slider* slider = nullptr;
    Transform* camera = nullptr;
    Rigidbody* rb = nullptr;
    PlaneController* plane = nullptr;
};

TEST_F(PlaneControllerTest, fullInputTurnsByUpDegreesPerPhysicsStep) {
    StepFixed(1);
    VirtualInput::SetAxis("Vertical", 1.f);
    StepFixed(1);
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, me()->eulerAngles().x), 10.f, 1e-3f);
    // Per step, not per second: half-length steps turn as far each.
    Time::SetFixedDeltaTime(0.01f);
    // A 0.02 s frame now holds two 0.01 s physics steps of 10 degrees each, which takes the pitch
    // from 10 to 30.
    Step(1, 0.02f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, me()->eulerAngles().x), 30.f, 1e-2f);
    VirtualInput::SetAxis("Vertical", 0.f);
    VirtualInput::SetAxis("Horizontal", -0.5f);
    const Quaternion before = me()->rotation();
    Step(1, 0.01f);
    // Half input rolls half as far, about its own forward axis.
    EXPECT_NEAR(Quaternion::Angle(before, me()->rotation()), 5.f, 1e-2f);
    // A roll leaves the forward axis where it was; pitch or yaw would have moved it.
    EXPECT_LT(Vector3::Angle(before * Vector3::forward, me()->forward()), 1e-2f);
}

TEST_F(PlaneControllerTest, theSliderSetsTheSpeedAlongTheNoseAndZeroLeavesItAlone) {
    // Half the slider gives 10 m/s along the nose, that is 20 times its value.
    slider->SetValue(0.5f);
    StepFixed(2);
    EXPECT_LT(Vector3::Distance(rb->velocity(), me()->forward() * 10.f), 1e-3f);
    slider->SetValue(0.f);
    rb->SetVelocity({1.f, 2.f, 3.f});
    StepFixed(2);
    EXPECT_LT(Vector3::Distance(rb->velocity(), {1.f, 2.f, 3.f}), 1e-3f);
}

TEST_F(PlaneControllerTest, theCameraEasesBehindAndAboveAndLooksAtThePlane) {
    StepFixed(1);
    // 20·dt of the way in one 0.02 s step.
    const Vector3 wanted = me()->position() - me()->forward() * 20.f + Vector3::up * 9.f;
    // The camera starts at the origin, so 0.4 of the way is simply 0.4 times the wanted position:
    // (0, 109, -20) gives (0, 43.6, -8).
    EXPECT_LT(Vector3::Distance(camera->position(), wanted * (20.f * kStep)), 1e-3f);
    // Each step leaves 0.6 of the remaining gap, so after 100 more nothing measurable is left.
    StepFixed(100);
    EXPECT_LT(Vector3::Distance(camera->position(), wanted), 1e-3f);
    EXPECT_LT(Vector3::Angle(camera->forward(), me()->position() - camera->position()), 0.01f);
}

TEST_F(PlaneControllerTest, aLongStepPutsTheCameraOnItsPlaceAndNoFurther) {
    // 20·dt is over 1 at 0.1 s: the ease is clamped, the camera does not overshoot.
    Time::SetFixedDeltaTime(0.1f);
    // One physics step of 0.1 s gives a factor of 2, held at 1, so the camera arrives in that
    // single step.
    Step(1, 0.1f);
    const Vector3 wanted = me()->position() - me()->forward() * 20.f + Vector3::up * 9.f;
    EXPECT_LT(Vector3::Distance(camera->position(), wanted), 1e-3f);
}

}  // namespace
