#pragma once

// One piece of geometry handed to a bake: triangles in world space and the navigation area
// they get. Static colliders and NavMeshGeometry become these; tests and tools may make them
// directly.

#include <vector>

#include "engine/math/Vector3.h"

struct NavMeshBuildSource {
    std::vector<Vector3> vertices;  // world space
    std::vector<int> triangles;     // three vertex indices per triangle
    int area = 0;                   // NavMesh area index; the Not Walkable area blocks only
};
