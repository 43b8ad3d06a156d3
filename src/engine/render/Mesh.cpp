#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/app/Debug.h"

namespace {
std::atomic<std::uint64_t> gNextMeshId{1};
}

Mesh::Mesh() : id_(gNextMeshId.fetch_add(1)) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(gNextMeshId.fetch_add(1)) {}

Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      triangles_(other.triangles_),
      bounds_(other.bounds_),
      id_(gNextMeshId.fetch_add(1)) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uv_ = other.uv_;
    colors_ = other.colors_;
    triangles_ = other.triangles_;
    bounds_ = other.bounds_;
    Touch();
    return *this;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

void Mesh::SetTriangles(std::vector<int> t) {
    if (t.size() % 3 != 0) {
        Debug::LogErrorF("Mesh ", name, ": triangle list of ", t.size(), " indices is not whole triangles");
        return;
    }
    const int n = vertexCount();
    for (int i : t) {
        if (i < 0 || i >= n) {
            Debug::LogErrorF("Mesh ", name, ": triangle index ", i, " outside ", n, " vertices");
            return;
        }
    }
    triangles_ = std::move(t);
    RecalculateBounds();
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds();
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero);
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= vertexCount() || b >= vertexCount() || c >= vertexCount()) continue;
        // Clockwise seen from the front, in a left-handed world: (b - a) x (c - a) points out.
        // Its length is twice the area, which weights big faces more.
        const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

bool Mesh::IsValid() const {
    const std::size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n) return false;
    if (!uv_.empty() && uv_.size() != n) return false;
    if (!colors_.empty() && colors_.size() != n) return false;
    for (int i : triangles_) {
        if (i < 0 || static_cast<std::size_t>(i) >= n) return false;
    }
    return triangles_.size() % 3 == 0;
}
