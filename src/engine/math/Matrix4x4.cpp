#include "engine/math/Matrix4x4.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

// The twelve 2x2 minors of the column pairs (0,1) and (2,3) that both the determinant and the
// inverse are built from.
struct Minors {
    float b00, b01, b02, b03, b04, b05, b06, b07, b08, b09, b10, b11;

    explicit Minors(const float* a)
        : b00(a[0] * a[5] - a[1] * a[4]),
          b01(a[0] * a[6] - a[2] * a[4]),
          b02(a[0] * a[7] - a[3] * a[4]),
          b03(a[1] * a[6] - a[2] * a[5]),
          b04(a[1] * a[7] - a[3] * a[5]),
          b05(a[2] * a[7] - a[3] * a[6]),
          b06(a[8] * a[13] - a[9] * a[12]),
          b07(a[8] * a[14] - a[10] * a[12]),
          b08(a[8] * a[15] - a[11] * a[12]),
          b09(a[9] * a[14] - a[10] * a[13]),
          b10(a[9] * a[15] - a[11] * a[13]),
          b11(a[10] * a[15] - a[11] * a[14]) {}

    float Determinant() const {
        return b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;
    }
};

}  // namespace

namespace {

// The rotation of `rot` (normalised first) with its columns scaled by `s` and `pos` in the
// last column, written element by element: the same products and sums as building the
// rotation and scaling it afterwards, so the bits are the same. Every transform that moves
// builds one a frame, so it skips the copy of the identity and the second pass.
Matrix4x4 ScaledRotation(const Quaternion& rot, const Vector3& s, const Vector3& pos) {
    const Quaternion q = rot.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    float* m = r.m;  // m[col * 4 + row]
    m[0] = (1.f - 2.f * (yy + zz)) * s.x;
    m[1] = (2.f * (xy + wz)) * s.x;
    m[2] = (2.f * (xz - wy)) * s.x;
    m[4] = (2.f * (xy - wz)) * s.y;
    m[5] = (1.f - 2.f * (xx + zz)) * s.y;
    m[6] = (2.f * (yz + wx)) * s.y;
    m[8] = (2.f * (xz + wy)) * s.z;
    m[9] = (2.f * (yz - wx)) * s.z;
    m[10] = (1.f - 2.f * (xx + yy)) * s.z;
    m[12] = pos.x;
    m[13] = pos.y;
    m[14] = pos.z;
    m[15] = 1.f;
    return r;
}

}  // namespace

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rot) {
    const Quaternion q = rot.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = identity;
    r(0, 0) = 1.f - 2.f * (yy + zz);
    r(0, 1) = 2.f * (xy - wz);
    r(0, 2) = 2.f * (xz + wy);
    r(1, 0) = 2.f * (xy + wz);
    r(1, 1) = 1.f - 2.f * (xx + zz);
    r(1, 2) = 2.f * (yz - wx);
    r(2, 0) = 2.f * (xz - wy);
    r(2, 1) = 2.f * (yz + wx);
    r(2, 2) = 1.f - 2.f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r = identity;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r = identity;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    return ScaledRotation(rot, scale, pos);
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    const float f = 1.f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    const float depth = zFar - zNear;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = -2.f * zFar * zNear / depth;
    r(3, 2) = 1.f;  // clip w = view z: positive in front of the camera
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r = identity;
    r(0, 0) = 2.f / (right - left);
    r(1, 1) = 2.f / (top - bottom);
    r(2, 2) = 2.f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::View(const Vector3& cameraPos, const Quaternion& cameraRot) {
    // Inverse of a rigid transform: rotate by the inverse, then undo the translation.
    Matrix4x4 r = Rotate(Quaternion::Inverse(cameraRot));
    const Vector3 t = r.MultiplyVector(-cameraPos);
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

// Each element is 0 + a(row, 0) b(0, col) + ... + a(row, 3) b(3, col), summed in that order.
// With SSE a column of four rows is worked at once: the same single-precision products and
// sums, in the same order, so the bits are those of the element-by-element loop.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128 a0 = _mm_loadu_ps(&m[0]), a1 = _mm_loadu_ps(&m[4]);
    const __m128 a2 = _mm_loadu_ps(&m[8]), a3 = _mm_loadu_ps(&m[12]);
    // Each column of b is loaded once and its four entries spread across the lanes by a
    // shuffle: the same values the single-float broadcasts gave, so the same sums.
    auto column = [&](int col) {
        const __m128i c = _mm_castps_si128(_mm_loadu_ps(&b.m[col * 4]));
        __m128 s = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(a0, _mm_castsi128_ps(_mm_shuffle_epi32(c, 0x00))));
        s = _mm_add_ps(s, _mm_mul_ps(a1, _mm_castsi128_ps(_mm_shuffle_epi32(c, 0x55))));
        s = _mm_add_ps(s, _mm_mul_ps(a2, _mm_castsi128_ps(_mm_shuffle_epi32(c, 0xAA))));
        s = _mm_add_ps(s, _mm_mul_ps(a3, _mm_castsi128_ps(_mm_shuffle_epi32(c, 0xFF))));
        _mm_storeu_ps(&r.m[col * 4], s);
    };
    column(0);
    column(1);
    column(2);
    column(3);
#else
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.f;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * b(k, col);
            r(row, col) = s;
        }
    }
