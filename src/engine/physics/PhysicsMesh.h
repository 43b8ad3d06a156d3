#pragma once

// Triangles for a MeshCollider: positions, three indices per triangle and, optionally, one
// texture coordinate per vertex (hits on the mesh report it). `content/` converts its render
// meshes into this; physics never reads render data.

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct PhysicsMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;  // empty or one per vertex

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Indices in range, a whole number of triangles, uv empty or one per vertex.
    bool IsValid() const;
};
