/*
 * The setters go through TransformWrites while skipSameWrites is on and straight to the transform
 * when it is off. EulerMemo holds two separate one-entry caches, rotation to angles and angles to
 * rotation, each keyed on the exact bits of its last input. Switching the flag off makes
 * LocalEuler and SetLocalEuler bypass those caches.
 */
#include "vehicles/PartPose.h"

#include "engine/core/Transform.h"
#include "engine/core/TransformWrites.h"
#include "engine/math/SameBits.h"

namespace PartPose {

bool skipSameWrites = true;

void SetPosition(Transform& t, Vector3 p) {
    if (skipSameWrites) TransformWrites::SetPosition(t, p);
    else t.SetPosition(p);
}

Quaternion LocalRotationFor(const Transform& t, Quaternion q) { return TransformWrites::LocalRotationFor(t, q); }

void SetRotation(Transform& t, Quaternion q) {
    if (skipSameWrites) TransformWrites::SetRotation(t, q);
    else t.SetRotation(q);
}

void SetLocalScale(Transform& t, Vector3 s) {
    if (skipSameWrites) TransformWrites::SetLocalScale(t, s);
    else t.SetLocalScale(s);
}

Vector3 EulerMemo::LocalEuler(const Transform& t) {
    if (!skipSameWrites) return t.localEulerAngles();
    return EulerOf(t.localRotation());
}

Vector3 EulerMemo::EulerOf(Quaternion q) {
    // The valid flag forces the first call to compute, since seen_ holds no real input until then.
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
    // StoredFor has to run before builtRaw_ is read, as it refreshes both for `e`. The comparison
    // takes the normalised form because that is what the transform holds.
    if (SameBits(StoredFor(e), t.localRotation())) return;
    t.SetLocalRotation(builtRaw_);
}

}  // namespace PartPose
