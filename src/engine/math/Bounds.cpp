/*
 * Box operations that work on corner points and convert back to centre and half-size through
 * SetMinMax. Tests count touching faces as inside or overlapping.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <utility>

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    // Sorts each axis separately, so corners given in any order yield non-negative extents.
    const Vector3 lo = Vector3::Min(min, max);
    const Vector3 hi = Vector3::Max(min, max);
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& b) {
    SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
}

void Bounds::Expand(float amount) {
    extents += Vector3::one * (amount * 0.5f);
}

void Bounds::Expand(const Vector3& amount) {
    extents += amount * 0.5f;
}

bool Bounds::Intersects(const Bounds& b) const {
    const Vector3 aLo = min(), aHi = max(), bLo = b.min(), bHi = b.max();
    return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z &&
           aHi.z >= bLo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: clip the ray's parameter range against each pair of faces.
    const Vector3 lo = min();
    const Vector3 hi = max();
    // Starting at 0 rejects boxes behind the origin and gives distance 0 from inside.
    float tNear = 0.f;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        // Avoids dividing by a near-zero component; such a ray stays inside or outside this slab
        // along its length.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;  // parallel and outside the slab
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A negative direction meets the high face first.
        if (t0 > t1) std::swap(t0, t1);
        tNear = Mathf::Max(tNear, t0);
        tFar = Mathf::Min(tFar, t1);
        if (tNear > tFar) return false;
    }
    // Measured in multiples of the direction's length: a box starting at x = 2 gives 2 for
    // direction (1, 0, 0) but 1 for (2, 0, 0).
    distance = tNear;
    return true;
}

