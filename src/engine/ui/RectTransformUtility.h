#pragma once

// Conversions between screen pixels and UI rectangles. `cam` is the camera that sees a
// world-space canvas; pass null for overlay canvases (their world space is the screen).

#include <optional>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point in `rect`'s local units (relative to its pivot) under the screen point, or
    // nullopt when the rectangle's plane is edge-on or behind the camera.
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screenPoint,
                                                                     const Camera* cam);
    // The same point in world space, on the rectangle's plane.
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screenPoint,
                                                                     const Camera* cam);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* cam);
    // Screen pixels of a world point (for overlays: its x and y).
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
    // The ray through a screen point: from the camera, or straight into an overlay.
    static Ray ScreenPointToRay(const Camera* cam, Vector2 screenPoint);
};
