/*
 * Holds mesh geometry and keeps the data derived from it in step. The index lists per sub-mesh are
 * the source, and JoinSubMeshes rebuilds the flat list and the descriptors from them. Setters that
 * change the mesh end in Touch, which raises the version and, on a watched mesh, the shared edit
 * counter. Vertices have to be set before triangles, because indices are checked against the
 * current vertex count. SetTriangles refreshes the bounds but SetVertices does not, so code that
 * only moves vertices calls RecalculateBounds itself.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

#include "engine/app/Debug.h"

namespace {
// Atomic, so meshes built on different threads still get different ids. Counting starts at 1.
std::atomic<std::uint64_t> gNextMeshId{1};
}

Mesh::Mesh() : id_(gNextMeshId.fetch_add(1)) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(gNextMeshId.fetch_add(1)) {}

// version_ and watched_ are left out of the list on purpose of their defaults: the copy starts at
// version 1 and unwatched.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      triangles_(other.triangles_),
      subTriangles_(other.subTriangles_),
      subMeshes_(other.subMeshes_),
      boneWeights_(other.boneWeights_),
      bindposes_(other.bindposes_),
      boneCount_(other.boneCount_),
      bounds_(other.bounds_),
      id_(gNextMeshId.fetch_add(1)) {}

// Unlike the copy constructor, this keeps the target's id and watched state and raises its
// version, so holders of the id see the same mesh with new content.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uv_ = other.uv_;
    colors_ = other.colors_;
    triangles_ = other.triangles_;
    subTriangles_ = other.subTriangles_;
    subMeshes_ = other.subMeshes_;
    boneWeights_ = other.boneWeights_;
    bindposes_ = other.bindposes_;
    boneCount_ = other.boneCount_;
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

// An empty list passes; seven indices fail, as 7 % 3 is 1. The first bad index ends the check, so
// one call logs at most one error.
bool Mesh::CheckTriangles(const std::vector<int>& t) const {
    if (t.size() % 3 != 0) {
        Debug::LogErrorF("Mesh ", name, ": triangle list of ", t.size(), " indices is not whole triangles");
        return false;
    }
    const int n = vertexCount();
    for (int i : t) {
        if (i < 0 || i >= n) {
            Debug::LogErrorF("Mesh ", name, ": triangle index ", i, " outside ", n, " vertices");
            return false;
        }
    }
    return true;
}

// Each start is the flat list's length before that part is appended: parts of 6 and 3 indices give
// (start 0, count 6) and (start 6, count 3).
void Mesh::JoinSubMeshes() {
    triangles_.clear();
    subMeshes_.resize(subTriangles_.size());
    for (std::size_t i = 0; i < subTriangles_.size(); ++i) {
        subMeshes_[i].indexStart = static_cast<int>(triangles_.size());
        subMeshes_[i].indexCount = static_cast<int>(subTriangles_[i].size());
        triangles_.insert(triangles_.end(), subTriangles_[i].begin(), subTriangles_[i].end());
    }
}

void Mesh::SetTriangles(std::vector<int> t) {
    // Checking before anything is assigned means a refused list leaves the old triangles, bounds
    // and version as they were.
    if (!CheckTriangles(t)) return;
    subTriangles_.assign(1, std::move(t));
    JoinSubMeshes();
    RecalculateBounds();
    Touch();
}

// Replaces one part and keeps the others, though the starts of later parts shift when its length
// changes.
void Mesh::SetTriangles(std::vector<int> t, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogErrorF("Mesh ", name, ": no sub-mesh ", subMesh, " of ", subMeshCount());
        return;
    }
    if (!CheckTriangles(t)) return;
    subTriangles_[static_cast<std::size_t>(subMesh)] = std::move(t);
    JoinSubMeshes();
    RecalculateBounds();
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // Zero or a negative count becomes 1, so a sub-mesh 0 remains.
    subTriangles_.resize(static_cast<std::size_t>(std::max(count, 1)));
    JoinSubMeshes();
    Touch();
}

SubMeshDescriptor Mesh::GetSubMesh(int index) const {
    // A bad index quietly yields start 0 and count 0, whereas GetTriangles also logs it.
    if (index < 0 || index >= subMeshCount()) return {};
    return subMeshes_[static_cast<std::size_t>(index)];
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogErrorF("Mesh ", name, ": no sub-mesh ", subMesh, " of ", subMeshCount());
        return {};
    }
    return subTriangles_[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    boneWeights_ = std::move(w);
    boneCount_ = 0;
    for (const BoneWeight& b : boneWeights_) {
        // Indices count even where their weight is 0: a vertex naming bones 0, 2, 5 and 0 gives 6,
        // and any record at all gives at least 1.
        boneCount_ = std::max({boneCount_, b.boneIndex0 + 1, b.boneIndex1 + 1, b.boneIndex2 + 1,
                               b.boneIndex3 + 1});
    }
    Touch();
}

void Mesh::SetBindposes(std::vector<Matrix4x4> b) {
    bindposes_ = std::move(b);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    // Both lists go back to one empty entry, not to none, so they stay the same length and
    // SetTriangles(t, 0) works straight after. Name and id survive.
    subTriangles_.assign(1, {});
    subMeshes_.assign(1, {});
    boneWeights_.clear();
    bindposes_.clear();
    boneCount_ = 0;
    bounds_ = Bounds();
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero);
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // SetVertices does not recheck the triangles, so a shorter vertex list can leave indices
        // past its end; those faces are skipped.
        if (a >= vertexCount() || b >= vertexCount() || c >= vertexCount()) continue;
        // Clockwise seen from the front, in a left-handed world: (b - a) x (c - a) points out.
        // Its length is twice the area, which weights big faces more.
        const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    // The sums are scaled only after all faces are in, since scaling earlier would lose the area
    // weighting. A vertex no face uses is still zero here.
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

namespace {
// One total for all watched meshes: a change says that some mesh was edited, not which one.
std::atomic<std::uint64_t> gWatchedMeshEdits{0};
}  // namespace

void Mesh::NoteEdit() const {
    // Relaxed order keeps the count exact but does not publish the mesh data to other threads.
    if (watched_) gWatchedMeshEdits.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t Mesh::watchedEdits() { return gWatchedMeshEdits.load(std::memory_order_relaxed); }

// Uses NoteEdit, not Touch, so version() stays put. SetTriangles calls this and then Touch, moving
// the counter by two on a watched mesh, so compare the total for change and not as a number of
// calls.
void Mesh::RecalculateBounds() {
    NoteEdit();
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Empty attribute lists pass as not supplied. Indices are tested again here because the vertex
// list may have been replaced since SetTriangles accepted them.
bool Mesh::IsValid() const {
    const std::size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n) return false;
    if (!uv_.empty() && uv_.size() != n) return false;
    if (!colors_.empty() && colors_.size() != n) return false;
    if (!boneWeights_.empty() && boneWeights_.size() != n) return false;
    for (int i : triangles_) {
        if (i < 0 || static_cast<std::size_t>(i) >= n) return false;
    }
    return triangles_.size() % 3 == 0;
}
