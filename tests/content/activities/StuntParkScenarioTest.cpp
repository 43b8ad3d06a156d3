#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "activities/StuntDetect.h"
#include "activities/StuntManager.h"
#include "content/activities/StuntTable.h"
#include "content/hud/CarPedals.h"
#include "content/hud/Hud.h"
#include "content/vehicles/ChaseRig.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/TrafficCars.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/StuntPark.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "support/EngineFixture.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/FlipControl.h"
#include "vehicles/Motor.h"
#include "vehicles/VehicleParent.h"

// The stunt park played as the player plays it: into a garage car on the lot, stunt mode on
// from the HUD, the pedals pressed step by step at a ramp (the phone tilted forward in the air)
// and round the drift square, the HUD's stunt name, money and nitro bar watched.

namespace {

constexpr float kStep = 0.02f;

class StuntParkScenario : public EngineFixture {
protected:
    void SetUp() override {
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        // The world's ground round the lot (the park lays its own paving at 0).
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({820, -0.9f, -60});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });
        StuntPark::Build();
        StuntTable::Build();
        bank = GameObject::Create("Bank")->AddComponent<Bank>();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        ui = Hud::Build();
        ui->ShowTutorial(false);
        pedals = ui->gameObject()->GetComponent<MobileInput>();
        if (CarPedals* touch = ui->gameObject()->GetComponentInChildren<CarPedals>(true)) touch->SetEnabled(false);
    }

    GameObject* Drive(int id, Vector3 at, float yaw) {
        const auto& e = Fleet::Garage()[static_cast<size_t>(id)];
        GameObject* car = Fleet::Build(id, at + Vector3(0, Fleet::RestHeight(FleetLooks::Get(e.kind)) + 0.05f, 0), yaw);
        vp = car->GetComponent<VehicleParent>();
        body = car->GetComponent<Rigidbody>();
        stunt = car->GetComponent<StuntDetect>();
        gm->carToDrive = car->GetComponent<MobileInputGet>();
        gm->EnterCar();
        return car;
    }

    // Steers toward heading `yaw` (degrees) with the touch pedals, holding `speed`.
    void Hold(float yaw, float speed) {
        const Vector3 f = vp->transform()->forward();
        const float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        pedals->steer = Mathf::Clamp(Mathf::DeltaAngle(heading, yaw) / 15.f, -1.f, 1.f);
        const float v = body->velocity().magnitude();
        pedals->accel = v < speed ? 1.f : 0.f;
        pedals->brake = v > speed + 3.f ? 0.5f : 0.f;
    }

    void Run(int steps) { Step(steps, kStep); }
    std::string Name() const { return ui->stuntTxt ? ui->stuntTxt->text() : std::string(); }
    float Nitro() const { return vp->engine ? vp->engine->boost : 0.f; }

    Bank* bank = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    MobileInput* pedals = nullptr;
    VehicleParent* vp = nullptr;
    Rigidbody* body = nullptr;
    StuntDetect* stunt = nullptr;
};

TEST_F(StuntParkScenario, offTheLaunchRampWithAFlipThenRoundTheDriftSquare) {
    const StuntPark::Ramp& kicker = StuntPark::kRamps[0];
    const float line = kicker.x;
    GameObject* car = Drive(2, {line, 0, StuntPark::kZ0 + 8.f}, 0.f);
    ASSERT_NE(stunt, nullptr) << "every garage car carries a stunt scorer";
    EXPECT_FALSE(stunt->enabled()) << "off until stunt mode";
    Run(30);

    // Stunt mode from the HUD: the first time the help holds the world still.
    ui->ActivateStuntMode();
    EXPECT_TRUE(stunt->enabled());
    EXPECT_EQ(ui->stunter.get(), stunt);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(ui->stuntHelp->activeSelf());
    ui->HideStuntHelp();
    EXPECT_EQ(Time::timeScale(), 1.f);
    ui->ActivateStuntMode();  // off
    EXPECT_FALSE(stunt->enabled());
    EXPECT_EQ(ui->stunter.get(), nullptr);
    ui->ActivateStuntMode();  // on again: no help this time
    EXPECT_TRUE(stunt->enabled());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(ui->stuntHelp->activeSelf());

    // At the launch ramp flat out, straight up the lane; the phone held level.
    InputFeed::AccelerometerAvailable(true);
    InputFeed::Accelerometer({0, -1, 0});
    if (Motor* m = vp->engine.get()) m->boost = 0.2f;  // as after a boost
    const int money0 = bank->MyMoney;
    const float nitro0 = Nitro();
    bool flew = false, landed = false;
    std::string inTheAir;
    int air = 0;
    for (int i = 0; i < 2000 && !landed; ++i) {
        if (vp->groundedWheels == 0 && car->transform()->position().z > StuntPark::kLipZ - 2.f) {
            flew = true;
            ++air;
            pedals->accel = 0.f;
            if (Name().find(" + ") != std::string::npos) inTheAir = Name();
            // The phone tilted forward until most of the turn is done, then let go.
            float turned = 0.f;
            for (const Stunt& f : stunt->stunts) turned = std::max(turned, f.name == "Front Flip" ? f.Degrees() : 0.f);
            InputFeed::Accelerometer({0, -1, turned < 320.f ? -1.f : 0.f});
        } else if (flew && air > 10) {
            InputFeed::Accelerometer({0, -1, 0});
            landed = true;
        } else {
            Hold(0.f, 26.f);
            pedals->steer = Mathf::Clamp((line - car->transform()->position().x) * 0.3f + pedals->steer * 0.5f, -1.f, 1.f);
        }
        Run(1);
    }
    ASSERT_TRUE(flew) << "left the kicker";
    ASSERT_TRUE(landed);
    std::printf("kicker: %.2f s in the air, last text in the air \"%s\", money %d -> %d, nitro %.3f -> %.3f\n",
                air * kStep, inTheAir.c_str(), money0, bank->MyMoney, nitro0, Nitro());
    EXPECT_NE(inTheAir.find("Jump: "), std::string::npos);
    EXPECT_NE(inTheAir.find(" + Front Flip"), std::string::npos) << "a whole turn: " << inTheAir;
    EXPECT_GT(bank->MyMoney, money0);
    EXPECT_GT(Nitro(), nitro0);
    const std::string landedName = Name();
    EXPECT_NE(landedName.find("Front Flip"), std::string::npos) << landedName;

    // Straight on and slowing. The car may bounce on its springs for a moment (each bounce
    // a tiny jump); from the last stunt text on, the name stays 2 s, then goes.
    pedals->accel = 0.f;
    pedals->brake = 0.6f;
    pedals->steer = 0.f;
    std::string last = Name();
    int quiet = 0;
    for (int i = 0; i < 500 && quiet < 25; ++i) {
        Run(1);
        if (stunt->stuntString.empty()) {
            ++quiet;
        } else {
            quiet = 0;
            last = stunt->stuntString;
        }
    }
    EXPECT_FALSE(last.empty());
    EXPECT_EQ(Name(), last) << "0.5 s after the stunt";
    Run(70);
    EXPECT_EQ(Name(), last) << "1.9 s after the stunt";
    Run(10);
    EXPECT_EQ(Name(), "");

    // Round the drift square: over to it, then the handbrake and full lock with the throttle.
    const Vector3 square = StuntPark::kDriftSquare;
    for (int i = 0; i < 1500; ++i) {
        const Vector3 p = car->transform()->position();
        if (Vector3::Distance({p.x, 0, p.z}, square) < 22.f) break;
        Hold(std::atan2(square.x - p.x, square.z - p.z) * Mathf::Rad2Deg, 14.f);
        Run(1);
    }
    std::printf("at the square: (%.1f, %.1f, %.1f) up %.2f\n", car->transform()->position().x, car->transform()->position().y,
                car->transform()->position().z, vp->upDot);
    ASSERT_LT(Vector3::Distance(car->transform()->position(), square + Vector3(0, car->transform()->position().y, 0)), 23.f);
    const int beforeDrift = bank->MyMoney;
    ui->lastScore = -1.f;
    float longest = 0.f;
    bool drifted = false;
    for (int i = 0; i < 300; ++i) {
        pedals->accel = 1.f;
        pedals->brake = 0.f;
        pedals->steer = -1.f;
        pedals->ebrake = i % 50 < 10 ? 1.f : 0.f;
        Run(1);
        drifted = drifted || stunt->drifting;
        longest = std::max(longest, stunt->driftDist);
        if (stunt->drifting) {
            EXPECT_EQ(ui->lastScore, -1.f) << "paid only when the drift ends";
        }
    }
    // Straighten up and roll: the grace runs out and the drift is paid.
    pedals->steer = 0.f;
    pedals->ebrake = 0.f;
    pedals->accel = 0.f;
    pedals->brake = 0.5f;
    Run(150);
    std::printf("drift: longest %.1f m, money %d -> %d, score text \"%s\"\n", longest, beforeDrift, bank->MyMoney,
                ui->stuntScoreText->text().c_str());
    EXPECT_TRUE(drifted);
    EXPECT_FALSE(stunt->drifting);
    EXPECT_GT(ui->lastScore, 0.f);
    EXPECT_GT(bank->MyMoney, beforeDrift);
    EXPECT_EQ(ui->stuntScoreText->text().rfind("Score: ", 0), 0u);
}

