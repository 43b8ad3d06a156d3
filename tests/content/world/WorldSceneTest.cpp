#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/world/WorldAnchors.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "director/FirstLoad.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleWaypoint.h"

namespace {

using namespace WorldLayout;

// What a scene holds: colliders and FirstLoad markers under its root objects.
struct SceneCount {
    int colliders = 0;
    int firstLoads = 0;
};

SceneCount Count(Scene scene) {
    SceneCount n;
    for (GameObject* root : scene.GetRootGameObjects()) {
        n.colliders += static_cast<int>(root->GetComponentsInChildren<Collider>(true).size());
        n.firstLoads += static_cast<int>(root->GetComponentsInChildren<FirstLoad>(true).size());
    }
    return n;
}

// The scene of the first collider a ray straight down from 100 m meets at (x, z).
// People walking about (tagged "PPL", limbs included) are not ground.
// `throughBase`: look past the base scene's own buildings (the shops and garages stand on
// the districts' ground) and its terrain.
std::string GroundSceneAt(float x, float z, float* height = nullptr, bool throughBase = false) {
    std::vector<RaycastHit> hits = Physics::RaycastAll({x, 100.f, z}, Vector3::down, 200.f);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& hit : hits) {
        const Collider* c = hit.collider.get();
        // People and parked cars stand on the ground; the ground itself is static.
        if (!c || c->attachedRigidbody() || c->transform()->root()->gameObject()->CompareTag("PPL")) continue;
        if (throughBase && c->gameObject()->scene().name() == WorldScene::kName) continue;
        if (height) *height = hit.point.y;
        return c->gameObject()->scene().name();
    }
    return "";
}

// Navigation bakes are cached in the data folder: one scratch folder for this test run,
// removed when the run ends.
std::filesystem::path DataFolder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvath-world-test-" + std::to_string(getpid()));
    return dir;
}

class ScratchData : public testing::Environment {
public:
    void SetUp() override { std::filesystem::create_directories(DataFolder()); }
    void TearDown() override { std::filesystem::remove_all(DataFolder()); }
};
[[maybe_unused]] testing::Environment* const kScratch = testing::AddGlobalTestEnvironment(new ScratchData);

class WorldBase : public EngineFixture {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(DataFolder());
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
    }
    // The base scene alone: its streamer is switched off before its first check.
    void LoadBaseOnly() {
        SceneManager::LoadScene(WorldScene::kName);
        Step();
        GameObject* streamer = GameObject::Find("Scene Manager");
        ASSERT_NE(streamer, nullptr);
        streamer->SetActive(false);
        Step();
    }
};

class SubSceneTest : public WorldBase, public testing::WithParamInterface<int> {};

