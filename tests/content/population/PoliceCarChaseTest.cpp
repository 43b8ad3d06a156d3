// Three stars in a car on the city's streets: the wave sends two police cars from the
// nearest police area, the culling job brings them out and their drivers chase the
// player's car until they are close.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/director/WorldDirector.h"
#include "content/population/Hostiles.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/PoliceCars.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/weapons/WeaponRigs.h"
#include "content/world/CityDistricts.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "interface/MobileInputGet.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "support/EngineFixture.h"

namespace {

// Builds a city with one player car, three police areas and a crowd manager, then checks a police
// car chase over a minute of simulated time. SetUp wires the world and leaves pointers to the
// director, the crowd manager and the car in the fixture. The test puts the player in the car
// before raising the wanted level, then steps the engine and records how near each police car
// gets. All stepping uses kDt, 50 steps to the second.
constexpr float kDt = 1.f / 50.f;
// The nearest police area up the avenue; the others far off.
const Vector3 kAreas[3] = {{2.4f, 1.f, 125.f}, {900.f, 1.f, 900.f}, {-900.f, 1.f, 900.f}};
// Shares its x with the first area and lies 245 m from it in z (125 to -120), so a police car must
// gain about 95 m to pass the 150 m check.
constexpr Vector3 kPlayerCar{2.4f, 0.7f, -120.f};

class PoliceCarChase : public EngineFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's saved
        // data; ids get reused, so leftovers are removed first.
        dataDir = TempPath("korvath-police-car-chase-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Time::SetFixedDeltaTime(kDt);
        // A fixed seed makes the random draws repeat from run to run.
        Random::InitState(12);
        VehicleGlobals::Build(true);
        for (auto d : {CityDistricts::District::Centre, CityDistricts::District::West, CityDistricts::District::East,
                       CityDistricts::District::Harbour}) {
            CityDistricts::Build(d);
        }
        WorldDirector::Setup setup;
        setup.heroPoints[0] = kPlayerCar + Vector3(-5.f, 0.5f, 0.f);
        setup.heroPoints[1] = {100.f, 1.f, -100.f};
        gm = WorldDirector::Build(setup);
        WeaponRigs::Build();
        crowd = GameObject::Create("AIManager")->AddComponent<AIManager>([&](AIManager& m) {
            m.manCountAtStart = 0;
            m.gangCount = 0;
            m.popo = Hostiles::Officer();
            m.popoHeavy = Hostiles::HeavyOfficer();
            m.popoCar = PoliceCars::PopoCar();
            m.policeCarBig = PoliceCars::PoliceCarBig();
            // The index ties each list to its area: lists[a] must hold the spawn points of
            // policeAreas[a].
            std::vector<Ref<Transform>>* lists[3] = {&m.areaOneTargets, &m.areaTwoTargets, &m.areaThreeTargets};
            for (int a = 0; a < 3; ++a) {
                Transform* area = GameObject::Create("Police Area")->transform();
                area->SetPosition(kAreas[a]);
                m.policeAreas.push_back(area);
                Transform* point = GameObject::Create("Spawn")->transform();
                point->SetPosition(kAreas[a]);
                lists[a]->push_back(point);
            }
            m.popoCarIdleTarget = GameObject::Create("Idle")->transform();
        });
        car = Fleet::Build(0, kPlayerCar, 0.f);
        Step(5, kDt);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::filesystem::path dataDir;
    GameManager* gm = nullptr;
    AIManager* crowd = nullptr;
    GameObject* car = nullptr;
};

TEST_F(PoliceCarChase, atThreeStarsTwoPoliceCarsChaseThePlayersCarToWithin150m) {
    gm->carToDrive = car->GetComponent<MobileInputGet>();
    gm->EnterCar();
    ASSERT_TRUE(gm->InTheCar);
    for (int k = 0; k < 10; ++k) gm->WantedLevelUp(1);
    ASSERT_EQ(gm->wantedLevel, 3);
    ASSERT_EQ(crowd->popoCars.size(), 2u);
    for (const Ref<FollowAI>& c : crowd->popoCars) EXPECT_FALSE(c->gameObject()->activeSelf()) << "hidden at first";

    // The huge start value makes a car that never becomes active fail the distance check.
    std::vector<float> nearest(2, 1e9f);
    // 60 s at 0.02 s a step is 3000 steps.
    for (int s = 0; s < static_cast<int>(60.f / kDt); ++s) {
        Step(1, kDt);
        // The list is read afresh after every step, so the size and null checks guard against a
        // car removed during the chase.
        for (std::size_t i = 0; i < 2 && i < crowd->popoCars.size(); ++i) {
            const FollowAI* ai = crowd->popoCars[i].get();
            // A hidden car's distance doesn't count.
            if (!ai || !ai->gameObject()->activeSelf()) continue;
            // Keeps the minimum, so a car may fall back later and still pass.
            nearest[i] = std::min(nearest[i], Vector3::Distance(ai->transform()->position(), car->transform()->position()));
        }
    }
    ASSERT_EQ(crowd->popoCars.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_LT(nearest[i], 150.f) << "police car " << i;
        if (std::getenv("TRAFFIC_VERBOSE")) std::printf("police car %zu came within %.1f m\n", i, nearest[i]);
        // The target is the player's own transform, although the distance above is measured to the
        // car.
        EXPECT_EQ(crowd->popoCars[i]->target.get(), gm->player->transform()) << "chasing the player";
    }
}

}  // namespace
