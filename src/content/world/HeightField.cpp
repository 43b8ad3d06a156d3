#include "content/world/HeightField.h"

#include <algorithm>
#include <vector>

#include "engine/math/Mathf.h"

namespace HeightField {

float Ramp(float edge0, float edge1, float x) {
    return Mathf::SmoothStep(0.f, 1.f, Mathf::InverseLerp(edge0, edge1, x));
}

void Heightfield(GeometryBatch& g, Surface s, float x0, float z0, float x1, float z1, float cell,
                 const HeightFn& height, const ColourFn& colour, float dropBelow, float uvMetres) {
    const int nx = std::max(1, static_cast<int>((x1 - x0) / cell));
    const int nz = std::max(1, static_cast<int>((z1 - z0) / cell));
    std::vector<float> h((nx + 1) * (nz + 1));
    auto X = [&](int i) { return x0 + (x1 - x0) * i / nx; };
    auto Z = [&](int j) { return z0 + (z1 - z0) * j / nz; };
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) h[j * (nx + 1) + i] = height(X(i), Z(j));
    }
    const float k = 1.f / uvMetres;
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            const float a = h[j * (nx + 1) + i], b = h[(j + 1) * (nx + 1) + i];
            const float c = h[(j + 1) * (nx + 1) + i + 1], d = h[j * (nx + 1) + i + 1];
            if (std::max({a, b, c, d}) < dropBelow) continue;
            const float xa = X(i), xb = X(i + 1), za = Z(j), zb = Z(j + 1);
            g.Quad(s, {Vector3(xa, a, za), Vector3(xa, b, zb), Vector3(xb, c, zb), Vector3(xb, d, za)},
                   {Vector2(xa * k, za * k), Vector2(xa * k, zb * k), Vector2(xb * k, zb * k), Vector2(xb * k, za * k)},
                   {colour(xa, za, a), colour(xa, zb, b), colour(xb, zb, c), colour(xb, za, d)}, true);
        }
    }
}

}  // namespace HeightField
