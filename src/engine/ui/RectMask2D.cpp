#include "engine/ui/RectMask2D.h"

Rect RectMask2D::Padded(const Rect& r) const {
    return Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z,
                            r.yMax() - padding.w);
}
