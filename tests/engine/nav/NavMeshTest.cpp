/*
 * Exercises baked meshes at run time: point sampling, path finding, area costs, the serialized
 * form with its cache on disk, and adding and removing tiles while agents exist. The data tests
 * share a fixture whose helper collects the sources and bakes them; reading data back needs the
 * same settings and content hash, because both are checked. Tables of damaged bytes, forged tiles
 * and odd cache files each plant one fault and look for the matching message. The last tests add a
 * second floor, remove it and check that the first one stays.
 */
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "NavFixture.h"

class NavMeshTest : public NavFixture {};

struct SampleCase {
    const char* name;
    Vector3 from;
    float maxDistance;
    bool found;
    Vector3 at;
};

// Height counts toward the distance: 1.5 up is within 2, but 3 up is not. The mesh stops short of
// the floor's edge, so the point at x = 10.5 is matched near 9.5, about 1 away.
const SampleCase kSamples[] = {
    {"onTheFloor", {4, 0, 4}, 1, true, {4, 0, 4}},
    {"aboveTheFloor", {4, 1.5f, 4}, 2, true, {4, 0, 4}},
    {"tooHighForTheDistance", {4, 3, 4}, 2, false, {}},
    {"besideTheFloorEdge", {10.5f, 0, 4}, 2, true, {9.5f, 0, 4}},
    {"onTopOfTheWallIsNotWalked", {-5, 3.2f, 0}, 0.5f, false, {}},
    {"negativeDistance", {4, 0, 4}, -1, false, {}},
    {"notANumber", {std::nanf(""), 0, 4}, 5, false, {}},
};

class SampleTest : public NavFixture, public testing::WithParamInterface<SampleCase> {};

TEST_P(SampleTest, findsTheNearestMeshPointWithinReach) {
    const SampleCase& c = GetParam();
    FloorWithDoorway();
    Bake();
    auto hit = NavMesh::SamplePosition(c.from, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.found);
    if (!hit) return;
    EXPECT_TRUE(hit->hit);
    EXPECT_LT(Vector3::Distance(hit->position, c.at), 0.2f);
    EXPECT_NEAR(hit->distance, Vector3::Distance(c.from, hit->position), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, SampleTest, testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshTest, pathsGoRoundTheWallThroughTheDoorway) {
    FloorWithDoorway();
    Bake();
    const NavMeshPath p = NavMesh::CalculatePath({-6, 0, -6}, {-6, 0, 6});
    ASSERT_EQ(p.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(p.corners.size(), 3u);
    EXPECT_LT(Vector3::Distance(p.corners.front(), {-6, 0, -6}), kSurface);
    EXPECT_LT(Vector3::Distance(p.corners.back(), {-6, 0, 6}), kSurface);
    // Between start and end the path may turn only inside the doorway. Writing i + 1 < size keeps
    // the unsigned arithmetic from wrapping, which size - 1 would do on an empty list.
    for (std::size_t i = 1; i + 1 < p.corners.size(); ++i) EXPECT_LT(std::fabs(p.corners[i].x), 1.f);
    // The straight line through the wall is 12 long; by way of the doorway's middle it is 2 *
    // sqrt(72), about 17.
    EXPECT_GT(p.Length(), 13.f);
}

TEST_F(NavMeshTest, aPointOnAnIslandGivesAPartialPathAndNoMeshNoPath) {
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavMeshPathStatus::PathInvalid);
    Box("Floor", {0, -0.1f, 0}, {10, 0.2f, 10});
    Box("Island", {20, -0.1f, 0}, {6, 0.2f, 6});
    Bake();
    // The floor ends at x = 5 and the island begins at 17, so the target has mesh beneath it but
    // no way across.
    const NavMeshPath p = NavMesh::CalculatePath({0, 0, 0}, {20, 0, 0});
    EXPECT_EQ(p.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(p.corners.empty());
    EXPECT_LT(p.corners.back().x, 5.f);
    // Here the end has no mesh near it, the closest being 27 away, and the result is invalid
    // instead of partial.
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, {50, 0, 0}).status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshTest, areaCostsSteerPathsAndBadCostsAreRefused) {
    NavMesh::SetAreaCost(NavMesh::kJumpArea, 4);
    EXPECT_EQ(NavMesh::GetAreaCost(NavMesh::kJumpArea), 4.f);
    NavMesh::SetAreaCost(NavMesh::kJumpArea, 0.5f);
    NavMesh::SetAreaCost(40, 2);
    EXPECT_EQ(NavMesh::GetAreaCost(NavMesh::kJumpArea), 4.f);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), NavMesh::kNotWalkableArea);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
}

