/*
 * Plays a whole waypoint trip through the HUD: pointer taps open the map, zoom it and place a
 * marker, then a held forward axis walks the player until the game drops the marker. The fixture
 * builds the streets, the director and the HUD in that order and keeps the two managers whose
 * public fields the test reads. Input goes in through InputFeed and VirtualInput, and takes effect
 * as Run steps the frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "content/director/WorldDirector.h"
#include "content/hud/Hud.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "content/world/WorldLayout.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

using namespace WorldLayout;

constexpr float kStep = 0.02f;

// The city centre's streets with the world's director and HUD; the first hero stands on the
// main east-west avenue at its crossing with the north-south one.
class WaypointScenario : public EngineFixture {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(TempPath("korvath-waypoint-scenario"));
        Screen::ReportSize(1280, 720);
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(false);
        CityDistricts::Build(CityDistricts::District::Centre);
        CityDistricts::Build(CityDistricts::District::East);
        WorldDirector::Setup setup;
        setup.heroPoints[0] = {kCityCentre.x, 1.f, kCityCentre.z};
        setup.heroYaw[0] = 0.f;
        setup.heroPoints[1] = {-200.f, 1.f, -300.f};
        gm = WorldDirector::Build(setup);
        ui = Hud::Build();
        // One second of game time, 50 steps of 0.02 s, passes before the tutorial is dismissed.
        Run(50);
        ui->ShowTutorial(false);
        Run(1);
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) Step(1, kStep);
    }
    // Corners 0 and 2 are diagonal opposites, so their average is the middle wherever the pivot
    // lies: (100, 40) and (180, 80) give (140, 60).
    Vector2 Centre(const RectTransform* rt) const {
        const auto c = rt->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // The frame between press and release lets the UI see them as separate events; the shared
    // point keeps the tap from being a drag.
    void Tap(Vector2 at) {
        InputFeed::PointerDown(0, at);
        Run(1);
        InputFeed::PointerUp(0, at);
        Run(1);
    }
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(WaypointScenario, tapACrossingOnTheMapThenWalkAlongTheArrowToIt) {
    PlayerController* player = gm->player.get();
    const Vector3 crossing{kCityCentre.x + 2 * kCityPitch, 0.f, kCityCentre.z};  // 200 m east

    // Open the map with the HUD's map button; zoom out with a touch on the slider's track.
    Tap(Centre(ui->transform()->Find("Map Button")->GetComponent<RectTransform>()));
    ASSERT_TRUE(ui->Map->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f);
    const Slider* zoom = ui->mapZSlider.get();
    const auto track = zoom->GetComponent<RectTransform>()->GetWorldCorners();
    // The fraction of the track at which zoom 4 lies; on a range of 2 to 10 it would be 0.25.
    const float t = (4.f - zoom->minValue) / (zoom->maxValue - zoom->minValue);
    Tap({track[0].x + t * (track[2].x - track[0].x), (track[0].y + track[2].y) * 0.5f});
    EXPECT_NEAR(zoom->value(), 4.f, 0.6f);  // the handle's insets shift it a little

    // Tap the crossing where the map shows it.
    const Transform* holder = ui->mapPlayerPos->transform()->parent();
    // World x and z become map x and y at 0.428 units a metre, so 200 m spans 85.6. The holder's
    // current transform turns that into a screen point, so this must follow the zoom tap.
    const Vector3 p = holder->TransformPoint({0.428f * crossing.x, 0.428f * crossing.z, 0.f});
    Tap({p.x, p.y});
    ASSERT_TRUE(gm->ShowMarker);
    EXPECT_NEAR(gm->worldMarker->position().x, crossing.x, 1.5f);
    EXPECT_NEAR(gm->worldMarker->position().z, crossing.z, 1.5f);
    EXPECT_TRUE(ui->marker->gameObject()->activeSelf());

    Tap(Centre(ui->Map->transform()->Find("Close")->GetComponent<RectTransform>()));
    EXPECT_FALSE(ui->Map->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);

    // Walk where the arrow points until the marker is reached.
    VirtualInput::SetAxis("Vertical", 1.f);
    int steps = 0;
    // The cap is 50 s of game time, so a player who gets stuck fails the test instead of hanging
    // it.
    for (; steps < 2500 && gm->ShowMarker; ++steps) {
        const Transform* arrow = gm->worldArrow.get();
        Vector3 ahead = arrow->forward();
        ahead.y = 0.f;
        // An arrow pointing almost straight up or down gives no usable heading, so the player
        // keeps the last one.
        if (ahead.magnitude() > 0.1f) {
            // Yaw is measured from +z towards +x, hence x comes first: an arrow due east, (1, 0,
            // 0), gives 90 degrees.
            player->transform()->SetEulerAngles({0.f, std::atan2(ahead.x, ahead.z) * 57.29578f, 0.f});
        }
        Run(1);
    }
    VirtualInput::SetAxis("Vertical", 0.f);
    EXPECT_LT(steps, 2500) << "reached the marker";
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Destination Reached");
    EXPECT_FALSE(gm->ShowMarker);
    EXPECT_FALSE(gm->worldMarker->gameObject()->activeSelf());
    EXPECT_FALSE(ui->marker->gameObject()->activeSelf()) << "the waypoint is gone from the map";
    const Vector3 at = player->transform()->position();
    EXPECT_LT(Vector2(at.x - crossing.x, at.z - crossing.z).magnitude(), 6.f);
}

}  // namespace
