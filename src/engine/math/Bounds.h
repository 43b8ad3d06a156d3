#pragma once

// An axis-aligned box given by its centre and half-size: renderer and collider bounds,
// trigger volumes, spawn areas.

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size; never negative after SetMinMax/Encapsulate

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center_, const Vector3& size)
        : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.f; }
    void SetSize(const Vector3& s) { extents = s * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Inside or on the surface.
    bool Contains(const Vector3& p) const;
    // Grows to include the point / the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& b);
    // Grows the size by amount on every axis (extents by half of it).
    void Expand(float amount);
    void Expand(const Vector3& amount);
    // True when the boxes touch or overlap.
    bool Intersects(const Bounds& b) const;
    // True when the ray hits the box; distance is along the ray to the entry point, 0 when
    // the origin is inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float d;
        return IntersectRay(ray, d);
    }
    // The point of the box nearest p (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const {
        const Vector3 lo = min();
        const Vector3 hi = max();
        return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
    }
    // Squared distance from p to the box; 0 when inside. Culling asks it of every moving
    // renderer a frame, so it is inline.
    float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

    constexpr bool operator==(const Bounds& o) const {
        return center == o.center && extents == o.extents;
    }
    constexpr bool operator!=(const Bounds& o) const { return !(*this == o); }
};
