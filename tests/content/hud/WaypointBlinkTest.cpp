// The full map's waypoint pin flashes red and blue in game time: after the map has shown it
// once it blinks on while the world runs, and holds its colour while the open map pauses.

#include <gtest/gtest.h>

#include "content/director/WorldDirector.h"
#include "content/hud/Hud.h"
#include "content/vehicles/VehicleGlobals.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "interface/Blinker.h"
#include "interface/UIManager.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kStep = 0.02f;
const Color kRed(1.f, 0.f, 0.f, 1.f), kBlue(0.f, 0.f, 1.f, 1.f);

class WaypointBlink : public EngineFixture {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(TempPath("korvath-waypoint-blink"));
        Screen::ReportSize(1280, 720);
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(false);
        WorldDirector::Setup setup;
        setup.heroPoints[0] = {0.f, 1.f, -175.f};
        setup.heroPoints[1] = {-200.f, 1.f, -300.f};
        WorldDirector::Build(setup);
        ui = Hud::Build();
        Step(50, kStep);
        ui->ShowTutorial(false);
        Step(1, kStep);
    }
    Color Head() const { return ui->marker->transform()->Find("Head")->GetComponent<Image>()->color(); }
    Color Point() const { return ui->marker->transform()->Find("Point")->GetComponent<Image>()->color(); }
    UIManager* ui = nullptr;
};

TEST_F(WaypointBlink, thePinBlinksRedThenBlueOnceShownAndHoldsWhileTheMapPauses) {
    ASSERT_NE(ui->marker->transform()->Find("Head")->GetComponent<Blinker>(), nullptr);
    ui->PlaceMarkerOnWorld(Vector3(100.f, 0.f, -50.f));
    ui->OpenMap(true);
    Step(1, kStep);  // the pin's first frame on screen starts its blinking
    const Color gold = Head();
    Step(60, kStep);
    EXPECT_EQ(Head(), gold) << "no blink while the map holds the world still";
    ui->OpenMap(false);
    Step(26, kStep);  // 0.52 s of game time
    EXPECT_EQ(Head(), kRed);
    EXPECT_EQ(Point(), kRed) << "tip and head blink together";
    Step(25, kStep);
    EXPECT_EQ(Head(), kBlue);
    ui->OpenMap(true);
    Step(60, kStep);
    EXPECT_EQ(Head(), kBlue) << "held while paused";
    ui->OpenMap(false);
    Step(25, kStep);
    EXPECT_EQ(Head(), kRed);
}

}  // namespace
