#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/director/WorldDirector.h"
#include "content/fx/WorldEffects.h"
#include "content/hud/Hud.h"
#include "content/vehicles/Aeroplane.h"
#include "content/vehicles/VehicleGlobals.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "interface/UIManager.h"
#include "platform/joystick/OnScreenStick.h"
#include "player/PlayerController.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/EasyAirplaneControls.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kStripTop = 0.15f;

// The world's director, HUD and effects, a long flat strip tagged "Ground" and the game's
// aeroplane parked on it nose east, with the first hero a few steps north of it facing it.
class FlightScenario : public EngineFixture {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(TempPath("korvath-flight-scenario"));
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(false);
        GameObject* strip = GameObject::Create("Strip");
        strip->SetTag("Ground");
        strip->transform()->SetPosition({0.f, kStripTop - 0.5f, 0.f});
        strip->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({5000.f, 1.f, 5000.f}); });
        WorldDirector::Setup setup;
        setup.heroPoints[0] = {0.f, kStripTop + 0.1f, 9.f};
        setup.heroYaw[0] = 180.f;
        setup.heroPoints[1] = {-200.f, kStripTop + 0.1f, -300.f};
        gm = WorldDirector::Build(setup);
        ui = Hud::Build();
        WorldEffects::Build();
        GameObject* built = Aeroplane::Build({0.f, kStripTop, 0.f}, 90.f);
        plane = built->GetComponent<EasyAirplaneControls>();
        Run(50);
        ui->ShowTutorial(false);
        Run(1);
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Step(1, kStep);
    }
    void Press(KeyCode key) {
        InputFeed::Key(key, true);
        Run(1);
        InputFeed::Key(key, false);
        Run(1);
    }
    bool Logged(const std::string& line) const {
        for (const std::string& l : logs) {
            if (l == line) return true;
        }
        return false;
    }

    float Height() const { return plane->transform()->position().y - kStripTop; }
    // Degrees the nose is up (negative: down).
    float NoseUp() const { return Mathf::DeltaAngle(0.f, plane->transform()->eulerAngles().x); }
    float Heading() const {
        const Vector3 nose = -plane->transform()->forward();
        return std::atan2(nose.x, nose.z) * Mathf::Rad2Deg;
    }

    // The flight stick under a finger: (x, y) of full deflection, y up pushes the nose down.
    void Stick(float x, float y) {
        const OnScreenStick* stick = ui->planeControls->GetComponentInChildren<OnScreenStick>();
        ASSERT_NE(stick, nullptr);
        const auto c = stick->background->GetWorldCorners();
        const Vector2 centre{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        const float r = (c[2].x - c[0].x) * 0.5f;
        if (!fingerDown) {
            InputFeed::PointerDown(0, centre);
            fingerDown = true;
        }
        InputFeed::PointerMove(0, centre + Vector2(x, y) * r);
    }
    void LetGo() {
        if (!fingerDown) return;
        InputFeed::PointerUp(0, Vector2());
        fingerDown = false;
    }
    // One frame on the stick toward a nose angle.
    void Hold(float noseUp) {
        const float err = noseUp - NoseUp();
        Stick(0.f, err > 1.5f ? -0.8f : (err < -1.5f ? 0.8f : 0.f));
        Run(1);
    }

    // Rolls down the strip at full throttle and pulls back once fast enough.
    void TakeOff() {
        ui->planeSpeed->SetValue(1.f);
        int frames = 0;
        while (plane->currentSpeed < plane->takeOffSpeed && frames++ < 1500) Run(1);
        ASSERT_LT(frames, 1500);
        for (frames = 0; plane->grounded && frames < 200; ++frames) {
            Stick(0.f, -1.f);
            Run(1);
        }
        ASSERT_FALSE(plane->grounded);
    }

    std::vector<std::string> logs;
    bool fingerDown = false;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    EasyAirplaneControls* plane = nullptr;
};

