/*
 * Four-float value type with component-wise arithmetic, defined entirely inline. The w component
 * counts like the others in lengths, dot products, distances and equality, so a point with w = 1
 * is longer than its xyz part. Compound assignments, interpolation and the length-based helpers
 * are built from the basic operators, so a change to one of those reaches them too.
 */
#pragma once

// A 4-component vector: homogeneous points (w = 1) and directions (w = 0) for Matrix4x4,
// shader parameters, tangents with handedness in w.

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct Vector4 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 0.f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Leaves w at 0, so a point needs the four-argument form or an explicit w.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.f) {}
    // A Vector3 with the given w (0 by default: a direction).
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Only declared here because the type is still incomplete inside its own body; the values
    // follow the struct.
    static const Vector4 zero;
    static const Vector4 one;

    // Drops w without dividing by it: (2,4,6,2) gives (2,4,6), not (1,2,3).
    constexpr Vector3 xyz() const { return {x, y, z}; }
    constexpr Vector2 xy() const { return {x, y}; }

    // There is no range check: an index other than 0, 1 or 2 reaches w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr Vector4 operator+(const Vector4& o) const {
        return {x + o.x, y + o.y, z + o.z, w + o.w};
    }
    constexpr Vector4 operator-(const Vector4& o) const {
        return {x - o.x, y - o.y, z - o.z, w - o.w};
    }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // A zero s is not caught and yields infinities or NaN.
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    // The sum is complete before it is assigned, so v += v works.
    Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    Vector4& operator*=(float s) { return *this = *this * s; }
    Vector4& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector4& o) const {
        // Differences count together: 0.000005 in one component squares to 2.5e-11 and is equal,
        // 0.001 is not. Closeness does not chain, so a == b and b == c do not imply a == c. A NaN
        // component makes a vector unequal even to itself.
        return (*this - o).sqrMagnitude() < 1e-10f;
    }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector; a (near) zero vector stays zero.
    Vector4 normalized() const {
        const float m = magnitude();
        // The cutoff is a length of 1e-5; the zero result lets callers detect a missing direction.
        return m > 1e-5f ? *this / m : Vector4{};
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        // t outside 0..1 extrapolates: 1.5 between 0 and 10 gives 15. At t = 1 rounding can leave
        // the result slightly off b.
        return a + (b - a) * t;
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps by at most maxDistanceDelta and lands exactly on target.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target,
                               float maxDistanceDelta) {
        const Vector4 d = target - current;
        const float dist = d.magnitude();
        // Returning target itself avoids rounding at the end, and the zero test guards the
        // division when the step is negative.
        if (dist <= maxDistanceDelta || dist == 0.f) return target;
        return current + d / dist * maxDistanceDelta;
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        // The result may match neither input: (1,5,0,0) and (3,2,0,0) give (1,2,0,0).
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                Mathf::Max(a.w, b.w)};
    }
    // Component-wise product.
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 ClampMagnitude(const Vector4& v, float maxLength) {
        const float sq = v.sqrMagnitude();
        // Comparing squares spares the root for vectors already short enough. Otherwise (3,4,0,0)
        // limited to 2.5 becomes (1.5,2,0,0).
        if (sq <= maxLength * maxLength) return v;
        return v / std::sqrt(sq) * maxLength;
    }
    static Vector4 Project(const Vector4& a, const Vector4& b) {
        const float sq = b.sqrMagnitude();
        // Dividing by the squared length lets b have any length; a near-zero b gives zero instead
        // of a division by almost nothing.
        return sq < 1e-15f ? Vector4{} : b * (Dot(a, b) / sq);
    }
};

constexpr Vector4 operator*(float s, const Vector4& v) {
    return v * s;
}

// Being inline, these can be defined in a header included by many source files.
inline constexpr Vector4 Vector4::zero{0.f, 0.f, 0.f, 0.f};
inline constexpr Vector4 Vector4::one{1.f, 1.f, 1.f, 1.f};
