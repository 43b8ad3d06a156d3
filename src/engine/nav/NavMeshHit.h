#pragma once

// The result of a navigation-mesh query: the point found on the mesh and the area there.

#include "engine/math/Vector3.h"

struct NavMeshHit {
    Vector3 position;   // on the mesh surface
    Vector3 normal;     // zero for SamplePosition, which finds a point, not an edge
    float distance = 0; // from the queried point, metres
    int mask = 0;       // area mask bit of the polygon there (1 << area)
    bool hit = false;
};