// ---- data, cache and tiles -------------------------------------------------------------------

class NavMeshDataTest : public NavFixture {
protected:
    // Stores the collected sources in the fixture so that a test can bake or change the same input
    // again. It goes through Build rather than BuildCached.
    std::shared_ptr<NavMeshData> BakeDoorway() {
        FloorWithDoorway();
        sources = NavMeshBuilder::CollectSources(SceneManager::GetActiveScene());
        return NavMeshBuilder::Build(settings, sources);
    }
    // Gives the first entry in the cache folder, in whatever order the file system lists them, so
    // it is dependable only while one file exists. The folder must exist already, or the iterator
    // throws; call BuildCached first.
    std::filesystem::path CacheFile() const {
        for (auto& e : std::filesystem::directory_iterator(dataDir_ / "navmesh")) return e.path();
        return {};
    }
    NavMeshBuildSettings settings;
    std::vector<NavMeshBuildSource> sources;
};

TEST_F(NavMeshDataTest, survivesTheTripThroughTheCacheFormat) {
    auto data = BakeDoorway();
    ASSERT_TRUE(data && !data->tiles.empty());
    std::string why;
    auto back = NavMeshData::Deserialize(data->Serialize(), settings, data->contentHash, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->Serialize(), data->Serialize());
    EXPECT_EQ(back->sourceBounds, data->sourceBounds);
}

struct DamageCase {
    const char* name;
    void (*damage)(std::vector<std::uint8_t>&);
    // A fragment of the expected message; matching it shows that the intended check refused the
    // data and not some other one.
    const char* says;
};

// The first two rows have to stop at the opening check, before the checksum. XOR with 0x40 changes
// a byte whatever its value, so the flip is never a no-op.
const DamageCase kDamage[] = {
    {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }, "not a navigation"},
    {"wrongMagic", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; }, "not a navigation"},
    {"flippedByte", [](std::vector<std::uint8_t>& b) { b[b.size() / 2] ^= 0x40; }, "checksum"},
    {"cutShort", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 9); }, "checksum"},
};

