/*
 * Builds small scenes of boxes, ramps and hand-made triangles and checks what the mesh builder
 * collects, hashes, bakes and refuses. Some tests pass sources straight to the builder, while
 * others install a mesh through the fixture and then query NavMesh. Two tables feed parameterised
 * tests, where a function in each row edits default settings before the bake. Refused input is
 * counted in the errors list, and the counts are compared exactly.
 */
#include <cmath>
#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "NavFixture.h"

class NavMeshBuilderTest : public NavFixture {};

TEST_F(NavMeshBuilderTest, collectsStaticSolidCollidersOnly) {
    Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    Box("Trigger", {3, 1, 3}, {2, 2, 2})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box("Crate", {-3, 1, 3}, {1, 1, 1})->AddComponent<Rigidbody>();
    Box("Hidden", {-3, 1, -3}, {1, 1, 1})->SetActive(false);
    Box("Switched", {3, 1, -3}, {1, 1, 1})->GetComponent<BoxCollider>()->SetEnabled(false);
    Box("Left out", {0, 1, 5}, {1, 1, 1})->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
    GameObject::Create("Ball")->AddComponent<SphereCollider>();
    const auto sources = NavMeshBuilder::CollectSources(SceneManager::GetActiveScene());
    // Five boxes drop out, each for a different reason: a trigger, a moving body, an inactive
    // object, a disabled collider and a modifier. The floor was created first, and the checks
    // below rely on it being source 0.
    ASSERT_EQ(sources.size(), 2u);  // the floor and the ball
    // A box shares its 8 corners between faces: 6 faces of 2 triangles with 3 indices each make
    // 36.
    EXPECT_EQ(sources[0].vertices.size(), 8u);
    EXPECT_EQ(sources[0].triangles.size(), 36u);
    for (const Vector3& v : sources[0].vertices) {
        EXPECT_NEAR(std::fabs(v.x), 10.f, 1e-4f);
        // Vertices are in world space: the box centre is at -0.1 and its height is 0.2, so y is
        // either 0 or -0.2.
        EXPECT_TRUE(std::fabs(v.y) < 1e-4f || std::fabs(v.y + 0.2f) < 1e-4f);
    }
}

TEST_F(NavMeshBuilderTest, walkableGeometryBakesWithoutACollider) {
    GameObject* path = GameObject::Create("Painted path");
    path->transform()->SetPosition({0, 2, 0});
    path->AddComponent<NavMeshGeometry>()->SetQuad(10, 4);
    Bake();
    auto hit = NavMesh::SamplePosition({0, 2, 0}, 1);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->position.y, 2.f, kSurface);
    EXPECT_EQ(hit->mask, 1 << NavMesh::kWalkableArea);
}

TEST_F(NavMeshBuilderTest, notWalkableGroundBlocksButIsNeverWalked) {
    FloorWithDoorway();
    GameObject* pond = Box("Pond", {5, 0.05f, 5}, {4, 0.1f, 4});
    auto* m = pond->AddComponent<NavMeshModifier>();
    m->overrideArea = true;
    m->area = NavMesh::kNotWalkableArea;
    Bake();
    // The pond's top is at 0.05 + 0.05 = 0.1 and the floor lies only 0.1 below it, so this also
    // fails if the pond is skipped and the floor beneath stays walkable.
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0.1f, 5}, 0.5f).has_value());
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0.1f, 1.5f}, 0.5f).has_value());
}

TEST_F(NavMeshBuilderTest, theSameContentHashesTheSameAndAnyChangeRebakes) {
    FloorWithDoorway();
    const auto sources = NavMeshBuilder::CollectSources(SceneManager::GetActiveScene());
    NavMeshBuildSettings s;
    const std::uint64_t h = NavMeshBuilder::ContentHash(s, sources);
    EXPECT_EQ(h, NavMeshBuilder::ContentHash(s, sources));
    NavMeshBuildSettings wider = s;
    wider.agentRadius = 0.6f;
    EXPECT_NE(h, NavMeshBuilder::ContentHash(wider, sources));
    auto moved = sources;
    // One centimetre on one vertex must be enough to change the hash. The fixed indices here and
    // below need at least three collected sources.
    moved[1].vertices[0].y += 0.01f;
    EXPECT_NE(h, NavMeshBuilder::ContentHash(s, moved));
    auto other = sources;
    other[2].area = NavMesh::kJumpArea;
    EXPECT_NE(h, NavMeshBuilder::ContentHash(s, other));
}

TEST_F(NavMeshBuilderTest, bakesComeOutTheSameEveryTime) {
    FloorWithDoorway();
    const auto sources = NavMeshBuilder::CollectSources(SceneManager::GetActiveScene());
    NavMeshBuildSettings s;
    s.tileSize = 32;  // several tiles, baked on several threads
    auto a = NavMeshBuilder::Build(s, sources), b = NavMeshBuilder::Build(s, sources);
    ASSERT_TRUE(a && b);
    ASSERT_GT(a->tiles.size(), 4u);
    EXPECT_EQ(a->Serialize(), b->Serialize());
}

struct SettingsCase {
    const char* name;
    void (*change)(NavMeshBuildSettings&);
};

