#pragma once

// A path over the navigation mesh: the corner points from the start to the end (both
// included) and whether it reaches the requested end.

#include <vector>

#include "engine/math/Vector3.h"

enum class NavMeshPathStatus {
    PathComplete,  // ends at the requested point
    PathPartial,   // the requested point cannot be reached; ends as close as the mesh allows
    PathInvalid,   // no path (no mesh near the start or the end)
};

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Length of the polyline through the corners, metres.
    float Length() const {
        float d = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
        return d;
    }
};
