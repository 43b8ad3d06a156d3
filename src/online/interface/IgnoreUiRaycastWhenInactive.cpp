/*
 * Passes raycasts by hierarchy state, so an inactive parent blocks them too.
 */
#include "online/interface/IgnoreUiRaycastWhenInactive.h"

#include "engine/core/GameObject.h"

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(Vector2, const Camera*) const {
    return gameObject()->activeInHierarchy();
}