class DamagedCacheTest : public NavMeshDataTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedCacheTest, isRefusedWithTheReason) {
    auto data = BakeDoorway();
    auto bytes = data->Serialize();
    GetParam().damage(bytes);
    std::string why;
    EXPECT_EQ(NavMeshData::Deserialize(bytes, settings, data->contentHash, why), nullptr);
    EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedCacheTest, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the parts of a Detour tile start: the header, then vertices, polygons, links, detail
// meshes, detail vertices, detail triangles and bounding-volume nodes, each padded to 4 bytes.
struct TileLayout {
    explicit TileLayout(const std::vector<std::uint8_t>& b) {
        int h[13];
        std::memcpy(h, b.data(), sizeof h);
        polyCount = h[6];
        const int vertCount = h[7], links = h[8], detailMeshes = h[9], detailVerts = h[10];
        // The fixed header takes 100 bytes. With 10 vertices, 4 polygons, 8 links and 4 detail
        // meshes without extra vertices, polygons start at 100 + 120 = 220, detail meshes at 220 +
        // 128 + 96 = 444 and detail triangles at 444 + 48 = 492.
        verts = 100;
        polys = verts + 12 * vertCount;
        detail = polys + 32 * polyCount + 12 * links;
        detailTris = detail + 12 * detailMeshes + 12 * detailVerts;
    }
    std::size_t verts, polys, detail, detailTris;
    int polyCount;
};

struct ForgeryCase {
    const char* name;
    void (*forge)(std::vector<std::uint8_t>& tile, const TileLayout& at);
    const char* says;
};

const ForgeryCase kForgeries[] = {
    {"cornerOutOfRange", [](std::vector<std::uint8_t>& b, const TileLayout& at) {
         // A polygon record is 32 bytes: a 4-byte link, six 2-byte corners from offset 4, six
         // 2-byte neighbours from 16, then flags, corner count and the area byte at 31.
         const std::uint16_t far = 60000;
         std::memcpy(b.data() + at.polys + 4, &far, 2);  // the first polygon's first corner
     }, "out of range"},
    {"vertexFarOutsideTheTile", [](std::vector<std::uint8_t>& b, const TileLayout& at) {
         const float huge = 1e30f;
         std::memcpy(b.data() + at.verts, &huge, 4);
     }, "outside the tile"},
    {"noBoundaryEdgeOnAPolygon", [](std::vector<std::uint8_t>& b, const TileLayout& at) {
         // A detail mesh record keeps its first triangle at offset 4 and its triangle count at 9.
         // Each triangle is 4 bytes, the last holding edge flags: with a base of 0, triangle 1 has
         // its flags at byte 7. Clearing them all leaves the first polygon with no edge marked as
         // boundary.
         std::uint32_t triBase = 0;
         std::uint8_t triCount = 0;
         std::memcpy(&triBase, b.data() + at.detail + 4, 4);
         std::memcpy(&triCount, b.data() + at.detail + 9, 1);
         for (std::uint32_t t = 0; t < triCount; ++t) b[at.detailTris + (triBase + t) * 4 + 3] = 0;
     }, "boundary edge"},
    {"neighbourPointsBackAtItself", [](std::vector<std::uint8_t>& b, const TileLayout& at) {
         // The first shared edge found is said to lead back into its own polygon.
         for (int i = 0; i < at.polyCount; ++i)
             for (int j = 0; j < 6; ++j) {
                 std::uint16_t nei = 0;
                 std::memcpy(&nei, b.data() + at.polys + i * 32 + 16 + j * 2, 2);
                 // Zero means no neighbour and the top bit marks an edge that leads to another
                 // tile, so both are passed over.
                 if (nei == 0 || (nei & 0x8000)) continue;
                 // Neighbours are stored as index + 1 because 0 is taken: polygon 2 is written as
                 // 3.
                 const auto other = static_cast<std::uint16_t>(i + 1);
                 std::memcpy(b.data() + at.polys + i * 32 + 16 + j * 2, &other, 2);
                 return;
             }
     }, "neighbours disagree"},
    {"sizeDisagreesWithTheCounts", [](std::vector<std::uint8_t>& b, const TileLayout&) { b.resize(b.size() - 4); },
     "size does not match"},
    {"otherGridSquare", [](std::vector<std::uint8_t>& b, const TileLayout&) { b[8] += 1; }, "grid position"},
    // Detour takes 64 areas; a query turns the area into a bit of an int mask.
    {"areaBeyondTheEngine", [](std::vector<std::uint8_t>& b, const TileLayout& at) { b[at.polys + 31] = 63; },
     "area"},
    {"firstAreaPastTheEngine", [](std::vector<std::uint8_t>& b, const TileLayout& at) {
         // The byte holds the area in its low six bits, where 63 still fits. Valid areas run from
         // 0 to kMaxAreas - 1, so this is the smallest value to refuse.
         b[at.polys + 31] = NavMesh::kMaxAreas;
     }, "area"},
};

class ForgedTileTest : public NavMeshDataTest, public testing::WithParamInterface<ForgeryCase> {};

// A checksum is easy to fix up after an edit, so every tile's structure is checked as well:
// Detour reads a tile in place and trusts it.
TEST_P(ForgedTileTest, isRefusedEvenWithAGoodChecksum) {
    auto data = BakeDoorway();
    ASSERT_FALSE(data->tiles.empty());
    // Work on a copy: data keeps its good tiles, and the copied content hash still matches, which
    // leaves the tile check as the only reason to refuse.
    auto forged = *data;
    auto& bytes = forged.tiles[0].bytes;
    GetParam().forge(bytes, TileLayout(bytes));
    std::string why;
    EXPECT_EQ(NavMeshData::Deserialize(forged.Serialize(), settings, data->contentHash, why), nullptr);
    EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
    // Handed over directly, the bad tile is left out and the others go in.
    NavMesh::AddNavMeshData(std::make_shared<NavMeshData>(forged));
    EXPECT_EQ(NavMeshWorld::Get().tileCount(), static_cast<int>(forged.tiles.size()) - 1);
    EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, ForgedTileTest, testing::ValuesIn(kForgeries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshDataTest, aBakeOfOtherContentIsRefused) {
    auto data = BakeDoorway();
    std::string why;
    EXPECT_EQ(NavMeshData::Deserialize(data->Serialize(), settings, data->contentHash + 1, why), nullptr);
    EXPECT_NE(why.find("other content"), std::string::npos) << why;
    NavMeshBuildSettings other = settings;
    other.agentRadius = 0.3f;
    EXPECT_EQ(NavMeshData::Deserialize(data->Serialize(), other, data->contentHash, why), nullptr);
    EXPECT_NE(why.find("other settings"), std::string::npos) << why;
}

TEST_F(NavMeshDataTest, theCacheIsUsedUntilTheContentChanges) {
    BakeDoorway();
    auto first = NavMeshBuilder::BuildCached(settings, sources);
    ASSERT_TRUE(first);
    const auto file = CacheFile();
    ASSERT_TRUE(std::filesystem::exists(file));
    // A cached bake comes back from the file: make the file's copy recognisable by its mtime.
    const auto stamp = std::filesystem::last_write_time(file);
    auto second = NavMeshBuilder::BuildCached(settings, sources);
    EXPECT_EQ(second->Serialize(), first->Serialize());
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp);
    // Moving one vertex changes the content hash, which leads to a second file; the old one stays,
    // hence two entries.
    sources[0].vertices[0].x -= 1;
    NavMeshBuilder::BuildCached(settings, sources);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir_ / "navmesh"),
                            std::filesystem::directory_iterator()), 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavMeshDataTest, aCorruptCacheIsLoggedAndBakedAgain) {
    BakeDoorway();
    auto good = NavMeshBuilder::BuildCached(settings, sources);
    const auto file = CacheFile();
    {
        // Opening for both reading and writing keeps the existing bytes; writing alone would
        // truncate the file. The enclosing block closes the stream, so the damage is in the file
        // before the next bake.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        f.write("garbage!", 8);
    }
    auto again = NavMeshBuilder::BuildCached(settings, sources);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Serialize(), good->Serialize());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("baking again"), std::string::npos);
    errors.clear();
    NavMeshBuilder::BuildCached(settings, sources);  // the file was rewritten whole
    EXPECT_TRUE(errors.empty());
}