// A taken traffic car scores at once (its stunt scorer comes on in its driver's place, with no
// stunt name on the HUD until stunt mode); getting out drops what is unpaid and switches it off.
TEST_F(StuntParkScenario, aTakenTrafficCarScoresAndGettingOutDropsTheUnpaidScore) {
    GameObject* car = TrafficCars::Build(TrafficCars::Kind::Hatchback, 0, {800, TrafficCars::RestHeight() + 0.05f, -100}, 0.f);
    StuntDetect* s = car->GetComponent<StuntDetect>();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->enabled()) << "off while the traffic driver drives";
    EXPECT_EQ(s->engine.get(), car->GetComponent<VehicleParent>()->engine.get());
    gm->carToDrive = car->GetComponent<MobileInputGet>();
    gm->EnterCar();
    EXPECT_TRUE(s->enabled());
    EXPECT_EQ(ui->stunter.get(), nullptr);
    Run(5);
    s->score = 40.f;
    s->driftScore = 25.f;
    s->stunts.push_back(Stunt::StartFrom(StuntManager::stuntsStatic().front()));
    gm->EnterOrExitCar();
    EXPECT_FALSE(s->enabled());
    EXPECT_EQ(s->score, 0.f);
    EXPECT_EQ(s->driftScore, 0.f);
    EXPECT_TRUE(s->stunts.empty());
}

// The chase camera reads the driven car's drift and drift music mode; stunt mode off clears
// both and the HUD's stunt name.
TEST_F(StuntParkScenario, theCarCameraReadsTheDriftAndStuntModeOffClearsIt) {
    ChaseRig::Rig rig = ChaseRig::Build();
    gm->carCam = rig.control;
    gm->carCamInput = rig.input;
    Drive(2, {800, 0, -100}, 0.f);
    EXPECT_EQ(rig.control->stunt.get(), stunt);
    FlipControl* flip = stunt->gameObject()->GetComponent<FlipControl>();
    ASSERT_NE(flip, nullptr);
    const Vector3 correction = flip->rotationCorrection;
    ASSERT_NE(correction, Vector3::zero);
    ASSERT_TRUE(gm->ActivateStunts());
    EXPECT_EQ(ui->stunter.get(), stunt);
    // Stunt mode: the air control on, without its turning the car upright.
    EXPECT_TRUE(flip->enabled());
    EXPECT_EQ(flip->rotationCorrection, Vector3::zero);
    stunt->drifting = true;
    stunt->dejaVu = true;
    ui->stuntTxt->SetText("Drift: 40 m");
    EXPECT_FALSE(gm->ActivateStunts());
    EXPECT_FALSE(flip->enabled());
    EXPECT_EQ(flip->rotationCorrection, correction);
    EXPECT_FALSE(stunt->enabled());
    EXPECT_FALSE(stunt->drifting);
    EXPECT_FALSE(stunt->dejaVu);
    EXPECT_EQ(ui->stunter.get(), nullptr);
    EXPECT_EQ(ui->stuntTxt->text(), "");
}

// Past 30 m of drift the chase camera narrows toward 45°; without it it stays at 60°.
TEST_F(StuntParkScenario, theChaseCameraNarrowsInTheDriftMusicMode) {
    ChaseRig::Rig rig = ChaseRig::Build();
    gm->carCam = rig.control;
    gm->carCamInput = rig.input;
    Drive(2, {800, 0, -100}, 0.f);
    ASSERT_EQ(rig.control->stunt.get(), stunt);
    stunt->SetEnabled(false);  // the flags as a drift leaves them, held still
    Run(60);
    EXPECT_NEAR(rig.camera->fieldOfView, 60.f, 1.f);
    stunt->drifting = true;  // a drift under 30 m: the view rolls but does not narrow
    Run(100);
    EXPECT_GT(rig.camera->fieldOfView, 58.f);
    stunt->dejaVu = true;
    Run(100);
    EXPECT_LT(rig.camera->fieldOfView, 50.f);
    stunt->drifting = false;
    stunt->dejaVu = false;
    Run(150);
    EXPECT_GT(rig.camera->fieldOfView, 57.f);
}

// Every drivable car carries a stunt scorer, switched off, with its engine and the stunts its
// kind can do.
TEST_F(StuntParkScenario, everyGarageCarCarriesAStuntScorer) {
    int built = 0;
    for (int id = 0; id < static_cast<int>(Fleet::Garage().size()); ++id) {
        if (!Fleet::Garage()[static_cast<size_t>(id)].name) continue;
        GameObject* car = Fleet::Build(id, {600.f + 8.f * (id % 10), 2.f, -300.f + 10.f * (id / 10)}, 0.f);
        ASSERT_NE(car, nullptr);
        const StuntDetect* s = car->GetComponent<StuntDetect>();
        ASSERT_NE(s, nullptr) << id;
        EXPECT_FALSE(s->enabled()) << id;
        const VehicleParent* v = car->GetComponent<VehicleParent>();
        EXPECT_EQ(s->engine.get(), v->engine.get()) << id;
        EXPECT_TRUE(s->detectJump && s->detectFlips) << id;
        // Only cars with four wheels or more drift (the drift button's rule).
        EXPECT_EQ(s->detectDrift, v->wheels.size() > 3 && !v->hover) << id;
        ++built;
    }
    EXPECT_GT(built, 60);
}

}  // namespace
