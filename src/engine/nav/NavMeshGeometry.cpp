/*
 * Builds a new quad instead of editing the shared mesh.
 */
#include "engine/nav/NavMeshGeometry.h"

void NavMeshGeometry::SetQuad(float sizeX, float sizeZ) {
    auto m = std::make_shared<PhysicsMesh>();
    const float x = sizeX * 0.5f, z = sizeZ * 0.5f;
    m->vertices = {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}};
    // This winding gives +Y normals for positive sizes.
    m->triangles = {0, 1, 2, 0, 2, 3};
    mesh = std::move(m);
}
