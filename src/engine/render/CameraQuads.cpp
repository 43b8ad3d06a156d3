#include "engine/render/CameraQuads.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

CameraQuads::CameraQuads(const Camera& camera, std::size_t reserve)
    : right_(camera.transform()->right()),
      up_(camera.transform()->up()),
      facing_(-camera.transform()->forward()) {
    v_.reserve(reserve * 4);
    n_.reserve(reserve * 4);
    uv_.reserve(reserve * 4);
    c_.reserve(reserve * 4);
    t_.reserve(reserve * 6);
}

void CameraQuads::Add(Vector3 centre, float half, Color colour) {
    const int base = static_cast<int>(v_.size());
    const Vector3 r = right_ * half, u = up_ * half;
    v_.insert(v_.end(), {centre - r - u, centre - r + u, centre + r + u, centre + r - u});
    n_.insert(n_.end(), {facing_, facing_, facing_, facing_});
    uv_.insert(uv_.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    c_.insert(c_.end(), {colour, colour, colour, colour});
    t_.insert(t_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void CameraQuads::AddStretched(Vector3 centre, Vector3 halfAxis, float halfWidth, Vector3 eye, Color colour) {
    // Across the streak and across the line of sight; seen straight along its axis it has no
    // breadth to show, so it falls back to the camera's right.
    Vector3 side = Vector3::Cross(halfAxis, eye - centre);
    const float len = side.magnitude();
    side = len > 1e-6f ? side * (halfWidth / len) : right_ * halfWidth;
    const int base = static_cast<int>(v_.size());
    // u runs across the streak, v along it (v = 1 at the head, where it is going).
    v_.insert(v_.end(), {centre - side - halfAxis, centre - side + halfAxis, centre + side + halfAxis,
                         centre + side - halfAxis});
    n_.insert(n_.end(), {facing_, facing_, facing_, facing_});
    uv_.insert(uv_.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    c_.insert(c_.end(), {colour, colour, colour, colour});
    t_.insert(t_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void CameraQuads::MoveInto(Mesh& mesh) {
    mesh.Clear();
    mesh.SetVertices(std::move(v_));
    mesh.SetNormals(std::move(n_));
    mesh.SetUVs(std::move(uv_));
    mesh.SetColors(std::move(c_));
    mesh.SetTriangles(std::move(t_));
}
