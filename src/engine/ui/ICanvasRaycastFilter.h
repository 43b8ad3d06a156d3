#pragma once

// A component on a graphic's object or one of its parents may veto the event system's
// raycast at a point: false and the graphic is not hit there. A disabled behaviour's filter
// is not asked.

#include "engine/math/Vector2.h"

class Camera;

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};
