/*
 * Drives the director through getting in, stunt mode and getting out, and checks which of the
 * car's helper components and HUD controls are on after each step. The fixture builds the HUD and
 * a flat ground, FittedCar adds the helpers to a test car, and GetIn hands that car to the
 * director. Most checks read the state straight after the call, without stepping a frame, so the
 * switching has to happen inside the call itself. The last test needs no driver and looks only at
 * what the chase rig takes from its target.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Slider.h"
#include "interface/HudFixture.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "vehicles/CameraControl.h"
#include "vehicles/FlipControl.h"
#include "vehicles/HoverMotor.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleBalance.h"
#include "vehicles/VehicleFixture.h"

// What the director switches on a car's assists, balance, air control and hover height as the
// player gets in, plays with stunt mode and gets out.

namespace {

constexpr float kStep = 0.02f;

class CarAssistsDirector : public HudFixture {
protected:
    // The jump-out button and the height slider start hidden, so finding them active later shows
    // that getting in revealed them. The slider is registered twice, as a component for its range
    // and value and as an object for showing and hiding.
    void SetUp() override {
        Time::SetFixedDeltaTime(kStep);
        AudioSystem::Get().UseSilent();
        BuildHud([this](UIManager& u) {
            GameObject* panel = Rect("Car Controls");
            u.CarControls = panel;
            u.FPSControls = Rect("FPS Controls");
            GameObject* jump = Rect("Jump Out", panel);
            jump->SetActive(false);
            u.jumpOutCarBtn = jump;
            GameObject* height = Rect("Hover Height", panel);
            height->SetActive(false);
            u.hoverSlider = height->AddComponent<Slider>();
            u.heightSlider = height;
            u.stuntImg = Picture("Stunt", panel);
        });
        hud->AddComponent<MobileInput>();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });
        Step();
    }

    // The test car fitted as the fleet fits every car: bridge, assist and air control off.
    TestCar FittedCar(bool balance) {
        // The assist and the optional balance start switched off, so a test that finds them on
        // knows that the director did it. The correction (4, 1, 4) is a recognisable value that
        // stunt mode must clear and later give back.
        TestCar c = BuildTestCar({.pos = {0, 1, 10}});
        c.root->AddComponent<MobileInputGet>([](MobileInputGet& m) { m.useAccelerometer = false; })->SetEnabled(false);
        c.root->AddComponent<VehicleAssist>()->SetEnabled(false);
        c.root->AddComponent<FlipControl>([](FlipControl& f) { f.rotationCorrection = {4, 1, 4}; });
        if (balance) c.root->AddComponent<VehicleBalance>()->SetEnabled(false);
        return c;
    }

    // The director enters whichever car carToDrive points to, so the bridge component must be set
    // before EnterCar.
    void GetIn(TestCar& c) {
        gm->carToDrive = c.root->GetComponent<MobileInputGet>();
        gm->EnterCar();
    }
};

TEST_F(CarAssistsDirector, gettingInSwitchesTheAssistAndBalanceOnAndGettingOutEverythingOff) {
    TestCar car = FittedCar(true);
    auto* assist = car.root->GetComponent<VehicleAssist>();
    auto* balance = car.root->GetComponent<VehicleBalance>();
    auto* flip = car.root->GetComponent<FlipControl>();
    GetIn(car);
    EXPECT_TRUE(assist->enabled());
    EXPECT_TRUE(balance->enabled());
    gm->ExitCar();
    EXPECT_FALSE(assist->enabled());
    EXPECT_FALSE(balance->enabled());
    EXPECT_FALSE(flip->enabled()) << "the air control goes off with the driver";
    // A car without a balance skips that step.
    TestCar plain = FittedCar(false);
    GetIn(plain);
    EXPECT_TRUE(plain.root->GetComponent<VehicleAssist>()->enabled());
    gm->ExitCar();
}

TEST_F(CarAssistsDirector, stuntModeFreesTheAirControlAndNormalModeRestoresIt) {
    TestCar car = FittedCar(false);
    auto* flip = car.root->GetComponent<FlipControl>();
    Step();  // the air control keeps its authored correction at start
    // Switched off by hand, so that the check after ActivateStunts can pass only if stunt mode
    // turns it on.
    flip->SetEnabled(false);
    GetIn(car);
    // Each call flips the mode and returns the new one: true for stunts, then false for normal
    // driving.
    ASSERT_TRUE(gm->ActivateStunts());
    EXPECT_TRUE(flip->enabled());
    EXPECT_EQ(flip->rotationCorrection, Vector3::zero) << "free to flip";
    ASSERT_FALSE(gm->ActivateStunts());
    EXPECT_FALSE(flip->enabled());
    EXPECT_EQ(flip->rotationCorrection, Vector3(4, 1, 4));
}

TEST_F(CarAssistsDirector, aHoverCarShowsItsHeightSliderAndSkipsTheTaxi) {
    TestCar car = FittedCar(false);
    car.vp->crazyTaxi = true;  // even flagged as the taxi
    GameObject* e = GameObject::Create("Engine");
    e->transform()->SetParent(car.root->transform(), false);
    // The pods come before the motor because its setup lists them as wheels. Their 1.5 lies inside
    // the motor's range of 1 to 4, so the slider can start there without being clamped.
    std::vector<HoverWheel*> pods;
    for (int i = 0; i < 2; ++i) {
        GameObject* p = GameObject::Create("Pod");
        p->transform()->SetParent(car.root->transform(), false);
        pods.push_back(p->AddComponent<HoverWheel>([](HoverWheel& w) { w.hoverDistance = 1.5f; }));
    }
    e->AddComponent<HoverMotor>([&](HoverMotor& m) {
        m.minHeight = 1;
        m.maxHeight = 4;
        for (HoverWheel* w : pods) m.wheels.push_back(w);
    });
    GetIn(car);
    ASSERT_EQ(gm->hoverWheels.size(), 2u);
    EXPECT_EQ(gm->hoverWheels[0].get(), pods[0]);
    GameObject* height = ui->heightSlider.get();
    EXPECT_TRUE(height->activeSelf());
    Slider* s = ui->hoverSlider.get();
    EXPECT_FLOAT_EQ(s->minValue, 1.f);
    EXPECT_FLOAT_EQ(s->maxValue, 4.f);
    EXPECT_FLOAT_EQ(s->value(), 1.5f) << "starts at the car's own height";
    EXPECT_TRUE(ui->jumpOutCarBtn->activeSelf()) << "the taxi branch did not run";
    s->SetValue(3.f);
    // Called by hand to carry the slider's new value to the wheels. Both pods are checked, since
    // one slider sets them all.
    ui->OnHoverChanged();
    for (const HoverWheel* w : pods) EXPECT_FLOAT_EQ(w->hoverDistance, 3.f);
    gm->ExitCar();
    EXPECT_FALSE(height->activeSelf());
}

// Nobody gets in here, so the assist is still switched off, and the rig has to find it on the
// target all the same.
TEST_F(CarAssistsDirector, theChaseRigTakesTheCarsAssistForItsDriftRoll) {
    TestCar car = FittedCar(false);
    CameraControl* rig = GameObject::Create("Rig")->AddComponent<CameraControl>();
    rig->SetTargets(car.root->transform(), {});
    EXPECT_EQ(rig->assist.get(), car.root->GetComponent<VehicleAssist>());
}

}  // namespace
