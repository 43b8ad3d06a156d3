/*
 * Checks how the car picks its destinations, changes its speed and spins its wheels by running the
 * crowd world frame by frame. SetUp lays out the floor, the target points and the navigation
 * surface; each test then spawns one car through Car, advances time with Run and reads the agent's
 * state. Heading turns the agent's destination back into an index of kPoints, so routes can be
 * compared as plain lists of numbers. The car has to be made after SetUp has run its first frames,
 * because its agent needs the surface.
 */
#include <string>
#include <vector>

#include "CrowdFixture.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "population/Car_AI.h"

// The spare navigation car on a baked floor: five car target points with "CarNav" triggers.

namespace {

class Car_AITest : public CrowdFixture {
protected:
    // The loop the car drives; the fifth point lies off it and must never be a destination.
    const std::vector<Vector3> kPoints = {
        {15.f, 0.f, 0.f}, {15.f, 0.f, 15.f}, {-15.f, 0.f, 15.f}, {-15.f, 0.f, 0.f}, {0.f, 0.f, -30.f}};

    void SetUp() override {
        BuildCrowd({{0.f, 0.f, 30.f}}, [&](AIManager& m) {
            m.manCountAtStart = 0;
            // The points go in list order, so an index into carTargets is the same index into
            // kPoints; Heading and the currTarId checks depend on that.
            for (Vector3 p : kPoints) {
                GameObject* t = GameObject::Create("Car Target");
                t->SetTag("CarNav");
                t->transform()->SetPosition(p);
                t->AddComponent<BoxCollider>([](BoxCollider& b) {
                    b.SetIsTrigger(true);
                    b.SetSize({3.f, 3.f, 3.f});
                    b.SetCenter({0.f, 1.5f, 0.f});
                });
                m.carTargets.push_back(t->transform());
            }
        });
        // The world's mixer has the time keeper's pitch too.
        mixer->ExposeParameter("MasterPitch", mixer->master(), AudioMixerProperty::Pitch);
        GameObject* ground = GameObject::Create("Ground");
        // A box one unit thick centred at -0.5 has its top face at height 0, level with the target
        // points.
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({100.f, 1.f, 100.f}); });
        GameObject::Create("NavSurface")->AddComponent<NavMeshSurface>([](NavMeshSurface& n) { n.useCache = false; });
        // Five frames of 0.02 s, so the surface has started before a test puts an agent on it.
        Run(0.1f);
    }

    // The agent is added before Car_AI, and the wheel exists before the setup lambda hands it
    // over. The wheel member is overwritten on each call, so it belongs to the latest car.
    Car_AI* Car(Vector3 at, float speed) {
        GameObject* go = GameObject::Create("Nav Car");
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
        go->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.SetSize({1.8f, 1.2f, 4.f});
            b.SetCenter({0.f, 0.6f, 0.f});
        });
        go->AddComponent<NavMeshAgent>([&](NavMeshAgent& a) {
            a.speed = speed;
            a.acceleration = 40.f;
        });
        wheel = GameObject::Create("Wheel")->transform();
        wheel->SetParent(go->transform(), false);
        wheel->SetLocalPosition({0.9f, 0.3f, 1.2f});
        return go->AddComponent<Car_AI>([&](Car_AI& c) { c.wheels = {wheel}; });
    }

    // The index of the point the agent is heading for, or -1.
    int Heading(const Car_AI* car) const {
        const Vector3 d = car->agent->destination();
        for (std::size_t i = 0; i < kPoints.size(); ++i) {
            // Height is dropped because the agent's destination may lie a little above or below
            // the points, which are at height 0.
            if (Vector3::Distance({d.x, 0.f, d.z}, kPoints[i]) < 0.5f) return static_cast<int>(i);
        }
        return -1;
    }

    Transform* wheel = nullptr;
};

TEST_F(Car_AITest, withFivePointsItDrivesZeroOneTwoThreeAndBackToZero) {
    Car_AI* car = Car({0.f, 0.f, -5.f}, 10.f);
    std::vector<int> driven;
    // At most 3000 frames, or 60 s, so a car that gets stuck fails the comparison instead of
    // hanging the test.
    for (int i = 0; i < 3000 && driven.size() < 7; ++i) {
        Run(kFrame);
        const int h = Heading(car);
        // Only changes are recorded. A destination that matches no point goes in as -1 and breaks
        // the expected sequence too.
        if (driven.empty() || driven.back() != h) driven.push_back(h);
    }
    EXPECT_EQ(driven, (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST_F(Car_AITest, eachNewPointHalvesTheSpeedForFourSeconds) {
    Car_AI* car = Car({-40.f, 0.f, -40.f}, 10.f);  // well over four seconds from the first point
    Run(0.1f);
    EXPECT_EQ(car->currTarId, 0);
    EXPECT_FLOAT_EQ(car->agent->speed, 5.f);
    Run(3.8f);
    EXPECT_FLOAT_EQ(car->agent->speed, 5.f);
    // The readings fall at 3.9 s and 4.1 s, one on each side of the four second limit.
    Run(0.2f);
    EXPECT_FLOAT_EQ(car->agent->speed, 10.f);
    car->MoveToNextPoint();
    car->MoveToNextPoint();  // two points in quick succession slow it twice, and both pass
    // The halvings multiply: 10 / 2 / 2 = 2.5.
    EXPECT_FLOAT_EQ(car->agent->speed, 2.5f);
    Run(4.1f);
    EXPECT_FLOAT_EQ(car->agent->speed, 10.f);
}

TEST_F(Car_AITest, theWheelsTurnWithTheSpeedAndStandStillWhenTheCarDoes) {
    Car_AI* car = Car({0.f, 0.f, -5.f}, 10.f);
    Run(1.f);
    const float moving = car->agent->velocity().magnitude();
    ASSERT_GT(moving, 1.f);
    // Local rotation leaves out the car's own turning, so the difference over one frame is the
    // wheel's spin alone.
    const Quaternion before = wheel->localRotation();
    Run(kFrame);
    // 600 degrees a second for each m/s: a small turn each frame about the wheel's own axle.
    const Quaternion turn = Quaternion::Inverse(before) * wheel->localRotation();
    EXPECT_GT(Quaternion::Angle(Quaternion::identity, turn), 1.f);
    // A turn about x leaves the x axis where it was, so the dot product stays 1; any other axis
    // would lower it.
    const Vector3 axle = turn * Vector3::right;
    EXPECT_NEAR(Vector3::Dot(axle, Vector3::right), 1.f, 1e-3f) << "it turns about its x axis only";
    car->agent->SetIsStopped(true);
    Run(1.f);
    const Quaternion parked = wheel->localRotation();
    Run(0.1f);
    EXPECT_LT(Quaternion::Angle(parked, wheel->localRotation()), 0.5f);
}

TEST_F(Car_AITest, aListThatShrankUnderTheCarWrapsToTheFirstPoint) {
    Car_AI* car = Car({0.f, 0.f, -5.f}, 10.f);
    Run(0.1f);
    car->currTarId = 3;
    // Index 3 now lies past the end of a two-point list. Heading still works after this and after
    // the clear below, since it looks in kPoints and not in the crowd's list.
    crowd->carTargets.resize(2);
    car->MoveToNextPoint();
    EXPECT_EQ(car->currTarId, 0);
    EXPECT_EQ(Heading(car), 0);
    crowd->carTargets.clear();
    car->MoveToNextPoint();  // nowhere to go: it keeps its way
    EXPECT_EQ(Heading(car), 0);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace
