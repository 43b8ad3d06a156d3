#pragma once

// A collider made of a mesh's triangles. Static, it is the exact triangle surface (hits report
// the triangle, its barycentric coordinate and the texture coordinate there); as part of a
// body, or with `convex` set, it is the convex hull of the vertices. Give it a new mesh (or
// the same one after changing its vertices) with SetSharedMesh and it is rebuilt.

#include <memory>

#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const PhysicsMesh>& sharedMesh() const { return mesh_; }
    // An invalid mesh is logged and collides with nothing.
    void SetSharedMesh(std::shared_ptr<const PhysicsMesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool on);

    // World corners of triangle `index`; false when there is no such triangle.
    bool TriangleCorners(int index, Vector3 out[3]) const;
    // The texture coordinate at a barycentric point of a triangle (zero without uv).
    Vector2 TextureCoordAt(int index, Vector3 barycentric) const;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale, bool partOfBody) const override;

private:
    std::shared_ptr<const PhysicsMesh> mesh_;
    bool convex_ = false;
};
