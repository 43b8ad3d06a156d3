// The match maps' vehicles as the director lays each map out, on the bed with one player:
// every marked car place holds its car with a door zone, the helicopter stands on Jack's
// Street and Noob Town and the plane on Noob Town with theirs, the director holds the three
// vehicle cameras, the taxi job, the marker, the arrow and the scare layers; only Noob Town
// (the one with a road) has a taxi and the riders' places; the crowd manager sends no police,
// and Noob Town's pavements have people tagged "PPL" who walk.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/CrazyTaxi.h"
#include "content/online/MatchVehicles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "interface/MobileInputGet.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/match/SpawnManager.h"
#include "population/AIManager.h"
#include "population/ManAI.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/HeliController.h"
#include "vehicles/VehicleParent.h"

using namespace match_bed;

namespace {

struct MapRow {
    const char* name;
    int id;
    int cars;
    bool taxi, helicopter, plane, people;
};
const MapRow kMaps[] = {
    {"NoobTown", 0, 5, true, true, true, true},
    {"JackStreet", 1, 4, false, true, false, false},
    {"ParkourPlayGround", 2, 2, false, false, false, false},
};

// A trigger zone tagged "CDoor" right under `root` (named `name` when not empty).
bool HasDoor(const Transform& root, const std::string& name = "") {
    for (int i = 0; i < root.childCount(); ++i) {
        const GameObject* c = root.GetChild(i)->gameObject();
        const Collider* col = c->GetComponent<Collider>();
        if (c->CompareTag("CDoor") && col && col->isTrigger() && (name.empty() || c->name() == name)) return true;
    }
    return false;
}

struct Seen {
    int cars = 0, carDoors = 0, taxis = 0, helis = 0, heliDoors = 0, planes = 0, planeDoors = 0;
    bool cameras = false, marker = false, arrow = false, scareMask = false, taxiJob = false;
    int riderPlaces = 0;
};

Seen Look() {
    Seen s;
    for (MobileInputGet* car : Object::FindObjectsOfType<MobileInputGet>(true)) {
        ++s.cars;
        s.carDoors += HasDoor(*car->transform());
        const VehicleParent* vp = car->GetComponent<VehicleParent>();
        s.taxis += vp && vp->crazyTaxi;
    }
    for (HeliController* h : Object::FindObjectsOfType<HeliController>(true)) {
        ++s.helis;
        s.heliDoors += HasDoor(*h->transform());
    }
    for (EasyAirplaneControls* p : Object::FindObjectsOfType<EasyAirplaneControls>(true)) {
        ++s.planes;
        s.planeDoors += HasDoor(*p->transform(), "PDoor");
    }
    const MPGameManager& g = *MPGameManager::Instance();
    s.cameras = g.carCam && g.carCamInput && g.heliCam && g.planeCam;
    s.marker = static_cast<bool>(g.worldMarker);
    s.arrow = static_cast<bool>(g.worldArrow);
    s.scareMask = g.scareMask.value != 0;
    s.taxiJob = static_cast<bool>(g.crazyTaxi);
    s.riderPlaces = g.crazyTaxi ? static_cast<int>(g.crazyTaxi->RiderSpawnPoints.size()) : 0;
    return s;
}

// People of the crowd tagged "PPL" with their ManAI, and how far the farthest has walked
// from where it stood at the first look.
struct Crowd {
    bool present = false;
    int police = 0, people = 0;
    bool noPoliceTemplates = false;
};
Crowd LookAtCrowd() {
    Crowd c;
    const AIManager* m = AIManager::Instance();
    c.present = m != nullptr;
    if (!m) return c;
    c.police = m->AlivePolice + static_cast<int>(m->alivePolice.size() + m->popoCars.size() + m->activeHelis.size());
    c.noPoliceTemplates = !m->popo && !m->popoHeavy && !m->popoCar && !m->policeCarBig && !m->policeHeli;
    for (ManAI* man : Object::FindObjectsOfType<ManAI>()) {
        if (man->gameObject()->CompareTag("PPL") && !man->IsPolice) ++c.people;
    }
    return c;
}

class MapVehiclesRoad : public testing::TestWithParam<MapRow> {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }
    MatchBed bed;
};

