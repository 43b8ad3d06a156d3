/*
 * Logs the distance between two transforms each frame, staying silent while either is missing.
 */
#include "population/CheckDistance.h"

#include "engine/app/Debug.h"
#include "engine/math/Vector3.h"

void CheckDistance::Update() {
    const Transform* a = player.get();
    const Transform* b = enemy.get();
    if (!a || !b) return;
    Debug::LogF(Vector3::Distance(a->position(), b->position()));
}
