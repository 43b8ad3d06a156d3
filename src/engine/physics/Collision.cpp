/*
 * Reaches the other side's object through its collider, giving null without one.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

GameObject* Collision::gameObject() const {
    Collider* c = collider.Raw();
    return c ? c->gameObject() : nullptr;
}
