#include "vehicles/PartPose.h"

#include <cstring>

#include "engine/core/Transform.h"

namespace PartPose {

bool skipSameWrites = true;

bool SameBits(Vector3 a, Vector3 b) {
    return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 && std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(float)) == 0;
}

bool SameBits(Quaternion a, Quaternion b) {
    return SameBits(Vector3(a.x, a.y, a.z), Vector3(b.x, b.y, b.z)) &&
           std::memcmp(&a.w, &b.w, sizeof(float)) == 0;
}

void SetPosition(Transform& t, Vector3 p) {
    if (!skipSameWrites) {
        t.SetPosition(p);
        return;
    }
    // Transform::SetPosition keeps the point in its parent's space, worked out this way.
    const Transform* parent = t.parent();
    const Vector3 local = parent ? parent->InverseTransformPoint(p) : p;
    if (!SameBits(local, t.localPosition())) t.SetLocalPosition(local);
}

Quaternion LocalRotationFor(const Transform& t, Quaternion q) {
    // As Transform::SetRotation works out the local rotation it stores.
    const Transform* parent = t.parent();
    return (parent ? Quaternion::Inverse(parent->rotation()) * q : q).normalized();
}

void SetRotation(Transform& t, Quaternion q) {
    if (!skipSameWrites) {
        t.SetRotation(q);
        return;
    }
    const Quaternion stored = LocalRotationFor(t, q);
    if (!SameBits(stored, t.localRotation())) t.SetRotation(q);
}

void SetLocalScale(Transform& t, Vector3 s) {
    if (!skipSameWrites || !SameBits(s, t.localScale())) t.SetLocalScale(s);
}

Vector3 EulerMemo::LocalEuler(const Transform& t) {
    if (!skipSameWrites) return t.localEulerAngles();
    return EulerOf(t.localRotation());
}

Vector3 EulerMemo::EulerOf(Quaternion q) {
    if (!seenValid_ || !SameBits(q, seen_)) {
        seen_ = q;
        seenEuler_ = q.eulerAngles();  // what Transform::localEulerAngles reads back
        seenValid_ = true;
    }
    return seenEuler_;
}

Quaternion EulerMemo::StoredFor(Vector3 e) {
    if (!builtValid_ || !SameBits(e, built_)) {
        built_ = e;
        builtRaw_ = Quaternion::Euler(e);
        stored_ = builtRaw_.normalized();  // Transform::SetLocalRotation keeps it normalised
        builtValid_ = true;
    }
    return stored_;
}

void EulerMemo::SetLocalEuler(Transform& t, Vector3 e) {
    if (!skipSameWrites) {
        t.SetLocalEulerAngles(e);
        return;
    }
    if (SameBits(StoredFor(e), t.localRotation())) return;
    t.SetLocalRotation(builtRaw_);
}

}  // namespace PartPose
