/*
 * Tests the director's work with cars: getting in and out, where the body lands, what the car
 * panel shows, jumping out, stunts, and the ordering of new vehicles. CarDirectorTest builds the
 * HUD, the ground and a parked car; a test then sets gm->carToDrive and calls the same toggle for
 * both ways. Tables cover the cases that depend on the car's pose, wheels, engine or equipment.
 * Many tests first set a widget to the opposite of the expected state, so that a check cannot pass
 * on a leftover. CarOrders adds templates that can be told apart, to show which one an order picks
 * and where it drops.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "director/MyPlayerPrefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "interface/HudFixture.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "player/Look.h"
#include "shared/HitRoutes.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/GasMotor.h"
#include "vehicles/VehicleFixture.h"

namespace {

// Fifty steps make one second, so the 3 s wait for the reset button is 150 steps.
constexpr float kStep = 0.02f;

// The world and HUD of the director's tests, the car panel's widgets, a ground and a parked
// test car with its input bridge (off, as every parked car's is) and a door zone.
class CarDirectorTest : public HudFixture {
protected:
    void SetUp() override {
        // Keeps the text of each message from here on; the jump test looks through it for the
        // launch velocity.
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
        // The fixed step equals the frame time used by StepFixed, so one frame advances physics by
        // one step.
        Time::SetFixedDeltaTime(kStep);
        AudioSystem::Get().UseSilent();
        BuildHud([this](UIManager& u) {
            carPanel = Rect("Car Controls");
            carPanel->SetActive(false);
            u.CarControls = carPanel;
            u.FPSControls = Rect("FPS Controls");
            // The dot gets a parent of its own because the director hides the parent and leaves
            // the dot's own state alone.
            u.ch_dot = Rect("Dot", Rect("Crosshairs"));
            for (const char* n : {"Nitro Button", "Drift", "Car Jump", "Car Rocket", "Car Reset", "Jump Out"}) {
                Rect(n, carPanel)->SetActive(false);
            }
            // The widgets are fetched by name, so the loop above has to create them first.
            u.nosButton = Find("Nitro Button");
            u.driftBtn = Find("Drift");
            u.carJumpBtn = Find("Car Jump");
            u.carShootBtn = Find("Car Rocket");
            u.carResetBtn = Find("Car Reset");
            u.jumpOutCarBtn = Find("Jump Out");
            u.nosSlider = Rect("Nitro Bar", carPanel)->AddComponent<Slider>();
            GameObject* height = Rect("Hover Height", carPanel);
            u.hoverSlider = height->AddComponent<Slider>();
            // The same object is held twice: as a slider for its value and as an object to show or
            // hide.
            u.heightSlider = height;
            u.stuntImg = Picture("Stunt", carPanel);
            // The tests compare the picture with these two fields, so the sprites only have to
            // differ from each other.
            u.stuntOn = emptyStar;
            u.stuntOff = fullStar;
            u.stuntTxt = Label("Stunt Name");
            u.stuntScoreText = Label("Stunt Score");
        });
        pedals = hud->AddComponent<MobileInput>();
        Ground();
        points[0]->SetPosition({0.f, 0.f, 0.f});
        points[0]->SetEulerAngles(Vector3::zero);
        Step();
    }

    static void Ground() {
        GameObject* go = GameObject::Create("Ground");
        // The box is 1 m thick and its centre lies at -0.5, which puts the surface at y = 0.
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });
    }

    // A parked car at `pos`, heading `yaw`, with its bridge, a seated driver and a door zone.
    TestCar ParkedCar(Vector3 pos = {0, 1, 10}, float yaw = 0.f) {
        TestCarShape shape;
        shape.pos = pos;
        shape.yaw = yaw;
        TestCar c = BuildTestCar(shape);
        driver = GameObject::Create("Driver");
        driver->transform()->SetParent(c.root->transform(), false);
        // The seated driver starts hidden, so getting in has something to show and getting out
        // something to hide.
        driver->SetActive(false);
        bridge = c.root->AddComponent<MobileInputGet>([this](MobileInputGet& m) {
            m.useAccelerometer = false;
            // The driver has to be created before this, since the bridge takes the pointer while
            // it is being added.
            m.man = driver;
        });
        bridge->SetEnabled(false);
        // The zone is the last child added to the car here, and the test that shoots at the door
        // finds it by that position.
        GameObject* door = GameObject::Create("Door Zone");
        door->SetTag("CDoor");
        door->transform()->SetParent(c.root->transform(), false);
        door->AddComponent<BoxCollider>([](BoxCollider& b) {
            // The zone is 4 m wide around the car's centre, so it reaches 2 m out to either side.
            b.SetSize({4.f, 2.f, 3.f});
            b.SetIsTrigger(true);
        });
        return c;
    }

    // EnterOrExitCar is a toggle, so the player has to be on foot. The bridge is taken from the
    // car passed in, which keeps this right when several cars are parked.
    void GetIn(TestCar& c) {
        gm->carToDrive = c.root->GetComponent<MobileInputGet>();
        gm->EnterOrExitCar();
    }

    void StepFixed(int n = 1) { Step(n, kStep); }

    // Filled by the handler that SetUp registers; separate from the errors list that the order
    // tests clear and count.
    std::vector<std::string> logs;
    GameObject* carPanel = nullptr;
    MobileInput* pedals = nullptr;
    // Set by ParkedCar, so it belongs to the car built last; a second call replaces it and the
    // driver below.
    MobileInputGet* bridge = nullptr;
    GameObject* driver = nullptr;
};

// --- In and out -----------------------------------------------------------------------------

TEST_F(CarDirectorTest, gettingInHandsTheCarToThePlayerAndGettingOutTakesItBack) {
    TestCar car = ParkedCar();
    StepFixed();
    // A stray plane reference is planted so that the check below shows it being cleared.
    gm->planeToDrive = points[1];
    GetIn(car);

    EXPECT_TRUE(gm->InTheCar);
    EXPECT_FALSE(gm->planeToDrive);
    EXPECT_FALSE(gm->heliToDrive);
    EXPECT_TRUE(bridge->isActiveAndEnabled());
    EXPECT_TRUE(driver->activeSelf());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_TRUE(ui->CarControls->activeSelf());
    EXPECT_FALSE(ui->FPSControls->activeSelf());
    EXPECT_FALSE(ui->ch_dot->transform()->parent()->gameObject()->activeSelf()) << "no gun aims from the seat";
    EXPECT_TRUE(ui->ch_dot->activeSelf()) << "the shooter's choice of crosshair is kept for getting out";
    EXPECT_FALSE(ui->sleepBtn->activeSelf());
    EXPECT_FALSE(ui->PlayMG_Btn->activeSelf());
    EXPECT_EQ(ui->stuntImg->sprite(), ui->stuntOff);
    EXPECT_TRUE(ui->jumpOutCarBtn->activeSelf());

    // The reset button waits 3 s.
    StepFixed(140);
    EXPECT_FALSE(ui->carResetBtn->activeSelf());
    // The 140 steps so far make 2.8 s and these twenty bring it to 3.2 s, so the two checks stand
    // on either side of the 3 s wait.
    StepFixed(20);
    EXPECT_TRUE(ui->carResetBtn->activeSelf());

    // The pedals drive only the driven car.
    pedals->SetAccel(0.7f);
    // Steering is set as well as the accelerator, so the exit has two inputs to bring back to
    // zero.
    pedals->SetSteer(0.4f);
    StepFixed();
    EXPECT_FLOAT_EQ(car.vp->accelInput, 0.7f);

    // From here to the exit the test leaves things in disorder on purpose: tilt control on, a yaw
    // input, stunt texts and a visible height slider. The exit has to clear each of them.
    bridge->useAccelerometer = true;
    car.vp->SetYaw(0.5f);
    ui->stuntTxt->SetText("DRIFT");
    ui->stuntScoreText->SetText("Score: 40");
    ui->heightSlider->SetActive(true);
    gm->EnterOrExitCar();

    EXPECT_FALSE(gm->InTheCar);
    EXPECT_FALSE(gm->carToDrive);
    EXPECT_FALSE(bridge->enabled());
    EXPECT_FALSE(driver->activeSelf());
    EXPECT_FALSE(bridge->useAccelerometer);
    EXPECT_FLOAT_EQ(car.vp->yawInput, 0.f);
    EXPECT_FLOAT_EQ(car.vp->accelInput, 0.f);
    EXPECT_FLOAT_EQ(car.vp->steerInput, 0.f);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(ui->CarControls->activeSelf());
    EXPECT_TRUE(ui->FPSControls->activeSelf());
    EXPECT_TRUE(ui->ch_dot->transform()->parent()->gameObject()->activeSelf());
    EXPECT_TRUE(ui->ch_dot->activeSelf());
    EXPECT_FALSE(ui->driveButton->activeSelf());
    EXPECT_FALSE(ui->carResetBtn->activeSelf());
    EXPECT_FALSE(ui->heightSlider->activeSelf());
    EXPECT_EQ(ui->stuntTxt->text(), "");
    EXPECT_EQ(ui->stuntScoreText->text(), "");

    // The pedals left down no longer reach the parked car.
    StepFixed();
    // The pedal still holds 0.7, so a zero here shows that the link is cut and not just that the
    // input was cleared once.
    EXPECT_FLOAT_EQ(car.vp->accelInput, 0.f);
}

TEST_F(CarDirectorTest, theDriveButtonGetsInEndsAimingAndPutsThePromptsAway) {
    [[maybe_unused]] TestCar car = ParkedCar();  // the car behind `bridge`
    StepFixed();
    player->Aim();
    ASSERT_TRUE(player->IsAiming);
    // The prompts are switched on by hand, so finding them off later shows that getting in put
    // them away.
    ui->wanted_msg->SetActive(true);
    ui->PlayMG_Btn->SetActive(true);
    // The drive button serves several kinds of vehicle and goes by this value, so it has to be set
    // when no door zone has done it.
    ui->vType = VehicleType::Car;
    gm->carToDrive = bridge;
    ui->EnterExitCar();
    EXPECT_TRUE(gm->InTheCar);
    EXPECT_FALSE(player->IsAiming);
    EXPECT_FALSE(ui->wanted_msg->activeSelf());
    EXPECT_FALSE(ui->PlayMG_Btn->activeSelf());
}

TEST_F(CarDirectorTest, leavingStopsTheDriftAndTaxiMusic) {
    GameObject* bankObj = GameObject::Create("AudioManager");
    AudioManager* bank = bankObj->AddComponent<AudioManager>();
    // The loop goes over the addresses of the two fields so that it can fill both with the same
    // kind of source.
    for (Ref<AudioSource>* music : {&bank->driftMusic, &bank->crazyTaxiMusic}) {
        GameObject* go = GameObject::Create("Music");
        *music = go->AddComponent<AudioSource>([](AudioSource& a) {
            a.playOnAwake = false;
            // The clip is 44100 samples at 44100 Hz, one second long. Looping keeps it playing, so
            // silence after the exit means it was stopped and did not run out.
            a.loop = true;
            a.clip = AudioClip::Create("tune", 44100, 1, 44100);
        });
    }
    TestCar car = ParkedCar();
    StepFixed();
    GetIn(car);
    bank->driftMusic->Play();
    bank->crazyTaxiMusic->Play();
    StepFixed();
    ASSERT_TRUE(bank->driftMusic->isPlaying());
    gm->EnterOrExitCar();
    EXPECT_FALSE(bank->driftMusic->isPlaying());
    EXPECT_FALSE(bank->crazyTaxiMusic->isPlaying());
}

TEST_F(CarDirectorTest, leavingBeforeTheResetButtonComesCancelsIt) {
    TestCar car = ParkedCar();
    StepFixed();
    GetIn(car);
    // Fifty steps are one second, which leaves the button's 3 s wait still pending at the exit.
    StepFixed(50);
    gm->EnterOrExitCar();
    // With these four seconds the total is 5 s, well past the moment when the button would have
    // appeared.
    StepFixed(200);
    EXPECT_FALSE(ui->carResetBtn->activeSelf());
    EXPECT_FALSE(ui->IsInvoking("ShowCarReset"));
}

TEST_F(CarDirectorTest, theDoorZoneOffersTheCarAndWalkingAwayWithdrawsIt) {
    ParkedCar({0, 1, 0});
    // The collider lets the zone notice the body, and the kinematic body is moved by the test
    // alone.
    player->gameObject()->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.5f, 1.8f, 0.5f}); });
    player->gameObject()->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    // The wrong kind is set first, so that the zone has to change it to a car.
    ui->vType = VehicleType::Plane;
    player->transform()->SetPosition({0.f, 1.f, 0.f});
    StepFixed(3);
    EXPECT_EQ(gm->carToDrive.get(), bridge);
    EXPECT_EQ(ui->vType, VehicleType::Car);
    EXPECT_TRUE(ui->driveButton->activeSelf());

    // The drive button (and the F key) get in by the vehicle kind.
    ui->EnterExitCar();
    EXPECT_TRUE(gm->InTheCar);
    ui->EnterExitCar();
    EXPECT_FALSE(gm->InTheCar);

    player->transform()->SetPosition({30.f, 1.f, 0.f});
    // Some steps have to pass before physics notices that the body has left the zone.
    StepFixed(3);
    EXPECT_FALSE(gm->carToDrive);
    EXPECT_FALSE(ui->driveButton->activeSelf());
}

// The director points the chase rig at the car and lets go of it; the panel's look-back and
// angle buttons reach the rig's input.
TEST_F(CarDirectorTest, theChaseRigFollowsTheDrivenCarOnly) {
    // The chain is rig, anchor, pose and camera, each the child of the one before; the control
    // sits on the rig and is told its anchor when it is added.
    GameObject* rig = GameObject::Create("Car Camera Rig");
    GameObject* anchor = GameObject::Create("Cam Anchor");
    anchor->transform()->SetParent(rig->transform(), false);
    GameObject* pose = GameObject::Create("Cam Pose");
    pose->transform()->SetParent(anchor->transform(), false);
    GameObject* lens = GameObject::Create("Car Camera");
    lens->transform()->SetParent(pose->transform(), false);
    lens->AddComponent<Camera>();
    CameraControl* control = rig->AddComponent<CameraControl>([&](CameraControl& c) { c.camAnchor = anchor->transform(); });
    BasicCameraInput* input = rig->AddComponent<BasicCameraInput>();
    // Switched off after it is built, so that getting in has to turn it on.
    rig->SetActive(false);
    gm->carCam = control;
    gm->carCamInput = input;

    TestCar car = ParkedCar();
    GameObject* mount = GameObject::Create("First Person Mount");
    mount->transform()->SetParent(car.root->transform(), false);
    // The bridge carries the mount, and getting in must pass it on to the camera as its
    // first-person target.
    bridge->firstPresonViewTarget = mount->transform();
    StepFixed();
    GetIn(car);
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_EQ(control->target.get(), car.root->transform());
    EXPECT_EQ(control->FPVTarget.get(), mount->transform());

    ui->LookBack(true);
    EXPECT_FLOAT_EQ(input->lookRotY, -1.f);
    ui->LookBack(false);
    EXPECT_FLOAT_EQ(input->lookRotY, 0.f);
    ui->ChangeCamAngle();
    EXPECT_EQ(control->angle, CameraAngle::FirstPerson);
    // The C key steps through the same angles as the button, so it goes on from first person to
    // top down.
    PressKey(KeyCode::C);
    EXPECT_EQ(control->angle, CameraAngle::TopDown);

    gm->ExitCar();
    EXPECT_FALSE(rig->activeSelf());
    // The target is let go as well as the rig switched off, so the camera keeps no hold on a car
    // that is no longer driven.
    EXPECT_FALSE(control->target);
}

// --- Where the player steps out -------------------------------------------------------------

struct ExitCase {
    const char* name;
    Vector3 carPos;
    float yaw;
    // Copied into the car's own exitDist; it sets how far to the left the body is placed.
    float exitDist;
    Vector3 bodyAt;
};

// Heights under 2 gain 1.5: 0.5 becomes 2 and 1 becomes 2.5. Exactly 2 is not lifted, and neither
// are 3 and 6. Yaw 180 turns the car's left to +x, so x goes from 0 to 2.
const ExitCase kExits[] = {
    // Heading +x, the car's left is +z; low ground lifts the step by 1.5.
    {"lowGroundStepsUpOnTheLeft", {10.f, 0.5f, 5.f}, 90.f, 2.f, {10.f, 2.f, 7.f}},
    {"highGroundKeepsTheCarsHeight", {10.f, 6.f, 5.f}, 90.f, 2.f, {10.f, 6.f, 7.f}},
    {"aWideCarPutsTheBodyFurtherOut", {0.f, 3.f, 0.f}, 0.f, 3.5f, {-3.5f, 3.f, 0.f}},
    {"headingBackPutsTheLeftOnPlusX", {0.f, 1.f, 0.f}, 180.f, 2.f, {2.f, 2.5f, 0.f}},
    {"atHeightTwoItStaysLevel", {0.f, 2.f, 0.f}, 0.f, 2.f, {-2.f, 2.f, 0.f}},
};

class CarExitPlacement : public CarDirectorTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(CarExitPlacement, theBodyStandsOnTheCarsLeftFacingItsHeading) {
    const ExitCase& c = GetParam();
    TestCar car = ParkedCar(c.carPos, c.yaw);
    // A kinematic car keeps the table's pose through the steps, so the expected place can be
    // exact.
    car.rb->SetIsKinematic(true);
    car.vp->exitDist = c.exitDist;
    // The world may have given the player a Look already; it is reused, and one is added only when
    // there is none.
    Look* look = player->look ? player->look.get() : player->gameObject()->AddComponent<Look>();
    player->look = look;
    StepFixed();
    GetIn(car);
    StepFixed(5);
    // Whichever way the body faced, it steps out facing the car's way.
    player->transform()->SetRotation(Quaternion::Euler(0.f, c.yaw + 77.f, 0.f));
    gm->ExitCar();
    EXPECT_LT(Vector3::Distance(player->transform()->position(), c.bodyAt), 1e-3f)
        << player->transform()->position().x << " " << player->transform()->position().y << " "
        << player->transform()->position().z;
    EXPECT_NEAR(Mathf::DeltaAngle(player->transform()->eulerAngles().y, c.yaw), 0.f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(look->yaw, c.yaw), 0.f, 1e-3f);
    // The director also keeps the distance, which the jump out needs to move the body back across
    // the car.
    EXPECT_FLOAT_EQ(gm->carExitDist, c.exitDist);
}

INSTANTIATE_TEST_SUITE_P(Table, CarExitPlacement, testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Rolling on or stopping dead --------------------------------------------------------------

struct WheelCountCase {
    const char* name;
    // The length to which the car's wheel list is cut; nothing else about the car changes between
    // the rows.
    int wheels;
    bool keepsRolling;
};

const WheelCountCase kWheelCounts[] = {
    {"fourWheelsRollOn", 4, true},
    {"aTrikeStopsDead", 3, false},
    {"aBikeStopsDead", 2, false},
};

class CarLeftMoving : public CarDirectorTest, public testing::WithParamInterface<WheelCountCase> {};

TEST_P(CarLeftMoving, stopsDeadOnFewerThanFourWheels) {
    TestCar car = ParkedCar();
    // The list is shortened before the player gets in, so the director sees the final count on the
    // way in as well as on the way out.
    car.vp->wheels.resize(GetParam().wheels);
    StepFixed();
    GetIn(car);
    car.rb->SetVelocity({0.f, 0.f, 12.f});
    // No step runs after this call, so the car either keeps its 12 m/s or has been stopped by the
    // exit itself. The launch is 9 + 12 = 21 in all three rows, so the speed has to be read before
    // a bike or trike is stopped.
    gm->ExitCar();
    EXPECT_EQ(car.rb->velocity().magnitude() > 10.f, GetParam().keepsRolling);
    // The launch for a jump out: nose × 9 plus the car's velocity at the moment of leaving.
    EXPECT_LT(Vector3::Distance(gm->carLastVelocity, {0.f, 0.f, 21.f}), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, CarLeftMoving, testing::ValuesIn(kWheelCounts),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The panel follows the car ----------------------------------------------------------------

struct PanelCase {
    const char* name;
    int wheels;
    bool backWheel;
    bool rocket;
    bool drift, jump, shoot;
};

// The three buttons follow separate facts: four wheels allow the drift, a back wheel on the bridge
// allows the hop, and a rocket prefab allows shooting. The last row shows that having the other
// two does not give a trike the drift.
const PanelCase kPanels[] = {
    {"aPlainCarDriftsOnly", 4, false, false, true, false, false},
    {"aBikeCanHopButNotDrift", 2, true, false, false, true, false},
    {"anArmedCarShoots", 4, false, true, true, false, true},
    {"aTrikeWithEverything", 3, true, true, false, true, true},
};

class CarPanelButtons : public CarDirectorTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(CarPanelButtons, showExactlyWhatTheCarCanDo) {
    const PanelCase& c = GetParam();
    // The buttons start the other way round, as the last car left them.
    ui->driftBtn->SetActive(!c.drift);
    // Starting from the opposite of the expected value means that a button the director forgets to
    // set fails the check.
    ui->carJumpBtn->SetActive(!c.jump);
    ui->carShootBtn->SetActive(!c.shoot);
    TestCar car = ParkedCar();
    // The prefab is static so that its name is registered once, however many rows run in this
    // process.
    static const Prefab* rocket = Prefab::Register("Test Car Rocket", [] { return GameObject::Create("Rocket"); });
    car.vp->wheels.resize(c.wheels);
    // The wheel is taken from the fixture's list, because the car's own list may just have been
    // cut to two.
    if (c.backWheel) bridge->backWheel = car.wheels[2];
    if (c.rocket) car.vp->rocket = rocket;
    StepFixed();
    GetIn(car);
    EXPECT_EQ(ui->driftBtn->activeSelf(), c.drift);
    EXPECT_EQ(ui->carJumpBtn->activeSelf(), c.jump);
    EXPECT_EQ(ui->carShootBtn->activeSelf(), c.shoot);
}

INSTANTIATE_TEST_SUITE_P(Table, CarPanelButtons, testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

struct NitroCase {
    const char* name;
    bool canBoost;
    bool unlimited;
    // The nitro in the motor before getting in; tankAfter is what the motor holds afterwards and
    // barShows is what the slider displays.
    float tankBefore;
    bool buttonShown;
    float tankAfter;
    float barShows;
};

// The tank and the bar can part ways. Unlimited nitro raises both from 0.3 to 1, but an engine
// that cannot boost keeps its 0.6 in the tank while the bar shows 0.
const NitroCase kNitro[] = {
    {"theBarShowsWhatIsLeft", true, false, 0.3f, true, 0.3f, 0.3f},
    {"unlimitedNitroFillsTheTank", true, true, 0.3f, true, 1.f, 1.f},
    {"anEngineWithoutNitroHidesTheButtonAndEmptiesTheBar", false, false, 0.6f, false, 0.6f, 0.f},
};

class CarNitro : public CarDirectorTest, public testing::WithParamInterface<NitroCase> {};

TEST_P(CarNitro, theButtonAndBarFollowTheEngine) {
    const NitroCase& c = GetParam();
    TestCar car = ParkedCar();
    GameObject* engine = GameObject::Create("Engine");
    engine->transform()->SetParent(car.root->transform(), false);
    GasMotor* motor = engine->AddComponent<GasMotor>();
    StepFixed();
    // The values are set after the first step, so that nothing done in that step can overwrite
    // them.
    motor->canBoost = c.canBoost;
    motor->boost = c.tankBefore;
    // The button starts the wrong way round, so each row needs a real change to pass.
    ui->nosButton->SetActive(!c.buttonShown);
    gm->UnlimitedNos = c.unlimited;
    GetIn(car);
    EXPECT_EQ(ui->nosButton->activeSelf(), c.buttonShown);
    EXPECT_FLOAT_EQ(motor->boost, c.tankAfter);
    EXPECT_FLOAT_EQ(ui->nosSlider->value(), c.barShows);
}

INSTANTIATE_TEST_SUITE_P(Table, CarNitro, testing::ValuesIn(kNitro),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarDirectorTest, aCarWithoutAnEngineLeavesTheNitroAsTheLastCarDid) {
    TestCar car = ParkedCar();
    StepFixed();
    // With no motor on the car the director has nothing to go by, so the button and the bar set
    // here have to come through untouched.
    ui->nosButton->SetActive(true);
    ui->nosSlider->SetValue(0.25f);
    GetIn(car);
    EXPECT_TRUE(ui->nosButton->activeSelf());
    EXPECT_FLOAT_EQ(ui->nosSlider->value(), 0.25f);
}

TEST_F(CarDirectorTest, theTaxiHidesTheJumpOutButtonAndTheNextCarShowsItAgain) {
    TestCar taxi = ParkedCar({0, 1, 10});
    taxi.vp->crazyTaxi = true;
    StepFixed();
    GetIn(taxi);
    EXPECT_FALSE(ui->jumpOutCarBtn->activeSelf());
    gm->ExitCar();
    // The second car stands 20 m to the side, clear of the taxi, and its ride starts with the
    // button still hidden from the first one.
    TestCar car = ParkedCar({20, 1, 10});
    StepFixed();
    GetIn(car);
    EXPECT_TRUE(ui->jumpOutCarBtn->activeSelf());
}

// --- Riding along and jumping out --------------------------------------------------------------

TEST_F(CarDirectorTest, theHiddenBodyRidesAlongEachStepButNotWhileBusted) {
    TestCar car = ParkedCar({0, 1, 10}, 30.f);
    StepFixed();
    GetIn(car);
    // Made kinematic once driven, so the car stays where it is put and the body's place can be
    // compared closely.
    car.rb->SetIsKinematic(true);
    car.root->transform()->SetPositionAndRotation({50.f, 3.f, -20.f}, Quaternion::Euler(0.f, 120.f, 0.f));
    StepFixed();
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {50.f, 3.f, -20.f}), 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(player->transform()->eulerAngles().y, 120.f), 0.f, 1e-3f);

    gm->busted = true;
    // The car goes on to x = 80 during the arrest, while the body has to stay at x = 50.
    car.root->transform()->SetPosition({80.f, 3.f, -20.f});
    StepFixed(3);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {50.f, 3.f, -20.f}), 1e-4f);
}

TEST_F(CarDirectorTest, jumpingOutThrowsTheRagdollWithFiveTimesTheLaunch) {
    GameObject* hips = player->PlayerRagdoll->GetChild(0)->gameObject();
    Rigidbody* root = hips->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
    // PlayerRoot is the body that receives the launch velocity, so the test gives it one on the
    // ragdoll's first child.
    player->PlayerRoot = root;

    // On foot nothing happens.
    gm->JumpFromVehicle();
    EXPECT_FALSE(player->PlayerRagdoll->gameObject()->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());

    TestCar car = ParkedCar({0, 1, 10}, 90.f);
    StepFixed();
    GetIn(car);
    // The sideways part along z does not come from the nose, so it proves that the car's own
    // velocity goes into the launch.
    car.rb->SetVelocity({3.f, 0.f, 1.f});
    // The body steps out on the left, then the jump puts it back over the car's side, half a
    // metre up and a metre ahead, where the ragdoll starts.
    const Transform* ct = car.root->transform();
    Vector3 stepOut = ct->position() - ct->right() * car.vp->exitDist;
    // The same rule as for a normal exit: a place below 2 m is raised by 1.5.
    if (stepOut.y < 2.f) stepOut.y += 1.5f;
    // The steps to the left and back to the right have the same length and cancel out. What
    // remains is the car's place raised by the step up, plus 0.5 m up and 1 m ahead.
    const Vector3 launchAt = stepOut + ct->right() * car.vp->exitDist + Vector3(0.f, 0.5f, 0.f) + ct->forward();
    gm->JumpFromVehicle();
    EXPECT_LT(Vector3::Distance(player->transform()->position(), launchAt), 1e-3f);
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_TRUE(player->PlayerRagdoll->gameObject()->activeSelf());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    // Nose +x: (9 + 3, 0, 1) × 5.
    EXPECT_LT(Vector3::Distance(root->velocity(), {60.f, 0.f, 5.f}), 1e-2f);
    bool logged = false;
    // Searching backwards from position 0 can only match at the start of the text, so this asks
    // whether the line begins with these words. The 12 is 9 + 3: the log has the launch before it
    // is multiplied by five. The last number is left out of the comparison.
    for (const std::string& l : logs) logged = logged || l.rfind("Jumped out at (12, 0, ", 0) == 0;
    EXPECT_TRUE(logged) << "the launch velocity goes to the log";
}

TEST_F(CarDirectorTest, shiftAndETogetherThrowThePlayerOut) {
    TestCar car = ParkedCar();
    StepFixed();
    GetIn(car);
    // E is pressed and released in full first, so that the later throw can be put down to Shift.
    InputFeed::Key(KeyCode::E, true);
    Step();
    InputFeed::Key(KeyCode::E, false);
    Step();
    EXPECT_TRUE(gm->InTheCar) << "E alone is not the jump";
    // Shift goes down before E and stays down, so both are held on the frame in which E is
    // pressed.
    InputFeed::Key(KeyCode::LeftShift, true);
    PressKey(KeyCode::E);
    InputFeed::Key(KeyCode::LeftShift, false);
    EXPECT_FALSE(gm->InTheCar);
}

// --- Stunt mode ------------------------------------------------------------------------------

TEST_F(CarDirectorTest, theFirstStuntPressOnAFreshCarSwitchesStuntsOn) {
    TestCar car = ParkedCar();
    StepFixed();
    GetIn(car);
    // Zero marks the help as already shown, so the first press goes straight to switching stunts
    // on.
    PlayerPrefs::SetInt(MyPlayerPrefs::FirstStunt, 0);
    ui->ActivateStuntMode();
    EXPECT_TRUE(bridge->useAccelerometer);
    EXPECT_EQ(ui->stuntImg->sprite(), ui->stuntOn);
    EXPECT_EQ(ui->stuntScoreText->text(), "Score: 0");
    // A yaw input and a stunt name are left behind, so that switching stunts off has something to
    // clear.
    car.vp->SetYaw(0.7f);
    ui->stuntTxt->SetText("FLIP");
    ui->ActivateStuntMode();
    EXPECT_FALSE(bridge->useAccelerometer);
    EXPECT_FLOAT_EQ(car.vp->yawInput, 0.f);
    EXPECT_EQ(ui->stuntImg->sprite(), ui->stuntOff);
    EXPECT_EQ(ui->stuntScoreText->text(), "");
    EXPECT_EQ(ui->stuntTxt->text(), "");
}

TEST_F(CarDirectorTest, theStuntHelpShowsOnceWithTheGamePaused) {
    GameObject* help = Rect("Stunt Help");
    help->SetActive(false);
    ui->stuntHelp = help;
    TestCar car = ParkedCar();
    StepFixed();
    GetIn(car);
    ui->ActivateStuntMode();
    EXPECT_TRUE(help->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    // The default of 1 tells a stored 0 apart from a key that was not written, so this shows that
    // the help was marked as seen.
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::FirstStunt, 1), 0);
    // The clock and the help window are put back by hand, so a second showing would be noticed in
    // both.
    Time::SetTimeScale(1.f);
    help->SetActive(false);
    // Two presses switch the mode once each way, and the help must stay closed in both directions.
    ui->ActivateStuntMode();
    ui->ActivateStuntMode();
    EXPECT_FALSE(help->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

// --- The car panel's handlers ----------------------------------------------------------------

TEST_F(CarDirectorTest, resetPutsTheCarUprightAboveItselfAndTheButtonComesBack) {
    TestCar car = ParkedCar({5, 1, 5});
    StepFixed();
    GetIn(car);
    // 160 steps are 3.2 s, enough for the first reset button to appear.
    StepFixed(160);
    ASSERT_TRUE(ui->carResetBtn->activeSelf());
    // Kinematic, so the car does not fall or roll between being overturned and being checked.
    car.rb->SetIsKinematic(true);
    car.root->transform()->SetPositionAndRotation({5.f, 0.4f, 5.f}, Quaternion::Euler(10.f, 75.f, 180.f));
    ui->ResetCar();
    // The car is lifted by 2.5 m from where it lies, from 0.4 to 2.9, without moving sideways.
    EXPECT_LT(Vector3::Distance(car.root->transform()->position(), {5.f, 2.9f, 5.f}), 1e-3f);
    EXPECT_LT(Vector3::Angle(car.root->transform()->up(), Vector3::up), 0.01f);
    // Only the heading of 75 degrees survives the reset; the pitch of 10 and the roll of 180 are
    // dropped.
    EXPECT_NEAR(Vector3::Angle(car.root->transform()->forward() * 1.f, Quaternion::Euler(0, 75.f, 0) * Vector3::forward),
                0.f, 0.5f);
    EXPECT_FALSE(ui->carResetBtn->activeSelf());
    // The 3 s wait starts again with the reset, so the button returns within another 3.2 s.
    StepFixed(160);
    EXPECT_TRUE(ui->carResetBtn->activeSelf());
}

TEST_F(CarDirectorTest, theHopAndBailButtonsReachTheDrivenCar) {
    TestCar car = ParkedCar();
    StepFixed(30);
    GetIn(car);
    // The hop needs a back wheel on the bridge that counts as grounded, so the test sets up both
    // by hand.
    bridge->backWheel = car.wheels[2];
    car.wheels[2]->grounded = true;
    // The speed before the hop is noted because the car may still be settling, so the gain is what
    // counts.
    const float before = car.rb->velocity().y;
    ui->MakeCarJump();
    EXPECT_GT(car.rb->velocity().y - before, 0.3f);
    ui->JumpFromCar();
    EXPECT_FALSE(gm->InTheCar);
    ui->MakeCarJump();  // on foot: no car, nothing
}

TEST_F(CarDirectorTest, theHoverSliderTakesTheEnginesRange) {
    ui->SetSLiderHeight(1, 4);
    const Slider* s = ui->heightSlider->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(s->minValue, 1.f);
    EXPECT_FLOAT_EQ(s->maxValue, 4.f);
}

TEST_F(CarDirectorTest, aShotAtTheDoorZoneHurtsTheCar) {
    TestCar car = ParkedCar();
    StepFixed();
    // ParkedCar adds the zone last, hence the last child; the tag check below guards against a
    // change in that order.
    GameObject* door = car.root->transform()->GetChild(car.root->transform()->childCount() - 1)->gameObject();
    ASSERT_TRUE(door->CompareTag("CDoor"));
    const HitRow& row = HitRoutes::Get().Find(HitSource::Gun, *door);
    Hit hit;
    hit.source = HitSource::Gun;
    hit.damage = 35;
    hit.target = door;
    EXPECT_EQ(HitRoutes::Get().Deliver(row, hit), 1);
    // The car starts with 1000 health, so a shot of 35 leaves 965. The blow after it goes through
    // the route for melee and takes another 35, down to 930.
    EXPECT_EQ(car.vp->carHealth, 965);
    // Routes are looked up by source as well as by object, so the blow needs a lookup of its own.
    const HitRow& slap = HitRoutes::Get().Find(HitSource::Melee, *door);
    hit.source = HitSource::Melee;
    HitRoutes::Get().Deliver(slap, hit);
    EXPECT_EQ(car.vp->carHealth, 930);
}

TEST_F(CarDirectorTest, theNitroPedalShowsTheDrivenCarsTank) {
    TestCar car = ParkedCar();
    GameObject* engine = GameObject::Create("Engine");
    engine->transform()->SetParent(car.root->transform(), false);
    GasMotor* motor = engine->AddComponent<GasMotor>();
    car.vp->engine = motor;
    StepFixed();
    GetIn(car);
    // The tank is changed after getting in, so the bar can show 0.4 only if pressing the pedal
    // refreshes it.
    motor->boost = 0.4f;
    pedals->SetBoost(true);
    EXPECT_TRUE(pedals->boost);
    EXPECT_FLOAT_EQ(ui->nosSlider->value(), 0.4f);
}

// --- Vehicle orders ----------------------------------------------------------------------------

struct OrderCase {
    const char* name;
    // A pointer to the order method, so that one test body can run every row on the director.
    void (GameManager::*order)();
    const Prefab* GameManager::*field;  // null: a garage entry
    // The index into garageCars, used when the field above is null; the other rows hold -1, which
    // is not read.
    int garageEntry;
};

// Sixteen rows name a field of the director, and the last three name an entry of the garage list.
const OrderCase kOrders[] = {
    {"drifty", &GameManager::OrderDrifty, &GameManager::O_driftCar, -1},
    {"lambo", &GameManager::OrderLambo, &GameManager::O_Lambo, -1},
    {"rampy", &GameManager::OrderRampy, &GameManager::O_Rampy, -1},
    {"buggati", &GameManager::OrderBuggati, &GameManager::O_Buggati, -1},
    {"kart", &GameManager::OrderKart, &GameManager::O_Kart, -1},
    {"quad", &GameManager::OrderQuad, &GameManager::O_Quad, -1},
    {"skate", &GameManager::OrderSkate, &GameManager::O_Skate, -1},
    {"muscleCar", &GameManager::OrderMuscleCar, &GameManager::O_MuscleCar, -1},
    {"delorean", &GameManager::OrderDelorean, &GameManager::O_Delorean, -1},
    {"sanchez", &GameManager::OrderSanchez, &GameManager::O_Sanchez, -1},
    {"cycle", &GameManager::OrderCycle, &GameManager::O_Cycle, -1},
    {"thanos", &GameManager::OrderThanos, &GameManager::O_Thanos, -1},
    {"santa", &GameManager::OrderSanta, &GameManager::O_Santa, -1},
    {"daig", &GameManager::OrderDaig, &GameManager::O_Daig, -1},
    {"segway", &GameManager::OrderSegway, &GameManager::O_Segway, -1},
    {"tukTuk", &GameManager::OrderTukTuk, &GameManager::O_TuKTuK, -1},
    {"cyberTruck", &GameManager::OrderCyberTruck, nullptr, 32},
    {"plane", &GameManager::OrderPlane, nullptr, 64},
    {"tank", &GameManager::OrderTank, nullptr, 54},
};

// The order templates: each its own, built facing 30° so the spawn can show it keeps that.
class CarOrders : public CarDirectorTest, public testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override {
        CarDirectorTest::SetUp();
        GameObject* fxObj = GameObject::Create("FxManager");
        GameObject* sparkle = GameObject::Create("Car Spawn Sparkle");
        spawnPs = sparkle->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = false; });
        fxObj->AddComponent<FxManager>([this](FxManager& f) { f.carSpawnPs = spawnPs; });
        GameObject* bankObj = GameObject::Create("AudioManager");
        bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        bank = bankObj->AddComponent<AudioManager>(
            [](AudioManager& a) { a.orderSound = AudioClip::Create("order", 44100, 1, 44100); });
        int i = 0;
        for (const OrderCase& c : kOrders) {
            // Each row gets a template of its own, numbered 0 to 18, so an order that picks a
            // neighbour's is caught. The numbers from 40 up, used below, do not collide with
            // these.
            const Prefab* tpl = Template(i++);
            if (c.field) gm->*c.field = tpl;
        }
        // Sixty-five entries make 64 the last valid index. All but three of them stay null, and
        // the test for missing cars relies on that.
        gm->garageCars.assign(65, nullptr);
        gm->garageCars[32] = Template(40);
        gm->garageCars[54] = Template(41);
        gm->garageCars[64] = Template(42);
        gm->O_Formula = Template(43);
        gm->O_Chair = Template(44);
        // The player faces +x from (4, 1, 4), the point from which the expected drop place is
        // counted.
        player->transform()->SetPositionAndRotation({4.f, 1.f, 4.f}, Quaternion::Euler(0.f, 90.f, 0.f));
        Step();
    }

    // SetUp runs again for each test in the process, so the templates are kept in a static list
    // and registered once. The index has to be below 64.
    static const Prefab* Template(int i) {
        static std::vector<const Prefab*> made(64, nullptr);
        if (!made[i]) {
            made[i] = Prefab::Register("Test Order " + std::to_string(i), [i] {
                GameObject* go = GameObject::Create("Ordered " + std::to_string(i));
                go->transform()->SetRotation(Quaternion::Euler(0.f, 30.f, 0.f));
                return go;
            });
        }
        return made[i];
    }

    // Finds a spawned copy by the template's name with "(Clone)" added, and gives null when there
    // is none. With several copies it returns the first one found.
    GameObject* Spawned(const Prefab* tpl) const {
        for (Transform* t : Object::FindObjectsOfType<Transform>()) {
            if (t->gameObject()->name() == tpl->name() + "(Clone)") return t->gameObject();
        }
        return nullptr;
    }

    ParticleSystem* spawnPs = nullptr;
    AudioManager* bank = nullptr;
};

TEST_P(CarOrders, eachOrderPicksItsTemplateAndTheDropLandsAheadOfThePlayer) {
    const OrderCase& c = GetParam();
    const Prefab* want = c.field ? gm->*c.field : gm->garageCars[c.garageEntry];
    // The order is stored as a callable that holds its own copies of the director pointer and the
    // method, and is then run through that field.
    gm->currentOrder = [g = gm, op = c.order] { (g->*op)(); };
    gm->currentOrder();
    EXPECT_EQ(gm->CarToSpawn, want);

    // The drop is called by name after a delay of 0.1 s, and the ten steps have to outlast it.
    gm->Invoke("SpawnOrderedCar", 0.1f);
    Step(10);
    GameObject* car = Spawned(want);
    ASSERT_NE(car, nullptr);
    // 7 m along the player's +x heading and 8 m up, keeping the template's own 30°.
    EXPECT_LT(Vector3::Distance(car->transform()->position(), {11.f, 9.f, 4.f}), 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(car->transform()->eulerAngles().y, 30.f), 0.f, 1e-3f);
    EXPECT_TRUE(spawnPs->isPlaying());
    // The sparkle has to be moved to the drop, 4 + 7 = 11 along x and 1 + 8 = 9 up, and not just
    // be played where it was.
    EXPECT_LT(Vector3::Distance(spawnPs->transform()->position(), {11.f, 9.f, 4.f}), 1e-3f);
    EXPECT_TRUE(bank->aud->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Table, CarOrders, testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarOrders, theFormulaCarTheChairAndTheGarageCarsDropTheSameWay) {
    // These calls spawn at once, with neither an order nor a delay in between, so no step is
    // needed before looking for the cars.
    gm->SpawnFormula();
    gm->SpawnChair();
    gm->SpawnCar(54);
    for (const Prefab* tpl : {gm->O_Formula, gm->O_Chair, gm->garageCars[54]}) {
        GameObject* car = Spawned(tpl);
        ASSERT_NE(car, nullptr) << tpl->name();
        EXPECT_LT(Vector3::Distance(car->transform()->position(), {11.f, 9.f, 4.f}), 1e-3f);
    }
}

TEST_F(CarOrders, aGarageCarThatIsNotThereIsLoggedAndNothingDrops) {
    const std::size_t before = Object::FindObjectsOfType<Transform>().size();
    // The four ids cover one below the range, one just past its end, one far past it and one
    // inside it whose entry is null.
    for (int id : {-1, 65, 400, 3}) {
        errors.clear();
        gm->SpawnCar(id);
        EXPECT_EQ(errors.size(), 1u) << id;
    }
    // A drop with no car picked has to log one error in the same way and spawn nothing.
    gm->CarToSpawn = nullptr;
    errors.clear();
    gm->SpawnOrderedCar();
    EXPECT_EQ(errors.size(), 1u);
    // Each object has a transform, so an unchanged count shows that not even an empty object was
    // made.
    EXPECT_EQ(Object::FindObjectsOfType<Transform>().size(), before);
    EXPECT_FALSE(spawnPs->isPlaying());
    EXPECT_FALSE(bank->aud->isPlaying());
}

TEST_F(CarOrders, anOrderForAGarageEntryNotBuiltPicksNothing) {
    // With forty entries the tank's index of 54 lies past the end of the list.
    gm->garageCars.resize(40);
    // An earlier pick is in place, so the null below shows that the failed order clears it and
    // does not leave the old car to be dropped.
    gm->CarToSpawn = gm->O_Lambo;
    gm->OrderTank();
    EXPECT_EQ(gm->CarToSpawn, nullptr);
}

}  // namespace
