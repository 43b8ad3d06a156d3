#pragma once

// Boxes around boxes, for culling: the world box of a box carried by a matrix, a box grown
// by enough room that two ways of working out the same box never leave one a hair outside
// the other, and whether one box holds another. A cover made from these hides what it
// covers from a camera that cannot see it, without the exact box being worked out.

#include <algorithm>
#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace CoverBoxes {

// The box around `b` moved by `m`: the centre moves, the extents go through |M|.
inline Bounds Moved(const Bounds& b, const Matrix4x4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(b.center);
    for (int row = 0; row < 3; ++row) {
        out.extents[row] = std::fabs(m(row, 0)) * b.extents.x + std::fabs(m(row, 1)) * b.extents.y +
                           std::fabs(m(row, 2)) * b.extents.z;
    }
    return out;
}

// Room added around a kept cover: a millimetre and a ten-thousandth of its size.
inline Bounds Grown(Bounds b) {
    const Vector3 c = b.center, e = b.extents;
    const float size = std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)}) + std::max({e.x, e.y, e.z});
    const float room = 1e-3f + size * 1e-4f;
    b.extents += Vector3(room, room, room);
    return b;
}

inline bool Holds(const Bounds& outer, const Bounds& inner) {
    for (int a = 0; a < 3; ++a) {
        if (!(outer.center[a] - outer.extents[a] <= inner.center[a] - inner.extents[a]) ||
            !(outer.center[a] + outer.extents[a] >= inner.center[a] + inner.extents[a])) {
            return false;
        }
    }
    return true;
}

}  // namespace CoverBoxes