#endif
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    Vector4 r;
    for (int row = 0; row < 4; ++row) {
        r[row] = (*this)(row, 0) * v.x + (*this)(row, 1) * v.y + (*this)(row, 2) * v.z +
                 (*this)(row, 3) * v.w;
    }
    return r;
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(m[i] - o.m[i]) > 1e-5f) return false;
    }
    return true;
}

bool Matrix4x4::isIdentity() const {
    return *this == identity;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
    }
    return r;
}

float Matrix4x4::determinant() const {
    return Minors(m).Determinant();
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion by 2x2 sub-determinants of the column pairs.
    const float* a = m;
    const Minors mi(a);
    const auto [b00, b01, b02, b03, b04, b05, b06, b07, b08, b09, b10, b11] = mi;
    const float det = mi.Determinant();
    if (std::fabs(det) < 1e-30f) return zero;
    const float inv = 1.f / det;
    Matrix4x4 r;
    float* o = r.m;
    o[0] = (a[5] * b11 - a[6] * b10 + a[7] * b09) * inv;
    o[1] = (a[2] * b10 - a[1] * b11 - a[3] * b09) * inv;
    o[2] = (a[13] * b05 - a[14] * b04 + a[15] * b03) * inv;
    o[3] = (a[10] * b04 - a[9] * b05 - a[11] * b03) * inv;
    o[4] = (a[6] * b08 - a[4] * b11 - a[7] * b07) * inv;
    o[5] = (a[0] * b11 - a[2] * b08 + a[3] * b07) * inv;
    o[6] = (a[14] * b02 - a[12] * b05 - a[15] * b01) * inv;
    o[7] = (a[8] * b05 - a[10] * b02 + a[11] * b01) * inv;
    o[8] = (a[4] * b10 - a[5] * b08 + a[7] * b06) * inv;
    o[9] = (a[1] * b08 - a[0] * b10 - a[3] * b06) * inv;
    o[10] = (a[12] * b04 - a[13] * b02 + a[15] * b00) * inv;
    o[11] = (a[9] * b02 - a[8] * b04 - a[11] * b00) * inv;
    o[12] = (a[5] * b07 - a[4] * b09 - a[6] * b06) * inv;
    o[13] = (a[0] * b09 - a[1] * b07 + a[2] * b06) * inv;
    o[14] = (a[13] * b01 - a[12] * b03 - a[14] * b00) * inv;
    o[15] = (a[8] * b03 - a[9] * b01 + a[10] * b00) * inv;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.f);
    const float w = r.w != 0.f ? r.w : 1.f;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

void Matrix4x4::SetColumn(int i, const Vector4& c) {
    m[i * 4] = c.x;
    m[i * 4 + 1] = c.y;
    m[i * 4 + 2] = c.z;
    m[i * 4 + 3] = c.w;
}

void Matrix4x4::SetRow(int i, const Vector4& r) {
    m[i] = r.x;
    m[4 + i] = r.y;
    m[8 + i] = r.z;
    m[12 + i] = r.w;
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 sx = GetColumn(0).xyz();
    const Vector3 sy = GetColumn(1).xyz();
    const Vector3 sz = GetColumn(2).xyz();
    const float mirror = Vector3::Dot(Vector3::Cross(sx, sy), sz) < 0.f ? -1.f : 1.f;
    return {sx.magnitude() * mirror, sy.magnitude(), sz.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    const Vector3 s = lossyScale();
    if (s.x == 0.f || s.y == 0.f || s.z == 0.f) return Quaternion::identity;
    const Vector3 u = GetColumn(1).xyz() / s.y;
    const Vector3 f = GetColumn(2).xyz() / s.z;
    // LookRotation re-orthonormalises, so a slightly skewed basis still gives a unit rotation.
    return Quaternion::LookRotation(f, u);
}
