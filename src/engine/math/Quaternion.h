#pragma once

// A rotation in the left-handed, Y-up, Z-forward world. Angles are degrees; a positive angle
// turns clockwise looking along the axis. Euler angles apply roll (z), then pitch (x), then
// yaw (y): Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward),
// and eulerAngles() reads them back in 0..360.

#include "engine/math/Vector3.h"

struct Quaternion {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 1.f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // A zero axis gives identity.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // Shortest turn taking direction from onto direction to (180 degrees about some
    // perpendicular axis when they are opposite; identity when either is zero).
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
    // A zero forward gives identity; a forward parallel to up still gives a valid rotation
    // (the shortest turn from world forward).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // Spherical blend along the shorter arc; t clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear blend along the shorter arc; t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta; lands exactly on to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);
    static Quaternion Inverse(const Quaternion& q);
    // Angle in degrees (0..180) between the two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Unit quaternion; a (near) zero one becomes identity.
    static Quaternion Normalize(const Quaternion& q);

    // Euler angles in degrees, each in [0, 360). At pitch +-90 the roll reads 0.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    // Angle in degrees (0..360) and unit axis; identity gives 0 and the x axis.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Rotation that turns world forward to `view` with up as close to `up` as possible.
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up) {
        *this = LookRotation(view, up);
    }
    void SetFromToRotation(const Vector3& from, const Vector3& to) {
        *this = FromToRotation(from, to);
    }

    // Applies b first, then this.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    Vector3 operator*(const Vector3& v) const;
    // Same rotation within about 0.16 degrees (q and -q count as the same rotation).
    bool operator==(const Quaternion& o) const;
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

inline constexpr Quaternion Quaternion::identity{0.f, 0.f, 0.f, 1.f};
