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

// The city's streets with the traffic the centre's content places: six cars on each of five loops.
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

TEST_F(TrafficScenario, theRouteCarsDriveTheCityLoopsForTwoMinutesAndNoneStaysStuck) {
    ASSERT_EQ(drivers.size(), TrafficRoutes::CentreLoops().size() * static_cast<std::size_t>(TrafficRoutes::kCarsPerLoop));
    const std::size_t n = drivers.size();
    std::vector<int> reached(n, 0), putBacks(n, 0);
    std::vector<float> still(n, 0.f), longestStill(n, 0.f);
    std::vector<const Transform*> last(n);
    std::vector<int> attempts(n, 0);
    std::vector<float> top(n, 0.f);
    // Seconds since a put-back while the car has not yet moved off (negative: none pending).
    std::vector<float> sincePutBack(n, -1.f), longestAfterPutBack(n, 0.f);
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
            const float v = ai->vp ? std::fabs(ai->vp->localVelocity.z) : 0.f;
            if (attempts[i] > 0 && ai->reverseAttempts == 0) {
                ++putBacks[i];
                sincePutBack[i] = 0.f;
            } else if (sincePutBack[i] >= 0.f) {
                sincePutBack[i] = v > 2.f ? -1.f : sincePutBack[i] + kStep;
                longestAfterPutBack[i] = std::max(longestAfterPutBack[i], sincePutBack[i]);
            }
            attempts[i] = ai->reverseAttempts;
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
            std::printf("car %zu: %d points, %d put back, longest still %.1f s (%.1f s after a put-back) at (%.0f %.1f %.0f) -> (%.0f %.0f) v %.1f top %.1f\n", i,
                        reached[i], putBacks[i], longestStill[i], longestAfterPutBack[i], p.x, p.y, p.z, t.x, t.z, drivers[i]->vp->velMag, top[i]);
        }
        // A loop has about twenty points: every car goes round at least once in two minutes.
        EXPECT_GE(reached[i], 20) << "car " << i;
        // A stuck car reverses, tries again, and is put back on its route: from there it drives
        // off, and it never stands for long.
        EXPECT_LT(longestAfterPutBack[i], 3.f) << "car " << i;
        EXPECT_LT(longestStill[i], 12.f) << "car " << i;
    }
    EXPECT_LE(totalPutBacks, 10) << "the loops are driven, not teleported round";
}

}  // namespace
