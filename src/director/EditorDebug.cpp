/*
 * Registers nothing by name and only queries the child rigid bodies, changing no state.
 */
#include "director/EditorDebug.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void EditorDebug::Declare(Declarations<EditorDebug>&) {}

void EditorDebug::GetRigidbodies() {
    const std::vector<Rigidbody*> bodies = gameObject()->GetComponentsInChildren<Rigidbody>();
    (void)bodies;
}
