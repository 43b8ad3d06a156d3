#pragma once

// An n x n grid of 1 m cells as a triangle mesh, its corners from (0, 0) to (n, n) shifted by
// `origin`, each vertex at the height `height(x, z)` gives: the ground the physics tests lay.

#include <functional>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsMesh.h"

inline std::shared_ptr<PhysicsMesh> GridMesh(int n, const std::function<float(int, int)>& height,
                                             Vector3 origin = Vector3::zero) {
    auto mesh = std::make_shared<PhysicsMesh>();
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x)
            mesh->vertices.push_back(origin + Vector3{static_cast<float>(x), height(x, z), static_cast<float>(z)});
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const int a = z * (n + 1) + x;
            const int b = a + 1, c = a + n + 1, d = c + 1;
            mesh->triangles.insert(mesh->triangles.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}
