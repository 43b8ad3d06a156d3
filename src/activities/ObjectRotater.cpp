/*
 * Turns every listed prop a little each frame, scaled by frame time; null ones are skipped.
 */
#include "activities/ObjectRotater.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ObjectRotater::Update() {
    const float dt = Time::deltaTime();
    for (const Spinner& s : objectsToRotate) {
        if (Transform* t = s.obj.get()) t->Rotate(s.axis * (s.speed * dt));
    }
}
