// A traffic car shot to pieces in the city: the player freezes the street, empties the rifle
// into a car on one of the centre's loops until it burns and blows up, and a fresh car of the
// traffic comes in three points further on along the same loop, heading for the fourth.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/director/WorldDirector.h"
#include "content/fx/WorldEffects.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/weapons/WeaponRigs.h"
#include "content/world/CityDistricts.h"
#include "content/world/TrafficRoutes.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "interface/TouchControls.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "player/Weapon.h"
#include "population/FollowAI.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/VehicleWaypoint.h"

namespace {

constexpr float kDt = 0.02f;

class TrafficShootout : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-traffic-shootout");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Time::SetFixedDeltaTime(kDt);
        Random::InitState(30);
        VehicleGlobals::Build(true);
        for (auto d : {CityDistricts::District::Centre, CityDistricts::District::West, CityDistricts::District::East,
                       CityDistricts::District::Harbour}) {
            CityDistricts::Build(d);
        }
        fire = GameObject::Create("Fire Button")->AddComponent<TouchControls>();
        WorldDirector::Setup setup;
        setup.heroPoints[0] = {0.f, 1.f, 0.f};
        setup.heroPoints[1] = {40.f, 1.f, 0.f};
        gm = WorldDirector::Build(setup);
        WorldEffects::Build();  // the smoke and fire a burning car wears
        shooter = WeaponRigs::Build();
        ASSERT_NE(shooter, nullptr);
        TrafficRoutes::Build(0);
        Step(5, kDt);
        player = gm->player.get();
        ASSERT_NE(player, nullptr);
        player->health = 1000000;  // the test is about the car, not the hero's wounds
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }
    // Turns the view onto a point (the eye is about 1.6 m above the feet).
    void Aim(Vector3 at) {
        const Vector3 eye = player->transform()->position() + Vector3(0.f, 1.6f, 0.f);
        const Vector3 d = at - eye;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
        const float pitch = -std::atan2(d.y, flat) * Mathf::Rad2Deg;
        if (Look* l = shooter->look.get()) l->SetPitchYaw(pitch, yaw);
    }

    std::filesystem::path dataDir;
    GameManager* gm = nullptr;
    Shooter* shooter = nullptr;
    TouchControls* fire = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(TrafficShootout, aShotCarBurnsBlowsUpAndItsReplacementJoinsThreePointsOn) {
    // A car on a loop, with the player at its kerb a few metres off its side.
    FollowAI* victim = nullptr;
    std::vector<FollowAI*> before;
    for (FollowAI* ai : Object::FindObjectsOfType<FollowAI>()) {
        if (!ai->target || !ai->target->gameObject()->GetComponent<VehicleWaypoint>()) continue;
        before.push_back(ai);
        if (!victim) victim = ai;
    }
    ASSERT_EQ(before.size(), TrafficRoutes::CentreLoops().size() * static_cast<std::size_t>(TrafficRoutes::kCarsPerLoop));
    VehicleParent* car = victim->GetComponent<VehicleParent>();
    ASSERT_NE(car, nullptr);
    VehicleWaypoint* heading = victim->target->gameObject()->GetComponent<VehicleWaypoint>();
    const Transform* ct = car->transform();
    const Vector3 side = Vector3::Cross(Vector3::up, ct->forward()).normalized();
    player->transform()->SetPosition(ct->position() + side * 7.f + Vector3(0.f, 0.2f, 0.f));
    Step(1, kDt);
    // The freeze power holds the street still while the player takes aim.
    gm->FreezeStuffAround();
    EXPECT_FALSE(victim->enabled()) << "the frozen car's driver is switched off";
    heading = victim->target->gameObject()->GetComponent<VehicleWaypoint>();
    ASSERT_NE(heading, nullptr);
    const Vector3 lostAt = ct->position();

    shooter->SwitchWeaponDirectly(3);
    Step(2, kDt);
    ASSERT_EQ(shooter->CurrentGun->gameObject()->name(), "Rifle_Rig");
    ASSERT_EQ(gm->wantedLevel, 0);
    fire->pressed = true;
    float t = 0.f;
    for (; t < 20.f && car->carHealth > 0; t += kDt) {
        Aim(lostAt + Vector3(0.f, 0.3f, 0.f));
        Step(1, kDt);
    }
    fire->pressed = false;
    ASSERT_LE(car->carHealth, 0) << shooter->CurrentGun->loadedBullets << " in the magazine; the rifle's rounds reach the car through its door zone";
    EXPECT_EQ(car->fireLevel, 2) << "it burns";
    ASSERT_NE(car->fire, nullptr);
    EXPECT_TRUE(car->fire->transform()->GetChild(0)->gameObject()->activeSelf()) << "with flames";
    EXPECT_EQ(gm->wantedLevel, 1) << "a burnt car is a crime: its one strike is the first star";

    // It blows up 2 to 7 s after it caught fire; the replacement is three points on.
    const Ref<VehicleParent> lost(car);
    for (t = 0.f; t < 7.5f && lost && lost->enabled(); t += kDt) Step(1, kDt);
    ASSERT_TRUE(!lost || !lost->enabled()) << "exploded within 7 s";
    EXPECT_GE(t, 1.9f);
    VehicleWaypoint* third = heading->nextPoint->nextPoint->nextPoint.get();
    ASSERT_NE(third, nullptr);
    FollowAI* fresh = nullptr;
    for (FollowAI* ai : Object::FindObjectsOfType<FollowAI>()) {
        if (std::find(before.begin(), before.end(), ai) == before.end()) fresh = ai;
    }
    ASSERT_NE(fresh, nullptr) << "a new traffic car";
    EXPECT_LT(Vector3::Distance(fresh->transform()->position(), third->transform()->position()), 1.5f);
    EXPECT_EQ(fresh->target.get(), third->nextPoint->transform()) << "heading for the fourth";
    EXPECT_GT(Vector3::Distance(fresh->transform()->position(), lostAt), 20.f) << "well away from the wreck";

    // The spell ends: the street drives again, the new car among it, and the wreck stays put.
    gm->UnFreezeRBs();
    Step(100, kDt);
    EXPECT_TRUE(fresh->enabled());
    EXPECT_GT(fresh->vp->velMag, 1.f) << "the replacement drives off along the loop";
    for (FollowAI* ai : before) {
        if (ai != victim) {
            EXPECT_TRUE(ai->enabled());
        }
    }
}

}  // namespace