TEST_F(FlightScenario, takeOffClimbTurnRoundAndLandThenDiveInAndCrash) {
    // The parked plane found itself landed on the strip.
    ASSERT_TRUE(plane->grounded);
    PlayerController* hero = gm->player.get();

    // Walk south to the plane: its door zone offers it.
    InputFeed::Key(KeyCode::W, true);
    int walked = 0;
    while (!gm->planeToDrive && walked++ < 300) Run(1);
    InputFeed::Key(KeyCode::W, false);
    ASSERT_EQ(gm->planeToDrive.get(), plane->transform()) << "walked " << walked << " frames";
    ASSERT_EQ(ui->vType, VehicleType::Plane);
    Press(KeyCode::F);
    ASSERT_TRUE(gm->InTheCar);
    ASSERT_TRUE(ui->planeControls->activeSelf());
    EXPECT_TRUE(ui->planeControls->transform()->GetChild(0)->gameObject()->activeSelf());  // armed: fire shown
    EXPECT_EQ(CameraControllerPlanes::instance()->player.get(), plane);

    // Take off east and climb to 100 m.
    const float startHeading = Heading();
    TakeOff();
    EXPECT_TRUE(Logged("Take off!"));
    int frames = 0;
    while (Height() < 100.f && frames++ < 3000) Hold(12.f);
    ASSERT_GE(Height(), 100.f) << "after " << frames << " frames";
    // Level off and turn round on the rudder.
    ui->SetPlaneTurnerState(true);
    ui->planeTurn->SetValue(1.f);
    for (frames = 0; std::abs(Mathf::DeltaAngle(Heading(), startHeading + 180.f)) > 5.f && frames < 2000; ++frames) {
        Hold(2.f);
    }
    ASSERT_LT(frames, 2000);
    ui->planeTurn->SetValue(0.f);
    ui->SetPlaneTurnerState(false);
    EXPECT_GT(Height(), 80.f);
    // Back west, throttled back, gliding down 5 degrees nose down, flattening out near the ground.
    ui->planeSpeed->SetValue(0.6f);
    logs.clear();
    for (frames = 0; !plane->grounded && frames < 6000; ++frames) Hold(Height() > 4.f ? -5.f : -3.f);
    LetGo();
    ASSERT_TRUE(plane->grounded);
    EXPECT_TRUE(Logged("Landed!"));
    EXPECT_FALSE(Logged("Crashed!"));
    EXPECT_FALSE(plane->crashed);
    EXPECT_LT(std::abs(Mathf::DeltaAngle(Heading(), startHeading + 180.f)), 20.f);
    // Roll out to a stop.
    ui->planeSpeed->SetValue(0.f);
    Run(400);
    EXPECT_LT(plane->currentSpeed, 5.f);

    // The second flight: climb away and dive into the ground at 40 degrees.
    TakeOff();
    for (frames = 0; Height() < 60.f && frames < 3000; ++frames) Hold(15.f);
    ASSERT_GE(Height(), 60.f);
    const int healthBefore = hero->health;
    logs.clear();
    for (frames = 0; gm->InTheCar && frames < 3000; ++frames) Hold(-40.f);
    LetGo();
    EXPECT_TRUE(Logged("Crashed!"));
    EXPECT_TRUE(plane->crashed);
    EXPECT_NEAR(NoseUp(), 15.f, 1.f);  // set down on its wheels, nose up
    FxManager* fx = FxManager::Instance();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->explosionPs->isPlaying());
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_EQ(hero->health, healthBefore - 50);
    EXPECT_TRUE(hero->PlayerRagdoll->gameObject()->activeSelf());
    Run(2);
    EXPECT_EQ(plane->doorTrigger.get(), nullptr);
    // The wreck can no longer be entered.
    gm->planeToDrive = plane->transform();
    gm->EnterExitPlane();
    EXPECT_FALSE(gm->InTheCar);
}

}  // namespace
