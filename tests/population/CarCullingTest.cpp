/*
 * Checks four ways of limiting what the scene has to draw or hold: proxies that switch parked
 * cars, spawners that place cars, drivers given to route cars, and draw distances per layer.
 * Components are set up through the function passed to AddComponent, which runs before they act on
 * their fields; a spawner, for one, has placed its car by the time AddComponent returns. Steps
 * then let timed checks, delayed hand-overs and removals happen. The quality level must be chosen
 * before the layer component is built, since its preset depends on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "PoliceFixture.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "interface/MobileInputGet.h"
#include "population/CarCuller.h"
#include "population/CarSpawner.h"
#include "population/FollowAI.h"
#include "population/PerLayerCulling.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/VehicleWaypoint.h"

namespace {

// Frames and physics steps share this length, which keeps one physics step to each frame.
constexpr float kStep = 0.02f;

class CullingFixture : public PoliceFixture {
protected:
    void SetUp() override {
        Screen::ReportSize(1280, 720);
        BuildPolice();
        Time::SetFixedDeltaTime(kStep);
    }
    void Run(float seconds) {
        // Adding a half before the cast rounds to the nearest frame, so 0.5 s gives 25 frames even
        // if the division comes out slightly under 25.
        const int n = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < n; ++i) Step(1, kStep);
    }
};

// ---- the parked-car proxy ---------------------------------------------------------------------

struct ParkedCase {
    const char* name;
    Vector3 at;        // the car, from the player at the origin looking north
    bool cart;
    bool driven;       // the player's car (GameManager.carToDrive)
    bool turnAway;     // the player turns round once the car has been seen
    bool on;           // the car is switched on at the end
};

// The drivables distance is 100 m, so 130 m is too far even in full view. Carts have a 25 m
// allowance out of view, which the rows at 20 and 40 m straddle, and the player's car is kept on
// wherever he looks.
const ParkedCase kParked[] = {
    {"seenAndNearSwitchesOn", {0.f, 0.f, 30.f}, false, false, false, true},
    {"nearButNeverSeenStaysOff", {0.f, 0.f, -30.f}, false, false, false, false},
    {"seenButBeyondTheDrivablesDistanceStaysOff", {0.f, 0.f, 130.f}, false, false, false, false},
    {"seenThenOutOfViewSwitchesOff", {0.f, 0.f, 30.f}, false, false, true, false},
    {"aCartWithinTwentyFiveMetresStaysOnUnseen", {0.f, 0.f, 20.f}, true, false, true, true},
    {"aCartFartherOffSwitchesOffUnseen", {0.f, 0.f, 40.f}, true, false, true, false},
    {"theDrivenCarStaysOnUnseen", {0.f, 0.f, 30.f}, false, true, true, true},
};

class ParkedCars : public CullingFixture, public testing::WithParamInterface<ParkedCase> {};

TEST_P(ParkedCars, switchTheCarWithTheProxysViewAndTheDrivablesDistance) {
    const ParkedCase& c = GetParam();
    player->transform()->SetPosition(Vector3::zero);
    GameObject* car = GameObject::Create("Parked Car");
    car->transform()->SetPosition(c.at);
    if (c.driven) gm->carToDrive = car->AddComponent<MobileInputGet>();
    GameObject* proxy = Primitives::CreatePrimitive(PrimitiveType::Cube, "Parked Car's Cube");
    proxy->AddComponent<CarCuller>([&](CarCuller& k) {
        k.car = car->transform();
        k.IsCart = c.cart;
    });
    Run(0.05f);
    EXPECT_FALSE(car->activeSelf()) << "switched off at start";
    Run(0.5f);
    EXPECT_LT(Vector3::Distance(proxy->transform()->position(), c.at), 1e-4f) << "the proxy follows the car";
    if (c.turnAway) {
        // The car must have been on before the player turns; otherwise a car that was never
        // switched on would pass the rows that expect it off.
        ASSERT_TRUE(car->activeSelf());
        player->transform()->SetEulerAngles({0.f, 180.f, 0.f});
        Run(0.5f);
    }
    EXPECT_EQ(car->activeSelf(), c.on);
}

INSTANTIATE_TEST_SUITE_P(Table, ParkedCars, testing::ValuesIn(kParked),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CullingFixture, aSeenCarGoesOffWhenThePlayerWalksAwayAndComesBackOnReturning) {
    player->transform()->SetPosition(Vector3::zero);
    GameObject* car = GameObject::Create("Parked Car");
    car->transform()->SetPosition({0.f, 0.f, 60.f});
    GameObject* proxy = Primitives::CreatePrimitive(PrimitiveType::Cube, "Parked Car's Cube");
    proxy->AddComponent<CarCuller>([&](CarCuller& k) { k.car = car->transform(); });
    Run(0.3f);
    ASSERT_TRUE(car->activeSelf());
    // The distance rises from 60 to 110 m and later falls to 80 m, crossing the 100 m limit both
    // ways while the player keeps facing the car.
    player->transform()->SetPosition({0.f, 0.f, -50.f});  // 110 m, still looking at it
    Run(0.3f);
    EXPECT_FALSE(car->activeSelf());
    player->transform()->SetPosition({0.f, 0.f, -20.f});
    Run(0.3f);
    EXPECT_TRUE(car->activeSelf());
    // The proxy's end switches the car on for good.
    player->transform()->SetPosition({0.f, 0.f, -200.f});
    Run(0.3f);
    ASSERT_FALSE(car->activeSelf());
    // The car is 260 m away and off at this point, so nothing but the proxy's removal can switch
    // it on. The removal takes effect with the next step.
    Object::Destroy(proxy);
    Step(1, kStep);
    EXPECT_TRUE(car->activeSelf());
}

// ---- the car spawner --------------------------------------------------------------------------

const Prefab* TestCar(const char* name) {
    // The factory keeps the bare pointer and may run long after this call, so the name must live
    // as long as the prefab does. The callers pass string literals, which do.
    return Prefab::Register(name, [name] {
        GameObject* go = GameObject::Create(name);
        // A kinematic body is not moved by gravity and the vehicle script is disabled, so a placed
        // car stays exactly where the position checks expect it.
        go->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
        go->AddComponent<VehicleParent>()->SetEnabled(false);
        return go;
    });
}

int CountNamed(const std::string& prefix) {
    int n = 0;
    // A search from the right limited to position 0 matches only at the start of the name. Copies
    // carry a suffix after the template's name, so a full comparison would miss them.
    for (Transform* t : Object::FindObjectsOfType<Transform>()) n += t->gameObject()->name().rfind(prefix, 0) == 0;
    return n;
}

struct ChanceCase {
    const char* name;
    int chance;
    int expectedOf20;
};

// Only the two ends of the range are tested, because their results are certain and need no
// allowance for luck.
const ChanceCase kChance[] = {
    {"chanceZeroNeverPlaces", 0, 0},
    {"chanceHundredAlwaysPlaces", 100, 20},
};

class SpawnerChance : public CullingFixture, public testing::WithParamInterface<ChanceCase> {};

TEST_P(SpawnerChance, placesByChanceAndRemovesItself) {
    static const Prefab* saloon = TestCar("Test Street Saloon");
    for (int i = 0; i < 20; ++i) {
        GameObject* s = GameObject::Create("Spawner");
        s->transform()->SetPosition({static_cast<float>(i) * 10.f, 0.f, 0.f});
        s->AddComponent<CarSpawner>([&](CarSpawner& k) {
            k.cars = {saloon};
            k.spawnChance = GetParam().chance;
        });
    }
    Step(2, kStep);
    EXPECT_EQ(CountNamed("Test Street Saloon"), GetParam().expectedOf20);
    EXPECT_EQ(CountNamed("Spawner"), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SpawnerChance, testing::ValuesIn(kChance),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CullingFixture, theThirtyRulePlacesTheFirstTemplateAtOneOfItsActiveSpotsWithoutChance) {
    static const Prefab* bus = TestCar("30 Test Bus");
    static const Prefab* other = TestCar("Test Other");
    int atSpot[3] = {0, 0, 0};
    const Vector3 spots[3] = {{0.f, 0.f, 0.f}, {20.f, 0.f, 0.f}, {40.f, 0.f, 0.f}};
    for (int round = 0; round < 30; ++round) {
        GameObject* s = GameObject::Create("Spawner");
        for (int k = 1; k < 4; ++k) {
            GameObject* child = GameObject::Create("Spot");
            child->transform()->SetParent(s->transform(), false);
            // The spawner stands at the origin, so local and world positions agree. Index 0 of
            // spots is the spawner's own place, 1 and 2 are its active children, and the inactive
            // third child sits at 99 m, where a wrong choice would show.
            child->transform()->SetLocalPosition(k < 3 ? spots[k] : Vector3(99.f, 0.f, 0.f));
            if (k == 3) child->SetActive(false);  // an inactive spot is never used
        }
        CarSpawner* sp = s->AddComponent<CarSpawner>([&](CarSpawner& k) {
            k.cars = {bus, other};
            k.spawnChance = 0;
            k.aiTarget = GameObject::Create("Waypoint")->transform();
        });
        // The result is read before the step because the spawner removes itself, and sp may not be
        // used after that.
        ASSERT_TRUE(sp->placed);
        EXPECT_EQ(sp->placed->name().rfind("30 Test Bus", 0), 0u);
        EXPECT_EQ(sp->placed->GetComponent<FollowAI>(), nullptr);
        const Vector3 p = sp->placed->transform()->position();
        for (int k = 0; k < 3; ++k) atSpot[k] += Vector3::Distance(p, spots[k]) < 1e-4f;
        Step(1, kStep);
    }
    // A total of 30 proves that no round used another place. With three equally likely spots, the
    // chance of missing a given one in 30 rounds is about five in a million.
    EXPECT_EQ(atSpot[0] + atSpot[1] + atSpot[2], 30);
    for (int k = 0; k < 3; ++k) EXPECT_GT(atSpot[k], 0) << "spot " << k;
}

TEST_F(CullingFixture, aRouteCarGetsADriverOnItsFirstWaypointWithEightReverseTries) {
    static const Prefab* saloon = TestCar("Test Route Saloon");
    GameObject* wpObj = GameObject::Create("Route Start");
    wpObj->transform()->SetPosition({0.f, 0.f, 50.f});
    VehicleWaypoint* wp = wpObj->AddComponent<VehicleWaypoint>();
    // The waypoint leads back to itself, which gives the driver a complete route with a single
    // point.
    wp->nextPoint = wp;
    GameObject* s = GameObject::Create("Spawner");
    s->transform()->SetPosition({3.f, 0.f, 1.f});
    s->transform()->SetEulerAngles({0.f, 90.f, 0.f});
    CarSpawner* sp = s->AddComponent<CarSpawner>([&](CarSpawner& k) {
        k.cars = {saloon};
        k.spawnChance = 100;
        k.aiTarget = wpObj->transform();
    });
    ASSERT_TRUE(sp->ai);
    // The car and its driver are fetched before the step, since the spawner that holds the
    // reference is gone afterwards; the car itself stays.
    GameObject* car = sp->placed.get();
    ASSERT_NE(car, nullptr);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), {3.f, 0.f, 1.f}), 1e-4f);
    EXPECT_NEAR(car->transform()->eulerAngles().y, 90.f, 1e-3f);
    FollowAI* ai = car->GetComponent<FollowAI>();
    Step(1, kStep);
    EXPECT_EQ(ai->target.get(), wpObj->transform());
    EXPECT_EQ(ai->resetReverseCount, CarSpawner::kRouteReverseCount);
    EXPECT_EQ(ai->viewBlockMask.value, 0);  // a driver added at run time keeps its defaults
    EXPECT_EQ(CountNamed("Spawner"), 0);
}

// ---- per-layer draw distances -----------------------------------------------------------------

class LayerCulling : public CullingFixture {
protected:
    PerLayerCulling* Build(int quality, const std::function<void(PerLayerCulling&, Camera&)>& tune = {}) {
        pm->qualityLevel = quality;
        GameObject* go = GameObject::Create("Main Camera");
        cam = go->AddComponent<Camera>([](Camera& c) { c.nearClipPlane = 0.3f; });
        return go->AddComponent<PerLayerCulling>([&](PerLayerCulling& p) {
            p.defaultCullDistance = 500.f;
            // A layer equal to the default follows it when a preset changes it, while one with
            // another value, such as layer 9, keeps its own. The presets list the overall distance
            // first and then layers 14 to 17.
            for (LayerCullInfo& e : p.layerCullInfos) e.cullDistance = 500.f;
            p.layerCullInfos[9].cullDistance = 300.f;  // a layer with its own distance
            p.low = {200, 20, 30, 40, 50};
            p.medium = {300, 30, 45, 60, 75};
            p.high = {400, 40, 60, 80, 100};
            p.Ultra = {600, 60, 90, 120, 150};
            // The caller's changes come last so that they can override the values above.
            if (tune) tune(p, *cam);
        });
    }
    Camera* cam = nullptr;
};

struct PresetCase {
    const char* name;
    int quality;
    float all;
    float props[4];
};

const PresetCase kPresets[] = {
    {"lowForLevelOne", 1, 200.f, {20.f, 30.f, 40.f, 50.f}},
    {"mediumForLevelTwo", 2, 300.f, {30.f, 45.f, 60.f, 75.f}},
    {"highForLevelThree", 3, 400.f, {40.f, 60.f, 80.f, 100.f}},
    {"ultraForLevelFour", 4, 600.f, {60.f, 90.f, 120.f, 150.f}},
};

class LayerPresets : public LayerCulling, public testing::WithParamInterface<PresetCase> {};

TEST_P(LayerPresets, theQualityLevelsPresetReachesTheCamera) {
    const PresetCase& c = GetParam();
    PerLayerCulling* p = Build(c.quality);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(p->defaultCullDistance, c.all);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(p->layerCullInfos[14 + i].cullDistance, c.props[i]);
    // The first hand-over ran before the preset: the layers at the old default follow 0.1 s on.
    EXPECT_FLOAT_EQ(cam->layerCullDistances[0], 500.f);
    Run(0.12f);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[0], c.all);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[9], 300.f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(cam->layerCullDistances[14 + i], c.props[i]);
    // Layer 9 keeps its 300 m, so the low preset of 200 m still needs a far clip of 300 m; with
    // the ultra preset the 600 m default decides.
    EXPECT_FLOAT_EQ(cam->farClipPlane, std::max(c.all, 300.f));
}

INSTANTIATE_TEST_SUITE_P(Table, LayerPresets, testing::ValuesIn(kPresets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerCulling, distancesInsideTheNearClipAreRaisedAndTheMultiplierWithThem) {
    PerLayerCulling* p = Build(3, [](PerLayerCulling& l, Camera& c) {
        c.nearClipPlane = 2.f;
        l.layerCullInfos[3].cullDistance = 1.f;   // inside the near clip
        l.layerCullInfos[5].cullDistance = 4.f;   // × 0.25 would be inside it
        l.distanceMultiplier = 0.25f;
    });
    // Validate is called directly and no frame is stepped, so the quality preset does not replace
    // the 500 m distances that the far clip is worked out from below.
    p->Validate();
    EXPECT_FLOAT_EQ(p->layerCullInfos[3].cullDistance, 2.01f);
    EXPECT_FLOAT_EQ(p->distanceMultiplier, 1.f);  // (2 + 0.01) / 2.01
    // Layer 3 alone would now allow a multiplier of 0.5, but layer 5 at 4 m is the smaller and
    // decides: 2.01 / 4 = 0.5025. The far clip becomes 500 × 0.5025 = 251.25 m.
    p->layerCullInfos[3].cullDistance = 4.02f;
    p->distanceMultiplier = 0.25f;
    p->Validate();
    EXPECT_NEAR(p->distanceMultiplier, 2.01f / 4.f, 1e-5f);
    EXPECT_NEAR(cam->farClipPlane, 500.f * 2.01f / 4.f, 1e-3f);
    // The default below the near clip is raised too.
    p->defaultCullDistance = 0.5f;
    p->Validate();
    EXPECT_FLOAT_EQ(p->defaultCullDistance, 2.01f);
}

TEST_F(LayerCulling, theFarClipIsTheLargestDistanceTimesTheMultiplier) {
    PerLayerCulling* p = Build(3, [](PerLayerCulling& l, Camera&) {
        l.layerCullInfos[20].cullDistance = 900.f;
        l.distanceMultiplier = 1.5f;
    });
    // The wait lets the high preset reach the camera. Layer 20 has its own 900 m and so escapes
    // the preset, giving 1350 m, while layer 14 takes the preset's 40 m and gives 60 m.
    Run(0.15f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 900.f * 1.5f);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[20], 900.f * 1.5f);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[14], 40.f * 1.5f);
    (void)p;
}

TEST_F(LayerCulling, aTableOfTheWrongLengthIsRebuiltKeepingItsDistances) {
    PerLayerCulling* p = Build(3, [](PerLayerCulling& l, Camera&) {
        // Cutting the table to ten entries drops layers 10 to 31. The rebuild must restore 32,
        // keep the 123 m of layer 2, and create the missing ones at the default so that the preset
        // can still change them.
        l.layerCullInfos.resize(10);
        l.layerCullInfos[2].cullDistance = 123.f;
    });
    Run(0.15f);
    ASSERT_EQ(p->layerCullInfos.size(), 32u);
    EXPECT_FLOAT_EQ(p->layerCullInfos[2].cullDistance, 123.f);
    EXPECT_FLOAT_EQ(p->layerCullInfos[31].cullDistance, 400.f);  // the default, then the preset's
    EXPECT_FLOAT_EQ(p->layerCullInfos[15].cullDistance, 60.f);
}

}  // namespace