TEST_P(SubSceneTest, loadsAdditivelyWithItsCollidersAndUnloadsWithoutThem) {
    LoadBaseOnly();
    const SubScene& sub = kSubScenes[static_cast<std::size_t>(GetParam())];
    ASSERT_FALSE(SceneManager::GetSceneByName(sub.name).IsValid());
    EXPECT_NE(GroundSceneAt(sub.centre.x, sub.centre.z), sub.name);

    SceneManager::LoadScene(sub.name, LoadSceneMode::Additive);
    Step();
    const Scene scene = SceneManager::GetSceneByName(sub.name);
    ASSERT_TRUE(scene.isLoaded());
    EXPECT_TRUE(SceneManager::GetSceneByName(WorldScene::kName).isLoaded()) << "the base scene stays";
    const SceneCount n = Count(scene);
    EXPECT_GT(n.colliders, 0);
    EXPECT_EQ(n.firstLoads, 1);
    EXPECT_EQ(GroundSceneAt(sub.centre.x, sub.centre.z), sub.name) << "its ground is queryable at its centre";

    auto op = SceneManager::UnloadSceneAsync(sub.name);
    ASSERT_NE(op, nullptr);
    for (int i = 0; i < 20 && !op->isDone(); ++i) Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(SceneManager::GetSceneByName(sub.name).IsValid());
    EXPECT_NE(GroundSceneAt(sub.centre.x, sub.centre.z), sub.name) << "its colliders went with it";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(EverySubScene, SubSceneTest, testing::Range(0, static_cast<int>(kSubScenes.size())),
                         [](const auto& info) { return std::string(kSubScenes[info.param].name); });

TEST(SubSceneTable, keepsTheFixedRolesAndCoversTheFixedPoints) {
    EXPECT_STREQ(kSubScenes[kSmallTown].name, "Small_Town");
    EXPECT_STREQ(kSubScenes[kIsland].name, "Military_Island");
    auto covers = [](int index, Vector3 p) {
        const SubScene& s = kSubScenes[static_cast<std::size_t>(index)];
        return std::hypot(p.x - s.centre.x, p.z - s.centre.z) < static_cast<float>(s.radius);
    };
    EXPECT_TRUE(covers(kIsland, kMilitaryBasePoint));
    // The whole entry zone round the base point is inside the island's range.
    EXPECT_TRUE(covers(kIsland, kMilitaryBasePoint + Vector3(0, 0, kMilitaryBaseEntryRadius + 100)));
    for (std::size_t i = 0; i < kSubScenes.size(); ++i) {
        for (std::size_t j = i + 1; j < kSubScenes.size(); ++j) {
            EXPECT_NE(kSubScenes[i].buildIndex, kSubScenes[j].buildIndex);
            EXPECT_STRNE(kSubScenes[i].name, kSubScenes[j].name);
        }
        EXPECT_GE(kSubScenes[i].buildIndex, 11) << "clear of the numbered game scenes";
    }
}

TEST_F(WorldBase, startsWithTheSubScenesAroundTheFirstHero) {
    SceneManager::LoadScene(WorldScene::kName);
    Step(2);
    const Vector3 hero = WorldAnchors::FirstStandingPoint();
    for (const auto& sub : kSubScenes) {
        const bool near = std::hypot(hero.x - sub.centre.x, hero.z - sub.centre.z) < static_cast<float>(sub.radius);
        EXPECT_EQ(SceneManager::GetSceneByName(sub.name).isLoaded(), near) << sub.name;
    }
    EXPECT_TRUE(SceneManager::GetSceneByName("City_Centre").isLoaded());
    EXPECT_FALSE(SceneManager::GetSceneByName("Military_Island").isLoaded());
}

TEST_F(WorldBase, aCameraPoseBringsInWhatIsAroundItAndHoldsTheCamera) {
    WorldScene::SetCameraPose(CameraPose{{100, 4, -2400}, 5, 180});
    SceneManager::LoadScene(WorldScene::kName);
    Step(3);
    EXPECT_TRUE(SceneManager::GetSceneByName("Military_Island").isLoaded());
    // The player stays at his point, so his districts come in too; nothing else does.
    const Vector3 hero = WorldAnchors::FirstStandingPoint();
    for (const auto& sub : kSubScenes) {
        const auto within = [&](Vector3 p) {
            return std::hypot(p.x - sub.centre.x, p.z - sub.centre.z) < static_cast<float>(sub.radius);
        };
        EXPECT_EQ(SceneManager::GetSceneByName(sub.name).isLoaded(), within(hero) || within({100, 4, -2400})) << sub.name;
    }
    EXPECT_FALSE(SceneManager::GetSceneByName("Small_Town").isLoaded());
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), {100, 4, -2400}), 1e-3f);
    EXPECT_LT(cam->transform()->forward().z, -0.99f) << "yaw 180 looks south";
    WorldScene::SetCameraPose(std::nullopt);
}

