/*
 * Turns a height function of (x, z) into ground quads, and traces a strip of surf where that same
 * function crosses a given level. Heightfield and ShoreFoam each sample the function once per grid
 * point, then walk the squares between the points and append quads to the caller's batch. Nothing
 * is kept between calls, and the two grids are independent: the surf follows the height function,
 * not the quads drawn for the ground. Both also call the function again between grid points, so it
 * must give the same answer for the same point every time.
 */
#include "content/world/HeightField.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/math/Mathf.h"

namespace HeightField {

// InverseLerp gives the position of x between the edges and SmoothStep rounds it off: Ramp(0.78,
// 0.86, 0.82) is halfway, so 0.5.
float Ramp(float edge0, float edge1, float x) {
    return Mathf::SmoothStep(0.f, 1.f, Mathf::InverseLerp(edge0, edge1, x));
}

namespace {

// One cell split n x n: corner heights a (x0, z0), b (x0, z1), c (x1, z1), d (x1, z0).
void SplitCell(GeometryBatch& g, Surface s, float xa, float za, float xb, float zb, const float (&corner)[4], int n,
               const HeightFn& height, const ColourFn& colour, float k) {
    // Height of sub-corner (i, j), both running from 0 to n. Neighbouring sub-quads ask for the
    // same corner separately and meet only because the answers agree.
    auto H = [&](int i, int j) {
        const float x = xa + (xb - xa) * i / n, z = za + (zb - za) * j / n;
        if (i == 0 || j == 0 || i == n || j == n) {
            // On the cell's edge: the straight line its plain neighbour draws.
            const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            // The corners run a, b, c, d round the cell, so the x0 side goes from corner[0] to
            // corner[1] and the x1 side from corner[3] to corner[2].
            const float left = Mathf::Lerp(corner[0], corner[1], v), right = Mathf::Lerp(corner[3], corner[2], v);
            return Mathf::Lerp(left, right, u);
        }
        return height(x, z);
    };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float x0 = xa + (xb - xa) * i / n, x1 = xa + (xb - xa) * (i + 1) / n;
            const float z0 = za + (zb - za) * j / n, z1 = za + (zb - za) * (j + 1) / n;
            const float a = H(i, j), b = H(i, j + 1), c = H(i + 1, j + 1), d = H(i + 1, j);
            g.Quad(s, {Vector3(x0, a, z0), Vector3(x0, b, z1), Vector3(x1, c, z1), Vector3(x1, d, z0)},
                   {Vector2(x0 * k, z0 * k), Vector2(x0 * k, z1 * k), Vector2(x1 * k, z1 * k), Vector2(x1 * k, z0 * k)},
                   {colour(x0, z0, a), colour(x0, z1, b), colour(x1, z1, c), colour(x1, z0, d)}, true);
        }
    }
}

}  // namespace

void Heightfield(GeometryBatch& g, Surface s, float x0, float z0, float x1, float z1, float cell,
                 const HeightFn& height, const ColourFn& colour, float dropBelow, float uvMetres,
                 const ShoreDetail* shore) {
    // Rounding down stretches the cells to fill the rectangle exactly: 100 m at a cell of 12 gives
    // 8 cells of 12.5 m. At least one cell is kept, so X and Z never divide by zero.
    const int nx = std::max(1, static_cast<int>((x1 - x0) / cell));
    const int nz = std::max(1, static_cast<int>((z1 - z0) / cell));
    std::vector<float> h((nx + 1) * (nz + 1));
    auto X = [&](int i) { return x0 + (x1 - x0) * i / nx; };
    auto Z = [&](int j) { return z0 + (z1 - z0) * j / nz; };
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) h[j * (nx + 1) + i] = height(X(i), Z(j));
    }
    // Texture coordinates come from world position, so the pattern runs on unbroken across plain
    // and split cells.
    const float k = 1.f / uvMetres;
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            const float a = h[j * (nx + 1) + i], b = h[(j + 1) * (nx + 1) + i];
            const float c = h[(j + 1) * (nx + 1) + i + 1], d = h[j * (nx + 1) + i + 1];
            // One corner at or above dropBelow keeps the whole cell.
            if (std::max({a, b, c, d}) < dropBelow) continue;
            const float xa = X(i), xb = X(i + 1), za = Z(j), zb = Z(j + 1);
            // The corners' height range must overlap the band round the level, so a steep cell
            // reaching from far below to far above is split too. With level 0 and band 2, corners
            // from 1 to 6 split the cell, corners from 3 to 6 don't.
            if (shore && shore->split > 1 && std::min({a, b, c, d}) < shore->level + shore->band &&
                std::max({a, b, c, d}) > shore->level - shore->band) {
                SplitCell(g, s, xa, za, xb, zb, {a, b, c, d}, shore->split, height, colour, k);
                continue;
            }
            g.Quad(s, {Vector3(xa, a, za), Vector3(xa, b, zb), Vector3(xb, c, zb), Vector3(xb, d, za)},
                   {Vector2(xa * k, za * k), Vector2(xa * k, zb * k), Vector2(xb * k, zb * k), Vector2(xb * k, za * k)},
                   {colour(xa, za, a), colour(xa, zb, b), colour(xb, zb, c), colour(xb, za, d)}, true);
        }
    }
}

