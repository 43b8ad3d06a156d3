/*
 * Tests the menu that spawns cars, applies the driving options to them and shows their speed,
 * gear, score and steering. Cars come from registered prefabs whose builders call MenuCar, so a
 * spawn builds a new car from a known recipe; SetUp gives the menu a gearbox car at index 0, a
 * continuous one at index 1 and two chase cars. SpawnVehicle replaces newVehicle, aims the camera
 * at it and applies the options, and the setters reach that same car later. Readouts are refreshed
 * as frames run, so those tests step before they read a label.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activities/StuntDetect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "population/FollowAI.h"
#include "vehicles/CameraControl.h"
#include "vehicles/ContinuousTransmission.h"
#include "vehicles/FlipControl.h"
#include "vehicles/GearboxTransmission.h"
#include "vehicles/Motor.h"
#include "vehicles/PropertyToggleSetter.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleMenu.h"
#include "VehicleFixture.h"

namespace {

// The small test car with a gearbox (reverse, neutral, three gears) or a continuous
// transmission, driving assists and a flip control.
GameObject* MenuCar(bool continuous, bool chaser) {
    TestCar c = BuildTestCar({.pos = {0, 0.7f, 0}});
    GameObject* box = GameObject::Create("Transmission");
    box->transform()->SetParent(c.root->transform(), false);
    if (continuous) {
        box->AddComponent<ContinuousTransmission>();
    } else {
        box->AddComponent<GearboxTransmission>([](GearboxTransmission& g) {
            // The first number of each gear is its ratio: index 0 is reverse, 1 neutral, and 2 to
            // 4 are first to third.
            g.gears = {{-3.f, 0, 0}, {0.f, 0, 0}, {3.f, 0, 0}, {2.f, 0, 0}, {1.f, 0, 0}};
            // Starts in neutral, which the readout test relies on for "Gear: N".
            g.startGear = 1;
        });
    }
    c.root->AddComponent<VehicleAssist>();
    // Values that no row of kToggles expects, so a toggle that fails to reach the car shows up as
    // 1, 2, 3 or 4, 5, 6.
    c.root->AddComponent<FlipControl>([](FlipControl& f) {
        f.flipPower = {1, 2, 3};
        f.rotationCorrection = {4, 5, 6};
    });
    // Its target is left unset here; pointing it at the player's car is the menu's job, and the
    // chase test checks it.
    if (chaser) c.root->AddComponent<FollowAI>();
    return c.root;
}

const Prefab* GearboxCar() {
    // The static registers the prefab once, on the first call, and later calls return the same
    // pointer. The builder inside runs anew for each car.
    static const Prefab* p = Prefab::Register("Menu Test Gearbox Car", [] { return MenuCar(false, false); });
    return p;
}
const Prefab* ContinuousCar() {
    static const Prefab* p = Prefab::Register("Menu Test Continuous Car", [] { return MenuCar(true, false); });
    return p;
}
const Prefab* SkidCar() {
    static const Prefab* p = Prefab::Register("Menu Test Skid Car", [] {
        GameObject* car = MenuCar(false, false);
        // Preset 2 is the one shown as "Skid Steering". The other cars here have no setter at all
        // and read as normal steering.
        car->AddComponent<PropertyToggleSetter>([](PropertyToggleSetter& s) { s.currentPreset = 2; });
        return car;
    });
    return p;
}
const Prefab* ChaseCar() {
    static const Prefab* p = Prefab::Register("Menu Test Chase Car", [] { return MenuCar(false, true); });
    return p;
}
const Prefab* DentingChaseCar() {
    // Continuous where the plain chase car has a gearbox, so a test can tell from the transmission
    // which of the two was spawned.
    static const Prefab* p = Prefab::Register("Menu Test Denting Chase Car", [] { return MenuCar(true, true); });
    return p;
}

class VehicleMenuTest : public VehicleFixture {
protected:
    void SetUp() override {
        Ground();
        spawn = GameObject::Create("Spawn Point")->transform();
        // Away from the origin, so a car that was never moved cannot pass the position checks.
        spawn->SetPosition({5.f, 1.f, 0.f});
        GameObject* rig = GameObject::Create("Car Camera Rig");
        cam = rig->AddComponent<CameraControl>([](CameraControl& c) { c.iniDist = 6.f; });
        GameObject* canvas = DefaultControls::CreateCanvas("Menu", {1280.f, 720.f});
        auto text = [&](const char* name) { return DefaultControls::CreateText(canvas, name, "", 20); };
        speed = text("Speed");
        gear = text("Gear");
        score = text("Score");
        steering = text("Steering");
        // Made last, because its set-up copies the camera, the spawn point and the labels created
        // above. The rpm and boost meters stay unset; only the meters test supplies them, so the
        // menu has to run without them elsewhere.
        menu = GameObject::Create("Vehicle Menu")->AddComponent<VehicleMenu>([&](VehicleMenu& m) {
            m.cam = cam;
            m.spawnPoint = spawn;
            // A direction to face, not Euler angles: spawned cars look along +x.
            m.spawnRot = {1.f, 0.f, 0.f};
            m.vehicles = {GearboxCar(), ContinuousCar()};
            m.chaseVehicle = ChaseCar();
            m.chaseVehicleDamage = DentingChaseCar();
            m.speedText = speed;
            m.gearText = gear;
            m.stuntText = score;
            m.propertySetterText = steering;
        });
    }

    Transform* spawn = nullptr;
    CameraControl* cam = nullptr;
    Text *speed = nullptr, *gear = nullptr, *score = nullptr, *steering = nullptr;
    VehicleMenu* menu = nullptr;
};

TEST_F(VehicleMenuTest, spawningPutsTheCarAtTheSpawnPointFacingItsDirectionWithTheCameraOnIt) {
    // No step follows before the checks, so the pose and the camera's target must be set within
    // the call itself.
    menu->SpawnVehicle(0);
    GameObject* car = menu->newVehicle.get();
    ASSERT_NE(car, nullptr);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), {5.f, 1.f, 0.f}), 1e-4f);
    EXPECT_LT(Vector3::Angle(car->transform()->forward(), Vector3::right), 0.01f);
    EXPECT_LT(Vector3::Angle(car->transform()->up(), Vector3::up), 0.01f);
    EXPECT_EQ(cam->target.get(), car->transform());
    EXPECT_EQ(cam->targetBody.get(), car->GetComponent<Rigidbody>());  // Initialize ran
    // The next spawn replaces it.
    const Ref<GameObject> first = car;
    // A Ref turns false once its object is destroyed, which a raw pointer could not show; the step
    // lets the destruction take place.
    menu->SpawnVehicle(1);
    StepFixed(1);
    EXPECT_FALSE(first);
    EXPECT_NE(menu->newVehicle->GetComponentInChildren<ContinuousTransmission>(), nullptr);
}

TEST_F(VehicleMenuTest, aMissingEntryIsLoggedAndSpawnsNothing) {
    // The menu holds two cars, so 2 is just past the end and -1 just before the start. Each call
    // logs one error.
    menu->SpawnVehicle(2);
    menu->SpawnVehicle(-1);
    EXPECT_FALSE(menu->newVehicle);
    EXPECT_EQ(errors.size(), 2u);
}

struct ToggleCase {
    const char* name;
    // The options going in; the fields from flipPower on are what the spawned car must show.
    bool continuous, autoShift, assist, stuntMode;
    Vector3 flipPower, rotationCorrection;
    bool stopFlip, automatic, brakeIsReverse;
};

// Without assists nothing acts on flips, whatever the stunt mode; with them, stunt mode chooses
// flip power and its absence chooses rotation correction. stopFlip follows assist and automatic
// follows autoShift. The brake reverses the car if it shifts by itself or has a continuous
// transmission, so among these rows only the manual gearbox lacks it.
const ToggleCase kToggles[] = {
    {"stuntModeWithAssists", false, true, true, true, {10, 10, -10}, {0, 0, 0}, true, true, true},
    {"assistsAlone", false, true, true, false, {0, 0, 0}, {5, 1, 10}, true, true, true},
    {"stuntModeWithoutAssists", false, true, false, true, {0, 0, 0}, {0, 0, 0}, false, true, true},
    {"neither", false, true, false, false, {0, 0, 0}, {0, 0, 0}, false, true, true},
    {"manualGearbox", false, false, true, false, {0, 0, 0}, {5, 1, 10}, true, false, false},
    {"manualContinuousStillReversesOnTheBrake", true, false, true, false, {0, 0, 0}, {5, 1, 10}, true, false, true},
    {"automaticContinuous", true, true, true, false, {0, 0, 0}, {5, 1, 10}, true, true, true},
};

class VehicleMenuToggles : public VehicleMenuTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(VehicleMenuToggles, reachTheCarAsItSpawns) {
    const ToggleCase& c = GetParam();
    // Written straight to the fields before there is a car, so the spawn has to apply them; the
    // setters are tested separately below.
    menu->autoShift = c.autoShift;
    menu->assist = c.assist;
    menu->stuntMode = c.stuntMode;
    menu->SpawnVehicle(c.continuous ? 1 : 0);
    StepFixed(1);  // the parts' own start-up must not undo the toggles
    GameObject* car = menu->newVehicle.get();
    ASSERT_NE(car, nullptr);
    const FlipControl* flip = car->GetComponent<FlipControl>();
    EXPECT_EQ(flip->flipPower, c.flipPower);
    EXPECT_EQ(flip->rotationCorrection, c.rotationCorrection);
    EXPECT_EQ(flip->stopFlip, c.stopFlip);
    EXPECT_EQ(car->GetComponent<VehicleAssist>()->enabled(), c.assist);
    // Looked up by the base class, so the same line finds either kind of transmission.
    EXPECT_EQ(car->GetComponentInChildren<Transmission>()->automatic, c.automatic);
    EXPECT_EQ(car->GetComponent<VehicleParent>()->brakeIsReverse, c.brakeIsReverse);
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleMenuToggles, testing::ValuesIn(kToggles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleMenuTest, aToggleChangedLaterReachesTheCarOutNow) {
    menu->SpawnVehicle(0);
    // No steps run in this test: the setters must change the car at once.
    menu->SetStuntMode(true);
    EXPECT_EQ(menu->newVehicle->GetComponent<FlipControl>()->flipPower, VehicleMenu::kStuntFlipPower);
    menu->SetAssist(false);
    EXPECT_FALSE(menu->newVehicle->GetComponent<VehicleAssist>()->enabled());
    // Stunt mode is still on here, yet turning assists off takes its flip power away, as in the
    // "stuntModeWithoutAssists" row.
    EXPECT_EQ(menu->newVehicle->GetComponent<FlipControl>()->flipPower, Vector3::zero);
    menu->SetAutoShift(false);
    EXPECT_FALSE(menu->newVehicle->GetComponent<VehicleParent>()->brakeIsReverse);
}

struct TextCase {
    const char* name;
    // A function rather than a finished string, because the table is built before any test has set
    // up an engine; the objects some rows need are created only when the test calls it.
    std::function<std::string()> make;
    const char* shows;
};

// A gearbox on its own with no car round it, since GearText needs only the transmission. The gear
// is an index into gears, so 0 is reverse and 1 neutral.
GearboxTransmission* Box(int gear) {
    auto* g = GameObject::Create("Box")->AddComponent<GearboxTransmission>([](GearboxTransmission& b) {
        b.gears = {{-3.f, 0, 0}, {0.f, 0, 0}, {3.f, 0, 0}, {2.f, 0, 0}, {1.f, 0, 0}};
    });
    g->currentGear = gear;
    return g;
}

// Speed goes in as metres a second: 12 * 2.237 = 26.8, shown as 27. Going back at 0.1 gives -0.22,
// which must round to a plain 0 and not "-0". Forward gears show their index less one, so index 4
// reads as 3.
const TextCase kTexts[] = {
    {"speedInWholeMilesPerHour", [] { return VehicleMenu::SpeedText(12.f); }, "27 MPH"},
    {"standingStill", [] { return VehicleMenu::SpeedText(0.f); }, "0 MPH"},
    {"creepingBackShowsNoMinus", [] { return VehicleMenu::SpeedText(-0.1f); }, "0 MPH"},
    {"reverseGear", [] { return VehicleMenu::GearText(Box(0)); }, "Gear: R"},
    {"neutral", [] { return VehicleMenu::GearText(Box(1)); }, "Gear: N"},
    {"firstGear", [] { return VehicleMenu::GearText(Box(2)); }, "Gear: 1"},
    {"thirdGear", [] { return VehicleMenu::GearText(Box(4)); }, "Gear: 3"},
    {"continuousRatioTwoDecimals",
     [] {
         auto* t = GameObject::Create("Cvt")->AddComponent<ContinuousTransmission>();
         // 0.456 has a third decimal, so the text shows rounding to 0.46 and not cutting off to
         // 0.45.
         t->currentRatio = 0.456f;
         return VehicleMenu::GearText(t);
     },
     "Ratio: 0.46"},
    {"scoreWithNoDecimals", [] { return VehicleMenu::ScoreText(119.6f); }, "Score: 120"},
    {"normalSteering", [] { return VehicleMenu::SteeringText(0); }, "Normal Steering"},
    {"crabSteering", [] { return VehicleMenu::SteeringText(1); }, "Crab Steering"},
    {"skidSteering", [] { return VehicleMenu::SteeringText(2); }, "Skid Steering"},
};

class VehicleMenuTexts : public VehicleMenuTest, public testing::WithParamInterface<TextCase> {};

TEST_P(VehicleMenuTexts, readAsTheMenuShowsThem) { EXPECT_EQ(GetParam().make(), GetParam().shows); }

INSTANTIATE_TEST_SUITE_P(Table, VehicleMenuTexts, testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleMenuTest, theReadoutsFollowTheSpawnedCarEachFrame) {
    // Goes in behind the two cars from SetUp, so it is index 2.
    menu->vehicles.push_back(SkidCar());
    menu->SpawnVehicle(0);
    StepFixed(1);
    // The car is still dropping from the spawn point, but one step of ordinary gravity gives only
    // about 0.2 m/s, less than half a mile an hour, so the label reads 0.
    EXPECT_EQ(speed->text(), "0 MPH");
    EXPECT_EQ(gear->text(), "Gear: N");
    EXPECT_EQ(score->text(), "Score: 0");
    EXPECT_EQ(steering->text(), "Normal Steering");  // no preset setter on this car
    // The car faces +x and is pushed along z, so the readout must count sideways motion as well.
    // Only a change from 0 is asked for, not an exact figure.
    menu->newVehicle->GetComponent<Rigidbody>()->SetVelocity({0.f, 0.f, 20.f});
    StepFixed(1);
    EXPECT_NE(speed->text(), "0 MPH");
    menu->SpawnVehicle(2);
    StepFixed(1);
    EXPECT_EQ(steering->text(), "Skid Steering");
}

// The score readout is the spawned car's stunt score waiting to be paid.
TEST_F(VehicleMenuTest, theScoreIsTheSpawnedCarsUnpaidStuntScore) {
    static const Prefab* stuntCar = Prefab::Register("Menu Test Stunt Car", [] {
        GameObject* car = MenuCar(false, false);
        // Disabled, so it does not work on the scores that are set by hand below.
        car->AddComponent<StuntDetect>()->SetEnabled(false);
        return car;
    });
    menu->vehicles.push_back(stuntCar);
    menu->SpawnVehicle(2);
    StuntDetect* s = menu->newVehicle->GetComponent<StuntDetect>();
    ASSERT_NE(s, nullptr);
    s->score = 434.4f;
    // Must not be added in: 434.4 + 77 would show as 511.
    s->driftScore = 77.f;
    StepFixed(1);
    EXPECT_EQ(score->text(), "Score: 434");
}

TEST_F(VehicleMenuTest, chaseCarsComeAtTheSpawnPointAfterTheSpawnedCar) {
    menu->SpawnVehicle(0);
    // Clears the spawn point, so the chase car can appear right on it; the last test covers the
    // case where it is taken.
    menu->newVehicle->transform()->SetPosition(spawn->position() + Vector3(30.f, 0.f, 0.f));  // driven off
    menu->SpawnChaseVehicle();
    GameObject* chase = menu->chaseCar.get();
    ASSERT_NE(chase, nullptr);
    EXPECT_FLOAT_EQ(menu->chaseCarSpawnTime, 1.f);
    EXPECT_LT(Vector3::Distance(chase->transform()->position(), spawn->position()), 1e-4f);
    EXPECT_EQ(chase->GetComponent<FollowAI>()->target.get(), menu->newVehicle->transform());
    // A gearbox marks the plain chase car; the denting one has a continuous transmission.
    EXPECT_EQ(chase->GetComponentInChildren<GearboxTransmission>() != nullptr, true);

    // 25 steps of 0.02 s take half a second off the counter, from 1 to 0.5.
    StepFixed(25);
    EXPECT_NEAR(menu->chaseCarSpawnTime, 0.5f, 1e-4f);
    // Half a second is still on the counter here, yet the call brings a new car, and the counter
    // starts again from 1.
    menu->SpawnChaseVehicleDamage();
    GameObject* denting = menu->chaseCar.get();
    ASSERT_NE(denting, chase);
    EXPECT_NE(denting->GetComponentInChildren<ContinuousTransmission>(), nullptr);
    EXPECT_EQ(denting->GetComponent<FollowAI>()->target.get(), menu->newVehicle->transform());
    EXPECT_FLOAT_EQ(menu->chaseCarSpawnTime, 1.f);
}

TEST_F(VehicleMenuTest, theMetersShowTheEnginePitchAndTheShareOfBoostLeft) {
    static const Prefab* withEngine = Prefab::Register("Menu Test Car With Engine", [] {
        GameObject* car = MenuCar(false, false);
        GameObject* engineObj = GameObject::Create("Engine");
        engineObj->transform()->SetParent(car->transform(), false);
        // Disabled, so the boost and pitch written below are still there when the menu reads them.
        engineObj->AddComponent<Motor>()->SetEnabled(false);
        return car;
    });
    GameObject* canvas = DefaultControls::CreateCanvas("Meters", {1280.f, 720.f});
    menu->rpmMeter = DefaultControls::CreateImage(canvas, "Rpm");
    menu->boostMeter = DefaultControls::CreateImage(canvas, "Boost");
    // Replaces the list from SetUp, so index 0 is now the car with an engine.
    menu->vehicles = {withEngine};
    menu->SpawnVehicle(0);
    Motor* motor = menu->newVehicle->GetComponentInChildren<Motor>();
    ASSERT_NE(motor, nullptr);
    // The boost meter shows boost over maxBoost, 1 / 4 = 0.25, while the rpm meter takes the
    // target pitch of 0.7 as it is.
    motor->maxBoost = 4.f;
    motor->boost = 1.f;
    motor->targetPitch = 0.7f;
    StepFixed(1);
    EXPECT_NEAR(menu->rpmMeter->fillAmount(), 0.7f, 1e-5f);
    EXPECT_NEAR(menu->boostMeter->fillAmount(), 0.25f, 1e-5f);
}

TEST_F(VehicleMenuTest, aChaseCarCalledWhileTheCarStandsOnTheSpawnPointComesBehindIt) {
    menu->SpawnVehicle(0);
    // The first car has not moved, so a chase car on the same point would overlap it. Bodies are 4
    // m long, so 10 m between centres leaves a gap of 6 m.
    menu->SpawnChaseVehicle();
    GameObject* chase = menu->chaseCar.get();
    ASSERT_NE(chase, nullptr);
    // 10 m back along the spawn direction (+x here), facing the same way.
    EXPECT_LT(Vector3::Distance(chase->transform()->position(), spawn->position() - Vector3(10.f, 0.f, 0.f)), 1e-4f);
    EXPECT_LT(Vector3::Angle(chase->transform()->forward(), Vector3::right), 0.01f);
    const Vector3 carAt = menu->newVehicle->transform()->position();
    StepFixed(10);
    // Height is left out, because the car drops onto its wheels during these 0.2 s; a sideways
    // shift would mean that the two cars had pushed each other.
    const Vector3 moved = menu->newVehicle->transform()->position() - carAt;
    EXPECT_LT(Vector3(moved.x, 0.f, moved.z).magnitude(), 0.05f);  // settled on its wheels, not knocked about
}

}  // namespace
