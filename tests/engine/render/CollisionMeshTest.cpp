/*
 * Builds colliders from meshes and checks, with rays and a falling body, that physics meets the
 * surface the mesh describes. A collider takes its shape when a mesh is assigned, so later edits
 * to the vertices reach it through another assign. A mesh without triangles is refused, and a
 * collider that already has a shape keeps it.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace {

class CollisionMeshTest : public PhysicsFixture {
protected:
    // A 2 x 2 square at height 1, facing up, with uv running 0..1 over it.
    static Mesh Square() {
        Mesh m("Square");
        m.SetVertices({{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}});
        m.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        m.SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }
};

TEST_F(CollisionMeshTest, aStaticColliderIsTheMeshSurfaceAndHitsReadItsUv) {
    GameObject* floor = GameObject::Create("Floor");
    ASSERT_NE(CollisionMesh::AddMeshCollider(*floor, Square(), false), nullptr);
    // The ray comes down at x 0.5, z -0.5, so u is (0.5 + 1) / 2 = 0.75 and v is (-0.5 + 1) / 2 =
    // 0.25. The two differ, so swapped axes would show.
    auto hit = Physics::Raycast({0.5f, 5, -0.5f}, Vector3::down, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.f, 1e-4f);
    EXPECT_GE(hit->triangleIndex, 0);
    EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-3f);
    EXPECT_NEAR(hit->textureCoord.y, 0.25f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({1.5f, 5, 0}, Vector3::down, 10.f)) << "nothing beyond the mesh's edge";
}

TEST_F(CollisionMeshTest, aConvexColliderOnABodyRestsOnItsHull) {
    Ground();
    GameObject* wheel = GameObject::Create("Detached Wheel");
    wheel->transform()->SetPosition({0, 2, 0});
    auto sphere = Primitives::GetMesh(PrimitiveType::Sphere);  // radius 0.5
    ASSERT_NE(CollisionMesh::AddMeshCollider(*wheel, *sphere, true), nullptr);
    wheel->AddComponent<Rigidbody>();
    // Enough steps to fall from 2 and settle; the centre then rests one radius above the ground.
    StepFixed(150);
    EXPECT_NEAR(wheel->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(CollisionMeshTest, theColliderKeepsItsShapeUntilTheDentedMeshIsAssignedAgain) {
    Mesh m = Square();
    GameObject* go = GameObject::Create("Panel");
    MeshCollider* c = CollisionMesh::AddMeshCollider(*go, m, false);
    ASSERT_NE(c, nullptr);
    auto v = m.vertices();
    for (Vector3& p : v) p.y = 0.5f;  // dented down
    m.SetVertices(v);
    // The vertices now lie at 0.5, yet the ray must still stop at 1, because nothing has been
    // assigned since the edit.
    auto hit = Physics::Raycast({0, 5, 0}, Vector3::down, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.f, 1e-4f);
    ASSERT_TRUE(CollisionMesh::Assign(*c, m));
    hit = Physics::Raycast({0, 5, 0}, Vector3::down, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
}

TEST_F(CollisionMeshTest, aMeshWithoutTrianglesMakesNoColliderAndSaysSoOnce) {
    Mesh points("Points");
    points.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    GameObject* go = GameObject::Create("Thing");
    EXPECT_EQ(CollisionMesh::AddMeshCollider(*go, points, true), nullptr);
    EXPECT_EQ(go->GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(errors.size(), 1u);

    MeshCollider* c = CollisionMesh::AddMeshCollider(*go, Square(), false);
    ASSERT_NE(c, nullptr);
    // Held so that the check after the failed assign compares against the very mesh used before
    // it.
    const auto kept = c->sharedMesh();
    EXPECT_FALSE(CollisionMesh::Assign(*c, points));
    EXPECT_EQ(c->sharedMesh(), kept) << "a failed assign leaves the old shape";
    EXPECT_EQ(CollisionMesh::FromTriangles({}, {}), nullptr);
}

}  // namespace
