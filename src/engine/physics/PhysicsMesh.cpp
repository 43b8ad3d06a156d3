/*
 * Tests that a mesh's arrays agree in size and range.
 */
#include "engine/physics/PhysicsMesh.h"

#include <algorithm>

bool PhysicsMesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    const int n = static_cast<int>(vertices.size());
    // An empty index list passes, even with no vertices.
    return std::all_of(triangles.begin(), triangles.end(), [n](int i) { return i >= 0 && i < n; });
}
