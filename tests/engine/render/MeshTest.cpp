/*
 * Checks mesh geometry and the world boxes derived from it. The built shapes run through tables of
 * cases that compare size, centre, vertex counts and winding with known values, while the editing
 * tests cover refused input, version bumps and the copy a filter makes before its mesh is changed.
 * The last table changes a cube's pose or mesh between two reads of its renderer's bounds and
 * compares the second with a box worked out independently.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "support/EngineFixture.h"

namespace {

// size is the full width of the bounds on each axis, not the half extents; a flat shape has 0 on
// its thin axis.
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
        // The cross product of two edges gives the face normal, and its sign depends on the order
        // of the corners, so a triangle wound the wrong way yields a negative dot product below.
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // The cross product's length is twice the triangle's area, so this skips triangles whose
        // normal is too short to have a reliable direction.
        if (face.sqrMagnitude() < 1e-12f) continue;  // a pole's sliver
        // On a curved surface the three corner normals differ, so their sum stands for the
        // triangle as a whole.
        EXPECT_GT(Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0) << "triangle " << i / 3;
    }
}

// The name becomes the end of the test's name, so each entry needs a unique one made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, Primitive, testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.name); });

class MeshEditing : public EngineFixture {};

TEST_F(MeshEditing, recalculatedNormalsPointOutOfAClockwiseTriangle) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});  // clockwise seen from -z
    m.SetTriangles({0, 1, 2});
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 3u);
    // The edges from the first corner are (0,1,0) and (1,0,0); their cross product is (0,0,-1),
    // which is back.
    EXPECT_EQ(m.normals()[0], Vector3::back);
}

TEST_F(MeshEditing, badIndicesAreRefusedAndLogged) {
    Mesh m("broken");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    // Index 7 is out of range for three vertices. The next call fails for another reason: two
    // indices don't make a whole triangle. Each refusal logs one error, hence the two.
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
    // Nothing calls RecalculateBounds here; the box is already the per-axis minimum and maximum of
    // the three vertices.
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
    // auto takes a copy of the list, so the edit reaches the mesh only through SetVertices.
    auto v = own->vertices();
    v[0] = {9, 9, 9};
    own->SetVertices(v);
    EXPECT_NE(b->GetComponent<MeshFilter>()->sharedMesh()->vertices()[0], Vector3(9, 9, 9));
    EXPECT_NE(own->id(), b->GetComponent<MeshFilter>()->sharedMesh()->id());
}

TEST_F(MeshEditing, aCopiedObjectDentsItsOwnMeshNotTheOriginals) {
    GameObject* a = Primitives::CreatePrimitive(PrimitiveType::Cube);
    // Asking for mesh() before Instantiate gives the source its own mesh first, so the clone
    // starts from an object that no longer uses the common cube.
    Mesh* own = a->GetComponent<MeshFilter>()->mesh();
    GameObject* b = Object::Instantiate(a, Vector3::zero, Quaternion::identity);
    Mesh* copy = b->GetComponent<MeshFilter>()->mesh();
    ASSERT_NE(copy, own);
    auto v = copy->vertices();
    v[0] = {9, 9, 9};
    copy->SetVertices(v);
    EXPECT_NE(own->vertices()[0], Vector3(9, 9, 9));
}

struct GridBoxCase {
    const char* name;
    Vector3 size;
    int divisions;
    int vertices;
};

// Each face has its own (n+1) x (n+1) vertices, so the expected count is 6(n+1)^2: 8 divisions
// give 6 x 81 = 486, and 25 give 6 x 676 = 4056. Zero counts as one.
const GridBoxCase kGridBoxes[] = {
    {"oneQuadAFaceLikeACube", {1, 1, 1}, 1, 24},
    {"aPanelInEightsHasAFewHundred", {1.7f, 0.4f, 2.f}, 8, 486},
    {"aBodyShellForTheBench", {1.8f, 0.6f, 4.5f}, 25, 4056},
    {"zeroDivisionsMakeOne", {2, 1, 3}, 0, 24},
};

TEST(GridBoxAxes, eachAxisTakesItsOwnCount) {
    // 4 x 1 x 2: the x faces are 2x3 vertices, the y faces 3x5, the z faces 5x2.
    auto m = Primitives::GridBox({2.f, 0.5f, 1.f}, 4, 1, 2);
    ASSERT_TRUE(m->IsValid());
    EXPECT_EQ(m->vertexCount(), 2 * (2 * 3 + 3 * 5 + 5 * 2));
    // Two faces per axis, six indices per quad: 12 x (2 + 8 + 4) = 168 indices, or 56 triangles.
    EXPECT_EQ(static_cast<int>(m->triangles().size()), 2 * 6 * (1 * 2 + 2 * 4 + 4 * 1));
    EXPECT_LT(Vector3::Distance(m->bounds().size(), Vector3(2.f, 0.5f, 1.f)), 1e-5f);
}

class GridBox : public testing::TestWithParam<GridBoxCase> {};

TEST_P(GridBox, hasItsSizeAndGridAndFacesOutwards) {
    const GridBoxCase& c = GetParam();
    auto m = Primitives::GridBox(c.size, c.divisions);
    ASSERT_TRUE(m->IsValid());
    EXPECT_EQ(m->vertexCount(), c.vertices);
    EXPECT_LT(Vector3::Distance(m->bounds().size(), c.size), 1e-4f);
    EXPECT_LT(Vector3::Distance(m->bounds().center, Vector3::zero), 1e-4f);
    const auto& v = m->vertices();
    const auto& n = m->normals();
    const auto& t = m->triangles();
    // Mirrors the clamp expected of GridBox, so the zero case is checked against one quad a face.
    const int n1 = std::max(1, c.divisions);
    EXPECT_EQ(static_cast<int>(t.size()), 6 * n1 * n1 * 6);
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // A box face is flat, so one corner's normal is enough here, unlike on the rounded shapes.
        ASSERT_GT(Vector3::Dot(face, n[t[i]]), 0) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GridBox, testing::ValuesIn(kGridBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

// A renderer keeps its world box between frames; every kind of change to what it is made of
// must still show in the next box.
struct BoundsChangeCase {
    const char* name;
    // Runs between the two reads of the bounds. A plain function pointer is enough because the
    // lambdas capture nothing.
    void (*change)(GameObject* cube, GameObject* parent, GameObject* other);
};

const BoundsChangeCase kBoundsChanges[] = {
    {"ownMove", [](GameObject* c, GameObject*, GameObject*) { c->transform()->SetLocalPosition({1, 2, 3}); }},
    {"ownTurn",
     [](GameObject* c, GameObject*, GameObject*) {
         c->transform()->SetLocalRotation(Quaternion::Euler(0, 45, 30));
     }},
    {"parentScaled",
     [](GameObject*, GameObject* p, GameObject*) { p->transform()->SetLocalScale({2, 3, 1}); }},
    {"reparentedKeepingLocalPose",
     [](GameObject* c, GameObject*, GameObject* o) { c->transform()->SetParent(o->transform(), false); }},
    {"meshBoundsSet",
     [](GameObject* c, GameObject*, GameObject*) {
         // mesh() gives this cube its own copy, so the edit doesn't reach the mesh other cubes
         // share.
         c->GetComponent<MeshFilter>()->mesh()->SetBounds(Bounds({0, 1, 0}, {4, 4, 4}));
     }},
    {"meshVerticesEdited",
     [](GameObject* c, GameObject*, GameObject*) {
         Mesh* m = c->GetComponent<MeshFilter>()->mesh();
         auto v = m->vertices();
         // Pulls one corner out, so the local box grows from -0.5..0.5 to -0.5..5 on each axis.
         v[0] = {5, 5, 5};
         m->SetVertices(v);
         m->RecalculateBounds();
     }},
    {"meshSwapped",
     [](GameObject* c, GameObject*, GameObject*) {
         c->GetComponent<MeshFilter>()->SetMesh(Primitives::Build(PrimitiveType::Capsule));
     }},
    {"filterRemoved",
     [](GameObject* c, GameObject*, GameObject*) {
         // Must take effect at once, because the bounds are read again right after this returns.
         GameObject::DestroyImmediate(c->GetComponent<MeshFilter>());
     }},
};

// Takes the parameter through WithParamInterface because EngineFixture already brings in
// testing::Test; TestWithParam would add a second one.
class RendererBounds : public EngineFixture, public testing::WithParamInterface<BoundsChangeCase> {};

TEST_P(RendererBounds, followEveryChangeOfMeshOrPose) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({0, 0, 10});
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({-7, 1, 0});
    other->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* cube = Primitives::CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->SetParent(parent->transform(), false);
    auto* r = cube->GetComponent<MeshRenderer>();
    // This read matters: it gives the renderer a box to keep, so a missed change would show up as
    // a stale result later.
    const Bounds before = r->bounds();
    EXPECT_EQ(r->bounds().center, before.center) << "asked twice";
    GetParam().change(cube, parent, other);
    const Bounds after = r->bounds();
    // What a renderer made just now from the same object says.
    Bounds want;
    // Without a filter the expected box sits at the object's position with default extents.
    want.center = cube->transform()->position();
    if (auto* f = cube->GetComponent<MeshFilter>()) {
        const Bounds local = f->sharedMeshView()->bounds();
        const Matrix4x4 m = cube->transform()->localToWorldMatrix();
        want.center = m.MultiplyPoint3x4(local.center);
        for (int row = 0; row < 3; ++row) {
            // Absolute values keep the terms of a turned box from cancelling, giving the smallest
            // axis-aligned box around it. With the parent scaled by (2,3,1), half extents of 0.5
            // become (1, 1.5, 0.5).
            want.extents[row] = std::fabs(m(row, 0)) * local.extents.x +
                                std::fabs(m(row, 1)) * local.extents.y +
                                std::fabs(m(row, 2)) * local.extents.z;
        }
    }
    EXPECT_EQ(after.center, want.center);
    EXPECT_EQ(after.extents, want.extents);
    // Either part may change alone: a turn or a scale about the cube's centre leaves the centre at
    // (0,0,10) and alters just the extents. Without this check, a change that did nothing would
    // pass.
    const bool moved = after.center != before.center || after.extents != before.extents;
    EXPECT_TRUE(moved) << "the change should have moved the box";
}

INSTANTIATE_TEST_SUITE_P(Table, RendererBounds, testing::ValuesIn(kBoundsChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
