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
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Up to four bones that move a vertex of a skinned mesh, with their shares (summing to 1).
struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
};

// Where one sub-mesh sits in the mesh's whole index list (each draws with its own material).
struct SubMeshDescriptor {
    int indexStart = 0;
    int indexCount = 0;
};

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
    // Every sub-mesh's triangles, one after the other.
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Sub-meshes: a renderer draws sub-mesh i with its material i. A mesh starts with one.
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Growing adds empty sub-meshes; shrinking drops the last ones' triangles.
    void SetSubMeshCount(int count);
    SubMeshDescriptor GetSubMesh(int index) const;
    // The triangles of one sub-mesh (empty, and an error, for a bad index).
    std::vector<int> GetTriangles(int subMesh) const;
    // Same checks as SetTriangles(t); a sub-mesh past the count is logged and refused.
    void SetTriangles(std::vector<int> t, int subMesh);

    // Skinning: one weight record per vertex, and for each bone the matrix that takes mesh
    // space into the bone's space as the mesh was bound (the bone's worldToLocal times the
    // mesh root's localToWorld at bind time).
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void SetBoneWeights(std::vector<BoneWeight> w);
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void SetBindposes(std::vector<Matrix4x4> b);
    // Highest bone index any weight names, plus one (0 when not skinned).
    int boneCount() const { return boneCount_; }

    void SetVertices(std::vector<Vector3> v);
    // Normals, uv and colours must be empty or one per vertex; a wrong count is logged and
    // dropped when drawing (the mesh draws with defaults instead).
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    // Three indices per triangle; indices outside the vertex list are logged and the list is
    // refused. Recalculates the bounds. Makes the mesh one sub-mesh.
    void SetTriangles(std::vector<int> t);
    // Empties everything (vertices, attributes and triangles).
    void Clear();

    // Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    // Local-space box around the vertices.
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) {
        bounds_ = b;
        NoteEdit();
    }
    // Once a mesh is watched (a still renderer's box was made from it), every edit that
    // can change its box or vertex count moves watchedEdits(), a count over every mesh.
    void WatchEdits() const { watched_ = true; }
    static std::uint64_t watchedEdits();

    // True when attribute counts match the vertices and every index is in range.
    bool IsValid() const;
    std::uint64_t version() const { return version_; }
    // Unique per mesh in the process; the renderer keys its GPU copies by it.
    std::uint64_t id() const { return id_; }

private:
    void Touch() {
        ++version_;
        NoteEdit();
    }
    void NoteEdit() const;
    bool CheckTriangles(const std::vector<int>& t) const;
    void JoinSubMeshes();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    std::vector<std::vector<int>> subTriangles_ = {{}};
    std::vector<SubMeshDescriptor> subMeshes_ = {{}};
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    int boneCount_ = 0;
    Bounds bounds_;
    std::uint64_t version_ = 1;
    std::uint64_t id_;
    mutable bool watched_ = false;  // a copy starts unwatched
};
