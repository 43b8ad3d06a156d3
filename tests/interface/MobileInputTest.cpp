/*
 * Checks touch pedals first on their own and then as they reach a car. Two suites are tables: one
 * calls a setter and reads the field it stored into, the other lets a component start and reads
 * the global screen flags. The bridge tests build a HUD and a car for each test and let the car
 * settle on its springs. They then write to the pedals or the accelerometer feed, run fixed steps
 * and read the result from the car. The jump, the driver's animation and the change of rider on
 * the seat are tested on the same car.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/input/InputFeed.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "vehicles/VehicleFixture.h"

namespace {

// --- The pedal setters clamp to their ranges ----------------------------------------------

struct ClampCase {
    const char* name;
    std::function<void(MobileInput&, float)> set;
    std::function<float(const MobileInput&)> get;
    float given;
    float stored;
};

// Steering keeps the range -1 to 1, while throttle, brake and handbrake keep 0 to 1. A value past
// an end is stored as that end, so 7 on the brake becomes 1 and -0.5 becomes 0; inside the range,
// as with -0.4 on the steering, it must come through unchanged.
const ClampCase kClamps[] = {
    {"steerAboveOneStoresOne", &MobileInput::SetSteer, [](const MobileInput& m) { return m.steer; }, 2.f, 1.f},
    {"steerBelowMinusOneStoresMinusOne", &MobileInput::SetSteer, [](const MobileInput& m) { return m.steer; }, -3.f, -1.f},
    {"steerInRangeKept", &MobileInput::SetSteer, [](const MobileInput& m) { return m.steer; }, -0.4f, -0.4f},
    {"negativeThrottleStoresZero", &MobileInput::SetAccel, [](const MobileInput& m) { return m.accel; }, -1.f, 0.f},
    {"throttleAboveOneStoresOne", &MobileInput::SetAccel, [](const MobileInput& m) { return m.accel; }, 1.5f, 1.f},
    {"negativeBrakeStoresZero", &MobileInput::SetBrake, [](const MobileInput& m) { return m.brake; }, -0.5f, 0.f},
    {"brakeAboveOneStoresOne", &MobileInput::SetBrake, [](const MobileInput& m) { return m.brake; }, 7.f, 1.f},
    {"handbrakeAboveOneStoresOne", &MobileInput::SetEbrake, [](const MobileInput& m) { return m.ebrake; }, 2.f, 1.f},
    {"negativeHandbrakeStoresZero", &MobileInput::SetEbrake, [](const MobileInput& m) { return m.ebrake; }, -2.f, 0.f},
};

class MobileInputClamp : public EngineFixture, public testing::WithParamInterface<ClampCase> {};

TEST_P(MobileInputClamp, storesTheValueInsideItsRange) {
    MobileInput* in = GameObject::Create("HUD")->AddComponent<MobileInput>();
    GetParam().set(*in, GetParam().given);
    EXPECT_FLOAT_EQ(GetParam().get(*in), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Table, MobileInputClamp, testing::ValuesIn(kClamps),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The screen orientations allowed at start ------------------------------------------------

struct OrientationCase {
    const char* name;
    ScreenOrientation wanted;
    bool portrait, upsideDown, landscapeLeft, landscapeRight;
};

// Landscape left is the odd row: it also allows landscape right, while landscape right allows just
// itself.
const OrientationCase kOrientations[] = {
    {"landscapeLeftAllowsBothLandscapes", ScreenOrientation::LandscapeLeft, false, false, true, true},
    {"landscapeRightAllowsOnlyItself", ScreenOrientation::LandscapeRight, false, false, false, true},
    {"portraitAllowsOnlyItself", ScreenOrientation::Portrait, true, false, false, false},
    {"upsideDownAllowsOnlyItself", ScreenOrientation::PortraitUpsideDown, false, true, false, false},
    {"autoRotationAllowsAll", ScreenOrientation::AutoRotation, true, true, true, true},
};

class MobileInputOrientation : public EngineFixture, public testing::WithParamInterface<OrientationCase> {};

TEST_P(MobileInputOrientation, allowsTheTurnsTheWantedOrientationAsksFor) {
    const OrientationCase& c = GetParam();
    // The opposite of what the row wants, so every flag must be written.
    Screen::SetAutorotateToPortrait(!c.portrait);
    Screen::SetAutorotateToPortraitUpsideDown(!c.upsideDown);
    Screen::SetAutorotateToLandscapeLeft(!c.landscapeLeft);
    Screen::SetAutorotateToLandscapeRight(!c.landscapeRight);
    GameObject::Create("HUD")->AddComponent<MobileInput>([&](MobileInput& m) { m.screenRot = c.wanted; });
    Step();
    EXPECT_EQ(Screen::autorotateToPortrait(), c.portrait);
    EXPECT_EQ(Screen::autorotateToPortraitUpsideDown(), c.upsideDown);
    EXPECT_EQ(Screen::autorotateToLandscapeLeft(), c.landscapeLeft);
    EXPECT_EQ(Screen::autorotateToLandscapeRight(), c.landscapeRight);
    EXPECT_EQ(Screen::orientation(), c.wanted);
}

INSTANTIATE_TEST_SUITE_P(Table, MobileInputOrientation, testing::ValuesIn(kOrientations),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The bridge on a car ------------------------------------------------------------------

class MobileInputBridge : public VehicleFixture {
protected:
    // The ground must exist before the car settles on it. Nothing here hands the bridge its car or
    // its pedals; the first bridge test checks that it has found both by itself.
    void SetUp() override {
        Ground();
        GameObject* hud = GameObject::Create("HUD");
        ui = hud->AddComponent<UIManager>();
        pedals = hud->AddComponent<MobileInput>();
        car = Car();
        bridge = car.root->AddComponent<MobileInputGet>([](MobileInputGet& m) { m.useAccelerometer = false; });
        StepFixed(30);  // settle on the springs
    }

    // One layer with a single state is enough, because the tests read the parameters and not the
    // pose. The driver and the chair both use this graph, so it carries the parameters of both.
    static std::shared_ptr<AnimatorController> DriverGraph() {
        auto c = std::make_shared<AnimatorController>("Driver");
        c->AddFloat("speed");
        c->AddFloat("steer");
        c->AddBool("Boost");
        c->AddBool("Lean");
        c->AddLayer("Base").AddState("Sit");
        return c;
    }

    UIManager* ui = nullptr;
    MobileInput* pedals = nullptr;
    TestCar car;
    MobileInputGet* bridge = nullptr;
};

TEST_F(MobileInputBridge, copiesThePedalsIntoTheCarOnlyWhileEnabled) {
    EXPECT_EQ(bridge->vp.get(), car.vp);
    EXPECT_EQ(bridge->setter.get(), pedals);
    pedals->SetAccel(0.8f);
    pedals->SetSteer(-0.5f);
    pedals->SetBoost(true);
    StepFixed();
    EXPECT_FLOAT_EQ(car.vp->accelInput, 0.8f);
    EXPECT_FLOAT_EQ(car.vp->steerInput, -0.5f);
    EXPECT_TRUE(car.vp->boostButton);

    // The pedals still hold 0.8 here. A bridge that went on copying would write it over the zero,
    // so reading zero after the step shows that it has stopped.
    bridge->SetEnabled(false);
    car.vp->SetAccel(0.f);
    StepFixed();
    EXPECT_FLOAT_EQ(car.vp->accelInput, 0.f);
}

TEST_F(MobileInputBridge, tiltSteersOnlyWithTheAccelerometerOn) {
    InputFeed::AccelerometerAvailable(true);
    // With the option off this tilt must not reach the car. With it on and a factor of 2, the
    // sideways 0.5 gives a yaw of 1, and the -0.25 along z gives a pitch of 0.5, its sign turned.
    InputFeed::Accelerometer({0.5f, 0.f, -0.25f});
    StepFixed();
    EXPECT_FLOAT_EQ(car.vp->yawInput, 0.f);
    bridge->useAccelerometer = true;
    bridge->flipFactor = 2.f;
    StepFixed();
    EXPECT_FLOAT_EQ(car.vp->yawInput, 1.f);
    EXPECT_FLOAT_EQ(car.vp->pitchInput, 0.5f);
    bridge->ResetAccelerometerInput();
    EXPECT_FLOAT_EQ(car.vp->yawInput, 0.f);
    EXPECT_FLOAT_EQ(car.vp->pitchInput, 0.f);
}

TEST_F(MobileInputBridge, jumpsOnlyWithTheBackWheelOnTheGround) {
    // The velocity is read right before and right after the call with no step between, so gravity
    // and the springs can't enter the difference.
    const auto upKick = [&] {
        const float before = car.rb->velocity().y;
        bridge->Jump();
        return car.rb->velocity().y - before;
    };
    EXPECT_FLOAT_EQ(upKick(), 0.f);  // no back wheel

    bridge->backWheel = car.wheels[2];
    // The flag is set by hand and holds because no physics step runs before the jump reads it.
    car.wheels[2]->grounded = false;
    EXPECT_FLOAT_EQ(upKick(), 0.f);

    car.wheels[2]->grounded = true;
    EXPECT_NEAR(upKick(), 0.4f, 1e-3f);  // 400 N·s on 1000 kg
}

TEST_F(MobileInputBridge, theChairLeansWithTheNitroAndSkipsTheDriverPose) {
    GameObject* man = GameObject::Create("Driver");
    man->transform()->SetParent(car.root->transform(), false);
    Animator* driver = man->AddComponent<Animator>();
    driver->SetRuntimeAnimatorController(DriverGraph());
    Animator* chair = car.root->AddComponent<Animator>();
    chair->SetRuntimeAnimatorController(DriverGraph());
    bridge->man = man;
    bridge->pewChair = chair;
    bridge->ShowDriver(true);
    pedals->SetAccel(1.f);
    pedals->SetBoost(true);
    StepFixed(10);
    EXPECT_TRUE(chair->GetBool("Lean"));
    EXPECT_FLOAT_EQ(driver->GetFloat("speed"), 0.f);

    // With the chair taken away the same pedals now drive the driver's pose, which shows that the
    // chair was what held it back.
    bridge->pewChair = {};
    StepFixed(10);
    EXPECT_GT(driver->GetFloat("speed"), 0.3f);
}

TEST_F(MobileInputBridge, theDriverBracesInTheAirWithTheNitroReleased) {
    GameObject* man = GameObject::Create("Driver");
    man->transform()->SetParent(car.root->transform(), false);
    Animator* driver = man->AddComponent<Animator>();
    driver->SetRuntimeAnimatorController(DriverGraph());
    bridge->man = man;
    bridge->boostAnim = true;
    bridge->ShowDriver(true);
    StepFixed();
    EXPECT_FALSE(driver->GetBool("Boost"));
    // Three fixed steps are too few to fall 20 m, so no wheel touches the ground. The nitro was
    // not pressed, which means the flag comes from being in the air.
    car.root->transform()->SetPosition({0, 20, 0});
    StepFixed(3);
    EXPECT_EQ(car.vp->groundedWheels, 0);
    EXPECT_TRUE(driver->GetBool("Boost"));
}

TEST_F(MobileInputBridge, theSegwayRiderGivesWayToTheDriverAndComesBack) {
    GameObject* seat = GameObject::Create("Seat");
    seat->transform()->SetParent(car.root->transform(), false);
    // The parked rider is a sibling of the driver under the same seat, and the bridge is told
    // about the driver alone.
    GameObject* parked = GameObject::Create("Parked Rider");
    parked->transform()->SetParent(seat->transform(), false);
    GameObject* man = GameObject::Create("SegMan");
    man->transform()->SetParent(seat->transform(), false);
    man->SetActive(false);
    bridge->man = man;

    bridge->ShowDriver(true);
    EXPECT_TRUE(man->activeSelf());
    EXPECT_FALSE(parked->activeSelf());
    bridge->ShowDriver(false);
    bridge->ResetDriveInput();
    EXPECT_FALSE(man->activeSelf());
    EXPECT_TRUE(parked->activeSelf());
}

}  // namespace
