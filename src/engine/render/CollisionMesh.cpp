/*
 * Builds PhysicsMesh data from render meshes or loose triangle lists and hands it to mesh
 * colliders. Both collider functions go through FromMesh, which checks the mesh and passes copies
 * to FromTriangles, where the finished result is validated once more. Failure travels back as null
 * or false before a collider is touched.
 */
#include "engine/render/CollisionMesh.h"

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/render/Mesh.h"

namespace CollisionMesh {

std::shared_ptr<PhysicsMesh> FromMesh(const Mesh& mesh) {
    if (!mesh.IsValid() || mesh.triangles().empty()) {
        Debug::LogErrorF("CollisionMesh: the mesh \"", mesh.name,
                         "\" has no triangles or bad indices; no collider is made from it");
        return nullptr;
    }
    std::vector<Vector2> uv;
    // Coordinates that do not match the vertices one to one are dropped, so the collider is still
    // made, without uv.
    if (mesh.uv().size() == mesh.vertices().size()) uv = mesh.uv();
    return FromTriangles(mesh.vertices(), mesh.triangles(), std::move(uv));
}

std::shared_ptr<PhysicsMesh> FromTriangles(std::vector<Vector3> vertices, std::vector<int> triangles,
                                           std::vector<Vector2> uv) {
    // Too few indices return null without a log entry, unlike the bad data below.
    if (triangles.size() < 3) return nullptr;
    auto pm = std::make_shared<PhysicsMesh>();
    pm->vertices = std::move(vertices);
    pm->triangles = std::move(triangles);
    pm->uv = std::move(uv);
    if (!pm->IsValid()) {
        Debug::LogError("CollisionMesh: triangles with bad indices or uv; no collider is made from them");
        return nullptr;
    }
    return pm;
}

bool Assign(MeshCollider& collider, const Mesh& mesh) {
    auto pm = FromMesh(mesh);
    if (!pm) return false;
    collider.SetSharedMesh(std::move(pm));
    return true;
}

MeshCollider* AddMeshCollider(GameObject& go, const Mesh& mesh, bool convex) {
    auto pm = FromMesh(mesh);
    if (!pm) return nullptr;
    // The triangles are ready before the component is added, so a bad mesh leaves no empty
    // collider on `go`. The callback moves `pm` out and can therefore serve one component.
    return go.AddComponent<MeshCollider>([&](MeshCollider& c) {
        c.SetConvex(convex);
        c.SetSharedMesh(std::move(pm));
    });
}

}  // namespace CollisionMesh
