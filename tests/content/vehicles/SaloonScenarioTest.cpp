#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "content/vehicles/Saloon.h"
#include "content/vehicles/SpikeStrip.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "shared/HitRoutes.h"
#include "vehicles/DriveForce.h"
#include "vehicles/GearboxTransmission.h"
#include "vehicles/GroundSurfaceInstance.h"
#include "vehicles/Suspension.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace {

using namespace WorldLayout;

constexpr float kStep = 0.02f;
// The avenue at x = 0 north from below the crossing at z = -475, turning east at z = -275.
constexpr float kAvenueX = 0.f;
constexpr float kLane = 3.f;  // the right-hand lane's centre from the street's centre line
constexpr float kTurnStreetZ = kCityZ0 + 3 * kCityPitch;  // -275
constexpr Vector3 kStart{kAvenueX + kLane, 0.8f, -462.f};

// The saloon on the city's real streets, driven by what the test writes into its suspensions'
// drive records and its steering input, as the engine and the driver will later.
class SaloonDrive {
public:
    enum class Phase { Settle, Accelerate, Brake, Corner, Done };

    explicit SaloonDrive(bool grouped = false) {
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        CityDistricts::Build(CityDistricts::District::Centre);
        CityDistricts::Build(CityDistricts::District::Harbour);
        car = Saloon::Build(kStart, 0.f, {.groupedChecks = grouped, .drivetrain = false});
        vp = car->GetComponent<VehicleParent>();
        rb = car->GetComponent<Rigidbody>();
        for (Suspension* s : car->GetComponentsInChildren<Suspension>()) {
            sus.push_back(s);
            drives.push_back(s->gameObject()->GetComponent<DriveForce>());
        }
    }

    float forward() const { return vp->localVelocity.z; }
    // Degrees from north, turning east positive.
    float heading() const {
        const Vector3 f = car->transform()->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    Vector3 pos() const { return car->transform()->position(); }

    void Drive(float rpm, float torque) {
        for (DriveForce* d : drives) {
            d->rpm = rpm;
            d->torque = torque;
        }
    }

    // One fixed step of the script.
    void Step() {
        ++steps;
        switch (phase) {
            case Phase::Settle:
                Drive(0, 0);
                if (steps >= 50) phase = Phase::Accelerate;
                break;
            case Phase::Accelerate:
                Drive(3000.f, 0.06f);
                vp->SetBrake(0.f);
                ++accelSteps;
                if (forward() >= 15.f) {
                    phase = Phase::Brake;
                    brakeFrom = pos();
                }
                break;
            case Phase::Brake:
                Drive(0, 0);
                vp->SetBrake(1.f);
                ++brakeSteps;
                if (std::fabs(forward()) < 0.15f && ++still > 10) {
                    phase = Phase::Corner;
                    restAt = pos();
                    vp->SetBrake(0.f);
                }
                break;
            case Phase::Corner: {
                // About 7 m/s up the avenue, walking pace through the turn.
                const bool near = pos().z > kTurnStreetZ - 30.f;
                Drive(near ? 600.f : 1100.f, 0.05f);
                if (near && forward() > 4.5f) vp->SetBrake(0.3f);
                else vp->SetBrake(0.f);
                // A driver looking 5 m ahead: up the right-hand lane of the avenue, then along
                // the eastbound lane of the cross street once level with it.
                const Vector3 p = pos();
                const float laneZ = kTurnStreetZ - kLane;
                const Vector3 aim = p.z < laneZ - 5.f ? Vector3(kAvenueX + kLane, 0, p.z + 5.f)
                                                      : Vector3(std::max(p.x, kAvenueX + kLane) + 5.f, 0, laneZ);
                const float want = std::atan2(aim.x - p.x, aim.z - p.z) * Mathf::Rad2Deg;
                const float steer = Mathf::Clamp(Mathf::DeltaAngle(heading(), want) / 20.f, -1.f, 1.f);
                vp->SetSteer(steer);
                if (pos().x > kAvenueX + 30.f) phase = Phase::Done;
                break;
            }
            case Phase::Done:
                Drive(0, 0);
                vp->SetBrake(1.f);
                break;
        }
        Engine::Get().Step(kStep);
        maxSpeed = std::max(maxSpeed, rb->velocity().magnitude());
        if (phase == Phase::Corner || phase == Phase::Done) {
            maxCornerSpeed = std::max(maxCornerSpeed, rb->velocity().magnitude());
        }
        if (phase != Phase::Done && phase != Phase::Corner) maxDrift = std::max(maxDrift, std::fabs(pos().x - kStart.x));
        minY = std::min(minY, pos().y);
        // On the avenue or on the street it turns into, never across a kerb.
        const float half = kRoadWidth * 0.5f - 0.9f;
        if (std::fabs(pos().x - kAvenueX) > half && std::fabs(pos().z - kTurnStreetZ) > half) ++offRoad;
    }

    // Every body pose and velocity, in millimetres and mm/s, hashed.
    std::uint64_t Hash() const {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](float f) {
            h ^= static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(f * 1000.f)));
            h *= 1099511628211ull;
        };
        const Vector3 p = pos();
        const Quaternion q = car->transform()->rotation();
        const Vector3 v = rb->velocity();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z}) mix(f);
        for (const Suspension* s : sus) mix(s->compression);
        return h;
    }

    GameObject* car = nullptr;
    VehicleParent* vp = nullptr;
    Rigidbody* rb = nullptr;
    std::vector<Suspension*> sus;
    std::vector<DriveForce*> drives;  // the suspensions' records: what the transmission will write
    Phase phase = Phase::Settle;
    int steps = 0, accelSteps = 0, brakeSteps = 0, still = 0, offRoad = 0;
    Vector3 brakeFrom, restAt;
    float maxSpeed = 0.f, maxCornerSpeed = 0.f, maxDrift = 0.f, minY = 1e9f;
};

