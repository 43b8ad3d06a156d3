#pragma once

// Triangle geometry built in code or deformed at run time: positions, normals, texture
// coordinates, vertex colours and a triangle index list. Every setter bumps `version()`, so
// the renderer re-uploads only what changed. Winding: a triangle is front-facing when its
// corners run clockwise seen from the front (the outside of a primitive).
//
//   auto v = mesh->vertices();  v[3].y += 0.1f;  mesh->SetVertices(v);  mesh->RecalculateNormals();

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    // A copy is a new mesh: same geometry, its own id (the renderer keeps GPU copies by id).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<Vector3> v);
    // Normals, uv and colours must be empty or one per vertex; a wrong count is logged and
    // dropped when drawing (the mesh draws with defaults instead).
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    // Three indices per triangle; indices outside the vertex list are logged and the list is
    // refused. Recalculates the bounds.
    void SetTriangles(std::vector<int> t);
    // Empties everything (vertices, attributes and triangles).
    void Clear();

    // Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    // Local-space box around the vertices.
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }

    // True when attribute counts match the vertices and every index is in range.
    bool IsValid() const;
    std::uint64_t version() const { return version_; }
    // Unique per mesh in the process; the renderer keys its GPU copies by it.
    std::uint64_t id() const { return id_; }

private:
    void Touch() { ++version_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
    std::uint64_t id_;
};
