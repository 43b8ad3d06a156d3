/*
 * Turns a line of points into a strip of triangles that faces the camera. One loop makes a pair of
 * vertices per point with normals, UVs and colours, a second joins neighbouring pairs into quads,
 * and the finished arrays then replace whatever the mesh held.
 */
#include "engine/render/RibbonMesh.h"

#include <vector>

#include "engine/render/Mesh.h"

void RibbonMesh::Build(Mesh& mesh, std::span<const Vector3> points, std::span<const float> along,
                       float startWidth, float endWidth, Color startColor, Color endColor,
                       Vector3 cameraPos, bool loop) {
    const std::size_t n = points.size();
    if (n < 2 || along.size() != n) {
        mesh.Clear();
        return;
    }
    std::vector<Vector3> v;
    std::vector<Vector3> nrm;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<int> tri;
    v.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // An open strip's end point stands in for its missing neighbour, so its tangent comes from
        // one side only; a loop wraps round.
        const Vector3 prev = i > 0 ? points[i - 1] : (loop ? points[n - 1] : points[i]);
        const Vector3 next = i + 1 < n ? points[i + 1] : (loop ? points[0] : points[i]);
        Vector3 tangent = (next - prev).normalized();
        if (tangent == Vector3::zero) tangent = Vector3::forward;
        const Vector3 toEye = (cameraPos - points[i]).normalized();
        Vector3 side = Vector3::Cross(tangent, toEye).normalized();
        // A line pointing straight at the eye gives no sideways direction, so world up supplies
        // one.
        if (side == Vector3::zero) side = Vector3::Cross(tangent, Vector3::up).normalized();
        const float t = along[i];
        const float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        const Color c = Color::LerpUnclamped(startColor, endColor, t);
        v.push_back(points[i] - side * half);
        v.push_back(points[i] + side * half);
        nrm.insert(nrm.end(), {toEye, toEye});
        uv.insert(uv.end(), {Vector2(t, 0), Vector2(t, 1)});
        col.insert(col.end(), {c, c});
    }
    const std::size_t segments = loop ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        // Point i owns vertices 2i and 2i + 1. With 4 looped points the last segment has a = 6 and
        // b = 0, which closes the ring.
        const int a = static_cast<int>(i * 2), b = static_cast<int>(((i + 1) % n) * 2);
        tri.insert(tri.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    mesh.Clear();
    mesh.SetVertices(std::move(v));
    mesh.SetNormals(std::move(nrm));
    mesh.SetUVs(std::move(uv));
    mesh.SetColors(std::move(col));
    mesh.SetTriangles(std::move(tri));
}
