#pragma once

// A raycast filter for a HUD element: touches reach it only while its object is active in
// the hierarchy. The point and the camera are not looked at.

#include "engine/core/Behaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

class IgnoreUiRaycastWhenInactive final : public Behaviour, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};
