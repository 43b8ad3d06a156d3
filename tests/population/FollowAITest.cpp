/*
 * Drives the FollowAI component through fixed steps and checks the pedals, steering and recovery
 * it produces, then its police duties. The car's motion is faked: Drive writes speed, axes and
 * grounded wheels into the vehicle root, and Hold repeats that before each step, so a case is set
 * by a few numbers and not by physics. The fixtures build on each other, from the bare car to a
 * police car with driver, voice and roof lights. Timed behaviour is tested by stopping just before
 * and just after the moment it is due.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PoliceFixture.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "interface/PoliceLocatorUI.h"
#include "population/FollowAI.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/VehicleWaypoint.h"

namespace {

// Serves as both the frame length and the fixed step, so time counted in either kind of update
// comes out the same.
constexpr float kStep = 0.02f;

// A driver on a stand-in car: the body is kinematic and the vehicle root switched off, so the
// motion state the driver reads (speed, axes, grounded wheels, tilt) is whatever the test
// writes. The police world around it comes from the police fixture.
class FollowAIFixture : public PoliceFixture {
protected:
    void SetUp() override {
        BuildPolice();
        Time::SetFixedDeltaTime(kStep);
        // Near enough that the traffic culling keeps the test cars on.
        player->transform()->SetPosition({0.f, 0.f, -20.f});
    }

    // The order matters: the vehicle root is disabled and given a valid motion state before the
    // driver is added, so the driver never reads an unset one. The tune callback sets the driver's
    // fields while it is being added. Both vp and ai point at the latest car, so Drive and Hold no
    // longer feed an earlier one.
    GameObject* Car(Vector3 at, const std::function<void(FollowAI&)>& tune = {}) {
        GameObject* car = GameObject::Create("Test Car");
        car->transform()->SetPosition(at);
        car->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
        vp = car->AddComponent<VehicleParent>();
        vp->SetEnabled(false);
        Drive(0.f, 4);
        ai = car->AddComponent<FollowAI>([&](FollowAI& f) {
            if (tune) tune(f);
        });
        return car;
    }

    // The motion state the root would have derived: forward speed, grounded wheels, axes from
    // the car's transform.
    void Drive(float forwardSpeed, int grounded) {
        Transform* t = vp->transform();
        vp->localVelocity = {0.f, 0.f, forwardSpeed};
        vp->velMag = std::fabs(forwardSpeed);
        vp->groundedWheels = grounded;
        vp->forwardDir = t->forward();
        vp->rightDir = t->right();
        vp->upDir = t->up();
        // The cosine of the tilt: 1 when upright, 0 on its side, -1 on its roof.
        vp->upDot = Vector3::Dot(t->up(), Vector3::up);
    }

    void Hold(float seconds, float forwardSpeed = 0.f, int grounded = 4) {
        // Adding 0.5 rounds to the nearest whole step, so float error cannot lose one: 2.3 s gives
        // 115 steps.
        const int n = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < n; ++i) {
            // Rewritten before each step because the driver may have moved or righted the car in
            // the last one, and the axes must follow its transform.
            Drive(forwardSpeed, grounded);
            Step(1, kStep);
        }
    }

    VehicleWaypoint* Waypoint(const std::string& name, Vector3 at, float speed = 1.f, float radius = 5.f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<VehicleWaypoint>([&](VehicleWaypoint& w) {
            w.speed = speed;
            w.radius = radius;
        });
    }

    Transform* Point(Vector3 at) {
        Transform* t = GameObject::Create("Target")->transform();
        t->SetPosition(at);
        return t;
    }

    VehicleParent* vp = nullptr;
    FollowAI* ai = nullptr;
};

// ---- the waypoint brake table ---------------------------------------------------------------

struct BrakeCase {
    // Becomes part of the generated test's name, so it must be unique in its table and hold only
    // letters, digits or underscores. The other case tables use their names the same way.
    const char* name;
    float nextSpeed;       // the next waypoint's speed factor
    float brakeSeconds;    // braking time it should start
};

// From a current factor of 1, the braking time is the current factor over the next: 1 / 0.5 = 2 s,
// 1 / 0.25 = 4 s. An equal or faster next point needs none, and a factor of 0 must give 0 and not
// a division by zero.
const BrakeCase kBrake[] = {
    {"halfSpeedBrakesTwoSeconds", 0.5f, 2.f},
    {"quarterSpeedBrakesFourSeconds", 0.25f, 4.f},
    {"sameSpeedDoesNotBrake", 1.f, 0.f},
    {"fasterClampedDoesNotBrake", 2.f, 0.f},
    {"stopPointHasNoBrakingTime", 0.f, 0.f},
};

class FollowAIBrake : public FollowAIFixture, public testing::WithParamInterface<BrakeCase> {};

TEST_P(FollowAIBrake, aSlowerWaypointBrakesForTheRatioOfSpeeds) {
    const BrakeCase& c = GetParam();
    // A lies 2 m ahead, inside the default radius of 5, so the very first step counts it as
    // reached and moves the target on to B.
    VehicleWaypoint* a = Waypoint("A", {0.f, 0.f, 2.f});
    VehicleWaypoint* b = Waypoint("B", {0.f, 0.f, 80.f}, c.nextSpeed);
    VehicleWaypoint* d = Waypoint("C", {0.f, 0.f, 160.f});
    a->nextPoint = b;
    b->nextPoint = d;
    d->nextPoint = a;
    Car({0.f, 0.f, 0.f}, [&](FollowAI& f) { f.target = a->transform(); });
    Hold(kStep, 12.f);

    ASSERT_EQ(ai->target.get(), b->transform());
    EXPECT_FLOAT_EQ(ai->speed, std::min(1.f, c.nextSpeed));
    // The step that starts the braking also uses up 0.02 s of it, so 2 s reads 1.98 s here. Cases
    // without braking stay at 0 and do not go negative.
    const float left = c.brakeSeconds > 0.f ? c.brakeSeconds - kStep : 0.f;
    EXPECT_NEAR(ai->brakeTime, left, 1e-4f);
    EXPECT_NEAR(ai->brakeOut, left * FollowAI::kBrakeTimeGain, 1e-4f);
    EXPECT_TRUE(std::isfinite(ai->brakeOut));
    EXPECT_NEAR(ai->accelOut, std::min(1.f, c.nextSpeed), 1e-5f);
    if (c.brakeSeconds > 0.f) {
        // Holding for the full time, one step more than is left, shows that the timer stops at 0.
        Hold(c.brakeSeconds, 12.f);
        EXPECT_FLOAT_EQ(ai->brakeTime, 0.f);
        EXPECT_FLOAT_EQ(ai->brakeOut, 0.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FollowAIBrake, testing::ValuesIn(kBrake),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- steering ---------------------------------------------------------------------------------

struct SteerCase {
    const char* name;
    Vector3 target;  // from a car at the origin facing +z
    float steer;
};

// The steer value is the sideways part of the unit direction to the target: 30 / sqrt(30² + 30²) =
// 0.7071. Near the target it is squared with its sign kept, 0.7071² = 0.5, which softens the
// steering. The point (2, 2) is 2.83 away and squared; (3.2, 3.2) is 4.53 away and linear.
const SteerCase kSteer[] = {
    {"farRightIsLinear", {30.f, 0.f, 30.f}, 0.70710678f},
    {"farLeftIsLinear", {-30.f, 0.f, 30.f}, -0.70710678f},
    {"nearRightIsSquared", {2.f, 0.f, 2.f}, 0.5f},
    {"nearLeftKeepsItsSign", {-2.f, 0.f, 2.f}, -0.5f},
    {"straightAheadIsZero", {0.f, 0.f, 40.f}, 0.f},
    {"justOutsideTheNearCircleIsLinear", {3.2f, 0.f, 3.2f}, 0.70710678f},
};

class FollowAISteer : public FollowAIFixture, public testing::WithParamInterface<SteerCase> {};

TEST_P(FollowAISteer, steersLinearFarAndSquaredNear) {
    Transform* t = Point(GetParam().target);
    Car({0.f, 0.f, 0.f}, [&](FollowAI& f) { f.target = t; });
    Hold(kStep, 3.f);
    EXPECT_NEAR(ai->steerOut, GetParam().steer, 1e-4f);
    // The same value must reach the vehicle, not just the driver's own output field.
    EXPECT_NEAR(vp->steerInput, GetParam().steer, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, FollowAISteer, testing::ValuesIn(kSteer),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the other pedals -------------------------------------------------------------------------

TEST_F(FollowAIFixture, brakesIntoSharpTurnsAndPullsTheHandbrakeWithTheTargetBehindAtSpeed) {
    // Made on top of the car only as a placeholder; it is moved before the first step runs.
    Transform* t = Point({0.f, 0.f, 0.f});
    Car({0.f, 0.f, 0.f}, [&](FollowAI& f) { f.target = t; });
    // 60° off the nose at 15 m/s: brake 0.5 − cos 60° ... 0; 70° off: 0.5 − 0.342.
    t->SetPosition({std::sin(70.f * Mathf::Deg2Rad) * 50.f, 0.f, std::cos(70.f * Mathf::Deg2Rad) * 50.f});
    // cos 70° is 0.342, so the brake should be about 0.158. The less the nose points at the
    // target, the harder it brakes.
    Hold(kStep, 15.f);
    EXPECT_NEAR(ai->brakeOut, 0.5f - std::cos(70.f * Mathf::Deg2Rad), 1e-3f);
    Hold(kStep, 8.f);  // too slow for the turn brake
    EXPECT_FLOAT_EQ(ai->brakeOut, 0.f);
    // Behind at 25 m/s: no throttle, handbrake; behind at 3 m/s: throttle again.
    t->SetPosition({0.f, 0.f, -50.f});
    Hold(kStep, 25.f);
    EXPECT_FLOAT_EQ(ai->accelOut, 0.f);
    EXPECT_FLOAT_EQ(ai->ebrakeOut, 1.f);
    // Slow enough to turn round under power, so the throttle comes back although the target is
    // still behind.
    Hold(kStep, 3.f);
    EXPECT_FLOAT_EQ(ai->accelOut, 1.f);
    EXPECT_FLOAT_EQ(ai->ebrakeOut, 0.f);
    // No wheel on the ground: no throttle.
    t->SetPosition({0.f, 0.f, 50.f});
    Hold(kStep, 3.f, 0);
    EXPECT_FLOAT_EQ(ai->accelOut, 0.f);
}

// Inside followDistance the driver is close: it gives no throttle and brakes harder the nearer it
// gets. Once it has stopped, the handbrake takes over from the brake. The same target is then
// moved away to test the speed limit.
TEST_F(FollowAIFixture, closingInOnAFollowedTargetBrakesByDistanceAndParksOnTheHandbrake) {
    Transform* t = Point({0.f, 0.f, 5.f});
    Car({0.f, 0.f, 0.f}, [&](FollowAI& f) {
        f.target = t;
        f.followDistance = 10.f;
        f.targetVelocity = 8.f;
    });
    Hold(kStep, 4.f);
    EXPECT_TRUE(ai->close);
    EXPECT_FLOAT_EQ(ai->accelOut, 0.f);
    EXPECT_NEAR(ai->brakeOut, 0.5f, 1e-4f);  // 1 − 5 / 10
    EXPECT_FLOAT_EQ(ai->ebrakeOut, 0.f);
    Hold(kStep, 0.f);
    EXPECT_FLOAT_EQ(ai->brakeOut, 0.f);
    EXPECT_FLOAT_EQ(ai->ebrakeOut, 1.f);
    // Out of reach again: the speed limit holds the throttle to what 8 m/s still needs.
    t->SetPosition({0.f, 0.f, 60.f});
    // The throttle is what is missing to the target velocity: 8 - 7.5 = 0.5. At 9 m/s the
    // difference is -1, which is held at 0.
    Hold(kStep, 7.5f);
    EXPECT_FALSE(ai->close);
    EXPECT_NEAR(ai->accelOut, 0.5f, 1e-4f);
    Hold(kStep, 9.f);
    EXPECT_FLOAT_EQ(ai->accelOut, 0.f);
}

TEST_F(FollowAIFixture, aBlockedViewKeepsTheLastTargetPointButAWaypointIsAlwaysSeen) {
    Transform* t = Point({20.f, 0.f, 20.f});
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0.f, 0.f, 10.f});
    // The wall spans x from -30 to 30 at z = 10. The line to (20, 20) crosses it at x = 10, so the
    // view is blocked.
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({60.f, 4.f, 1.f}); });
    Car({0.f, 0.f, 0.f}, [&](FollowAI& f) {
        f.target = t;
        f.viewBlockMask = 1;  // the default layer
    });
    Step(1, kStep);  // the wall's collider joins the world
    Hold(kStep, 3.f);
    EXPECT_FALSE(ai->targetVisible);
    // The target was never seen, so the point still has its starting value.
    EXPECT_EQ(ai->targetPoint, Vector3::zero);
    VehicleWaypoint* w = Waypoint("Behind The Wall", {20.f, 0.f, 20.f});
    // Linked to itself so that the route has a next point. It stands in the same blocked place as
    // the plain target, so only the waypoint component makes the difference.
    w->nextPoint = w;
    ai->target = w->transform();
    Hold(kStep, 3.f);
    EXPECT_FALSE(ai->targetVisible);
    EXPECT_EQ(ai->targetPoint, w->transform()->position());
}

// ---- stuck and rolled over --------------------------------------------------------------------

TEST_F(FollowAIFixture, stuckReversesForASecondThenIsPutBackOnItsRouteFacingTheNextPoint) {
    VehicleWaypoint* a = Waypoint("A", {30.f, 0.f, 60.f});
    VehicleWaypoint* b = Waypoint("B", {30.f, 0.f, 120.f});
    a->nextPoint = b;
    b->nextPoint = a;
    GameObject* car = Car({0.f, 0.f, 0.f}, [&](FollowAI& f) { f.target = a->transform(); });

    Hold(1.f);
    EXPECT_EQ(ai->reverseAttempts, 0);
    EXPECT_GT(ai->accelOut, 0.f);
    Hold(0.1f);
    EXPECT_EQ(ai->reverseAttempts, 1);
    EXPECT_GT(ai->reverseTime, 0.f);
    EXPECT_FLOAT_EQ(ai->accelOut, 0.f);
    // Reversing is done on the brake pedal with the throttle released.
    EXPECT_FLOAT_EQ(ai->brakeOut, 1.f);
    EXPECT_FLOAT_EQ(ai->steerOut, -1.f);  // the target is to the right: reverse steering left
    Hold(0.8f);
    EXPECT_EQ(ai->reverseAttempts, 1);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), Vector3::zero), 1e-3f);
    // The second attempt's start puts the car on the target point, facing B.
    Hold(0.2f);
    // The put-back also clears the attempt count, so the car gets its full number of tries again.
    EXPECT_EQ(ai->reverseAttempts, 0);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), a->transform()->position()), 1e-3f);
    // B lies straight along +z from A, so facing it means facing forward.
    EXPECT_LT(Vector3::Distance(car->transform()->forward(), Vector3::forward), 1e-3f);
}

TEST_F(FollowAIFixture, aStuckCarFollowingThePlayerIsPutBackShortOfHimFacingHim) {
    Transform* t = Point({40.f, 0.f, 0.f});
    GameObject* car = Car({0.f, 0.f, 0.f}, [&](FollowAI& f) {
        f.target = t;
        f.followDistance = 10.f;
    });
    // Past the second attempt at about 2 s but well short of another put-back, so the position
    // read is the result of exactly one.
    Hold(2.3f);
    const Vector3 p = car->transform()->position();
    // This target is no waypoint, so the car stops short of it by the follow distance plus
    // kPutBackShort, on the side it came from.
    EXPECT_NEAR(p.x, 40.f - 10.f - FollowAI::kPutBackShort, 1e-3f) << "not on top of the followed target";
    EXPECT_NEAR(p.z, 0.f, 1e-3f);
    EXPECT_LT(Vector3::Distance(car->transform()->forward(), Vector3::right), 1e-3f);
}

// One row pairs an allowed number of reverse attempts with a waiting time and says whether the car
// has been put back by then.
struct ReverseCountCase {
    const char* name;
    int resetReverseCount;
    float seconds;
    bool putBack;
};

// Attempt n starts after about n seconds: 1 s of standing still, then 1 s for each reverse. A
// count of 8 therefore lets eight attempts pass and puts the car back when the ninth starts, near
// 9 s, between the readings at 8.5 and 9.5 s. A negative count switches the put-back off, so even
// 12 s is not enough.
const ReverseCountCase kReverseCount[] = {
    {"defaultCountPutsBackOnTheSecondAttempt", 1, 2.3f, true},
    {"spawnerRouteCarTriesEightTimes", 8, 8.5f, false},
    {"spawnerRouteCarPutBackOnTheNinth", 8, 9.5f, true},
    {"negativeNeverPutsBack", -1, 12.f, false},
};

class FollowAIReverseCount : public FollowAIFixture, public testing::WithParamInterface<ReverseCountCase> {};

TEST_P(FollowAIReverseCount, countsReverseAttemptsBeforeThePutBack) {
    VehicleWaypoint* a = Waypoint("A", {0.f, 0.f, 60.f});
    // The route is a single point linked to itself, so a put-back can only end on A and the
    // position alone tells whether it happened.
    a->nextPoint = a;
    GameObject* car = Car({0.f, 0.f, 0.f}, [&](FollowAI& f) {
        f.target = a->transform();
        f.resetReverseCount = GetParam().resetReverseCount;
    });
    Hold(GetParam().seconds);
    const bool moved = Vector3::Distance(car->transform()->position(), a->transform()->position()) < 1e-3f;
    EXPECT_EQ(moved, GetParam().putBack);
}

INSTANTIATE_TEST_SUITE_P(Table, FollowAIReverseCount, testing::ValuesIn(kReverseCount),
                         [](const auto& info) { return std::string(info.param.name); });

// The roll timer needs 3 s with the car upside down. The readings at 2.9 and 3.1 s enclose that
// moment.
TEST_F(FollowAIFixture, aCarOnItsRoofForThreeSecondsIsRightedOneMetreUpKeepingItsHeading) {
    GameObject* car = Car({5.f, 2.f, 5.f});
    car->transform()->SetEulerAngles({20.f, 40.f, 180.f});
    // Read back from the transform and not taken as 40, because the same rotation can be expressed
    // by other Euler angles.
    const float yaw = car->transform()->eulerAngles().y;
    Hold(2.9f, 0.f, 0);
    EXPECT_GT(Vector3::Dot(car->transform()->up(), Vector3::up), -1.1f);
    EXPECT_LT(Vector3::Dot(car->transform()->up(), Vector3::up), 0.f);  // still on its roof
    const Vector3 before = car->transform()->position();
    Hold(0.2f, 0.f, 0);
    EXPECT_NEAR(Vector3::Dot(car->transform()->up(), Vector3::up), 1.f, 1e-4f);
    EXPECT_NEAR(car->transform()->eulerAngles().y, yaw, 0.05f);
    // The body is kinematic and does not fall, so the whole height change comes from the righting.
    EXPECT_NEAR(car->transform()->position().y, before.y + 1.f, 1e-4f);
    // Standing upright: the timer is reset.
    Hold(0.1f, 0.f, 4);
    EXPECT_FLOAT_EQ(ai->rolledOverTime, 0.f);
}

TEST_F(FollowAIFixture, aRightingTimeBelowZeroNeverRights) {
    GameObject* car = Car({5.f, 2.f, 5.f}, [](FollowAI& f) { f.rollResetTime = -1.f; });
    car->transform()->SetEulerAngles({0.f, 0.f, 180.f});
    // Longer than the default 3 s, so a driver that ignored the negative value would have been
    // righted by now.
    Hold(5.f, 0.f, 0);
    EXPECT_LT(Vector3::Dot(car->transform()->up(), Vector3::up), 0.f);
}

// ---- construction defaults and registers ------------------------------------------------------

TEST_F(FollowAIFixture, aDriverAddedAtRunTimeKeepsTheConstructionDefaults) {
    GameObject* car = Car({0.f, 0.f, 0.f});
    // The first car is switched off so that only the late one is driving.
    car->GetComponent<FollowAI>()->SetEnabled(false);
    GameObject* other = GameObject::Create("Late Car");
    other->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
    other->AddComponent<VehicleParent>()->SetEnabled(false);
    FollowAI* late = other->AddComponent<FollowAI>();
    // These are read before any step has run, so they show the constructed values.
    EXPECT_EQ(late->viewBlockMask.value, 0);
    EXPECT_FLOAT_EQ(late->followDistance, 0.f);
    EXPECT_FLOAT_EQ(late->speed, 1.f);
    EXPECT_FLOAT_EQ(late->targetVelocity, -1.f);
    EXPECT_FLOAT_EQ(late->speedLimit, 1.f);
    EXPECT_FLOAT_EQ(late->stopTimeReverse, 1.f);
    EXPECT_FLOAT_EQ(late->reverseAttemptTime, 1.f);
    EXPECT_EQ(late->resetReverseCount, 1);
    EXPECT_FLOAT_EQ(late->rollResetTime, 3.f);
    EXPECT_EQ(late->health, 100);
    // Its target always counts as seen, even behind a wall.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0.f, 0.f, 10.f});
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({60.f, 4.f, 1.f}); });
    late->target = Point({0.f, 0.f, 40.f});
    // The first step brings the wall's collider in and the second looks past it. With a mask of 0
    // no layer can block the view, so the target counts as visible.
    Step(2, kStep);
    EXPECT_TRUE(late->targetVisible);
    EXPECT_FLOAT_EQ(late->initialSpeed, 1.f);
}

// The siren source decides which kind of car it is: without one it joins aiCars, with one it stays
// out of that list and gets a PoliceLocatorUI with its own icon under the minimap.
TEST_F(FollowAIFixture, trafficJoinsTheTrafficListAndPoliceGetAMinimapIcon) {
    GameObject* icon = Rect("Police Car Icon");
    ui->popoCarLocator = icon;
    GameObject* traffic = Car({0.f, 0.f, 0.f});
    Step(1, kStep);
    ASSERT_EQ(crowd->aiCars.size(), 1u);
    EXPECT_EQ(crowd->aiCars[0].get(), traffic->transform());

    GameObject* popo = Car({40.f, 0.f, 0.f}, [&](FollowAI& f) {
        f.sirenAud = GameObject::Create("Siren")->AddComponent<AudioSource>();
    });
    Step(1, kStep);
    EXPECT_EQ(crowd->aiCars.size(), 1u);
    PoliceLocatorUI* loc = popo->GetComponent<PoliceLocatorUI>();
    ASSERT_NE(loc, nullptr);
    ASSERT_TRUE(loc->uiCar);
    EXPECT_EQ(loc->uiCar->parent(), ui->miniMap->transform());
    // Near the player the icon sits at the car's place on the minimap, turned with it.
    player->transform()->SetPosition({0.f, 0.f, 0.f});
    popo->transform()->SetEulerAngles({0.f, 30.f, 0.f});
    Step(1, kStep);
    // The map scale is 1.285 units per metre, so 40 m gives 51.4.
    EXPECT_LT(Vector3::Distance(loc->uiCar->localPosition(), Vector3(40.f * 1.285f, 0.f, 0.f)), 1e-3f);
    // The icon turns about z in the opposite sense to the car's yaw. DeltaAngle is used because
    // -30 may be read back as 330.
    EXPECT_NEAR(Mathf::DeltaAngle(loc->uiCar->localEulerAngles().z, -30.f), 0.f, 1e-2f);
    // Beyond 150 m it stays where it was.
    popo->transform()->SetPosition({200.f, 0.f, 0.f});
    Step(1, kStep);
    EXPECT_LT(Vector3::Distance(loc->uiCar->localPosition(), Vector3(40.f * 1.285f, 0.f, 0.f)), 1e-3f);
    // A Ref reads as false once its object is gone, which shows that the icon is destroyed
    // together with its car.
    Ref<Transform> iconLeft = loc->uiCar;
    Object::Destroy(popo);
    Step(1, kStep);
    EXPECT_FALSE(iconLeft);
}

// ---- the police duties ------------------------------------------------------------------------

class FollowAIPolice : public FollowAIFixture {
protected:
    // Adds to the plain car what makes it a police car, then lists it in popoCars. Driver, neck
    // and roof lights are separate objects placed in world space and not children of the car, so
    // they stay put when the car is moved. Passing false for lights leaves flashyLights unset.
    GameObject* PoliceCar(Vector3 at, bool lights = true) {
        GameObject* car = Car(at, [&](FollowAI& f) {
            f.sirenAud = GameObject::Create("Siren")->AddComponent<AudioSource>();
            f.PopoAud = GameObject::Create("Voice")->AddComponent<AudioSource>();
            GameObject* driverObj = GameObject::Create("Police Driver");
            driverObj->transform()->SetPosition(at + Vector3(0.f, 1.f, 0.f));
            f.popoAnim = driverObj->AddComponent<Animation>();
            driver = driverObj;
            GameObject* neck = GameObject::Create("popoNeck");
            neck->transform()->SetPosition(at + Vector3(0.f, 1.5f, 0.f));
            f.popoNeck = neck->transform();
            if (lights) {
                roof = GameObject::Create("Roof Lights");
                f.flashyLights = roof;
            }
            // Static, so the ragdoll prefab is registered once however many cars and tests use it.
            static const Prefab* ragdoll = Prefab::Register("Test Police Driver Ragdoll", [] {
                return GameObject::Create("Test Police Driver Ragdoll");
            });
            f.pilotRagdoll = ragdoll;
        });
        crowd->popoCars.push_back(ai);
        return car;
    }

    GameObject* driver = nullptr;
    GameObject* roof = nullptr;
};

TEST_F(FollowAIPolice, aShotDriverLeavesAsARagdollAndANewOneComesTenSecondsLaterForThePlayer) {
    gm->policeTarget = player->transform();
    PoliceCar({0.f, 0.f, 0.f});
    Hold(11.f);
    EXPECT_EQ(ai->target.get(), player->transform());  // the 1 s refresh from 10 s on
    // Health starts at 100, so the first hit leaves 40 and the driver stays; the second takes it
    // below 0 and empties the seat.
    ai->TakeDamagePolice(60);
    EXPECT_TRUE(driver->activeSelf());
    ai->TakeDamagePolice(60);
    ai->TakeDamagePolice(60);  // a second hit on the empty seat changes nothing
    EXPECT_FALSE(driver->activeSelf());
    EXPECT_FALSE(ai->target);
    int ragdolls = 0;
    for (Transform* t : Object::FindObjectsOfType<Transform>()) {
        // Matches only the start of the name, so a spawned copy with a suffix is counted as well.
        if (t->gameObject()->name().rfind("Test Police Driver Ragdoll", 0) == 0) {
            ++ragdolls;
            EXPECT_LT(Vector3::Distance(t->position(), driver->transform()->position()), 1e-3f);
        }
    }
    EXPECT_EQ(ragdolls, 1);
    // 9.8 s and then 0.4 s more enclose the ten second wait for the new driver.
    Hold(9.8f);
    EXPECT_FALSE(ai->target);  // the police refresh waits for the driver
    EXPECT_FALSE(driver->activeSelf());
    Hold(0.4f);
    EXPECT_TRUE(driver->activeSelf());
    EXPECT_EQ(ai->health, FollowAI::kNewDriverHealth);
    EXPECT_EQ(ai->target.get(), player->transform());
}

struct LightsCase {
    const char* name;
    float distance;
    int quality;
    bool atStart;   // shown on the first frame
    bool after2s;   // shown after the first check
};

// The first frame depends on quality alone: level 1 starts dark and level 3 lit, whatever the
// distance. From the first check on, only distance counts, so a near car at level 1 lights up and
// a far one at level 3 goes dark.
const LightsCase kLights[] = {
    {"withinOneHundredMetresOn", 99.f, 3, true, true},
    {"beyondOneHundredMetresOff", 101.f, 3, true, false},
    {"lowestQualityStartsOff", 99.f, 1, false, true},
    {"lowestQualityFarStaysOff", 150.f, 1, false, false},
};

class FollowAILights : public FollowAIPolice, public testing::WithParamInterface<LightsCase> {};

TEST_P(FollowAILights, roofLightsShowWithinOneHundredMetresCheckedEveryTwoSeconds) {
    // Quality and the player's position are set before the car exists, because the starting state
    // of the lights is chosen when it starts.
    ProgressManager::Instance()->qualityLevel = GetParam().quality;
    player->transform()->SetPosition({GetParam().distance, 0.f, 0.f});
    PoliceCar({0.f, 0.f, 0.f});
    Hold(kStep);
    EXPECT_EQ(roof->activeSelf(), GetParam().atStart);
    // The readings fall at 1.92 s and 2.12 s, either side of the first distance check.
    Hold(1.9f);
    EXPECT_EQ(roof->activeSelf(), GetParam().atStart);
    Hold(0.2f);
    EXPECT_EQ(roof->activeSelf(), GetParam().after2s);
}

INSTANTIATE_TEST_SUITE_P(Table, FollowAILights, testing::ValuesIn(kLights),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowAIPolice, theDriversHeadTurnsOnlyTowardACameraWithinOneHundredDegrees) {
    GameObject* camObj = GameObject::Create("Test Main Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>()->depth = 100;
    PoliceCar({0.f, 0.f, 0.f});
    Transform* head = ai->popoNeck.get();
    // 90° to the right: it turns.
    camObj->transform()->SetPosition(head->position() + Vector3(20.f, 0.f, 0.f));
    // Two seconds give the gradual turn time to finish within the 2 degree tolerance.
    Hold(2.f);
    EXPECT_LT(Vector3::Angle(head->forward(), Vector3::right), 2.f);
    // 120° behind to the left: it holds.
    head->SetRotation(Quaternion::identity);
    // The offset (-17.3, -10) lies 60° from straight back, so 120° from the forward direction and
    // outside the limit.
    camObj->transform()->SetPosition(head->position() + Vector3(-17.3f, 0.f, -10.f));
    // Makes sure the main camera is the one placed here; otherwise the head could hold still for
    // the wrong reason.
    ASSERT_GT(Camera::main()->transform()->position().x, -18.f);
    Hold(2.f);
    EXPECT_LT(Quaternion::Angle(head->rotation(), Quaternion::identity), 1e-3f);
}

TEST_F(FollowAIPolice, afterAChaseTheCarGoesOnceBeyondOneHundredTwentyMetres) {
    player->transform()->SetPosition({100.f, 0.f, 0.f});
    gm->policeTarget = {};  // parked where it stands: no chase target to be put back onto
    GameObject* car = PoliceCar({0.f, 0.f, 0.f});
    Ref<GameObject> keep = car;
    // The method is found by its name, so the string must keep this exact spelling. The first
    // check at 20 s finds the player 100 m away and books another 3 s later.
    ai->Invoke("CheckPoliceCarDistnce", 20.f);
    Hold(20.1f);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(ai->IsInvoking("CheckPoliceCarDistnce"));  // again in 3 s
    player->transform()->SetPosition({121.f, 0.f, 0.f});
    // Stops at 22.9 s, just before the second check. Being out of range does nothing until that
    // check runs.
    Hold(2.8f);
    EXPECT_TRUE(keep);
    Hold(0.3f);
    EXPECT_FALSE(keep);
    // The car must also leave the crowd's list, so that no dead entry stays there.
    EXPECT_TRUE(crowd->popoCars.empty());
}

// Two timers run side by side: the voice first plays at 5 s, while the chase target is refreshed
// each second from 10 s on. A different target is set by hand so that a refresh can be seen.
TEST_F(FollowAIPolice, screamsOnTheVoiceAndRefreshesTheChaseTargetEverySecond) {
    sounds->popoStopScreams = {AudioClip::Create("Stop!", 44100, 1, 4410)};
    gm->policeTarget = player->transform();
    PoliceCar({0.f, 0.f, 0.f});
    Transform* other = Point({50.f, 0.f, 50.f});
    ai->target = other;
    Hold(4.9f);
    EXPECT_FALSE(ai->PopoAud->isPlaying());
    Hold(0.2f);
    EXPECT_TRUE(ai->PopoAud->isPlaying());
    EXPECT_TRUE(ai->IsInvoking("PopoScream"));
    // At 5.1 s the refresh has not begun, so the target set by hand still stands.
    EXPECT_EQ(ai->target.get(), other);
    Hold(5.f);
    EXPECT_EQ(ai->target.get(), player->transform());
    // Changed again to show that the refresh repeats and was not a single event at 10 s.
    ai->target = other;
    Hold(1.f);
    EXPECT_EQ(ai->target.get(), player->transform());
}

}  // namespace