// What can stand in a cache file's place: each is logged once and baked over, never blocking.
struct CacheStranger {
    const char* name;
    void (*plant)(const std::filesystem::path& file);
};

// The pipe has no writer, so a plain blocking open for reading would hang the test. The oversized
// file grows to 2 << 30 bytes, or 2 GiB. Changing the owner needs privileges, and a failed ASSERT
// inside a lambda returns from the lambda only, not from the test.
const CacheStranger kCacheStrangers[] = {
    {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
    {"pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
    {"oversized", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::uintmax_t(2) << 30); }},
    {"anotherUsersFile", [](const std::filesystem::path& f) { ASSERT_EQ(::chown(f.c_str(), 4321, 4321), 0); }},
};

class CacheStrangerTest : public NavMeshDataTest, public testing::WithParamInterface<CacheStranger> {};

TEST_P(CacheStrangerTest, isLoggedOnceAndTheMeshBakedAgain) {
    BakeDoorway();
    auto good = NavMeshBuilder::BuildCached(settings, sources);
    const auto file = CacheFile();
    // A folder or pipe needs the path to be free, while the other two rows alter the file that is
    // already there.
    if (std::string(GetParam().name) != "oversized" && std::string(GetParam().name) != "anotherUsersFile")
        std::filesystem::remove(file);
    GetParam().plant(file);
    auto again = NavMeshBuilder::BuildCached(settings, sources);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Serialize(), good->Serialize());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("baking again"), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Table, CacheStrangerTest, testing::ValuesIn(kCacheStrangers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshDataTest, dataOfAnotherTileSizeDoesNotFitTheRunningMesh) {
    auto data = BakeDoorway();
    NavMeshBuildSettings other = settings;
    other.tileSize = 64;
    auto small = NavMeshBuilder::Build(other, sources);
    NavMeshDataInstance a = NavMesh::AddNavMeshData(data);
    EXPECT_TRUE(a.valid());
    // The running mesh took its tile size from the first data, so data cut at 64 is refused until
    // that is removed.
    EXPECT_FALSE(NavMesh::AddNavMeshData(small).valid());
    EXPECT_EQ(errors.size(), 1u);
    NavMesh::RemoveNavMeshData(a);
    EXPECT_FALSE(a.valid());
    EXPECT_TRUE(NavMesh::AddNavMeshData(small).valid());  // an empty mesh takes any size
}

