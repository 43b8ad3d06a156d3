#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "content/world/TrafficRoutes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "population/CarSpawner.h"
#include "population/FollowAI.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/VehicleWaypoint.h"

namespace {

constexpr float kStep = 0.02f;

// The city's streets with the traffic the centre's content places: twenty cars on five loops.
class TrafficScenario : public EngineFixture {
protected:
    void SetUp() override {
        Time::SetFixedDeltaTime(kStep);
        Random::InitState(30);
        VehicleGlobals::Build(true);
        // The whole city, as the streamer has it round the centre: the outer streets are laid
        // in halves by the districts on either side.
        for (auto d : {CityDistricts::District::Centre, CityDistricts::District::West, CityDistricts::District::East,
                       CityDistricts::District::Harbour}) {
            CityDistricts::Build(d);
        }
        TrafficRoutes::Build(0);
        Step(2, kStep);
        for (FollowAI* ai : Object::FindObjectsOfType<FollowAI>()) {
            if (ai->target && ai->target->gameObject()->GetComponent<VehicleWaypoint>()) drivers.push_back(ai);
        }
    }

    std::vector<FollowAI*> drivers;
};

TEST_F(TrafficScenario, twentyCarsDriveTheCityLoopsForTwoMinutesAndNoneStaysStuck) {
    ASSERT_EQ(drivers.size(), 20u);
    const std::size_t n = drivers.size();
    std::vector<int> reached(n, 0), putBacks(n, 0);
    std::vector<float> still(n, 0.f), longestStill(n, 0.f);
    std::vector<const Transform*> last(n);
    std::vector<int> attempts(n, 0);
    std::vector<float> top(n, 0.f);
    for (std::size_t i = 0; i < n; ++i) last[i] = drivers[i]->target.get();

    const int steps = static_cast<int>(120.f / kStep);
    for (int s = 0; s < steps; ++s) {
        Step(1, kStep);
        for (std::size_t i = 0; i < n; ++i) {
            FollowAI* ai = drivers[i];
            if (ai->target.get() != last[i]) {
                ++reached[i];
                last[i] = ai->target.get();
            }
            if (attempts[i] > 0 && ai->reverseAttempts == 0) ++putBacks[i];
            attempts[i] = ai->reverseAttempts;
            const float v = ai->vp ? std::fabs(ai->vp->localVelocity.z) : 0.f;
            top[i] = std::max(top[i], v);
            still[i] = v < 1.f ? still[i] + kStep : 0.f;
            longestStill[i] = std::max(longestStill[i], still[i]);
        }
    }
    int totalPutBacks = 0;
    for (std::size_t i = 0; i < n; ++i) {
        totalPutBacks += putBacks[i];
        if (std::getenv("TRAFFIC_VERBOSE")) {
            const Vector3 p = drivers[i]->transform()->position();
            const Vector3 t = drivers[i]->target->position();
            std::printf("car %zu: %d points, %d put back, longest still %.1f s at (%.0f %.1f %.0f) -> (%.0f %.0f) v %.1f top %.1f\n", i,
                        reached[i], putBacks[i], longestStill[i], p.x, p.y, p.z, t.x, t.z, drivers[i]->vp->velMag, top[i]);
        }
        // A loop has about twenty points: every car goes round at least once in two minutes.
        EXPECT_GE(reached[i], 20) << "car " << i;
        // Stuck cars are put back after two reverse attempts (about 3 s): nobody stands longer.
        EXPECT_LT(longestStill[i], 6.f) << "car " << i;
    }
    EXPECT_LE(totalPutBacks, 10) << "the loops are driven, not teleported round";
}

}  // namespace
