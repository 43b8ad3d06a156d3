/*
 * Holds the two non-template helpers of the chase step: a blend for look directions and a ray test
 * that skips the car's own colliders.
 */
#include "vehicles/ChaseCameraRig.h"

#include "engine/core/Transform.h"

namespace ChaseCamera {

Vector3 SlerpLook(Vector3 from, Vector3 to, float t) {
    const float ma = from.magnitude(), mb = to.magnitude();
    if (ma > 1e-6f && mb > 1e-6f && Vector3::Dot(from, to) / (ma * mb) < -0.9999f) {
        t = Mathf::Clamp01(t);
        // A quarter of the way turns 45 degrees; the length is blended apart from the direction.
        return Quaternion::AngleAxis(180.f * t, Vector3::up) * (from / ma) * Mathf::Lerp(ma, mb, t);
    }
    return Vector3::Slerp(from, to, t);
}

std::optional<RaycastHit> NearestPastCar(Vector3 from, Vector3 to, int mask, const Transform* car) {
    const Vector3 delta = to - from;
    const float length = delta.magnitude();
    // A segment of no length has no direction to divide out.
    if (length <= 0.f) return std::nullopt;
    std::optional<RaycastHit> best;
    for (RaycastHit& h : Physics::RaycastAll(from, delta / length, length, mask, QueryTriggerInteraction::Ignore)) {
        const Transform* ht = h.transform.get();
        if (ht && car && (ht == car || ht->IsChildOf(car))) continue;
        if (!best || h.distance < best->distance) best = h;
    }
    return best;
}

}  // namespace ChaseCamera
