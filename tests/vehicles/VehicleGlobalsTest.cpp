/*
 * Checks the scene-wide services that vehicles rely on: a physics step that follows the time
 * scale, the world's up direction, and the friction and type of the surface under a wheel. Surface
 * types are indices into the list Table() builds, which a GroundSurfaceMaster holds; collider
 * instances and terrain layers name a type by that index and take their friction through it.
 * Components get at least one step to start up before their results are read, and the tests that
 * change the time scale set it back to 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "engine/physics/PhysicMaterial.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/GroundSurfaceInstance.h"
#include "vehicles/GroundSurfaceMaster.h"
#include "vehicles/TerrainSurface.h"
#include "vehicles/TimeMaster.h"

namespace {

// ---- time scaling --------------------------------------------------------------------------

struct TimeCase {
    const char* name;
    // The time scale set last, after a spell at half speed.
    float scale;
    float step;  // the physics step after a few frames
};

// The expected step is the 0.02 s start-up step times the scale, so a quarter gives 0.005. The
// paused row keeps 0.02 * 0.5 = 0.01 from the half-speed spell before it.
const TimeCase kTimes[] = {
    {"fullSpeedKeepsTheStartUpStep", 1.f, 0.02f},
    {"halfSpeedHalvesTheStep", 0.5f, 0.01f},
    {"quarterSpeed", 0.25f, 0.005f},
    // Paused from slow motion: the step stays the last real one, never 0.
    {"pausedKeepsTheLastRealStep", 0.f, 0.01f},
};

class TimeMasterTest : public VehicleFixture, public testing::WithParamInterface<TimeCase> {};

TEST_P(TimeMasterTest, scalesTheStepAndKeepsTheFactorsOfTheStartUpStep) {
    GameObject::Create("Time Master")->AddComponent<TimeMaster>();
    StepFixed(3);
    // Each row passes through half speed first, so the paused row has a slowed step to keep and
    // the full-speed row has to climb back from 0.01 to 0.02.
    Time::SetTimeScale(0.5f);
    StepFixed(3);
    Time::SetTimeScale(GetParam().scale);
    StepFixed(6);
    EXPECT_NEAR(Time::fixedDeltaTime(), GetParam().step, 1e-6f);
    // The same two factors are expected in each row: they hang on the start-up step, not on the
    // current one, so they stay put while the step goes down to 0.005.
    EXPECT_NEAR(TimeMaster::fixedTimeFactor(), 0.5f, 1e-6f);
    EXPECT_NEAR(TimeMaster::inverseFixedTimeFactor(), 2.f, 1e-6f);
    Time::SetTimeScale(1.f);
}

INSTANTIATE_TEST_SUITE_P(Table, TimeMasterTest, testing::ValuesIn(kTimes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleFixture, aStepAskedForWhilePausedKeepsTheLastRealOne) {
    TimeMaster* tm = GameObject::Create("Time Master")->AddComponent<TimeMaster>();
    Time::SetTimeScale(0.5f);
    StepFixed(3);
    Time::SetTimeScale(0.f);
    // Called directly, with no frame after the pause, so ScaleStep itself has to refuse a step of
    // 0.
    tm->ScaleStep();
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.01f, 1e-6f);
    Time::SetTimeScale(1.f);
}

TEST_F(VehicleFixture, aSecondTimeMasterDestroysItselfAndTheFirstCarriesOn) {
    TimeMaster* first = GameObject::Create("Time Master")->AddComponent<TimeMaster>();
    StepFixed();
    GameObject* again = GameObject::Create("Time Master");
    // The returned pointer is not kept, since this component is due to destroy itself. The step
    // below gives it time to go before the count.
    again->AddComponent<TimeMaster>();
    StepFixed();
    EXPECT_EQ(TimeMaster::Instance(), first);
    EXPECT_EQ(Object::FindObjectsOfType<TimeMaster>().size(), 1u);
}

TEST_F(VehicleFixture, worldUpIsAgainstGravityAndUpWithoutIt) {
    GameObject::Create("Globals")->AddComponent<GlobalControl>();
    // A pull of 4 along -z must give (0, 0, 1): opposite in direction and of length 1, whatever
    // the strength.
    Physics::SetGravity({0, 0, -4});
    StepFixed();
    EXPECT_NEAR(GlobalControl::worldUpDir().z, 1.f, 1e-6f);
    // Zero gravity has no direction to reverse, so the result falls back to +y.
    Physics::SetGravity(Vector3::zero);
    StepFixed();
    EXPECT_NEAR(GlobalControl::worldUpDir().y, 1.f, 1e-6f);
}

// ---- ground surfaces -----------------------------------------------------------------------

std::vector<GroundSurface> Table() {
    // The order of the returned list sets the type numbers: asphalt 0, ice 1, sand 2. Tests use
    // these numbers, so add new surfaces at the end. Ice is given no friction of its own because
    // it reads the collider's.
    GroundSurface asphalt;
    asphalt.name = "Asphalt";
    asphalt.friction = 1.f;
    GroundSurface ice;
    ice.name = "Ice";
    ice.useColliderFriction = true;
    GroundSurface sand;
    sand.name = "Sand";
    sand.friction = 0.5f;
    return {asphalt, ice, sand};
}

class SurfaceTest : public VehicleFixture {
protected:
    SurfaceTest() {
        GameObject::Create("Surfaces")->AddComponent<GroundSurfaceMaster>([](GroundSurfaceMaster& m) { m.surfaceTypes = Table(); });
    }

    // The patches all sit at the origin and overlap; they are only asked for their friction, which
    // is ready after the next step.
    GroundSurfaceInstance* Patch(int type, float dynamicFriction) {
        GameObject* go = GameObject::Create("Patch");
        go->AddComponent<BoxCollider>([&](BoxCollider& b) {
            PhysicMaterial m;
            m.dynamicFriction = dynamicFriction;
            b.SetMaterial(m);
        });
        return go->AddComponent<GroundSurfaceInstance>([&](GroundSurfaceInstance& g) { g.surfaceType = type; });
    }
};

TEST_F(SurfaceTest, aColliderFrictionSurfaceTakesTwiceTheCollidersAndOthersTheTables) {
    // Ice doubles its collider's value, 2 * 0.15 = 0.3, while sand ignores the collider's 0.9 and
    // takes 0.5 from the table. Type 7 is beyond the table's three entries and falls back to 1.
    GroundSurfaceInstance* ice = Patch(1, 0.15f);
    GroundSurfaceInstance* sand = Patch(2, 0.9f);
    GroundSurfaceInstance* missing = Patch(7, 0.9f);
    StepFixed();
    EXPECT_NEAR(ice->friction, 0.3f, 1e-6f);
    EXPECT_NEAR(sand->friction, 0.5f, 1e-6f);
    EXPECT_NEAR(missing->friction, 1.f, 1e-6f);
    EXPECT_EQ(errors.size(), 1u);  // the missing type is told once
}

TEST_F(SurfaceTest, aWheelTakesItsGroundsSurfaceOrTwiceTheBareCollidersFriction) {
    GameObject* bare = Ground();
    PhysicMaterial m;
    m.dynamicFriction = 0.4f;
    // The ground has no GroundSurfaceInstance yet, so the wheel reads twice the collider's
    // friction, 2 * 0.4 = 0.8, and reports type 0.
    bare->GetComponent<BoxCollider>()->SetMaterial(m);
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    StepFixed(5);
    // Asserted first, because the contact point says nothing useful about the ground while the
    // wheel is in the air.
    ASSERT_TRUE(car.wheels[0]->grounded);
    EXPECT_NEAR(car.wheels[0]->contactPoint.surfaceFriction, 0.8f, 1e-6f);
    EXPECT_EQ(car.wheels[0]->contactPoint.surfaceType, 0);
    // Added under a car already standing there: the wheel must switch to sand's 0.5 and not hold
    // on to the 0.8 it read before.
    bare->AddComponent<GroundSurfaceInstance>([](GroundSurfaceInstance& g) { g.surfaceType = 2; });
    StepFixed(2);
    EXPECT_NEAR(car.wheels[0]->contactPoint.surfaceFriction, 0.5f, 1e-6f);
    EXPECT_EQ(car.wheels[0]->contactPoint.surfaceType, 2);
}

// A 100 x 50 m terrain from (10, 0, 20) with a 3 x 3 map (rows along z) of two layers:
// layer 1 dominates the first row and the last column, layer 0 the rest.
TerrainWeights TwoLayerMap() {
    TerrainWeights w;
    w.corner = {10, 0, 20};
    w.size = {100, 50};
    w.rows = 3;
    w.columns = 3;
    w.layers = 2;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const bool one = r == 0 || c == 2;
            // Weights are stored row by row, then by column, with the two layers side by side:
            // layer l of cell (r, c) is at (r * 3 + c) * 2 + l, 18 values in all. Cell (1, 0) is
            // at 6 and 7 and holds 0.8 and 0.2.
            w.weights.push_back(one ? 0.2f : 0.8f);
            w.weights.push_back(one ? 0.8f : 0.2f);
        }
    }
    return w;
}

struct TerrainCase {
    const char* name;
    Vector3 point;
    // The surface type, not the layer: with surfaceTypes = {0, 2}, layer 1 reads as 2.
    int type;
};

// A point is placed by its share of the terrain's size from the corner: (40, 0, 22) is 30 of 100 m
// along x and 2 of 50 m along z, so it lies in the first row. x = 110 is exactly the far edge, 10
// + 100, and must still read the last column.
const TerrainCase kTerrainPoints[] = {
    {"firstRowIsTheSecondLayer", {40, 0, 22}, 2},
    {"middleIsTheFirstLayer", {40, 0, 50}, 0},
    {"lastColumnIsTheSecondLayer", {110, 0, 50}, 2},
    {"southOfTheTerrainClampsToTheFirstRow", {40, 0, -500}, 2},
    {"westOfTheTerrainClampsToTheFirstColumn", {-300, 0, 50}, 0},
    {"eastOfTheTerrainClampsToTheLastColumn", {900, 0, 50}, 2},
    {"northOfTheTerrainClampsToTheLastRow", {40, 0, 900}, 0},
};

class TerrainLookupTest : public VehicleFixture, public testing::WithParamInterface<TerrainCase> {};

TEST_P(TerrainLookupTest, readsTheDominantLayerClampedToTheEdges) {
    GameObject::Create("Surfaces")->AddComponent<GroundSurfaceMaster>([](GroundSurfaceMaster& m) { m.surfaceTypes = Table(); });
    TerrainSurface* t = GameObject::Create("Terrain")->AddComponent<TerrainSurface>([](TerrainSurface& s) {
        s.terrainAlphamap = TwoLayerMap();
        s.surfaceTypes = {0, 2};
    });
    StepFixed();
    EXPECT_EQ(t->GetDominantSurfaceTypeAtPoint(GetParam().point), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Table, TerrainLookupTest, testing::ValuesIn(kTerrainPoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurfaceTest, aTerrainKnowsItsLayersFrictionsAndOneForATypeItLacks) {
    TerrainSurface* t = GameObject::Create("Terrain")->AddComponent<TerrainSurface>([](TerrainSurface& s) {
        s.terrainAlphamap = TwoLayerMap();
        s.surfaceTypes = {0, 2};
    });
    StepFixed();
    // The argument is a surface type, not a layer index: GetFriction(1) asks for ice and gives 1,
    // where layer 1 would have given sand's 0.5.
    EXPECT_NEAR(t->GetFriction(0), 1.f, 1e-6f);
    EXPECT_NEAR(t->GetFriction(2), 0.5f, 1e-6f);
    EXPECT_NEAR(t->GetFriction(1), 1.f, 1e-6f);  // no layer is ice
    EXPECT_NEAR(t->GetFriction(42), 1.f, 1e-6f);
}

TEST_F(SurfaceTest, aBrokenWeightMapIsToldOnceAndReadsTheFirstLayer) {
    TerrainSurface* t = GameObject::Create("Terrain")->AddComponent<TerrainSurface>([](TerrainSurface& s) {
        s.terrainAlphamap = TwoLayerMap();
        // Leaves 17 weights where 3 * 3 * 2 = 18 are needed.
        s.terrainAlphamap.weights.pop_back();
        // Swapped on purpose: an intact map gives layer 1 at the point below, which would now read
        // as type 0, so getting 2 shows that the first layer was used.
        s.surfaceTypes = {2, 0};
    });
    StepFixed();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(t->GetDominantSurfaceTypeAtPoint({40, 0, 22}), 2);
}

}  // namespace

#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"

namespace {

TEST_F(SurfaceTest, onAnEngineTerrainTheLayerUnderTheWheelGivesTheSurface) {
    // 40 x 40 m from (-20, 0, -20): layer 1 (sand) on the east half, layer 0 (asphalt) west.
    auto data = std::make_shared<TerrainData>();
    data->SetSize({40, 40});
    data->SetLayers({{"Road", Color::gray}, {"Beach", Color::yellow}});
    std::vector<float> weights;
    // j runs along z and i along x. The first two columns are all layer 0 and the last two all
    // layer 1, so the border is at x = 0.
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            weights.push_back(i < 2 ? 1.f : 0.f);
            weights.push_back(i < 2 ? 0.f : 1.f);
        }
    }
    data->SetAlphamaps(4, 4, std::move(weights));
    GameObject* go = GameObject::Create("Terrain");
    go->transform()->SetPosition({-20, 0, -20});
    Terrain* terrain = go->AddComponent<Terrain>([&](Terrain& t) { t.SetTerrainData(data); });
    // No terrainAlphamap is given here, so the layers have to come from the Terrain on the same
    // object.
    TerrainSurface* surface = go->AddComponent<TerrainSurface>([](TerrainSurface& s) { s.surfaceTypes = {0, 2}; });
    TestCar car = Car({.pos = {10, 0.6f, 0}});
    StepFixed(5);
    // The last two points lie outside the terrain, which ends at x = -20 and 20; there too the
    // surface must agree with the engine's own choice of layer.
    for (Vector3 p : {Vector3(-15, 0, 5), Vector3(15, 0, -5), Vector3(-60, 0, 0), Vector3(60, 0, 0)}) {
        EXPECT_EQ(surface->GetDominantSurfaceTypeAtPoint(p), terrain->GetDominantLayer(p) == 1 ? 2 : 0);
    }
    // Wheel 1 is the front right one, at x = 10 + 0.8, well inside the sand half.
    ASSERT_TRUE(car.wheels[1]->grounded);
    EXPECT_EQ(car.wheels[1]->contactPoint.surfaceType, 2);
    EXPECT_NEAR(car.wheels[1]->contactPoint.surfaceFriction, 0.5f, 1e-6f);
}

}  // namespace
