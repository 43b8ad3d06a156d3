/*
 * Sets the grip from the surface table or, if the kind asks for it, from this object's collider.
 * An unknown kind or a missing collider gives 1.
 */
#include "vehicles/GroundSurfaceInstance.h"

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "vehicles/GroundSurfaceMaster.h"

void GroundSurfaceInstance::UpdateFriction() {
    const GroundSurface* s = GroundSurfaceMaster::Find(surfaceType);
    if (!s) {
        Debug::LogError("GroundSurfaceInstance on " + gameObject()->name() + ": no surface type " +
                        std::to_string(surfaceType) + " in the table, friction 1");
        friction = 1.f;
        return;
    }
    if (s->useColliderFriction) {
        const Collider* col = gameObject()->GetComponent<Collider>();
        // A dynamic friction of 0.5 gives a grip of 1.
        friction = col ? col->material().dynamicFriction * 2.f : 1.f;
    } else {
        friction = s->friction;
    }
}
