#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"

namespace {

enum Layer { kMeadow, kBeach, kStreet };

// A 100 x 100 m terrain at (-50, 2, -50), rising 0.5 m per metre along x (11 x 11 samples),
// with a 4 x 4 splat map of 25 m texels: meadow in the two low columns, beach in the third,
// street in the last; along the far row (z 75..100) the first texel is a beach/street tie and
// the second has no weight at all.
class TerrainTest : public PhysicsFixture {
protected:
    static std::shared_ptr<TerrainData> Data() {
        auto d = std::make_shared<TerrainData>();
        d->SetSize({100, 100});
        std::vector<float> h;
        for (int z = 0; z < 11; ++z)
            for (int x = 0; x < 11; ++x) h.push_back(x * 5.f);
        d->SetHeights(11, 11, h);
        d->SetLayers({{"Meadow", Color::green}, {"Beach", Color::yellow}, {"Street", Color::gray}});
        std::vector<float> w;
        for (int z = 0; z < 4; ++z) {
            for (int x = 0; x < 4; ++x) {
                std::array<float, 3> texel{0, 0, 0};
                texel[x < 2 ? kMeadow : x == 2 ? kBeach : kStreet] = 1.f;
                if (z == 3 && x == 0) texel = {0.2f, 0.4f, 0.4f};
                if (z == 3 && x == 1) texel = {0, 0, 0};
                w.insert(w.end(), texel.begin(), texel.end());
            }
        }
        d->SetAlphamaps(4, 4, w);
        return d;
    }
    Terrain* Make(float dropBelow = -1e9f) {
        GameObject* go = GameObject::Create("Land");
        go->transform()->SetPosition({-50, 2, -50});
        return go->AddComponent<Terrain>([&](Terrain& t) {
            t.chunkCells = 4;
            t.dropBelow = dropBelow;
            t.SetTerrainData(Data());
        });
    }
};

struct DominantCase {
    const char* name;
    float x, z;  // world
    int layer;
};

const DominantCase kDominant[] = {
    {"meadowJustBeforeTheBeach", -0.01f, -40, kMeadow},
    {"beachJustPastItsBorder", 0.01f, -40, kBeach},
    {"beachJustBeforeTheStreet", 24.99f, -40, kBeach},
    {"streetJustPastItsBorder", 25.01f, -40, kStreet},
    {"streetOnTheFarEdge", 50.f, -40, kStreet},
    {"beyondTheLowEdgeTakesTheEdgeTexel", -80.f, -40, kMeadow},
    {"beyondTheHighEdgeTakesTheEdgeTexel", 90.f, 10, kStreet},
    {"aTieGoesToTheFirstLayer", -40.f, 40, kBeach},
    {"noWeightAtAllIsLayerZero", -20.f, 40, kMeadow},
    {"theRowBelowTheFarBorderIsStillMeadow", -40.f, 24.99f, kMeadow},
};

class TerrainDominantTest : public TerrainTest, public testing::WithParamInterface<DominantCase> {};

TEST_P(TerrainDominantTest, theDominantLayerChangesExactlyAtTheTexelBorders) {
    Terrain* t = Make();
    const DominantCase& c = GetParam();
    EXPECT_EQ(t->GetDominantLayer({c.x, 0, c.z}), c.layer);
    EXPECT_EQ(t->GetDominantLayerName({c.x, 0, c.z}), t->terrainData()->layers()[c.layer].name);
}

INSTANTIATE_TEST_SUITE_P(Table, TerrainDominantTest, testing::ValuesIn(kDominant),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerrainTest, theColliderIsTheSurfaceTheHeightQueryDescribes) {
    Terrain* t = Make();
    ASSERT_NE(t->collider(), nullptr);
    for (Vector3 p : {Vector3(-50, 0, -50), Vector3(-33.3f, 0, 12.7f), Vector3(7.5f, 0, -21.f), Vector3(49, 0, 49)}) {
        auto hit = Physics::Raycast(p + Vector3(0, 200, 0), Vector3::down, 400.f);
        ASSERT_TRUE(hit) << p.x << ", " << p.z;
        EXPECT_NEAR(hit->point.y, t->SampleHeight(p), 1e-3f);
        EXPECT_NEAR(hit->point.y, 2.f + (p.x + 50.f) * 0.5f, 1e-3f);
        EXPECT_EQ(hit->collider->GetComponent<Terrain>(), t);
        EXPECT_NEAR(hit->textureCoord.x, (p.x + 50.f) / 100.f, 1e-3f);
    }
    EXPECT_EQ(Terrain::At({0, 0, 0}), t);
    EXPECT_EQ(Terrain::At({60, 0, 0}), nullptr);
}

TEST_F(TerrainTest, cellsWhollyBelowTheDropAreNeitherDrawnNorSolid) {
    // Heights above the origin: 0 at the low edge to 50 at the high; drop below 12 m.
    Terrain* t = Make(12.f);
    EXPECT_FALSE(Physics::Raycast({-45, 100, 0}, Vector3::down, 400.f)) << "the low cells are gone";
    EXPECT_TRUE(Physics::Raycast({-25, 100, 0}, Vector3::down, 400.f)) << "a cell with a corner above stays";
    int vertices = 0;
    for (int i = 0; i < t->transform()->childCount(); ++i)
        vertices += t->transform()->GetChild(i)->GetComponent<MeshFilter>()->sharedMesh()->vertexCount();
    EXPECT_EQ(vertices, (10 - 2) * 10 * 4) << "two of ten columns left out, four corners a cell";
    EXPECT_EQ(t->chunkCount(), 9);
    t->chunkCells = 2;
    t->Rebuild();
    EXPECT_EQ(t->chunkCount(), 20) << "the column of empty 2 x 2 chunks is not made";
    EXPECT_EQ(t->transform()->childCount(), 20) << "the old chunks went";
}

TEST_F(TerrainTest, badGridsAndMapsAreLoggedAndTheOldOnesKept) {
    auto d = Data();
    EXPECT_FALSE(d->SetHeights(3, 3, {1, 2, 3}));
    EXPECT_EQ(d->heightCountX(), 11);
    EXPECT_FALSE(d->SetAlphamaps(2, 2, {1, 0, 0}));
    EXPECT_EQ(d->alphamapWidth(), 4);
    d->SetSize({-1, 5});
    EXPECT_EQ(d->size().x, 100.f);
    EXPECT_EQ(errors.size(), 3u);
    TerrainData empty;
    EXPECT_EQ(empty.DominantLayerAt(1, 1), -1) << "no layers";
}

}  // namespace

