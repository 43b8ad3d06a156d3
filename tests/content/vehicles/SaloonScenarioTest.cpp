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
#include "engine/core/Prefab.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMesh.h"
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

// A knocked-off wheel looks like the mounted one: the rim's mesh (barrel, face, spokes, hub)
// with the tyre round it, and a burst one only the rim.
TEST_F(SaloonTyres, aDetachedWheelShowsItsRimAndItsTyreUnlessBurst) {
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    GameObject* car = Saloon::Build({0, 50, 0}, 0.f);
    Engine::Get().Step(kStep);
    std::vector<Wheel*> wheels = car->GetComponentsInChildren<Wheel>();
    ASSERT_EQ(wheels.size(), 4u);
    for (bool burst : {false, true}) {
        Wheel* w = wheels[burst ? 1 : 0];
        ASSERT_TRUE(w->canDetach);
        if (burst) w->popped = true;
        Engine::Get().Step(kStep);
        const auto rimMesh = w->rim->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
        const auto tireMesh = w->tire->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
        w->Detach();
        Engine::Get().Step(kStep);
        GameObject* loose = w->detachedWheel.get();
        ASSERT_NE(loose, nullptr);
        EXPECT_TRUE(loose->activeInHierarchy());
        EXPECT_FALSE(w->rim->gameObject()->activeSelf());
        const MeshFilter* f = loose->GetComponent<MeshFilter>();
        ASSERT_NE(f, nullptr) << "the loose wheel has a rim";
        EXPECT_EQ(f->sharedMesh(), rimMesh);
        EXPECT_GT(rimMesh->vertexCount(), 100) << "barrel, face, spokes and hub";
        EXPECT_NE(loose->GetComponent<MeshRenderer>()->sharedMaterial(), nullptr);
        GameObject* tyre = w->detachedTire.get();
        ASSERT_NE(tyre, nullptr);
        EXPECT_EQ(tyre->GetComponent<MeshFilter>()->sharedMesh(), tireMesh);
        EXPECT_EQ(tyre->activeSelf(), !burst);
        EXPECT_NEAR(Vector3::Distance(loose->transform()->position(), w->rim->position()), 0.f, 0.2f);
        // It collides as what is left of it: the tyre, or the bare rim once burst.
        ASSERT_TRUE(w->detachedCol && w->detachedCol->sharedMesh());
        float reach = 0.f;
        for (const Vector3& v : w->detachedCol->sharedMesh()->vertices) {
            reach = std::max(reach, std::sqrt(v.x * v.x + v.y * v.y));
        }
        EXPECT_NEAR(reach, burst ? w->rimRadius : w->tireRadius, 0.03f) << (burst ? "burst" : "whole");
    }
}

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

// ---- a test street with a bend, and a driver -------------------------------------------------

#include "content/vehicles/Kart.h"
#include "content/vehicles/SportsCar.h"
#include "content/vehicles/Truck.h"
#include "content/world/GeometryBatch.h"
#include "content/world/StreetKit.h"
#include "vehicles/ContinuousTransmission.h"

namespace {

// A street of the world's road width and surface running north from z = 0 for `straight`
// metres, then bending right round a kerb-side lane of radius kBendRadius into a street east.
// Each half of the road holds two 3 m lanes between the centre line and the dashed line 3 m
// out; the driver follows the kerb-side lane's centre line, kKerbLane right of the middle.
constexpr float kBendRadius = 20.f;
constexpr float kKerbLane = 4.5f;
constexpr float kLaneHalfWidth = 1.5f;

class TestStreet {
public:
    explicit TestStreet(float straight) : straight_(straight) {
        GeometryBatch g;
        for (float z = -20.f; z < straight; z += 50.f) {
            StreetKit::Road(g, {0, 0, z}, {0, 0, std::min(straight, z + 50.f)}, kRoadWidth);
        }
        // The bend in 3-degree slices, inner and outer edges shared between slices.
        const Vector3 c = centre();
        const float rMid = kBendRadius + kKerbLane, half = kRoadWidth * 0.5f;
        for (int i = 0; i < 30; ++i) {
            auto at = [&](float r, int k) {
                const float a = static_cast<float>(k) * (Mathf::PI * 0.5f / 30.f);
                return c + Vector3(-std::cos(a) * r, 0, std::sin(a) * r);
            };
            g.Quad(Surface::Road, {at(rMid - half, i), at(rMid + half, i), at(rMid + half, i + 1), at(rMid - half, i + 1)},
                   {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}, Color::white, true);
        }
        const float eastZ = c.z + rMid;
        StreetKit::Road(g, {c.x, 0, eastZ}, {c.x + 120.f, 0, eastZ}, kRoadWidth);
        g.Emit("Test Street");
        // The lane's centre line, every 0.25 m.
        for (float s = -20.f; s < straight; s += 0.25f) path.push_back({kKerbLane, 0, s});
        for (int k = 0; k <= 400; ++k) {
            const float a = static_cast<float>(k) / 400.f * Mathf::PI * 0.5f;
            path.push_back(c + Vector3(-std::cos(a) * kBendRadius, 0, std::sin(a) * kBendRadius));
        }
        for (float s = 0.25f; s < 120.f; s += 0.25f) path.push_back({c.x + s, 0, c.z + kBendRadius});
    }