class SaloonScenario : public EngineFixture {};

TEST_F(SaloonScenario, theAvenueIsRoadTheWholeWay) {
    SaloonDrive d;
    for (float z : {kStart.z - 6.f, -420.f, -375.f, kTurnStreetZ - kLane}) {
        const auto hit = Physics::Raycast({kStart.x, 20.f, z}, Vector3::down, 40.f);
        ASSERT_TRUE(hit) << z;
        EXPECT_EQ(hit->collider->gameObject()->name(), "Solid Road") << z;
        EXPECT_NE(hit->collider->gameObject()->GetComponent<GroundSurfaceInstance>(), nullptr);
    }
}

TEST_F(SaloonScenario, rollsFromRestToFifteenBrakesToRestAndTakesTheCorner) {
    SaloonDrive d;
    while (d.phase != SaloonDrive::Phase::Done && d.steps < 6000) d.Step();
    std::printf("accel %d steps, brake %d steps from z %.1f to %.1f, corner done at step %d at (%.1f, %.1f) heading %.1f, "
                "max %.1f m/s, corner max %.1f, drift %.2f\n",
                d.accelSteps, d.brakeSteps, d.brakeFrom.z, d.restAt.z, d.steps, d.pos().x, d.pos().z, d.heading(),
                d.maxSpeed, d.maxCornerSpeed, d.maxDrift);
    ASSERT_EQ(d.phase, SaloonDrive::Phase::Done);
    // Up to speed in a few seconds, straight and level along the lane.
    EXPECT_LT(d.accelSteps * kStep, 12.f);
    EXPECT_LT(d.maxSpeed, 17.f);
    EXPECT_LT(d.maxDrift, 1.5f);
    EXPECT_GT(d.minY, 0.3f);
    // From 15 m/s to rest within 40 m and 6 s.
    EXPECT_LT(d.restAt.z - d.brakeFrom.z, 40.f);
    EXPECT_LT(d.brakeSteps * kStep, 6.f);
    EXPECT_LT(d.restAt.z, kTurnStreetZ - 20.f);
    // Round the corner into the eastbound street, still on it and facing east.
    EXPECT_NEAR(d.heading(), 90.f, 12.f);
    EXPECT_NEAR(d.pos().z, kTurnStreetZ - kLane, 4.f);
    EXPECT_LT(d.maxCornerSpeed, 9.f);
    EXPECT_GT(d.car->transform()->up().y, 0.95f);
    EXPECT_EQ(d.offRoad, 0);
}

// The same seed and script give the same car, bit for bit, run after run; the recorded value
// changes only when the vehicle or physics code does (rerun and copy the printed hash then).
constexpr std::uint64_t kRecordedHash = 6892685632690447719ull;

TEST_F(SaloonScenario, aThousandStepsFromASeedEndInTheRecordedState) {
    std::uint64_t hashes[2] = {};
    for (std::uint64_t& h : hashes) {
        Engine e;
        Engine::Scope scope(e);
        Random::InitState(24);
        SaloonDrive d;
        for (int i = 0; i < 1000; ++i) d.Step();
        h = d.Hash();
    }
    std::printf("saloon state hash after 1000 steps: %llu\n", static_cast<unsigned long long>(hashes[0]));
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], kRecordedHash);
}

}  // namespace

namespace {

// The saloon driven by its own engine and automatic gearbox: full throttle from rest, then the
// brake, on the avenue's right-hand lane.
class SaloonEngineScenario : public EngineFixture {
protected:
    struct Run {
        float secondsTo20 = -1.f;
        std::vector<int> gears;
        float brakeDistance = -1.f;
    };

