/*
 * Each setter works out the local value its write would store, compares it bit for bit with the
 * one held, and calls Transform only when they differ. A bit comparison also tells 0 from -0, so
 * that counts as a change.
 */
#include "engine/core/TransformWrites.h"

#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"

namespace TransformWrites {

// Both worked out as Transform's own setters do.
Vector3 LocalPositionFor(const Transform& t, Vector3 p) {
    const Transform* parent = t.parent();
    return parent ? parent->InverseTransformPoint(p) : p;
}

Quaternion LocalRotationFor(const Transform& t, Quaternion q) {
    const Transform* parent = t.parent();
    // Takes the parent's turn off the front: under a parent yawed 90 degrees, a world yaw of 120
    // gives a local yaw of 30.
    return (parent ? Quaternion::Inverse(parent->rotation()) * q : q).normalized();
}

bool SetPosition(Transform& t, Vector3 p) {
    const Vector3 local = LocalPositionFor(t, p);
    if (SameBits(local, t.localPosition())) return false;
    t.SetLocalPosition(local);
    return true;
}

bool SetRotation(Transform& t, Quaternion q) {
    if (SameBits(LocalRotationFor(t, q), t.localRotation())) return false;
    t.SetRotation(q);
    return true;
}

bool SetLocalPosition(Transform& t, Vector3 p) {
    if (SameBits(p, t.localPosition())) return false;
    t.SetLocalPosition(p);
    return true;
}

bool SetLocalRotation(Transform& t, Quaternion q) {
    // Compared in normalized form, as in LocalRotationFor, while the setter gets q as passed.
    if (SameBits(q.normalized(), t.localRotation())) return false;
    t.SetLocalRotation(q);
    return true;
}

bool SetLocalScale(Transform& t, Vector3 s) {
    if (SameBits(s, t.localScale())) return false;
    t.SetLocalScale(s);
    return true;
}

}  // namespace TransformWrites
