#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <array>
#include <filesystem>

#include "content/director/WorldDirector.h"
#include "content/hud/Hud.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "content/world/WorldLayout.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"
#include "vehicles/CameraControl.h"
#include "vehicles/VehicleParent.h"

namespace {

using namespace WorldLayout;

constexpr float kStep = 0.02f;
constexpr float kLane = 3.f;                         // the northbound lane of the x = 0 street
constexpr float kCarZ = -462.f;
constexpr float kTurnStreetZ = kCityZ0 + 3 * kCityPitch;  // the cross street the car turns into
// Where the car panel's widgets sit on the 1280 x 720 screen (pixels from the bottom left).
constexpr Vector2 kGasPedal{1194.f, 150.f};
constexpr Vector2 kSteerLeft{100.f, 104.f};
constexpr Vector2 kSteerRight{256.f, 104.f};

// The world's director, HUD and the city centre's streets, with one parked garage car in the
// northbound lane and the first hero a few steps east of it, facing it.
class DrivingScenario : public EngineFixture {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(TempPath("korvath-driving-scenario"));
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(false);
        CityDistricts::Build(CityDistricts::District::Centre);
        CityDistricts::Build(CityDistricts::District::Harbour);
        WorldDirector::Setup setup;
        setup.heroPoints[0] = {kLane + 5.f, 0.2f, kCarZ};
        setup.heroYaw[0] = 270.f;
        setup.heroPoints[1] = {-200.f, 0.2f, -300.f};
        gm = WorldDirector::Build(setup);
        ui = Hud::Build();
        car = Fleet::Build(0, {kLane, 1.f, kCarZ}, 0.f);
        ASSERT_NE(car, nullptr);
        vp = car->GetComponent<VehicleParent>();
        Run(50);  // everything settles: the car on its springs, the hero on his feet
        ui->ShowTutorial(false);  // the first run's welcome card would take the touches
        Run(1);
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) Step(1, kStep);
    }
    void Press(KeyCode key) {
        InputFeed::Key(key, true);
        Run(1);
        InputFeed::Key(key, false);
        Run(1);
    }
    // Keeps finger `id` down on `at` or lifts it, touching the screen only on a change.
    void Hold(int id, Vector2 at, bool down) {
        bool& held = fingers[id];
        if (down && !held) InputFeed::PointerDown(id, at);
        if (!down && held) InputFeed::PointerUp(id, at);
        held = down;
    }
    float Heading() const {
        const Vector3 f = car->transform()->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    PlayerController* Player() const { return gm->player.get(); }

    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    GameObject* car = nullptr;
    VehicleParent* vp = nullptr;
    bool fingers[2] = {false, false};
};

