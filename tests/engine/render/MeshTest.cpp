#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "support/EngineFixture.h"

namespace {

struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    Vector3 size;
};

const PrimitiveCase kPrimitives[] = {
    {"cube", PrimitiveType::Cube, {1, 1, 1}},
    {"sphere", PrimitiveType::Sphere, {1, 1, 1}},
    {"capsule", PrimitiveType::Capsule, {1, 2, 1}},
    {"cylinder", PrimitiveType::Cylinder, {1, 2, 1}},
    {"plane", PrimitiveType::Plane, {10, 0, 10}},
    {"quad", PrimitiveType::Quad, {1, 1, 0}},
    {"cone", PrimitiveType::Cone, {1, 1, 1}},
};

class Primitive : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, hasItsSizeAndIsCentred) {
    auto m = Primitives::Build(GetParam().type);
    ASSERT_TRUE(m->IsValid());
    EXPECT_LT(Vector3::Distance(m->bounds().size(), GetParam().size), 1e-3f);
    EXPECT_LT(Vector3::Distance(m->bounds().center, Vector3::zero), 1e-3f);
}

// Every triangle runs clockwise seen from outside, so back-face culling keeps the outside:
// its face normal agrees with the stored normals.
TEST_P(Primitive, everyTriangleFacesOutwards) {
    auto m = Primitives::Build(GetParam().type);
    const auto& v = m->vertices();
    const auto& n = m->normals();
    const auto& t = m->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        if (face.sqrMagnitude() < 1e-12f) continue;  // a pole's sliver
        EXPECT_GT(Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Primitive, testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.name); });

class MeshEditing : public EngineFixture {};

TEST_F(MeshEditing, recalculatedNormalsPointOutOfAClockwiseTriangle) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});  // clockwise seen from -z
    m.SetTriangles({0, 1, 2});
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 3u);
    EXPECT_EQ(m.normals()[0], Vector3::back);
}

TEST_F(MeshEditing, badIndicesAreRefusedAndLogged) {
    Mesh m("broken");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    m.SetTriangles({0, 1, 7});
    EXPECT_EQ(m.triangles().size(), 3u) << "the old list stays";
    m.SetTriangles({0, 1});
    EXPECT_EQ(errors.size(), 2u);
    m.SetNormals({Vector3::up});
    EXPECT_FALSE(m.IsValid()) << "one normal for three vertices";
}

TEST_F(MeshEditing, everyChangeBumpsTheVersionAndBoundsFollowTheTriangles) {
    Mesh m;
    const auto v0 = m.version();
    m.SetVertices({{-2, 0, 0}, {0, 3, 0}, {1, 0, 5}});
    EXPECT_GT(m.version(), v0);
    m.SetTriangles({0, 1, 2});
    EXPECT_EQ(m.bounds().min(), Vector3(-2, 0, 0));
    EXPECT_EQ(m.bounds().max(), Vector3(1, 3, 5));
}

TEST_F(MeshEditing, aFiltersOwnMeshIsACopyTheSharedOneNeverSees) {
    GameObject* a = Primitives::CreatePrimitive(PrimitiveType::Cube);
    GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Cube);
    auto* fa = a->GetComponent<MeshFilter>();
    EXPECT_EQ(fa->sharedMesh(), b->GetComponent<MeshFilter>()->sharedMesh());
    Mesh* own = fa->mesh();
    EXPECT_EQ(fa->mesh(), own) << "made once";
    auto v = own->vertices();
    v[0] = {9, 9, 9};
    own->SetVertices(v);
    EXPECT_NE(b->GetComponent<MeshFilter>()->sharedMesh()->vertices()[0], Vector3(9, 9, 9));
    EXPECT_NE(own->id(), b->GetComponent<MeshFilter>()->sharedMesh()->id());
}

}  // namespace
