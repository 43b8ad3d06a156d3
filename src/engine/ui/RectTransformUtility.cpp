/*
 * Turns screen points into rays, meets those with a rectangle's plane and expresses the hit in
 * world or local units. Control runs down a chain: the containment test asks for the local point,
 * which asks for the world point, which asks for the ray. A miss comes back up as nullopt and ends
 * as false. No state is kept between calls.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, Vector2 screenPoint) {
    if (cam) return cam->ScreenPointToRay(screenPoint);
    // Starting far back on z lets elements at moderately negative z still lie ahead of the ray, so
    // the t < 0 tests keep them.
    return Ray({screenPoint.x, screenPoint.y, -100000.f}, Vector3::forward);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
    if (cam) {
        const Vector3 s = cam->WorldToScreenPoint(worldPoint);
        return {s.x, s.y};
    }
    return {worldPoint.x, worldPoint.y};
}

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(
    const RectTransform& rect, Vector2 screenPoint, const Camera* cam) {
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    const auto corners = rect.GetWorldCorners();
    const Vector3 origin = corners[0];
    // The left edge crossed with the bottom edge. The normal is not unit length, but its length is
    // in both the numerator and denom and cancels out in t.
    const Vector3 normal = Vector3::Cross(corners[1] - corners[0], corners[3] - corners[0]);
    const float denom = Vector3::Dot(normal, ray.direction);
    if (std::fabs(denom) < 1e-12f) {
        // A degenerate (zero-size) rectangle still has a plane: the Transform's own.
        const Vector3 n = rect.transform()->forward();
        const float d2 = Vector3::Dot(n, ray.direction);
        if (std::fabs(d2) < 1e-6f) return std::nullopt;
        const float t = Vector3::Dot(rect.transform()->position() - ray.origin, n) / d2;
        if (t < 0.f) return std::nullopt;
        return ray.GetPoint(t);
    }
    const float t = Vector3::Dot(origin - ray.origin, normal) / denom;
    if (t < 0.f) return std::nullopt;
    return ray.GetPoint(t);
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(
    const RectTransform& rect, Vector2 screenPoint, const Camera* cam) {
    const auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, cam);
    if (!world) return std::nullopt;
    const Vector3 local = rect.transform()->InverseTransformPoint(*world);
    return Vector2{local.x, local.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screenPoint, const Camera* cam) {
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, cam);
    if (!local) return false;
    const Rect r = rect.rect();
    // All four edges count as inside, so a point on the border shared by two touching rectangles
    // is in both.
    return local->x >= r.xMin() && local->x <= r.xMax() && local->y >= r.yMin() &&
           local->y <= r.yMax();
}
