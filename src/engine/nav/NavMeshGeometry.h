#pragma once

// Geometry that only the navigation bake sees: a walkable surface with no collider (a painted
// path, a pavement drawn as part of a bigger mesh), or, with another area, ground the agents
// must treat differently. Triangles are in the object's local space.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsMesh.h"

class NavMeshGeometry final : public Behaviour {
public:
    std::shared_ptr<const PhysicsMesh> mesh;
    int area = NavMesh::kWalkableArea;

    // A flat rectangle of `size` (x by z) centred on the object, facing up.
    void SetQuad(float sizeX, float sizeZ);
};
