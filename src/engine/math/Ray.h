#pragma once

// A half-line from origin along a unit direction: camera picks and physics casts.

#include "engine/math/Vector3.h"

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;  // unit length (zero if built from a zero vector)

    constexpr Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    // The point `distance` along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
