/*
 * Turns a shared mesh into a Bullet shape and answers lookups on its triangles. The setters only
 * mark the shape as changed; BuildShape later picks a convex hull or an exact triangle surface,
 * with the scale baked into the vertices. The lookups read the same mesh by triangle index, so an
 * index from a hit fits only the mesh that was set when the shape was built.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/app/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

namespace {

// The scaled copy of the triangles Bullet indexes into; it must live as long as the shape,
// so the shape owns it (the holder base is built first).
struct TriangleData {
    std::vector<btScalar> positions;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;

    TriangleData(const PhysicsMesh& mesh, Vector3 scale) {
        positions.reserve(mesh.vertices.size() * 3);
        for (const Vector3& v : mesh.vertices) {
            const Vector3 s = Vector3::Scale(v, scale);
            positions.insert(positions.end(), {s.x, s.y, s.z});
        }
        indices = mesh.triangles;
        btIndexedMesh part;
        // Bullet keeps raw pointers into both vectors, so neither may be resized or moved once the
        // part is added.
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(positions.data());
        part.m_vertexStride = 3 * sizeof(btScalar);
        part.m_indexType = PHY_INTEGER;
        // True only while btScalar is float, as in a single-precision Bullet build.
        part.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(part, PHY_INTEGER);
    }
};

class TriangleMeshShape final : private TriangleData, public btBvhTriangleMeshShape {
public:
    // The flags ask for quantized bounds and an immediate tree build, which reads the triangles
    // inside this constructor.
    TriangleMeshShape(const PhysicsMesh& mesh, Vector3 scale)
        : TriangleData(mesh, scale), btBvhTriangleMeshShape(&array, true, true) {}
};

}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<const PhysicsMesh> mesh) {
    mesh_ = std::move(mesh);
    // There is no test for an unchanged pointer, because the same mesh may come back with edited
    // vertices.
    ShapeChanged();
}

void MeshCollider::SetConvex(bool on) {
    convex_ = on;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale, bool partOfBody) const {
    if (!mesh_ || mesh_->vertices.empty()) return nullptr;
    if (!mesh_->IsValid()) {
        Debug::LogErrorF("MeshCollider on ", name(),
                         ": the mesh has bad triangle indices or uv; it collides with nothing");
        return nullptr;
    }
    // Bullet's triangle-tree shape is for static geometry, so body parts need a hull; a mesh
    // without triangles still has points to wrap.
    if (partOfBody || convex_ || mesh_->triangles.empty()) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : mesh_->vertices)
            hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        // The points were added with bounds updates off, so the box is computed once here.
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        return hull;
    }
    return std::make_unique<TriangleMeshShape>(*mesh_, scale);
}

bool MeshCollider::TriangleCorners(int index, Vector3 out[3]) const {
    // Triangle i owns entries 3i to 3i+2: index 2 reads 6, 7 and 8.
    if (!mesh_ || index < 0 || index >= mesh_->triangleCount()) return false;
    const Transform* t = transform();
    for (int k = 0; k < 3; ++k) {
        const int v = mesh_->triangles[static_cast<std::size_t>(index * 3 + k)];
        out[k] = t->TransformPoint(mesh_->vertices[static_cast<std::size_t>(v)]);
    }
    return true;
}

Vector2 MeshCollider::TextureCoordAt(int index, Vector3 barycentric) const {
    if (!mesh_ || mesh_->uv.empty() || index < 0 || index >= mesh_->triangleCount()) return {};
    Vector2 uv;
    for (int k = 0; k < 3; ++k) {
        const int v = mesh_->triangles[static_cast<std::size_t>(index * 3 + k)];
        // Corner k is weighted by component k: uvs (0,0), (1,0), (0,1) with weights (0.5, 0.25,
        // 0.25) give (0.25, 0.25).
        uv += mesh_->uv[static_cast<std::size_t>(v)] * barycentric[k];
    }
    return uv;
}
