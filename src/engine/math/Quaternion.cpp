/*
 * Builds rotations from axes, angles and directions, blends them and turns them back into angles.
 * LookRotation makes an orthonormal basis and hands it to FromBasis, or falls back to
 * FromToRotation when up gives no usable right axis. The blends end in Normalize, so rounding does
 * not build up in their results. A quaternion and its negation are the same rotation, which is why
 * blending, Angle and equality each deal with the sign of the dot product.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace {

// Unit quaternion from an orthonormal basis given as the rotated right, up and forward axes
// (the columns of the rotation matrix).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a component known to be large. A half turn about Y has trace -1, so
    // the first formula would divide by zero; the m11 branch gets s = 4 and gives (0, 1, 0, 0).
    if (trace > 0.f) {
        const float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

// Wraps degrees into [0, 360), folding values that round to 360 back to 0.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.f);
    if (d < 0.f) d += 360.f;
    // Noise just below zero, such as -0.00001, would otherwise read as almost 360.
    if (d >= 360.f - 1e-4f) d = 0.f;
    return d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.f) return identity;
    const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // eulerAngles takes apart exactly this Y * X * Z order, so the two must change together.
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) *
           AngleAxis(z, Vector3::forward);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.f || b.sqrMagnitude() == 0.f) return identity;
    const float d = Vector3::Dot(a, b);
    // For opposite directions both the cross product and 1 + d vanish, leaving nothing to
    // normalise. A half turn about an axis perpendicular to a does the job; up replaces right when
    // a lies along right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The vector part has length sin(angle) and the scalar is 1 + cos(angle), which normalises to
    // the half-angle form without trigonometry.
    return Normalize({c.x, c.y, c.z, 1.f + d});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.f) return identity;
    Vector3 r = Vector3::Cross(up, f);
    // With up parallel to forward, or zero, there is no right axis, so roll is left to the
    // shortest turn from the forward axis.
    if (r.sqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.f) {  // take the shorter arc
        end = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // sinTheta nears zero here and the weights would lose precision; over so small an arc a
    // normalised lerp is nearly the same.
    if (cosTheta > 0.9995f) return LerpUnclamped(a, end, t);
    const float theta = std::acos(Mathf::Min(cosTheta, 1.f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                      a.w * wa + end.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.f ? -1.f : 1.f;
    const float ta = 1.f - t;
    const float tb = t * sign;
    return Normalize(
        {a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // The zero test matters for a negative maxDegreesDelta, which would otherwise reach the
    // division. With 90 degrees to go and a limit of 30, t is 1/3.
    if (angle == 0.f || angle <= maxDegreesDelta) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sq = Dot(q, q);
    if (sq < 1e-20f) return identity;
    return {-q.x / sq, -q.y / sq, -q.z / sq, q.w / sq};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = Mathf::Min(std::fabs(Dot(a.normalized(), b.normalized())), 1.f);
    // acos is very steep near 1: a dot product one float step short would already read as about
    // 0.04 degrees.
    if (d > 1.f - 1e-7f) return 0.f;
    return std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float d = Dot(q, q);
    // Already of unit length to the bit (as stored rotations mostly are): the square root and
    // the divisions below would hand back the same bits.
    if (d == 1.f) return q;
    const float m = std::sqrt(d);
    if (m < 1e-8f) return identity;
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Rotation matrix entries needed by the Y * X * Z decomposition.
    const float m12 = 2.f * (q.y * q.z - q.w * q.x);
    // Rounding can push the sine slightly past 1, where asin gives NaN.
    const float sinPitch = Mathf::Clamp(-m12, -1.f, 1.f);
    const float pitch = std::asin(sinPitch);
    float yaw;
    float roll;
    // Both atan2 pairs carry a factor cos(pitch), which fades to noise within about 0.26 degrees
    // of vertical.
    if (std::fabs(sinPitch) < 0.99999f) {
        const float m02 = 2.f * (q.x * q.z + q.w * q.y);
        const float m22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
        const float m10 = 2.f * (q.x * q.y + q.w * q.z);
        const float m11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
        const float m00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.f * (q.x * q.z - q.w * q.y);
        yaw = std::atan2(-m20, m00);
        roll = 0.f;
    }
    return {Wrap360(pitch * Mathf::Rad2Deg), Wrap360(yaw * Mathf::Rad2Deg),
            Wrap360(roll * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    const float s = std::sqrt(Mathf::Max(0.f, 1.f - q.w * q.w));
    angle = 2.f * std::acos(Mathf::Clamp(q.w, -1.f, 1.f)) * Mathf::Rad2Deg;
    // With almost no vector part the axis is undefined, so a fixed one is reported. A w near -1, a
    // full turn, also becomes angle 0.
    if (s < 1e-6f) {
        axis = Vector3::right;
        angle = 0.f;
        return;
    }
    axis = {q.x / s, q.y / s, q.z / s};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part.
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.f;
    // Holds for unit quaternions only; nothing here normalises, so other lengths distort the
    // vector.
    return v + t * w + Vector3::Cross(u, t);
}

bool Quaternion::operator==(const Quaternion& o) const {
    // Expects unit quaternions: the threshold then accepts rotations up to about 0.16 degrees
    // apart, while an all-zero quaternion does not even equal itself.
    return std::fabs(Dot(*this, o)) > 1.f - 1e-6f;
}