    Run Drive(bool boost) {
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        CityDistricts::Build(CityDistricts::District::Centre);
        CityDistricts::Build(CityDistricts::District::Harbour);
        GameObject* car = Saloon::Build(kStart, 0.f);
        VehicleParent* vp = car->GetComponent<VehicleParent>();
        GearboxTransmission* box = car->GetComponentInChildren<GearboxTransmission>();
        for (int i = 0; i < 50; ++i) Engine::Get().Step(kStep);
        Run r;
        vp->SetAccel(1.f);
        for (int i = 0; i < 1000 && vp->localVelocity.z < 20.f; ++i) {
            Engine::Get().Step(kStep);
            vp->SetBoost(boost);  // pressed after the first step: a held button needs a fresh press
            if (r.gears.empty() || r.gears.back() != box->currentGear) r.gears.push_back(box->currentGear);
            if (vp->localVelocity.z >= 20.f) r.secondsTo20 = static_cast<float>(i + 1) * kStep;
        }
        vp->SetAccel(0.f);
        vp->SetBoost(false);
        vp->SetBrake(1.f);
        const Vector3 from = car->transform()->position();
        for (int i = 0; i < 1000 && std::fabs(vp->localVelocity.z) > 0.15f; ++i) Engine::Get().Step(kStep);
        r.brakeDistance = (car->transform()->position() - from).magnitude();
        return r;
    }
};

TEST_F(SaloonEngineScenario, fullThrottleReachesTwentyShiftingUpInOrderAndBrakesWithinForty) {
    const Run r = Drive(false);
    std::string gears;
    for (int g : r.gears) gears += std::to_string(g) + " ";
    std::printf("saloon: 20 m/s in %.2f s, gears %s, braked in %.1f m\n", r.secondsTo20, gears.c_str(), r.brakeDistance);
    ASSERT_GT(r.secondsTo20, 0.f) << gears;
    EXPECT_LT(r.secondsTo20, 8.f);
    EXPECT_TRUE(std::is_sorted(r.gears.begin(), r.gears.end())) << gears;
    EXPECT_GE(r.gears.size(), 3u) << gears;
    EXPECT_LT(r.brakeDistance, 40.f);
}

TEST_F(SaloonEngineScenario, boostGetsThereSooner) {
    const float plain = Drive(false).secondsTo20;
    engine().DestroyAllObjects();
    Step();
    const float boosted = Drive(true).secondsTo20;
    std::printf("saloon: 20 m/s in %.2f s, %.2f s boosting\n", plain, boosted);
    ASSERT_GT(boosted, 0.f);
    EXPECT_LT(boosted, plain);
}

}  // namespace

namespace {

class SaloonTyres : public EngineFixture {};

TEST_F(SaloonTyres, aShotAtAWheelTargetDeflatesThatTyreOnly) {
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    GameObject* car = Saloon::Build({0, 50, 0}, 0.f);
    Engine::Get().Step(kStep);
    std::vector<Wheel*> wheels = car->GetComponentsInChildren<Wheel>();
    ASSERT_EQ(wheels.size(), 4u);
    GameObject* target = wheels[2]->transform()->Find("Wheel Target")->gameObject();
    ASSERT_TRUE(target->CompareTag("Wheel"));
    Hit h;
    h.target = target;
    EXPECT_EQ(HitRoutes::Get().Deliver(HitRoutes::Get().Find(HitSource::Gun, *target), h), 1);
    for (size_t i = 0; i < wheels.size(); ++i) EXPECT_EQ(wheels[i]->airLeakTime, i == 2 ? 0.f : -1.f) << i;
}

}  // namespace

namespace {

TEST_F(SaloonTyres, rollingOverASpikeStripStartsALeakInEachTyreOnce) {
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200, 1, 200}); });
    SpikeStrip::Build({0, 0, 10}, 0.f);
    GameObject* car = Saloon::Build({0, 0.8f, 0}, 0.f, {.drivetrain = false});
    Rigidbody* rb = car->GetComponent<Rigidbody>();
    std::vector<Wheel*> wheels = car->GetComponentsInChildren<Wheel>();
    for (int i = 0; i < 50; ++i) Engine::Get().Step(kStep);
    for (int i = 0; i < 150; ++i) {
        rb->SetVelocity({0, rb->velocity().y, 6.f});
        Engine::Get().Step(kStep);
    }
    ASSERT_GT(car->transform()->position().z, 14.f) << "past the strip";
    for (Wheel* w : wheels) {
        EXPECT_GT(w->airLeakTime, 0.f) << w->gameObject()->name();
        EXPECT_LT(w->tirePressure, 1.f) << w->gameObject()->name();
    }
}

}  // namespace