// A streamed sub-scene: a second floor with its own surface, loaded beside the first.
class SubSceneTest : public NavFixture {
protected:
    static constexpr int kBuildIndex = 90;
    // Static because RegisterScene is handed its address. The annex spans x = 32 to 48, well clear
    // of the floor's -8 to 8.
    static void BuildAnnex() {
        Box("Annex", {40, -0.1f, 0}, {16, 0.2f, 16});
        GameObject::Create("AnnexNav")->AddComponent<NavMeshSurface>()->useCache = false;
    }
};

TEST_F(SubSceneTest, addsItsTilesOnLoadAndTakesThemOutOnUnload) {
    SceneManager::RegisterScene(kBuildIndex, "NavAnnex", &BuildAnnex);
    Box("Floor", {0, -0.1f, 0}, {16, 0.2f, 16});
    Bake();
    const int before = NavMeshWorld::Get().tileCount();
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, 1).has_value());
    // The agent is placed where the annex will be, to see that it finds the mesh once that
    // arrives.
    NavMeshAgent* early = Agent("Waiting", {38, 0.5f, 2});
    EXPECT_FALSE(early->isOnNavMesh());

    SceneManager::LoadScene(kBuildIndex, LoadSceneMode::Additive);
    Step(3, kFrame);
    EXPECT_GT(NavMeshWorld::Get().tileCount(), before);
    EXPECT_TRUE(NavMesh::SamplePosition({40, 0, 0}, 1).has_value());
    EXPECT_TRUE(early->isOnNavMesh());
    ASSERT_TRUE(early->SetDestination({44, 0, 4}));
    Step(20, kFrame);
    EXPECT_TRUE(early->hasPath());

    SceneManager::UnloadSceneAsync(kBuildIndex);
    Step(3, kFrame);
    EXPECT_EQ(NavMeshWorld::Get().tileCount(), before);
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, 1).has_value());
    EXPECT_FALSE(early->isOnNavMesh());
    EXPECT_FALSE(early->hasPath());
    EXPECT_EQ(early->remainingDistance(), 0.f);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 1).has_value());  // the first floor stays
    // The stranded agent is stepped on for a while with no mesh under it, which must not log
    // anything.
    Step(5, kFrame);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SubSceneTest, overlappingBakesShareTheirGridSquares) {
    Box("Floor", {0, -0.1f, 0}, {16, 0.2f, 16});
    Bake();
    NavMeshBuildSource s;
    // This quad lies 6 above the floor within the same x and z range, so both bakes put tiles in
    // the same grid squares.
    s.vertices = {{-5, 6, -5}, {-5, 6, 5}, {5, 6, 5}, {5, 6, -5}};
    s.triangles = {0, 1, 2, 0, 2, 3};
    auto data = NavMeshBuilder::Build({}, std::span(&s, 1));
    NavMeshDataInstance second = NavMesh::AddNavMeshData(data);
    ASSERT_TRUE(second.valid());
    // With the levels 6 apart and a reach of 0.5, each query can find only its own level.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 6, 0}, 0.5f).has_value());
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.5f).has_value());
    NavMesh::RemoveNavMeshData(second);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 6, 0}, 0.5f).has_value());
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.5f).has_value());
}
