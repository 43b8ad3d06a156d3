/*
 * Checks the traffic and police cars as finished objects, then puts two vehicles on the road. The
 * first tests instantiate or build a car, read its components and child objects, and in the loops
 * destroy it before making the next. The two driving tests build the vehicle globals and a flat
 * ground first, place a vehicle just above it, and step the engine so that physics, the route
 * follower or the rocket does the work. Position, speed and surviving objects are then compared
 * with loose limits, not exact values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/vehicles/Fleet.h"
#include "content/vehicles/PoliceCars.h"
#include "content/vehicles/TrafficCars.h"
#include "content/vehicles/VehicleGlobals.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInputGet.h"
#include "player/Rocket.h"
#include "population/FollowAI.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/VehicleWaypoint.h"
#include "vehicles/Wheel.h"

namespace {

// Seconds per step, so 50 steps make one second of driving.
constexpr float kStep = 0.02f;

class TrafficCarsTest : public EngineFixture {
protected:
    // The engine's fixed step is set to the same 0.02 s that the driving tests pass to Step.
    TrafficCarsTest() { Time::SetFixedDeltaTime(kStep); }

    // Counts solid colliders tagged "Car" on the direct children only. One on the root or deeper
    // down is not counted, and a child adds at most one because GetComponent yields a single
    // collider. A child without a collider adds 0, as the null test comes first.
    static int CarColliders(GameObject* car) {
        int n = 0;
        Transform* root = car->transform();
        for (int i = 0; i < root->childCount(); ++i) {
            GameObject* child = root->GetChild(i)->gameObject();
            const Collider* c = child->GetComponent<Collider>();
            n += c && !c->isTrigger() && child->CompareTag("Car");
        }
        return n;
    }
    // Looks at direct children only and goes by the tag alone; whether the child has a collider
    // plays no part.
    static bool HasDoorZone(GameObject* car) {
        Transform* root = car->transform();
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->GetChild(i)->gameObject()->CompareTag("CDoor")) return true;
        }
        return false;
    }
};

// Every traffic car and both police cars carry what the game layer and the player need.
TEST_F(TrafficCarsTest, everyTemplateIsADrivableCarWithItsGameParts) {
    // A local copy, so the two police cars join this list without changing what Templates returns.
    std::vector<const Prefab*> all = TrafficCars::Templates();
    all.push_back(PoliceCars::PopoCar());
    all.push_back(PoliceCars::PoliceCarBig());
    for (const Prefab* p : all) {
        ASSERT_NE(p, nullptr);
        GameObject* car = Object::Instantiate(*p);
        // Copied into a string so that every message below can say which template failed.
        const std::string name = car->name();
        VehicleParent* vp = car->GetComponent<VehicleParent>();
        ASSERT_NE(vp, nullptr) << name;
        EXPECT_EQ(vp->wheels.size(), 4u) << name;
        EXPECT_TRUE(vp->crashSnd) << name;
        EXPECT_FALSE(vp->crashClips.empty()) << name;
        EXPECT_TRUE(vp->sparks) << name;
        EXPECT_FALSE(vp->Cull) << name << ": the crowd manager culls self-driving cars";
        EXPECT_GE(CarColliders(car), 2) << name << ": blasts and the freeze reach the car through them";
        EXPECT_TRUE(HasDoorZone(car)) << name;
        EXPECT_TRUE(car->GetComponent<MobileInputGet>()) << name << ": the player can take it";
        EXPECT_TRUE(car->GetComponent<FollowAI>()) << name;
        Object::DestroyImmediate(car);
    }
}

// Collects the garage names first, then builds one car of each kind and looks its name up among
// them. The overlap test therefore rests on object names, not on shapes or prefabs.
TEST_F(TrafficCarsTest, theTrafficIsSixOrMoreOrdinaryKindsNoneFromTheGarage) {
    std::set<std::string> kinds, garage;
    for (const Fleet::Entry& e : Fleet::Garage()) {
        // Entries without a name are skipped, since a std::string cannot be made from a null
        // pointer.
        if (e.name) garage.insert(e.name);
    }
    // Casting the counter to Kind needs the enumerators to run from 0 without gaps, with Count
    // last.
    for (int k = 0; k < static_cast<int>(TrafficCars::Kind::Count); ++k) {
        GameObject* car = TrafficCars::Build(static_cast<TrafficCars::Kind>(k), 0, {}, 0.f);
        kinds.insert(car->name());
        EXPECT_EQ(garage.count(car->name()), 0u) << car->name();
        FollowAI* ai = car->GetComponent<FollowAI>();
        EXPECT_FALSE(ai->IsPolice()) << car->name();
        EXPECT_GT(ai->targetVelocity, 0.f) << car->name() << ": town pace";
        Object::DestroyImmediate(car);
    }
    // The set drops duplicates, so two kinds that share a name count once here.
    EXPECT_GE(kinds.size(), 6u);
    // Six kinds times two paints gives the 12.
    EXPECT_GE(TrafficCars::Templates().size(), 12u) << "every kind in two paints";
}

TEST_F(TrafficCarsTest, thePatrolCarHasASirenLightsAndAnOfficerWhoCanBeShot) {
    GameObject* car = Object::Instantiate(*PoliceCars::PopoCar());
    FollowAI* ai = car->GetComponent<FollowAI>();
    ASSERT_TRUE(ai->sirenAud);
    EXPECT_TRUE(ai->sirenAud->loop);
    EXPECT_TRUE(ai->PopoAud);
    // The voice and the siren need separate sources: the siren loops, and a shared source could
    // not play both independently.
    EXPECT_NE(ai->PopoAud.get(), ai->sirenAud.get());
    // False on this car and true on the big one, so the flag tells the two police cars apart, not
    // police from traffic.
    EXPECT_FALSE(ai->IsPoliceCar);
    ASSERT_TRUE(ai->flashyLights);
    ASSERT_TRUE(ai->popoAnim);
    ASSERT_TRUE(ai->popoNeck);
    EXPECT_NE(ai->pilotRagdoll, nullptr);
    // The shot zone two levels down, the first child of the officer's own parent.
    Transform* holder = ai->popoAnim->transform()->parent();
    ASSERT_EQ(holder->parent(), car->transform());
    // The zone is taken by index, so it has to stay the holder's first child; another child put
    // before it would fail the name check below.
    Transform* zone = holder->GetChild(0);
    EXPECT_EQ(zone->gameObject()->name(), "PDriver");
    EXPECT_TRUE(zone->GetComponent<Collider>());
    EXPECT_TRUE(ai->popoAnim->gameObject()->activeSelf()) << "the officer is seen at the wheel";
    EXPECT_TRUE(ai->popoAnim->GetClip("Shout"));
    // The neck is the officer's head bone.
    Transform* t = ai->popoNeck.get();
    while (t && t != ai->popoAnim->transform()) t = t->parent();
    // The walk up ends at the officer's root or, past the top of the hierarchy, at null. Null here
    // means the neck belongs to something else.
    EXPECT_EQ(t, ai->popoAnim->transform());
}

TEST_F(TrafficCarsTest, theBigPoliceCarIsAnArmouredVanWithNoDriverToShoot) {
    GameObject* car = Object::Instantiate(*PoliceCars::PoliceCarBig());
    FollowAI* ai = car->GetComponent<FollowAI>();
    EXPECT_TRUE(ai->IsPoliceCar);
    EXPECT_TRUE(ai->sirenAud);
    EXPECT_TRUE(ai->flashyLights);
    EXPECT_FALSE(ai->popoAnim);
    EXPECT_FALSE(car->transform()->Find("PDriver"));
    EXPECT_GT(car->GetComponent<Rigidbody>()->mass(), 2500.f);
}

// A traffic car put down on a route drives it on its own, engine running.
TEST_F(TrafficCarsTest, aTrafficCarDrivesItsRoute) {
    VehicleGlobals::Build(true);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    // One metre thick and centred at -0.5, so the top face lies at y = 0.
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({600, 1, 600}); });
    std::vector<VehicleWaypoint*> route;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("Waypoint");
        // The waypoints stand at z = 40, 80, 120 and 160, all on x = 0.
        go->transform()->SetPosition({0.f, 0.f, 40.f + 40.f * i});
        route.push_back(go->AddComponent<VehicleWaypoint>());
    }
    // Links 0 to 1, 1 to 2 and 2 to 3; the last waypoint is given no successor.
    for (int i = 0; i + 1 < 4; ++i) route[i]->nextPoint = route[i + 1];
    GameObject* car = TrafficCars::Build(TrafficCars::Kind::Estate, 1, {0.f, TrafficCars::RestHeight() + 0.1f, 0.f}, 0.f);
    car->GetComponent<FollowAI>()->target = route[0]->transform();
    Step(300, kStep);
    const Vector3 p = car->transform()->position();
    // 300 steps of 0.02 s are 6 s, so 30 m asks for an average of 5 m/s from a standing start,
    // still short of the first waypoint at 40.
    EXPECT_GT(p.z, 30.f) << "6 s along the route";
    EXPECT_LT(std::fabs(p.x), 3.f);
    EXPECT_LT(car->GetComponent<Rigidbody>()->velocity().magnitude(), 13.f) << "kept to town pace";
}

// The fleet's rocket car: its rocket leaves the nose and flies on ahead, clear of the car.
TEST_F(TrafficCarsTest, theBlackCyberTruckFiresRocketsFromItsNose) {
    VehicleGlobals::Build(true);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({600, 1, 600}); });
    GameObject* truck = Fleet::Build(Fleet::kArmedTruck, {0.f, 1.f, 0.f}, 0.f);
    VehicleParent* vp = truck->GetComponent<VehicleParent>();
    ASSERT_NE(vp->rocket, nullptr);
    ASSERT_TRUE(vp->rocketSpawnPos);
    // Half a second for the truck to drop from y = 1 and settle before it fires.
    Step(25, kStep);
    vp->ShootRocket();
    Step(25, kStep);
    const auto rockets = Object::FindObjectsOfType<Rocket>();
    ASSERT_EQ(rockets.size(), 1u) << "still flying after 0.5 s: it did not go off on the truck";
    EXPECT_GT(rockets[0]->transform()->position().z, truck->transform()->position().z + 5.f);
}

}  // namespace
