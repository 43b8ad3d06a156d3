#pragma once

// Render meshes as collision triangles: what a MeshCollider takes from a mesh someone can
// see (a detached wheel colliding with its own rim, a dented body put back on its collider,
// merged world geometry). Positions, triangles and texture coordinates are copied, so the
// collider keeps its shape when the render mesh is later deformed; call again to follow it.

#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class GameObject;
class Mesh;
class MeshCollider;
struct PhysicsMesh;

namespace CollisionMesh {

// The mesh's triangles with its uv (when it has one per vertex); null, and one logged
// error, when the mesh has no triangles or bad indices.
std::shared_ptr<PhysicsMesh> FromMesh(const Mesh& mesh);
// Gathered triangles (three indices each); null when there are none. Takes the lists.
std::shared_ptr<PhysicsMesh> FromTriangles(std::vector<Vector3> vertices, std::vector<int> triangles,
                                           std::vector<Vector2> uv = {});
// Gives `collider` the mesh's triangles; false (and the collider left as it was) when the
// mesh cannot be used.
bool Assign(MeshCollider& collider, const Mesh& mesh);
// A mesh collider on `go` shaped like `mesh`, convex when asked (a part of a body always
// collides as its hull); null when the mesh cannot be used.
MeshCollider* AddMeshCollider(GameObject& go, const Mesh& mesh, bool convex);

}  // namespace CollisionMesh
