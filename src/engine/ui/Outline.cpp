/*
 * Mirrors effectDistance across both axes, giving one offset per diagonal.
 */
#include "engine/ui/Outline.h"

std::vector<Vector2> Outline::Offsets() const {
    const Vector2 d = effectDistance;
    return {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
}
