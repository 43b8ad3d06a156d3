/*
 * Holds the vector operations that need square roots, angles or rotations. Slerp and RotateTowards
 * first split both inputs into length and direction, turn the direction through a quaternion, and
 * blend the length separately; inputs too short to have a direction fall back to straight-line
 * movement. SmoothDamp keeps its state in the caller's velocity, which must be passed back on the
 * next step. OrthoNormalize builds on the projections and repairs degenerate input with substitute
 * axes.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Quaternion.h"

// Defined here because Vector2.h only forward-declares Vector3.
Vector2 Vector2::FromVector3(const Vector3& v) {
    return {v.x, v.y};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float dist = d.magnitude();
    // The zero test matters when maxDistanceDelta is negative, where the first test fails and d /
    // dist would divide by zero.
    if (dist <= maxDistanceDelta || dist == 0.f) return target;
    return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sq = v.sqrMagnitude();
    // An infinite maxLength passes v through, which SmoothDamp relies on for its default maxSpeed.
    if (sq <= maxLength * maxLength) return v;
    return v / std::sqrt(sq) * maxLength;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Only the sign of the dot product is used, so axis may have any length.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sq = onNormal.sqrMagnitude();
    if (sq < 1e-15f) return zero;
    // Dividing by the squared length cancels the length of onNormal: (3,4,0) onto (0,2,0) is
    // (0,2,0) * (8 / 4) = (0,4,0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

namespace {

// Any unit vector perpendicular to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
    Vector3 p = Vector3::Cross(n, Vector3::up);
    // When n is nearly parallel to up the first cross product vanishes; right is then far from
    // parallel.
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(n, Vector3::right);
    return p.normalized();
}

// Unit direction a turned towards unit direction b by the given angle (radians).
Vector3 TurnDirection(const Vector3& a, const Vector3& b, float radians) {
    Vector3 axis = Vector3::Cross(a, b);
    // For unit inputs the cross product's length is the sine of their angle, so it vanishes both
    // when they agree and when they oppose.
    if (axis.sqrMagnitude() < 1e-12f) {
        if (Vector3::Dot(a, b) > 0.f) return a;
        axis = AnyPerpendicular(a);  // opposite: any great circle will do
    }
    return Quaternion::AngleAxis(radians * Mathf::Rad2Deg, axis) * a;
}

// Two vectors split into lengths, unit directions and the angle between them (radians);
// degenerate when either is (near) zero and has no direction.
struct LengthAndTurn {
    // The lengths must stay declared before degenerate, whose initializer reads them; members
    // initialize in declaration order.
    float ma, mb;
    Vector3 da, db;
    float angle = 0.f;
    bool degenerate;

    LengthAndTurn(const Vector3& a, const Vector3& b)
        : ma(a.magnitude()), mb(b.magnitude()), degenerate(ma < 1e-6f || mb < 1e-6f) {
        if (degenerate) return;
        da = a / ma;
        db = b / mb;
        angle = std::acos(Mathf::Clamp(Vector3::Dot(da, db), -1.f, 1.f));
    }
};

}  // namespace

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const LengthAndTurn p(a, b);
    if (p.degenerate) return LerpUnclamped(a, b, t);
    // Halfway from (2,0,0) to (0,4,0) is a 45 degree turn with length 3, about (2.12, 2.12, 0).
    return TurnDirection(p.da, p.db, p.angle * t) * Mathf::LerpUnclamped(p.ma, p.mb, t);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxDegreesDelta,
                               float maxMagnitudeDelta) {
    const LengthAndTurn p(current, target);
    if (p.degenerate) return MoveTowards(current, target, maxMagnitudeDelta);
    const float maxRad = maxDegreesDelta * Mathf::Deg2Rad;
    const float mag = Mathf::MoveTowards(p.ma, p.mb, maxMagnitudeDelta);
    // Uses the target's own direction once it is within reach, so no rotation error is left at the
    // end.
    if (p.angle <= maxRad) return p.db * mag;
    return TurnDirection(p.da, p.db, maxRad) * mag;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime < 0.f) deltaTime = Mathf::DeltaTime();
    if (deltaTime <= 0.f) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // Rational approximation of exp(-x): x = 1 gives about 0.3683 against 0.3679.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limits speed by shortening the remaining distance; the aim point below moves with it, so a
    // distant target acts like a nearer one.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 out = clampedTarget + (change + temp) * decay;
    // Never pass the goal: if the step crossed it, land on it and stop.
    if (Dot(target - current, out - target) > 0.f) {
        out = target;
        // Leftover velocity would carry the next step past the target.
        velocity = zero;
    }
    return out;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal.Normalize();
    if (normal.sqrMagnitude() == 0.f) normal = forward;
    // Needs the unit normal from above. A tangent parallel to it projects to zero and is replaced
    // below.
    tangent = ProjectOnPlane(tangent, normal).normalized();
    if (tangent.sqrMagnitude() == 0.f) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    // Normal and tangent are already perpendicular, so removing one part does not bring back the
    // other. The binormal stays on its original side; the cross product is used only if nothing
    // remains.
    binormal = binormal - Project(binormal, normal) - Project(binormal, tangent);
    binormal.Normalize();
    if (binormal.sqrMagnitude() == 0.f) binormal = Cross(normal, tangent);
}