namespace {

// The slope of the fixture (0.5 m up per metre along x) with a ripple the 10 m samples miss:
// refined along the 12 m line, the cells from x 20 to 30 local (heights 10..15) follow it.
float Rippled(float x, float z) { return x * 0.5f + 1.5f * std::sin(x * 0.9f) * std::sin(z * 0.7f); }

TEST_F(TerrainTest, refinedCellsFollowTheFineHeightAndMeetTheirNeighboursWithoutCracks) {
    GameObject* go = GameObject::Create("Coast");
    go->transform()->SetPosition({-50, 2, -50});
    auto* t = go->AddComponent<Terrain>([](Terrain& k) {
        k.refinement = Terrain::Refinement{12.f, 1.f, 5, Rippled};
        k.SetTerrainData(Data());
    });
    // An inner point of a split cell's grid (cell size 10 m, split 5: every 2 m).
    const Vector3 inner(-50 + 24.f, 0, -50 + 36.f);
    EXPECT_NEAR(t->SampleHeight(inner), 2.f + Rippled(24.f, 36.f), 1e-3f);
    for (Vector3 p : {inner, Vector3(-50 + 25.3f, 0, -50 + 71.1f), Vector3(-50 + 20.f, 0, -50 + 55.f),
                      Vector3(-50 + 30.f, 0, -50 + 5.5f), Vector3(-50 + 60.f, 0, -50 + 60.f)}) {
        auto hit = Physics::Raycast(p + Vector3(0, 200, 0), Vector3::down, 400.f);
        ASSERT_TRUE(hit) << "a crack at " << p.x << ", " << p.z;
        EXPECT_NEAR(hit->point.y, t->SampleHeight(p), 2e-3f) << p.x << ", " << p.z;
    }
    // On a split cell's edge the height is the plain straight line between its corners.
    EXPECT_NEAR(t->SampleHeight({-50 + 20.f, 0, -50 + 55.f}), 2.f + 10.f, 1e-3f);
    // Far from the line nothing changed.
    EXPECT_NEAR(t->SampleHeight({-50 + 60.f, 0, -50 + 60.f}), 2.f + 30.f, 1e-3f);
    int vertices = 0;
    for (int i = 0; i < t->transform()->childCount(); ++i)
        vertices += t->transform()->GetChild(i)->GetComponent<MeshFilter>()->sharedMesh()->vertexCount();
    // Cells touching 11..13 m: the column from 10 to 15 m; 10 of them split 5 x 5.
    EXPECT_EQ(vertices, (90 + 10 * 25) * 4);
}

}  // namespace
