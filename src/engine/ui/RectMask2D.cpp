/*
 * Switching the mask marks drawing as changed but not layout; Padded insets a rectangle and leaves
 * its argument as it was.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/CanvasRegistry.h"

void RectMask2D::OnEnable() { CanvasRegistry::Get().MarkDrawChanged(); }

void RectMask2D::OnDisable() { CanvasRegistry::Get().MarkDrawChanged(); }

Rect RectMask2D::Padded(const Rect& r) const {
    return Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z,
                            r.yMax() - padding.w);
}
