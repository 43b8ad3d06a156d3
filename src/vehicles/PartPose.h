#pragma once

// Placing a vehicle part's transform without writing what it already holds. A parked car's
// wheels, rims and hubs are placed every step at the same spot: a write of the same bits
// still takes a new transform version, so the physics sync re-places the part's colliders,
// the next ground ray pays for that sync and the part's renderers never settle. These store
// exactly what Transform's own setters would store, and skip the write when that equals the
// transform's current value to the bit.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Transform;

namespace PartPose {

// On by default; tests switch it off to compare with writing every time.
extern bool skipSameWrites;

// As t.SetPosition(p).
void SetPosition(Transform& t, Vector3 p);
// As t.SetRotation(q).
void SetRotation(Transform& t, Quaternion q);
// The local rotation t.SetRotation(q) would store.
Quaternion LocalRotationFor(const Transform& t, Quaternion q);
// As t.SetLocalScale(s).
void SetLocalScale(Transform& t, Vector3 s);

// Local Euler angles read and written through the rotation last seen or built, so a part
// turned to the same angles step after step does not redo the trigonometry either way.
class EulerMemo {
public:
    // t.localEulerAngles().
    Vector3 LocalEuler(const Transform& t);
    // q.eulerAngles().
    Vector3 EulerOf(Quaternion q);
    // t.SetLocalEulerAngles(e).
    void SetLocalEuler(Transform& t, Vector3 e);
    // The local rotation t.SetLocalEulerAngles(e) stores.
    Quaternion StoredFor(Vector3 e);

private:
    Quaternion seen_;      // a local rotation...
    Vector3 seenEuler_;    // ...and its Euler angles
    bool seenValid_ = false;
    Vector3 built_;        // angles last turned into...
    Quaternion builtRaw_;  // ...Quaternion::Euler(built_)
    Quaternion stored_;    // ...and what a transform stores for it
    bool builtValid_ = false;
};

}  // namespace PartPose
