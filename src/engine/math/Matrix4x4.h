#pragma once

// A 4x4 transform, column-major (m[col * 4 + row]) as GL expects. Points are columns:
// M * p. View space is left-handed like the world: the camera looks down view-space +Z,
// +X right, +Y up. Perspective and Ortho map that onto GL clip space (x, y, z in -w..w),
// so a point in front of the camera (view z between near and far) lands inside the clip volume.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

struct Matrix4x4 {
    float m[16] = {0.f};

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
            c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    // Left-handed perspective: vertical field of view in degrees, view +Z in front. near maps
    // to clip z = -w and far to +w.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // Left-handed orthographic box: view z = near maps to -1, far to +1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // Object-to-world matrix of something at `from` looking at `to` (its inverse is the view
    // matrix of a camera placed there).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to,
                            const Vector3& up = Vector3::up);
    // World-to-view matrix of a camera with this pose (the inverse of its rigid transform).
    static Matrix4x4 View(const Vector3& cameraPos, const Quaternion& cameraRot);

    // General inverse; a singular matrix gives zero.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;

    Matrix4x4 operator*(const Matrix4x4& b) const;
    Vector4 operator*(const Vector4& v) const;
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }

    // Full transform with perspective divide.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform (ignores the bottom row): faster, for non-projective matrices.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Direction: upper 3x3 only, no translation.
    Vector3 MultiplyVector(const Vector3& v) const;

    Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    void SetColumn(int i, const Vector4& c);
    Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    void SetRow(int i, const Vector4& r);

    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation of a TRS matrix, scale removed (a mirrored matrix reports the mirror in x).
    Quaternion rotation() const;
    // Column lengths of the upper 3x3; x is negative when the matrix mirrors.
    Vector3 lossyScale() const;
};

inline constexpr Matrix4x4 Matrix4x4::identity{
    {1.f, 0.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 1.f, 0.f}, {0.f, 0.f, 0.f, 1.f}};
inline constexpr Matrix4x4 Matrix4x4::zero{};
