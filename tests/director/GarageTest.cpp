/*
 * Tests how a garage tracks the parked car and carries it across a save. Cars with two tagged
 * colliders are passed to OnTriggerEnter and OnTriggerExit by hand, SaveGameAll writes the
 * resulting kind to PlayerPrefs under the garage's key, and after Reload a few steps let the new
 * garage build that kind from the director's garageCars list. A reloaded world needs
 * GiveGarageCars again before it is stepped, since the list belongs to the director.
 */
#include "director/ShopFixture.h"

#include "director/MyPlayerPrefs.h"
#include "engine/core/Prefab.h"
#include "engine/prefs/PlayerPrefs.h"
#include "vehicles/VehicleParent.h"

namespace {

// A car of garage kind `id` with two "Car" colliders (body and cabin) under its root.
GameObject* TwoBoxCar(int id) {
    GameObject* car = GameObject::Create("Garage Car " + std::to_string(id));
    car->AddComponent<VehicleParent>([&](VehicleParent& v) { v.id = id; });
    for (const char* part : {"Body Collider", "Cabin Collider"}) {
        GameObject* box = GameObject::Create(part);
        box->SetTag("Car");
        // The id sits on the root while the colliders are children without a VehicleParent, so the
        // garage has to find the car from one of its parts.
        box->transform()->SetParent(car->transform(), false);
        box->AddComponent<BoxCollider>();
    }
    return car;
}

Collider& Part(GameObject* car, int i) { return *car->transform()->GetChild(i)->gameObject()->GetComponent<Collider>(); }

class GarageTest : public ShopFixture {
protected:
    // The director's garage list: entries 0..7, only 5 and 7 built.
    void GiveGarageCars() {
        // Static, because a test that reloads calls this twice and the prefabs should be
        // registered once; the list itself is refilled each time.
        static const Prefab* five = Prefab::Register("Garage Test Car 5", [] { return TwoBoxCar(5); });
        static const Prefab* seven = Prefab::Register("Garage Test Car 7", [] { return TwoBoxCar(7); });
        gm->garageCars.assign(8, nullptr);
        gm->garageCars[5] = five;
        gm->garageCars[7] = seven;
    }
    int CarsBuilt() const {
        int n = 0;
        // Prefab instances carry "(Clone)" in their names, so the cars a test makes by hand with
        // TwoBoxCar are not counted.
        for (VehicleParent* v : Object::FindObjectsOfType<VehicleParent>()) n += v->gameObject()->name().find("(Clone)") != std::string::npos;
        return n;
    }
};

struct KeyCase {
    const char* name;
    int garageId;
    const char* key;
};

const KeyCase kKeys[] = {
    {"zeroIsPlainGC", 0, "GC"},
    {"negativeIsPlainGC", -1, "GC"},
    {"sevenIsGC7", 7, "GC7"},
    {"twelveIsGC12", 12, "GC12"},
};

class GarageKeyTest : public GarageTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(GarageKeyTest, storesItsCarUnderItsKey) {
    BuildShop({.garageIds = {GetParam().garageId}});
    Garage* g = garageList[0];
    EXPECT_EQ(g->Key(), GetParam().key);
    g->parkedCar = 5;
    shop->SaveGameAll();
    EXPECT_EQ(PlayerPrefs::GetInt(GetParam().key, -5), 5);
}

INSTANTIATE_TEST_SUITE_P(Table, GarageKeyTest, testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarageTest, anEmptyGarageSaves399AndSpawnsNothing) {
    BuildShop({.garageIds = {4}});
    GiveGarageCars();
    Step(2);
    shop->SaveGameAll();
    EXPECT_EQ(PlayerPrefs::GetInt("GC4", -5), Garage::kNoCar);
    Reload();
    GiveGarageCars();
    Step(2);
    EXPECT_EQ(CarsBuilt(), 0);
    EXPECT_EQ(garageList[0]->parkedCar, Garage::kNoCar);
}

TEST_F(GarageTest, aSavedCarIsBuiltInItsGarageAtTheNextStart) {
    BuildShop({.garageIds = {2}});
    GiveGarageCars();
    GameObject* car = TwoBoxCar(7);
    // One collider is enough to park the car. What gets saved is its kind, 7, which picks entry 7
    // of the list after the reload.
    garageList[0]->OnTriggerEnter(Part(car, 0));
    shop->SaveGameAll();
    Reload();
    GiveGarageCars();
    Step(2);
    ASSERT_EQ(CarsBuilt(), 1);
    for (VehicleParent* v : Object::FindObjectsOfType<VehicleParent>()) {
        EXPECT_EQ(v->id, 7);
        EXPECT_LT(Vector3::Distance(v->transform()->position(), garageList[0]->transform()->position()), 1e-3f);
    }
}

TEST_F(GarageTest, aStoredIdWithNoGarageEntryLogsOnceAndSpawnsNothing) {
    PlayerPrefs::SetInt("GC3", 6);  // entry 6 is not built
    PlayerPrefs::SetInt("GC", 40);  // beyond the list
    BuildShop({.garageIds = {3, 0}});
    GiveGarageCars();
    // Drops what the build logged, so the count below is one line for the null entry and one for
    // the index past the eight, not repeated on the second step.
    errors.clear();
    Step(2);
    int garageErrors = 0;
    for (const auto& e : errors) garageErrors += e.find("Garage") != std::string::npos;
    EXPECT_EQ(garageErrors, 2);
    EXPECT_EQ(CarsBuilt(), 0);
}

TEST_F(GarageTest, aCarHalfOutIsStillParkedUntilItsLastColliderLeaves) {
    BuildShop({.garageIds = {1}});
    Garage* g = garageList[0];
    GameObject* car = TwoBoxCar(5);
    g->OnTriggerEnter(Part(car, 0));
    g->OnTriggerEnter(Part(car, 1));
    EXPECT_EQ(g->parkedCar, 5);
    g->OnTriggerExit(Part(car, 0));
    EXPECT_EQ(g->parkedCar, 5) << "the cabin is still inside";
    g->OnTriggerExit(Part(car, 1));
    EXPECT_EQ(g->parkedCar, Garage::kNoCar);
}

TEST_F(GarageTest, aSecondCarLeavingLeavesTheFirstParked) {
    BuildShop({.garageIds = {1}});
    Garage* g = garageList[0];
    GameObject* first = TwoBoxCar(5);
    GameObject* second = TwoBoxCar(7);
    g->OnTriggerEnter(Part(first, 0));
    g->OnTriggerEnter(Part(second, 0));
    // The car that came in last counts as parked; when it leaves, the garage falls back to the one
    // still inside, so 7 turns back into 5.
    EXPECT_EQ(g->parkedCar, 7);
    g->OnTriggerExit(Part(second, 0));
    EXPECT_EQ(g->parkedCar, 5);
}

TEST_F(GarageTest, collidersNotTaggedCarAreIgnored) {
    BuildShop({.garageIds = {1}});
    Garage* g = garageList[0];
    GameObject* car = TwoBoxCar(5);
    // The root still has its VehicleParent, so this shows that the tag of the entering collider
    // itself decides.
    car->transform()->GetChild(0)->gameObject()->SetTag("Untagged");
    g->OnTriggerEnter(Part(car, 0));
    EXPECT_EQ(g->parkedCar, Garage::kNoCar);
}

}  // namespace