TEST_P(MapVehiclesRoad, theMapsPlacesHoldTheirVehiclesAndTheDirectorHoldsTheirCameras) {
    const MapRow& row = GetParam();
    const std::vector<GameThread*> room = bed.Room({"Ann"}, row.id, LumoManager::kFreeForAll);
    ASSERT_EQ(room.size(), 1u);
    GameThread& a = *room[0];
    a.Frames(5);
    const Seen s = a.Run([] { return Look(); });
    EXPECT_EQ(s.cars, row.cars);
    EXPECT_EQ(s.carDoors, row.cars) << "every car has its door zone";
    EXPECT_EQ(s.taxis, row.taxi ? 1 : 0);
    EXPECT_EQ(s.helis, row.helicopter ? 1 : 0);
    EXPECT_EQ(s.heliDoors, s.helis);
    EXPECT_EQ(s.planes, row.plane ? 1 : 0);
    EXPECT_EQ(s.planeDoors, s.planes) << "the plane's zone is the \"PDoor\"";
    EXPECT_TRUE(s.cameras);
    EXPECT_TRUE(s.marker);
    EXPECT_TRUE(s.arrow);
    EXPECT_TRUE(s.scareMask);
    EXPECT_TRUE(s.taxiJob);
    if (row.taxi) {
        EXPECT_GE(s.riderPlaces, CrazyTaxi::kStartRiders) << "room for the ten riders a taxi starts with";
    } else {
        EXPECT_EQ(s.riderPlaces, 0);
    }
}

TEST_P(MapVehiclesRoad, theCrowdSendsNoPoliceAndNoobTownsPeopleWalk) {
    const MapRow& row = GetParam();
    const std::vector<GameThread*> room = bed.Room({"Ann"}, row.id, LumoManager::kFreeForAll);
    ASSERT_EQ(room.size(), 1u);
    GameThread& a = *room[0];
    // Past the crowd's first passes (people at 0 s, police checks from 5 s).
    a.Frames(150);
    const Crowd c = a.Run([] { return LookAtCrowd(); });
    ASSERT_TRUE(c.present) << "exits reset the crowd's distances, so the match has a crowd manager";
    EXPECT_TRUE(c.noPoliceTemplates);
    EXPECT_EQ(c.police, 0);
    if (!row.people) {
        EXPECT_EQ(c.people, 0);
        return;
    }
    EXPECT_EQ(c.people, MatchVehicles::Fleet(row.id).people);
    // They walk the pavements between the map's targets: someone has moved a few metres.
    const std::vector<Vector3> before = a.Run([] {
        std::vector<Vector3> at;
        for (ManAI* m : Object::FindObjectsOfType<ManAI>()) at.push_back(m->transform()->position());
        return at;
    });
    a.Frames(150);
    const float walked = a.Run([&before] {
        float most = 0.f;
        const auto people = Object::FindObjectsOfType<ManAI>();
        for (std::size_t i = 0; i < people.size() && i < before.size(); ++i) {
            most = std::max(most, Vector3::Distance(people[i]->transform()->position(), before[i]));
        }
        return most;
    });
    EXPECT_GT(walked, 2.f);
}

// Spawn points (the map's and the waiting ones) a vehicle's solid body would swallow: a
// player standing there, 1.8 m tall and 0.8 m wide, against every solid collider of a
// parked car, the helicopter and the plane.
std::vector<std::string> SpawnsInsideVehicles(int map) {
    std::vector<Bounds> solid;
    auto take = [&solid](const Transform& root) {
        for (Collider* c : root.gameObject()->GetComponentsInChildren<Collider>(true)) {
            if (!c->isTrigger()) solid.push_back(c->bounds());
        }
    };
    for (MobileInputGet* car : Object::FindObjectsOfType<MobileInputGet>(true)) take(*car->transform());
    for (HeliController* h : Object::FindObjectsOfType<HeliController>(true)) take(*h->transform());
    for (EasyAirplaneControls* p : Object::FindObjectsOfType<EasyAirplaneControls>(true)) take(*p->transform());
    std::vector<std::string> inside;
    const SpawnManager* spawner = MPGameManager::Instance()->Spawner.get();
    if (!spawner || map < 0 || map >= static_cast<int>(spawner->mapPoints.size())) return {"no spawn points"};
    const MapSpawnPoints& points = spawner->mapPoints[static_cast<std::size_t>(map)];
    for (const auto* list : {&points.randomPoints, &points.teamOnePoints, &points.teamTwoPoints}) {
        for (const Ref<Transform>& t : *list) {
            if (!t) continue;
            const Bounds body(t->position() + Vector3(0.f, 0.9f, 0.f), Vector3(0.8f, 1.8f, 0.8f));
            for (const Bounds& b : solid) {
                if (b.Intersects(body)) {
                    inside.push_back(t->gameObject()->name());
                    break;
                }
            }
        }
    }
    return inside;
}

TEST_P(MapVehiclesRoad, noSpawnPointStandsInAParkedVehicle) {
    const MapRow& row = GetParam();
    const std::vector<GameThread*> room = bed.Room({"Ann"}, row.id, LumoManager::kFreeForAll);
    ASSERT_EQ(room.size(), 1u);
    const std::vector<std::string> inside = room[0]->Run([map = row.id] { return SpawnsInsideVehicles(map); });
    for (const std::string& name : inside) ADD_FAILURE() << name << " stands in a vehicle";
}

INSTANTIATE_TEST_SUITE_P(Maps, MapVehiclesRoad, testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