TEST_F(DrivingScenario, walkInDriveRoundTheCornerCycleTheCameraAndStepOutOnTheLeft) {
    // Walk west to the driver's door: its zone offers the car.
    InputFeed::Key(KeyCode::W, true);
    int walked = 0;
    while (!gm->carToDrive && walked < 300) {
        Run(1);
        ++walked;
    }
    InputFeed::Key(KeyCode::W, false);
    ASSERT_EQ(gm->carToDrive.get(), car->GetComponent<MobileInputGet>()) << "walked " << walked << " steps";
    ASSERT_TRUE(ui->driveButton->activeSelf());

    Press(KeyCode::F);
    ASSERT_TRUE(gm->InTheCar);
    ASSERT_TRUE(ui->CarControls->activeSelf());
    EXPECT_FALSE(Player()->gameObject()->activeSelf());
    EXPECT_EQ(gm->carCam->target.get(), car->transform());
    // The drive button, now EXIT, leaves the middle of the chase view for the car panel's
    // slot, where it covers none of the panel's other widgets.
    ASSERT_NE(ui->driveButton->transform()->parent(), nullptr);
    EXPECT_EQ(ui->driveButton->transform()->parent()->name(), "Exit Slot");
    EXPECT_TRUE(ui->driveButton->activeInHierarchy());
    const auto box = [](const GameObject* go) {
        const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
        return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    const auto exitBox = box(ui->driveButton.get());
    const Transform* panel = ui->CarControls->transform();
    for (int i = 0; i < panel->childCount(); ++i) {
        const GameObject* w = panel->GetChild(i)->gameObject();
        if (!w->activeSelf() || w->name() == "Exit Slot" || !w->GetComponent<RectTransform>()) continue;
        const auto b = box(w);
        if (b[2] - b[0] >= 1000.f) continue;  // full-screen layers
        const bool apart = b[2] <= exitBox[0] || exitBox[2] <= b[0] || b[3] <= exitBox[1] || exitBox[3] <= b[1];
        EXPECT_TRUE(apart) << w->name() << " under the exit button";
    }

    // The pedals drive it up the street and right into the cross street: one finger on the gas
    // pedal, the other on a steering button, as on a phone.
    const Vector3 start = car->transform()->position();
    float path = 0.f;
    Vector3 last = start;
    bool turned = false;
    bool steeringRight = true;
    int steps = 0;
    for (; steps < 4000 && car->transform()->position().x < 40.f; ++steps) {
        const Vector3 p = car->transform()->position();
        const float laneZ = kTurnStreetZ - kLane;
        const bool nearCorner = p.z > kTurnStreetZ - 35.f && p.x < 20.f;
        const float want = nearCorner ? 5.f : 11.f;
        Hold(0, kGasPedal, vp->localVelocity.z < want);
        const Vector3 aim = p.z < laneZ - 5.f ? Vector3(kLane, 0, p.z + 6.f) : Vector3(std::max(p.x, kLane) + 6.f, 0, laneZ);
        const float wantHeading = std::atan2(aim.x - p.x, aim.z - p.z) * Mathf::Rad2Deg;
        const float error = Mathf::DeltaAngle(Heading(), wantHeading);
        const bool left = error < -4.f, right = error > 4.f;
        if (fingers[1] && !(left || right)) Hold(1, kSteerRight, false);
        if (left || right) {
            // A finger moves between the buttons by lifting and pressing again.
            const Vector2 on = right ? kSteerRight : kSteerLeft;
            if (fingers[1] && steeringRight != right) Hold(1, on, false);
            Hold(1, on, true);
            steeringRight = right;
        }
        Run(1);
        path += Vector3::Distance(last, car->transform()->position());
        last = car->transform()->position();
        if (std::fabs(Mathf::DeltaAngle(Heading(), 90.f)) < 10.f) turned = true;
    }
    Hold(0, kGasPedal, false);
    Hold(1, kSteerRight, false);
    std::printf("drove %.0f m in %d steps, now at (%.1f, %.1f)\n", path, steps, car->transform()->position().x,
                car->transform()->position().z);
    EXPECT_GT(path, 200.f);
    EXPECT_TRUE(turned);
    EXPECT_GT(car->transform()->position().x, 40.f);
    EXPECT_NEAR(car->transform()->position().z, kTurnStreetZ - kLane, 4.f);
    // The hidden body rode along.
    EXPECT_LT(Vector3::Distance(Player()->transform()->position(), car->transform()->position()), 0.5f);

    // Let it roll to a stop under the brake pedal held by the keyboard.
    InputFeed::Key(KeyCode::S, true);
    for (int i = 0; i < 400 && car->GetComponent<Rigidbody>()->velocity().magnitude() > 0.3f; ++i) Run(1);
    InputFeed::Key(KeyCode::S, false);

    // The camera angle button cycles the view: chase, first person, top-down, chase.
    CameraControl* cam = gm->carCam.get();
    EXPECT_EQ(cam->angle, CameraAngle::Far);
    for (CameraAngle want : {CameraAngle::FirstPerson, CameraAngle::TopDown, CameraAngle::Far}) {
        Press(KeyCode::C);
        EXPECT_EQ(cam->angle, want);
    }

    // Out: the body stands on the car's left by its exit distance, facing the car's way.
    Run(5);
    const Vector3 carAt = car->transform()->position();
    const Vector3 left = carAt - car->transform()->right() * vp->exitDist;
    const float heading = car->transform()->eulerAngles().y;
    Press(KeyCode::F);
    ASSERT_FALSE(gm->InTheCar);
    const Vector3 body = Player()->transform()->position();
    EXPECT_TRUE(Player()->gameObject()->activeSelf());
    EXPECT_LT(Vector3(body.x - left.x, 0.f, body.z - left.z).magnitude(), 0.6f);
    EXPECT_NEAR(Mathf::DeltaAngle(Player()->transform()->eulerAngles().y, heading), 0.f, 3.f);
    EXPECT_FALSE(ui->CarControls->activeSelf());
    EXPECT_FALSE(gm->carCam->gameObject()->activeSelf());
    // Back among the context buttons for the next door.
    EXPECT_EQ(ui->driveButton->transform()->parent()->name(), "Context Buttons");

    // The car cheat's spawn drops garage car 2 seven metres ahead, eight up.
    const Vector3 feet = Player()->transform()->position();
    const Vector3 ahead = Player()->transform()->forward();
    gm->SpawnCar(2);
    GameObject* dropped = nullptr;
    for (Transform* t : Object::FindObjectsOfType<Transform>()) {
        if (t->gameObject()->name().find("(Clone)") != std::string::npos && t->gameObject()->GetComponent<VehicleParent>()) {
            dropped = t->gameObject();
        }
    }
    ASSERT_NE(dropped, nullptr);
    EXPECT_LT(Vector3::Distance(dropped->transform()->position(), feet + ahead * 7.f + Vector3(0.f, 8.f, 0.f)), 1e-2f);
}

}  // namespace