void ShoreFoam(GeometryBatch& g, float x0, float z0, float x1, float z1, float step, const HeightFn& height,
               float level, float width) {
    const int nx = std::max(1, static_cast<int>((x1 - x0) / step));
    const int nz = std::max(1, static_cast<int>((z1 - z0) / step));
    std::vector<float> h((nx + 1) * (nz + 1));
    auto X = [&](int i) { return x0 + (x1 - x0) * i / nx; };
    auto Z = [&](int j) { return z0 + (z1 - z0) * j / nz; };
    for (int j = 0; j <= nz; ++j) {
        // Stored relative to the level, so the sign alone tells land from sea.
        for (int i = 0; i <= nx; ++i) h[j * (nx + 1) + i] = height(X(i), Z(j)) - level;
    }
    const Color clear(1.f, 1.f, 1.f, 0.f), surf(1.f, 1.f, 1.f, 0.8f);
    // Where the ground crosses the sea along one edge of a grid square.
    auto cross = [&](Vector2 p, float hp, Vector2 q, float hq) { return p + (q - p) * (hp / (hp - hq)); };
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            const Vector2 p[4] = {{X(i), Z(j)}, {X(i), Z(j + 1)}, {X(i + 1), Z(j + 1)}, {X(i + 1), Z(j)}};
            const float v[4] = {h[j * (nx + 1) + i], h[(j + 1) * (nx + 1) + i], h[(j + 1) * (nx + 1) + i + 1],
                                h[j * (nx + 1) + i + 1]};
            std::vector<Vector2> pts;
            for (int e = 0; e < 4; ++e) {
                const int f = (e + 1) % 4;
                // A corner exactly at the level counts as sea. Going round the square the sign
                // changes an even number of times, so there are 0, 2 or 4 crossings.
                if ((v[e] > 0) != (v[f] > 0)) pts.push_back(cross(p[e], v[e], p[f], v[f]));
            }
            if (pts.size() < 2) continue;
            // Four crossings mean land and sea at opposite corners; pairing them in edge order
            // cuts off corners 1 and 3 with a piece each.
            for (std::size_t k = 0; k + 1 < pts.size(); k += 2) {
                const Vector2 a = pts[k], b = pts[k + 1];
                Vector2 d = b - a;
                // Both crossings can fall on one corner that lies exactly at the level, leaving no
                // direction to normalise.
                if (d.sqrMagnitude() < 1e-6f) continue;
                d = d.normalized();
                Vector2 out(d.y, -d.x);
                // Out to sea is where the ground falls.
                const Vector2 mid = (a + b) * 0.5f;
                // The ground is compared one metre to either side of the piece's middle, as out
                // has unit length; its y component holds world z.
                if (height(mid.x + out.x, mid.y + out.y) > height(mid.x - out.x, mid.y - out.y)) out = out * -1.f;
                // A little past each end, so neighbouring pieces overlap instead of leaving gaps.
                const Vector2 a2 = a - d * 0.6f, b2 = b + d * 0.6f;
                const float y = level + 0.06f;
                const Vector3 A(a2.x, y, a2.y), B(b2.x, y, b2.y);
                const Vector3 seaA(a2.x + out.x * width, level + 0.04f, a2.y + out.y * width);
                const Vector3 seaB(b2.x + out.x * width, level + 0.04f, b2.y + out.y * width);
                const Vector2 la = a2 - out * 1.2f, lb = b2 - out * 1.2f;
                // The landward edge lies 1.2 m up the beach and follows the ground there, but
                // never drops below the level.
                const Vector3 landA(la.x, std::max(level, height(la.x, la.y)) + 0.05f, la.y);
                const Vector3 landB(lb.x, std::max(level, height(lb.x, lb.y)) + 0.05f, lb.y);
                const std::array<Vector2, 4> uv = {Vector2(a2.x * 0.1f, 0), Vector2(a2.x * 0.1f, 1), Vector2(b2.x * 0.1f, 1),
                                                   Vector2(b2.x * 0.1f, 0)};
                // Both faces up: the winding is picked so the band faces the sky.
                auto up = [&](std::array<Vector3, 4> q, std::array<Color, 4> c) {
                    if (Vector3::Cross(q[1] - q[0], q[2] - q[0]).y < 0) {
                        std::swap(q[1], q[3]);
                        std::swap(c[1], c[3]);
                    }
                    g.Quad(Surface::Foam, q, uv, c);
                };
                // The two strips share the edge A-B, where the surf is strongest, and each fades
                // to clear on its far side.
                up({A, seaA, seaB, B}, {surf, clear, clear, surf});
                up({landA, A, B, landB}, {clear, surf, surf, clear});
            }
        }
    }
}

}  // namespace HeightField