// Scene 2 builds rings of objects that refer to each other (traffic routes, the player and
// his own parts, the HUD, the effects manager): none of it may outlive the scene. Each
// load of the world followed by an empty scene comes back to the same live count.
TEST_F(WorldBase, loadingTheWorldAndThenAnEmptySceneFiveTimesLeavesNothingBehind) {
    constexpr int kEmptyIndex = 99;
    SceneManager::RegisterScene(kEmptyIndex, "Empty", [] {});
    std::vector<std::int64_t> afterEach;
    for (int round = 0; round < 5; ++round) {
        SceneManager::LoadScene(WorldScene::kName);
        Step(10);  // the streamer brings in the sub-scenes round the first hero
        ASSERT_TRUE(SceneManager::GetSceneByName("City_Centre").isLoaded());
        const auto loaded = engine().liveObjectCount();
        SceneManager::LoadScene(kEmptyIndex);
        Step(2);
        EXPECT_LT(engine().liveObjectCount(), loaded / 10) << "round " << round;
        afterEach.push_back(engine().liveObjectCount());
    }
    for (std::size_t i = 1; i < afterEach.size(); ++i) EXPECT_EQ(afterEach[i], afterEach[0]) << "round " << i;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---- the whole world, loaded once for the checks that walk all of it --------------------------

class WholeWorld : public testing::Test {
protected:
    static void SetUpTestSuite() {
        engine_ = new Engine();
        Engine::Scope scope(*engine_);
        Application::SetPersistentDataPath(DataFolder());
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        SceneManager::LoadScene(WorldScene::kName);
        engine_->Step(1.f / 60);
        for (const auto& sub : kSubScenes) {
            if (!SceneManager::GetSceneByName(sub.name).IsValid()) SceneManager::LoadScene(sub.name, LoadSceneMode::Additive);
        }
        engine_->Step(1.f / 60);
        engine_->Step(1.f / 60);
    }
    static void TearDownTestSuite() {
        {
            Engine::Scope scope(*engine_);
            engine_->DestroyAllObjects();
        }
        delete engine_;
        engine_ = nullptr;
    }
    WholeWorld() : scope_(*engine_) {}

    static Engine* engine_;
    Engine::Scope scope_;
};
Engine* WholeWorld::engine_ = nullptr;

TEST_F(WholeWorld, everySubSceneIsIn) {
    for (const auto& sub : kSubScenes) EXPECT_TRUE(SceneManager::GetSceneByName(sub.name).isLoaded()) << sub.name;
}

// The sub-scenes bake their own tiles; the route from the city's centre out along the
// avenue, across the highway and into the town crosses four of them and three seams.
TEST_F(WholeWorld, theNavigationMeshHasAPathFromTheCityCentreToTheSmallTown) {
    const Vector3 town(kTownX0 + kTownPitch * 1.5f, 0, kTownZ0 + kTownPitch);  // its main street
    const NavMeshPath path = NavMesh::CalculatePath(kCityCentre, town);
    ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(Vector3::Distance(path.corners.front(), kCityCentre), 1.f);
    EXPECT_LT(Vector3::Distance(path.corners.back(), town), 1.f);
    EXPECT_GE(path.Length(), Vector3::Distance(kCityCentre, town) - 1.f);
    EXPECT_LT(path.Length(), Vector3::Distance(kCityCentre, town) * 1.3f);
}

TEST_F(WholeWorld, theNavigationMeshReachesTheBaseAcrossTheBridge) {
    const Vector3 from(kBridgeX, 0, kCityZ0 + kCityPitch);
    const Vector3 gate(kBaseGateX, 0.06f, kMilitaryBasePoint.z + kBaseHalf + 20);
    const NavMeshPath path = NavMesh::CalculatePath(from, gate);
    ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_LT(Vector3::Distance(path.corners.back(), gate), 1.f);
}

TEST_F(WholeWorld, aRayDownHitsTheCitysOwnGroundEverywhereOnAGrid) {
    int holes = 0;
    for (float x = kCityX0 + 8; x < kCityX0 + kCityPitch * (kCityStreets - 1) - 8; x += 17.f) {
        for (float z = kCoastZ + 5; z < kCityZ0 + kCityPitch * (kCityStreets - 1) - 8; z += 17.f) {
            float y = 0;
            const std::string scene = GroundSceneAt(x, z, &y, true);
            const bool cityGround = scene.rfind("City_", 0) == 0 || scene == "Harbour";
            if (!cityGround || y < -0.5f) {
                ADD_FAILURE() << "no city ground at (" << x << ", " << z << "): " << (scene.empty() ? "nothing" : scene)
                              << " at " << y;
                if (++holes > 5) return;
            }
        }
    }
}

TEST_F(WholeWorld, aRayDownHitsTheIslandsGroundEverywhereOnItsLand) {
    int holes = 0;
    for (float x = kIslandCentre.x - kIslandRadiusX; x <= kIslandCentre.x + kIslandRadiusX; x += 20.f) {
        for (float z = kIslandCentre.z - kIslandRadiusZ; z <= kIslandCentre.z + kIslandRadiusZ; z += 20.f) {
            const float dx = (x - kIslandCentre.x) / kIslandRadiusX, dz = (z - kIslandCentre.z) / kIslandRadiusZ;
            if (dx * dx + dz * dz > 0.7f * 0.7f) continue;  // the shore line wanders beyond this
            float y = 0;
            const std::string scene = GroundSceneAt(x, z, &y);
            if (scene != "Military_Island" || y < -0.5f) {
                ADD_FAILURE() << "no island ground at (" << x << ", " << z << "): " << scene << " at " << y;
                if (++holes > 5) return;
            }
        }
    }
}

// A fixed standing point needs a floor one metre under the body's centre.
struct StandCase {
    const char* name;
    Vector3 point;
    friend void PrintTo(const StandCase& c, std::ostream* os) { *os << c.name; }
};
const StandCase kStands[] = {
    {"finalMissionTerrace", kFinalMissionStandPoint},
    {"sleepSpotEast", kSleepSpots[0]},
    {"sleepSpotHarbour", kSleepSpots[1]},
    {"firstHero", {8, kKerb + 1.f, -160}},
};

class StandingPoint : public WholeWorld, public testing::WithParamInterface<StandCase> {};

TEST_P(StandingPoint, hasAFloorOneMetreBelow) {
    const auto hit = Physics::Raycast(GetParam().point + Vector3(0, 0.5f, 0), Vector3::down, 5.f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, GetParam().point.y - 1.f, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(FixedPoints, StandingPoint, testing::ValuesIn(kStands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WholeWorld, pedestrianTargetsStandOnSidewalks) {
    int checked = 0;
    for (Vector3 p : WorldAnchors::ManTargetPositions()) {
        const auto hit = Physics::Raycast(p + Vector3(0, 0.5f, 0), Vector3::down, 3.f);
        ASSERT_TRUE(hit.has_value()) << p.x << ", " << p.z;
        EXPECT_NEAR(hit->point.y, kKerb, 0.05f) << p.x << ", " << p.z;
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

// Trees break when vehicles drive into their zone, but a shot at one stops at the trunk.
TEST_F(WholeWorld, treesAreTaggedAndARayStopsAtTheTrunkNotTheBreakZone) {
    const auto trees = GameObject::FindGameObjectsWithTag("Tree");
    ASSERT_GT(trees.size(), 100u);
    GameObject* tree = trees.front();
    ASSERT_NE(tree->transform()->Find("Trunk"), nullptr);
    ASSERT_NE(tree->transform()->Find("Break Zone"), nullptr);
    const Vector3 at = tree->transform()->position() + Vector3(0, 1.f, 0);
    const auto hit = Physics::Raycast(at + Vector3(2.f, 0, 0), Vector3::left, 3.f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject()->name(), "Trunk");
    EXPECT_NEAR(hit->point.x, at.x, 0.6f);  // a trunk of 0.5 m, scaled and turned
}

TEST_F(WholeWorld, trafficRoutesAreClosedChainsOnTheRoad) {
    Transform* routes = WorldAnchors::Find(WorldAnchors::kTrafficRoutes);
    ASSERT_NE(routes, nullptr);
    int points = 0;
    for (Transform* route : routes->children()) {
        std::vector<VehicleWaypoint*> chain;
        for (Transform* t : route->children()) chain.push_back(t->gameObject()->GetComponent<VehicleWaypoint>());
        ASSERT_GT(chain.size(), 4u) << route->name();
        // Following nextPoint from the first point visits every point once and comes back.
        VehicleWaypoint* at = chain.front();
        for (std::size_t k = 0; k < chain.size(); ++k) {
            ASSERT_NE(at, nullptr) << route->name();
            VehicleWaypoint* next = at->nextPoint.get();
            ASSERT_NE(next, nullptr) << route->name() << " ends at " << at->gameObject()->name();
            EXPECT_LT(Vector3::Distance(at->transform()->position(), next->transform()->position()), 90.f)
                << at->gameObject()->name();
            const Vector3 p = at->transform()->position();
            const auto hit = Physics::Raycast(p, Vector3::down, 2.f);
            EXPECT_TRUE(hit.has_value()) << at->gameObject()->name() << " is not over a road";
            at = next;
            ++points;
        }
        EXPECT_EQ(at, chain.front()) << route->name();
    }
    EXPECT_GT(points, 100);
}

}  // namespace

namespace {

// The mainland is one terrain whose layers surfaces name: the ground the city stands on reads
// as streets, the hill tops as rock, the strand between sea and land as beach, and meadows
// and fields lie between.
TEST_F(WorldBase, theMainlandIsATerrainWhoseLayersNameTheGround) {
    LoadBaseOnly();
    Terrain* land = Terrain::At(kCityCentre);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->GetDominantLayerName(kCityCentre), "Streets");
    const Vector3 town(kTownX0 + kTownPitch * 1.5f, 0, kTownZ0 + kTownPitch);
    EXPECT_EQ(land->GetDominantLayerName(town), "Streets");

    // Every layer wins somewhere, and rock and beach win where their heights say.
    const TerrainData& d = *land->terrainData();
    std::set<std::string> seen;
    int rockChecked = 0, beachChecked = 0;
    const Vector3 corner = land->GetPosition();
    for (float x = 0; x < d.size().x; x += 20.f) {
        for (float z = 0; z < d.size().y; z += 20.f) {
            const Vector3 p = corner + Vector3(x, 0, z);
            const std::string name = land->GetDominantLayerName(p);
            seen.insert(name);
            const float h = land->SampleHeight(p);
            if (h > 52.f) {
                EXPECT_EQ(name, "Rock") << x << ", " << z;
                ++rockChecked;
            }
            if (name == "Beach") {
                // Where a cliff meets the sea the cell's far corner may be high; a near one is low.
                float low = h;
                for (Vector3 o : {Vector3(25, 0, 0), Vector3(-25, 0, 0), Vector3(0, 0, 25), Vector3(0, 0, -25)})
                    low = std::min(low, land->SampleHeight(p + o));
                EXPECT_LT(low, 2.f) << "sand lies by the sea, not at " << x << ", " << z;
                ++beachChecked;
            }
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Meadow", "Lush Meadow", "Field", "Rock", "Beach", "Streets"}));
    EXPECT_GT(rockChecked, 0);
    EXPECT_GT(beachChecked, 0);
    // The terrain is what a ray down in the hills hits.
    const auto hit = Physics::Raycast(corner + Vector3(d.size().x * 0.5f, 300, d.size().y * 0.9f), Vector3::down, 600.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetComponent<Terrain>(), land);
}

}  // namespace
