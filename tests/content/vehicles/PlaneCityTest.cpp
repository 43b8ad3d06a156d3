#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/director/WorldDirector.h"
#include "content/fx/WorldEffects.h"
#include "content/hud/Hud.h"
#include "content/vehicles/Aeroplane.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "content/world/WorldLayout.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Slider.h"
#include "interface/UIManager.h"
#include "support/EngineFixture.h"
#include "vehicles/EasyAirplaneControls.h"

// The aeroplane in the real city: its streets and pavements are ground it rests on, and its
// buildings are obstacles that cost it health.

namespace {

using namespace WorldLayout;

constexpr float kStep = 0.02f;
constexpr float kAvenueX = 0.f;

class PlaneInTheCity : public EngineFixture {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(TempPath("korvath-plane-city"));
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        CityDistricts::Build(CityDistricts::District::Centre);
        WorldDirector::Setup setup;
        setup.heroPoints[0] = {kAvenueX + 3.f, 1.f, -470.f};
        setup.heroPoints[1] = {kAvenueX - 3.f, 1.f, -480.f};
        gm = WorldDirector::Build(setup);
        ui = Hud::Build();
        WorldEffects::Build();
        Run(2);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Step(1, kStep);
    }
    // The highest collider straight below (x, z).
    static std::optional<RaycastHit> Below(float x, float z) {
        return Physics::Raycast({x, 200.f, z}, Vector3::down, 400.f, ~(1 << Aeroplane::kLayer),
                                QueryTriggerInteraction::Ignore);
    }
    bool Logged(const std::string& line) const {
        for (const std::string& l : logs) {
            if (l == line) return true;
        }
        return false;
    }

    std::vector<std::string> logs;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
};

struct DropCase {
    const char* name;
    float x, z;
    const char* collider;  // what lies under the spot
};

class PlaneDroppedInTheCity : public PlaneInTheCity, public testing::WithParamInterface<DropCase> {};

// An ordered plane appears 8 m up; it must come to rest on the street, not sink through it.
TEST_P(PlaneDroppedInTheCity, comesToRestOnTheGroundBelow) {
    const DropCase& c = GetParam();
    const auto under = Below(c.x, c.z);
    ASSERT_TRUE(under);
    ASSERT_EQ(under->collider->gameObject()->name(), c.collider);
    EXPECT_TRUE(under->collider->CompareTag("Ground"));
    EasyAirplaneControls* plane =
        Aeroplane::Build({c.x, under->point.y + 8.f, c.z}, 0.f)->GetComponent<EasyAirplaneControls>();
    Run(250);
    EXPECT_TRUE(plane->grounded);
    EXPECT_FALSE(plane->crashed);
    EXPECT_NEAR(plane->transform()->position().y, under->point.y + plane->GroundClearance(), 0.1f);
    Run(250);
    EXPECT_NEAR(plane->transform()->position().y, under->point.y + plane->GroundClearance(), 0.1f);
}

const DropCase kDrops[] = {
    {"onTheAvenue", kAvenueX + 3.f, -440.f, "Solid Road"},
    {"onThePavement", kAvenueX + 9.5f, -440.f, "Solid Pavement"},
};

INSTANTIATE_TEST_SUITE_P(Table, PlaneDroppedInTheCity, testing::ValuesIn(kDrops),
                         [](const auto& info) { return std::string(info.param.name); });

// Flown level down a street into a building's wall: the hit costs health by the speed and
// slows the plane; it keeps pressing on, so the wall wears it down until it is destroyed
// (the gear explosion) instead of hanging there.
TEST_F(PlaneInTheCity, aBuildingHitCostsHealthAndTheWallWearsThePlaneDown) {
    // Find a wall east of the avenue, 12 m up.
    const float z = -440.f, y = 12.f;
    const auto wall = Physics::Raycast({kAvenueX, y, z}, Vector3::right, 120.f, ~(1 << Aeroplane::kLayer),
                                       QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(wall);
    EXPECT_FALSE(wall->collider->CompareTag("Ground")) << wall->collider->gameObject()->name();
    EasyAirplaneControls* plane =
        Aeroplane::Build({wall->point.x - 30.f, y, z}, 90.f)->GetComponent<EasyAirplaneControls>();
    Run(110);  // past the 2 s in which nothing destroys a plane
    gm->planeToDrive = plane->transform();
    gm->EnterPlane();
    ASSERT_TRUE(gm->InTheCar);
    ui->planeSpeed->SetValue(0.65f);
    plane->currentSpeed = 25.7f;
    plane->transform()->SetPosition({wall->point.x - 30.f, y, z});
    int frames = 0;
    while (plane->health == 100 && frames++ < 200) Run(1);
    ASSERT_LT(plane->health, 100) << "no hit after " << frames << " frames at x " << plane->transform()->position().x;
    EXPECT_GE(plane->health, 100 - 26);
    EXPECT_LT(plane->currentSpeed, 25.7f / 1.2f + 0.5f);
    frames = 0;
    while (!plane->crashed && frames++ < 500) Run(1);
    EXPECT_TRUE(plane->crashed) << "health " << plane->health << " speed " << plane->currentSpeed;
    EXPECT_FALSE(gm->InTheCar);
}

}  // namespace