// Each row spoils one field and leaves the rest at their defaults. The NaN row matters because
// every ordered comparison with NaN is false, so a plain below-minimum test would let it pass.
const SettingsCase kBadSettings[] = {
    {"negativeRadius", [](NavMeshBuildSettings& s) { s.agentRadius = -1; }},
    {"climbAboveHeight", [](NavMeshBuildSettings& s) { s.agentClimb = 3; }},
    {"verticalSlope", [](NavMeshBuildSettings& s) { s.agentSlope = 90; }},
    {"notANumberVoxel", [](NavMeshBuildSettings& s) { s.voxelSize = std::nanf(""); }},
    {"tinyTiles", [](NavMeshBuildSettings& s) { s.tileSize = 4; }},
};

class BadSettingsTest : public NavFixture, public testing::WithParamInterface<SettingsCase> {};

TEST_P(BadSettingsTest, bakesNothingAndSaysSo) {
    FloorWithDoorway();
    NavMeshBuildSettings s;
    GetParam().change(s);
    const auto sources = NavMeshBuilder::CollectSources(SceneManager::GetActiveScene());
    EXPECT_EQ(NavMeshBuilder::Build(s, sources), nullptr);
    EXPECT_EQ(NavMeshBuilder::BuildCached(s, sources), nullptr);
    EXPECT_EQ(errors.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Table, BadSettingsTest, testing::ValuesIn(kBadSettings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshBuilderTest, brokenSourcesAreLeftOutAndTheRestBakes) {
    NavMeshBuildSource floor;
    // Measured from corner 0, the first triangle's edges are (0, 0, 10) and (10, 0, 10), whose
    // cross product (0, 100, 0) points up.
    floor.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    floor.triangles = {0, 1, 2, 0, 2, 3};
    NavMeshBuildSource badIndex = floor;
    badIndex.triangles[4] = 9;
    NavMeshBuildSource badArea = floor;
    badArea.area = 99;
    // The good floor stands between the bad ones, so giving up at the first bad source or dropping
    // what came before a later one would show.
    const NavMeshBuildSource sources[] = {badIndex, floor, badArea};
    auto data = NavMeshBuilder::Build({}, sources);
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->tiles.empty());
    EXPECT_EQ(errors.size(), 2u);
}

// The agent limits a bake takes: slope, climb and height, each just inside and just outside.
struct LimitCase {
    const char* name;
    void (*build)();
    void (*settings)(NavMeshBuildSettings&);
    Vector3 from, to;
    NavMeshPathStatus expected;
};

// Table rows hold functions without parameters, so the height is fixed here. Both angles fit a run
// of 10 m: atan(3 / 10) is about 17 degrees and atan(14 / 10) about 54.
void Ramp3() { NavFixture::TwoFloorsAndRamp(3); }     // 17 degrees
void Ramp14() { NavFixture::TwoFloorsAndRamp(14); }   // 54 degrees
template <int Centimetres>
void Step() {
    const float h = Centimetres / 100.f;
    NavFixture::Box("Street", {-5, -0.1f, 0}, {10, 0.2f, 8});
    // The platform's top lands at h and its bottom level with the street's: for h = 0.3 the centre
    // is 0.05 and the height 0.5, giving -0.2 to 0.3.
    NavFixture::Box("Platform", {5, h * 0.5f - 0.1f, 0}, {10, h + 0.2f, 8});
}
void LowDoorway() {
    NavFixture::FloorWithDoorway();
    NavFixture::Box("Lintel", {0, 2.25f, 0}, {2.2f, 1.5f, 0.4f});  // 1.5 m of headroom
}
void Defaults(NavMeshBuildSettings&) {}

// Several rows reuse one scene with a different limit, so the changed result can only come from
// that limit. A blocked route is expected as partial, not invalid, because both ends still lie on
// mesh.
const LimitCase kLimits[] = {
    {"gentleRampIsWalked", Ramp3, Defaults, {-8, 0, 0}, {18, 3, 0}, NavMeshPathStatus::PathComplete},
    {"steepRampIsNot", Ramp14, Defaults, {-8, 0, 0}, {18, 14, 0}, NavMeshPathStatus::PathPartial},
    {"gentleRampOverALowerSlopeLimitIsNot", Ramp3, [](NavMeshBuildSettings& s) { s.agentSlope = 10; },
     {-8, 0, 0}, {18, 3, 0}, NavMeshPathStatus::PathPartial},
    {"kerbUnderTheClimbIsStepped", Step<30>, Defaults, {-8, 0, 0}, {8, 0.3f, 0}, NavMeshPathStatus::PathComplete},
    {"stepOverTheClimbIsNot", Step<60>, Defaults, {-8, 0, 0}, {8, 0.6f, 0}, NavMeshPathStatus::PathPartial},
    {"higherClimbTakesTheStep", Step<60>, [](NavMeshBuildSettings& s) { s.agentClimb = 0.7f; },
     {-8, 0, 0}, {8, 0.6f, 0}, NavMeshPathStatus::PathComplete},
    {"lowDoorwayStopsATallAgent", LowDoorway, Defaults, {-6, 0, -6}, {-6, 0, 6}, NavMeshPathStatus::PathPartial},
    {"lowDoorwayLetsAShortOneThrough", LowDoorway, [](NavMeshBuildSettings& s) { s.agentHeight = 1.2f; },
     {-6, 0, -6}, {-6, 0, 6}, NavMeshPathStatus::PathComplete},
};

class AgentLimitTest : public NavFixture, public testing::WithParamInterface<LimitCase> {};

TEST_P(AgentLimitTest, bakesOnlyWhatTheAgentCanWalk) {
    GetParam().build();
    NavMeshBuildSettings s;
    GetParam().settings(s);
    Bake(s);
    EXPECT_EQ(NavMesh::CalculatePath(GetParam().from, GetParam().to).status, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AgentLimitTest, testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });
