/*
 * Overwrites each seat's world rotation, cancelling tilt from its parent; null seats are skipped.
 */
#include "activities/FerrisWheel.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

void FerrisWheel::LateUpdate() {
    for (const Ref<Transform>& seat : seats) {
        if (Transform* t = seat.get()) t->SetRotation(Quaternion::identity);
    }
}