    // Where the bend turns about: kBendRadius right of the lane where the straight ends.
    Vector3 centre() const { return {kKerbLane + kBendRadius, 0, straight_}; }
    bool InBend(Vector3 p) const { return p.z > straight_ && p.x < centre().x; }

    std::vector<Vector3> path;

private:
    float straight_;
};

// Steers like a driver looking a few metres down the lane, and holds a speed with the
// throttle and the brake: only the root's inputs, so the engine and transmission do the rest.
class LaneDriver {
public:
    LaneDriver(const TestStreet& street, VehicleParent* vp) : path_(street.path), vp_(vp) {}
    LaneDriver(const std::vector<Vector3>& path, VehicleParent* vp) : path_(path), vp_(vp) {}

    float targetSpeed = 10.f;  // m/s; a negative value holds the throttle down
    float lateral = 0.f;       // metres from the lane's centre line, this step

    void Drive() {
        const Transform* tr = vp_->transform();
        const Vector3 p = tr->position();
        // The nearest path point, searched forward from the last one.
        float best = 1e9f;
        for (size_t i = index_; i < std::min(path_.size(), index_ + 80); ++i) {
            const float d = Vector3::Distance(Flat(path_[i]), Flat(p));
            if (d < best) best = d, index_ = i;
        }
        lateral = best;
        const float speed = vp_->localVelocity.z;
        const size_t ahead = std::min(path_.size() - 1, index_ + static_cast<size_t>(4.f * (4.f + 0.4f * speed)));
        const Vector3 aim = path_[ahead];
        const Vector3 f = tr->forward();
        const float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        const float want = std::atan2(aim.x - p.x, aim.z - p.z) * Mathf::Rad2Deg;
        vp_->SetSteer(Mathf::Clamp(Mathf::DeltaAngle(heading, want) / 25.f, -1.f, 1.f));
        if (targetSpeed < 0.f) {
            vp_->SetAccel(1.f);
            vp_->SetBrake(0.f);
            return;
        }
        const float err = targetSpeed - speed;
        vp_->SetAccel(Mathf::Clamp(0.3f + err * 2.f, 0.f, 1.f));
        vp_->SetBrake(err < -0.8f ? Mathf::Clamp(-err * 0.3f, 0.f, 1.f) : 0.f);
    }

private:
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
    const std::vector<Vector3>& path_;
    VehicleParent* vp_;
    size_t index_ = 0;
};

// Each car of the family, driven through its engine and transmission, comes up the straight
// to 10 m/s and takes the 20 m bend without its body crossing out of the lane.
struct CornerCase {
    const char* name;
    const Saloon::Variant& (*variant)();
    float halfWidth;  // of the body, metres
};

const CornerCase kCorners[] = {
    {"saloon", &Saloon::SaloonVariant, 0.88f},
    {"sportsCar", &SportsCar::Variant, 0.94f},
    {"truck", &Truck::Variant, 1.16f},
    {"kart", &Kart::Variant, 0.55f},
};

class SaloonCorner : public EngineFixture, public testing::WithParamInterface<CornerCase> {};

TEST_P(SaloonCorner, takesATwentyMetreBendAtTenMetresASecondInsideItsLane) {
    const CornerCase& c = GetParam();
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    const TestStreet street(80.f);
    const Saloon::Variant& v = c.variant();
    GameObject* car = Saloon::BuildVariant(v, {kKerbLane, Saloon::SpawnHeight(v.tuning), 0.f}, 0.f);
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    LaneDriver driver(street, vp);
    for (int i = 0; i < 50; ++i) Engine::Get().Step(kStep);
    float worstLateral = 0.f, minBendSpeed = 1e9f, maxBendSpeed = 0.f, minUp = 1.f;
    int bendSteps = 0;
    for (int i = 0; i < 2500 && car->transform()->position().x < street.centre().x + 40.f; ++i) {
        driver.Drive();
        Engine::Get().Step(kStep);
        if (street.InBend(car->transform()->position())) {
            ++bendSteps;
            worstLateral = std::max(worstLateral, driver.lateral);
            const float speed = car->GetComponent<Rigidbody>()->velocity().magnitude();
            minBendSpeed = std::min(minBendSpeed, speed);
            maxBendSpeed = std::max(maxBendSpeed, speed);
            minUp = std::min(minUp, car->transform()->up().y);
        }
    }
    std::printf("%s bend: %d steps, %.1f..%.1f m/s, worst %.2f m off the lane's centre, leaning to %.3f\n", v.name,
                bendSteps, minBendSpeed, maxBendSpeed, worstLateral, minUp);
    ASSERT_GT(bendSteps, 140);  // the 31 m of arc take about 3 s
    EXPECT_GT(minBendSpeed, 9.f);
    EXPECT_LT(maxBendSpeed, 11.f);
    EXPECT_LT(worstLateral + c.halfWidth, kLaneHalfWidth) << "the body crossed a lane line";
    EXPECT_GT(car->transform()->position().x, street.centre().x + 30.f) << "out of the bend heading east";
    EXPECT_NEAR(car->transform()->eulerAngles().y, 90.f, 10.f);
    EXPECT_GT(minUp, 0.95f) << "no more than a lean";
}

INSTANTIATE_TEST_SUITE_P(Table, SaloonCorner, testing::ValuesIn(kCorners),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the family at full throttle ------------------------------------------------------------

struct VariantCase {
    const char* name;
    const Saloon::Variant& (*variant)();
    float minTop, maxTop;  // m/s after kFullThrottleSeconds on the straight
    float maxSecondsTo20;  // from rest
    float minDecel;        // m/s² mean from top speed to rest
};

constexpr float kFullThrottleSeconds = 25.f;

const VariantCase kVariants[] = {
    {"saloon", &Saloon::SaloonVariant, 33.f, 50.f, 8.f, 6.f},
    {"sportsCar", &SportsCar::Variant, 42.f, 70.f, 6.f, 7.f},
    {"truck", &Truck::Variant, 20.f, 32.f, 15.f, 4.f},
    {"kart", &Kart::Variant, 21.f, 32.f, 12.f, 6.f},
};

class CarFamily : public EngineFixture, public testing::WithParamInterface<VariantCase> {};

TEST_P(CarFamily, reachesASensibleTopSpeedThroughItsRatiosAndBrakes) {
    const VariantCase& c = GetParam();
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    const TestStreet street(2000.f);
    const Saloon::Variant& v = c.variant();
    GameObject* car = Saloon::BuildVariant(v, {kKerbLane, Saloon::SpawnHeight(v.tuning), 0.f}, 0.f);
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    auto* box = car->GetComponentInChildren<GearboxTransmission>();
    auto* cvt = car->GetComponentInChildren<ContinuousTransmission>();
    ASSERT_TRUE(box || cvt);
    LaneDriver driver(street, vp);
    driver.targetSpeed = -1.f;
    for (int i = 0; i < 50; ++i) Engine::Get().Step(kStep);
    std::vector<int> gears;
    float ratioJump = 0.f, lastRatio = cvt ? cvt->currentRatio : 0.f, firstRatio = 0.f, worstLateral = 0.f;
    float secondsTo20 = -1.f;
    const int steps = static_cast<int>(kFullThrottleSeconds / kStep);
    for (int i = 0; i < steps; ++i) {
        driver.Drive();
        Engine::Get().Step(kStep);
        worstLateral = std::max(worstLateral, driver.lateral);
        if (secondsTo20 < 0.f && vp->localVelocity.z >= 20.f) secondsTo20 = static_cast<float>(i + 1) * kStep;
        if (box && (gears.empty() || gears.back() != box->currentGear)) gears.push_back(box->currentGear);
        if (cvt) {
            if (i == 5) firstRatio = cvt->currentRatio;
            if (i > 5) ratioJump = std::max(ratioJump, std::fabs(cvt->currentRatio - lastRatio));
            lastRatio = cvt->currentRatio;
        }
    }
    const float top = vp->localVelocity.z;
    driver.targetSpeed = 0.f;
    const Vector3 from = car->transform()->position();
    int brakeSteps = 0;
    for (; brakeSteps < 1500 && std::fabs(vp->localVelocity.z) > 0.15f; ++brakeSteps) {
        driver.Drive();
        vp->SetBrake(1.f);
        Engine::Get().Step(kStep);
    }
    const float brakeDistance = Vector3::Distance(from, car->transform()->position());
    const float decel = top / (static_cast<float>(brakeSteps) * kStep);
    std::string shifts;
    for (int g : gears) shifts += std::to_string(g) + " ";
    std::printf("%s: 20 m/s in %.1f s, %.1f m/s after %.0f s, gears %s ratio %.2f -> %.2f (largest step %.3f), braked in %.1f m "
                "(%.1f m/s2), worst %.2f m off the lane\n",
                v.name, secondsTo20, top, kFullThrottleSeconds, shifts.c_str(), firstRatio, lastRatio, ratioJump, brakeDistance,
                decel, worstLateral);
    EXPECT_GT(secondsTo20, 0.f);
    EXPECT_LT(secondsTo20, c.maxSecondsTo20);
    EXPECT_GT(top, c.minTop);
    EXPECT_LT(top, c.maxTop);
    EXPECT_GT(decel, c.minDecel);
    EXPECT_LT(worstLateral, 1.f);
    if (box) {
        EXPECT_TRUE(std::is_sorted(gears.begin(), gears.end())) << shifts;
        EXPECT_EQ(gears.back(), static_cast<int>(box->gears.size()) - 1) << "up to the top gear: " << shifts;
        if (box->skipNeutral) {
            EXPECT_EQ(std::count(gears.begin(), gears.end(), box->firstGear - 1), 0) << shifts;
        }
    } else {
        // The belt slides from the low ratio towards the high one without a jump.
        EXPECT_GT(firstRatio, lastRatio);
        EXPECT_LT(ratioJump, 0.05f);
    }
    EXPECT_GT(car->transform()->up().y, 0.95f);
}

INSTANTIATE_TEST_SUITE_P(Table, CarFamily, testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class WorldSpikeStrips : public EngineFixture {};

// The strip a block east of the start lies where the city puts it, across the dashed line,
// and the saloon driven up the kerb-side lane over it leaks its two left tyres flat and,
// rolling on, bursts them; the right ones pass beside the strip.
TEST_F(WorldSpikeStrips, aStripInTheCityPopsTheTyresOfACarDrivenOverIt) {
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    CityDistricts::Build(CityDistricts::District::Centre);
    ASSERT_GE(CityDistricts::SpikeStripCount(), 2);
    ASSERT_NE(Prefab::Find(SpikeStrip::kTemplateName), nullptr) << "the police can drop one";
    const Vector3 spot = CityDistricts::SpikeStripSpot(0);
    const auto hit = Physics::Raycast(spot + Vector3(0, 5, 0), Vector3::down, 10.f);
    ASSERT_TRUE(hit);
    ASSERT_TRUE(hit->collider->gameObject()->CompareTag("Pop Tire")) << hit->collider->gameObject()->name();
    // Up the kerb-side lane from the crossing below it to the next-but-one crossing above.
    const float laneX = spot.x - 3.f + kKerbLane;
    std::vector<Vector3> lane;
    for (float z = spot.z - 40.f; z < spot.z + 260.f; z += 0.25f) lane.push_back({laneX, 0, z});
    GameObject* car = Saloon::Build({laneX, Saloon::SpawnHeight(Saloon::SaloonVariant().tuning), spot.z - 38.f}, 0.f);
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    std::vector<Wheel*> wheels, spared;
    for (Wheel* w : car->GetComponentsInChildren<Wheel>()) {
        (w->gameObject()->name().find("Left") != std::string::npos ? wheels : spared).push_back(w);
    }
    ASSERT_EQ(wheels.size(), 2u);
    LaneDriver driver(lane, vp);
    driver.targetSpeed = 14.f;
    for (int i = 0; i < 50; ++i) Engine::Get().Step(kStep);
    float flatAt = -1.f, passedAt = -1.f;
    int steps = 0;
    auto allOf = [&](auto pred) { return std::all_of(wheels.begin(), wheels.end(), pred); };
    for (; steps < 2000 && !allOf([](Wheel* w) { return w->popped; }); ++steps) {
        driver.Drive();
        Engine::Get().Step(kStep);
        const float t = static_cast<float>(steps) * kStep;
        if (passedAt < 0.f && car->transform()->position().z > spot.z + 3.f) passedAt = t;
        if (flatAt < 0.f && allOf([](Wheel* w) { return w->tirePressure == 0.f; })) flatAt = t;
    }
    Engine::Get().Step(kStep);  // the burst shows from the step after it
    std::printf("over the strip at %.1f s, two flat tyres at %.1f s, all burst at %.1f s, %.0f m past it\n", passedAt,
                flatAt, steps * kStep, car->transform()->position().z - spot.z);
    ASSERT_GT(passedAt, 0.f);
    EXPECT_GT(flatAt, passedAt);
    EXPECT_LT(flatAt, passedAt + 2.5f);
    for (Wheel* w : wheels) {
        EXPECT_TRUE(w->popped) << w->gameObject()->name();
        EXPECT_FALSE(w->tire->gameObject()->activeSelf()) << "a burst tyre leaves its rim showing";
    }
    for (Wheel* w : spared) {
        EXPECT_EQ(w->airLeakTime, -1.f) << w->gameObject()->name();
        EXPECT_FALSE(w->popped) << w->gameObject()->name();
    }
    EXPECT_LT(driver.lateral, 1.f) << "still in its lane on two rims";
}

}  // namespace
