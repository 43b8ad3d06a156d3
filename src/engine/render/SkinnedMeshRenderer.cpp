#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/CoverBoxes.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"

namespace {

using CoverBoxes::Grown;
using CoverBoxes::Holds;
using CoverBoxes::Moved;

constexpr int kMostCoverMisses = 3;

Matrix4x4 Blend(const std::vector<Matrix4x4>& palette, const BoneWeight& w) {
    Matrix4x4 out = Matrix4x4::zero;
    const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
    const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
    for (int k = 0; k < 4; ++k) {
        if (wt[k] == 0.f || idx[k] < 0 || idx[k] >= static_cast<int>(palette.size())) continue;
        const Matrix4x4& b = palette[static_cast<std::size_t>(idx[k])];
        for (int i = 0; i < 16; ++i) out.m[i] += b.m[i] * wt[k];
    }
    return out;
}

}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Renderer(other),
      bones(other.bones),
      rootBone(other.rootBone),
      boundsPadding(other.boundsPadding),
      mesh_(other.mesh_) {}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    boxesFor_ = 0;
    coverValid_ = false;
}

namespace {

// Whether the bones are the ones a cache was made for (checked every frame: no copy).
bool SameBones(const std::vector<Ref<Transform>>& bones, const std::vector<const Transform*>& seen) {
    if (bones.size() != seen.size()) return false;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].get() != seen[i]) return false;
    }
    return true;
}

}  // namespace

// Which bone is each bone's parent, and an order with every parent before its children:
// kept for the bone list and the hierarchy they were found for (a bone reparented, or put
// under another bone, changes both).
void SkinnedMeshRenderer::FindBoneParents() const {
    const std::uint64_t tree = Transform::hierarchyChanges();
    if (tree == parentsTree_ && SameBones(bones, parentsFor_)) return;
    parentsTree_ = tree;
    const std::size_t n = bones.size();
    parentsFor_.resize(n);
    for (std::size_t i = 0; i < n; ++i) parentsFor_[i] = bones[i].get();
    const std::vector<const Transform*>& raw = parentsFor_;
    parentIndex_.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        if (!raw[i]) continue;
        for (std::size_t j = 0; j < n; ++j) {
            if (raw[j] && raw[i]->parent() == raw[j]) parentIndex_[i] = static_cast<int>(j);
        }
    }
    // Parents first: a bone whose parent is a bone waits for it (at most n passes).
    boneOrder_.clear();
    std::vector<char> done(n, 0);
    for (std::size_t pass = 0, left = n; pass < n && left > 0; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            if (done[i]) continue;
            const int p = parentIndex_[i];
            if (raw[i] && p >= 0 && !done[static_cast<std::size_t>(p)]) continue;
            done[i] = 1;
            --left;
            if (raw[i]) boneOrder_.push_back(static_cast<int>(i));
        }
    }
}

// Through the bones' own kept matrices: a bone's is its parent's times its local one, the
// product this would make, so the bits are the same; and what hangs on the bones (eyes,
// hats, a gun in the hand) then finds the matrices made, as the bones find those of theirs.
// The bones' matrices are read where the bones keep them, not copied: nothing is written
// while the caller reads them, and a parent's is made before its children's, so making a
// later bone's never remakes an earlier one's.
void SkinnedMeshRenderer::BoneWorlds(std::vector<const Matrix4x4*>& out) const {
    FindBoneParents();
    out.assign(bones.size(), nullptr);
    for (const int i : boneOrder_) {
        out[static_cast<std::size_t>(i)] = &parentsFor_[static_cast<std::size_t>(i)]->worldMatrix();
    }
}

std::uint64_t SkinnedMeshRenderer::BonesVersion() const {
    std::uint64_t v = transform()->version();
    for (const Ref<Transform>& b : bones) {
        if (const Transform* t = b.get()) v = std::max(v, t->version());
    }
    return v;
}

std::vector<Matrix4x4> SkinnedMeshRenderer::BoneMatrices() const {
    std::vector<Matrix4x4> out;
    if (!mesh_) return out;
    const auto& bind = mesh_->bindposes();
    const std::size_t n = std::max<std::size_t>(bind.size(), static_cast<std::size_t>(mesh_->boneCount()));
    std::vector<const Matrix4x4*> worlds;
    BoneWorlds(worlds);
    out.resize(n);
    // A bone that is gone holds its vertices where the mesh was bound, placed by this object.
    const Matrix4x4 self = transform()->localToWorldMatrix();
    for (std::size_t i = 0; i < n; ++i) {
        const Transform* bone = i < bones.size() ? bones[i].get() : nullptr;
        if (bone && i < bind.size()) out[i] = *worlds[i] * bind[i];
        else out[i] = self;
    }
    return out;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    out = Mesh(mesh_ ? *mesh_ : Mesh());
    if (!mesh_ || mesh_->boneWeights().size() != mesh_->vertices().size()) return;
    const std::vector<Matrix4x4> palette = BoneMatrices();
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    std::vector<Vector3> pos = mesh_->vertices();
    std::vector<Vector3> nrm = mesh_->normals();
    const bool hasNormals = nrm.size() == pos.size();
    for (std::size_t i = 0; i < pos.size(); ++i) {
        const Matrix4x4 skin = toLocal * Blend(palette, mesh_->boneWeights()[i]);
        pos[i] = skin.MultiplyPoint3x4(pos[i]);
        if (hasNormals) {
            const Vector3 n = nrm[i];
            nrm[i] = Vector3(skin(0, 0) * n.x + skin(0, 1) * n.y + skin(0, 2) * n.z,
                             skin(1, 0) * n.x + skin(1, 1) * n.y + skin(1, 2) * n.z,
                             skin(2, 0) * n.x + skin(2, 1) * n.y + skin(2, 2) * n.z)
                         .normalized();
        }
    }
    out.SetVertices(std::move(pos));
    if (hasNormals) out.SetNormals(std::move(nrm));
    out.RecalculateBounds();
}

void SkinnedMeshRenderer::BuildBoneBoxes() {
    if (boxesFor_ == mesh_->version()) return;
    boxesFor_ = mesh_->version();
    const auto& bind = mesh_->bindposes();
    boneBoxes_.assign(bind.size(), Bounds());
    boneUsed_.assign(bind.size(), false);
    const auto& w = mesh_->boneWeights();
    const auto& v = mesh_->vertices();
    if (w.size() != v.size()) return;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const int idx[4] = {w[i].boneIndex0, w[i].boneIndex1, w[i].boneIndex2, w[i].boneIndex3};
        const float wt[4] = {w[i].weight0, w[i].weight1, w[i].weight2, w[i].weight3};
        for (int k = 0; k < 4; ++k) {
            if (wt[k] <= 0.f || idx[k] < 0 || idx[k] >= static_cast<int>(bind.size())) continue;
            const std::size_t b = static_cast<std::size_t>(idx[k]);
            const Vector3 p = bind[b].MultiplyPoint3x4(v[i]);
            if (!boneUsed_[b]) {
                boneBoxes_[b].center = p;
                boneBoxes_[b].extents = Vector3::zero;
                boneUsed_[b] = true;
            } else {
                boneBoxes_[b].Encapsulate(p);
            }
        }
    }
}

bool SkinnedMeshRenderer::LocalBounds(Bounds& local, Matrix4x4& toWorld) const {
    if (!mesh_ || mesh_->vertexCount() == 0) return false;
    toWorld = Matrix4x4::identity;
    if (mesh_->boneWeights().size() != mesh_->vertices().size()) {
        local = Moved(mesh_->bounds(), transform()->localToWorldMatrix());
        return true;
    }
    // The boxes are a cache of the mesh; building them does not change what is drawn.
    const std::uint64_t meshVersion = boxesFor_;
    const_cast<SkinnedMeshRenderer*>(this)->BuildBoneBoxes();
    const std::uint64_t version = BonesVersion();
    if (version == boundsVersion_ && meshVersion == boxesFor_ && SameBones(bones, boundsBones_) &&
        boundsPadding == boundsPaddingUsed_) {
        local = boundsCache_;
        return true;
    }
    thread_local std::vector<const Matrix4x4*> worlds;  // refilled on each call, nothing calls out meanwhile
    BoneWorlds(worlds);
    const Matrix4x4& self = transform()->worldMatrix();
    bool any = false, missing = false;
    for (std::size_t b = 0; b < boneBoxes_.size(); ++b) {
        if (!boneUsed_[b]) continue;
        const Transform* bone = b < bones.size() ? bones[b].get() : nullptr;
        missing = missing || !bone;
        const Bounds box = bone ? Moved(boneBoxes_[b], *worlds[b])
                                : Moved(boneBoxes_[b], self * mesh_->bindposes()[b].inverse());
        if (!any) local = box;
        else local.Encapsulate(box);
        any = true;
    }
    if (!any) local = Moved(mesh_->bounds(), self);
    if (coverValid_) coverMisses_ = coverUsed_ ? 0 : std::min(coverMisses_ + 1, kMostCoverMisses);
    coverValid_ = false;
    // A missing bone's vertices go with this object: no cover then.
    if (any && !missing && (++coverTurn_ & ((1u << coverMisses_) - 1)) == 0) KeepCover(local);
    local.extents += Vector3(boundsPadding, boundsPadding, boundsPadding);
    boundsVersion_ = version;
    boundsCache_ = local;
    boundsBones_.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) boundsBones_[i] = bones[i].get();
    boundsPaddingUsed_ = boundsPadding;
    return true;
}

// Called right after the bounds were worked out (the bone tree is current).
void SkinnedMeshRenderer::KeepCover(const Bounds& box) const {
    coverWatch_.clear();
    const Transform* frame = nullptr;
    bool first = true;
    for (const int i : boneOrder_) {
        const Transform* bone = parentsFor_[static_cast<std::size_t>(i)];
        coverWatch_.push_back(bone);
        if (parentIndex_[static_cast<std::size_t>(i)] >= 0) continue;
        // A top bone: whatever lies between it and the frame moves its boxes too.
        if (first) {
            frame = bone->parent();
            first = false;
            continue;
        }
        const Transform* up = bone->parent();
        for (; up && up != frame; up = up->parent()) coverWatch_.push_back(up);
        if (up != frame) return;  // not below the first one's parent: no cover
    }
    Bounds kept = box;
    if (frame) {
        const Matrix4x4 toFrame = frame->localToWorldMatrix().inverse();
        kept = Grown(Moved(box, toFrame));
        // A frame squashed flat has no inverse: keep nothing unless the box comes back around.
        if (!std::isfinite(kept.center.magnitude()) || !std::isfinite(kept.extents.magnitude()) ||
            !Holds(Moved(kept, frame->localToWorldMatrix()), box)) {
            return;
        }
    }
    coverValid_ = true;
    coverUsed_ = false;
    coverInWorld_ = frame == nullptr;
    coverFrame_ = const_cast<Transform*>(frame);
    coverBox_ = kept;
    coverTree_ = parentsTree_;
    coverMesh_ = boxesFor_;
    coverRig_ = CoverRigVersion();
}

std::uint64_t SkinnedMeshRenderer::CoverRigVersion() const {
    std::uint64_t v = 0;
    for (const Transform* t : coverWatch_) v = std::max(v, t->ownVersion());
    return v;
}

bool SkinnedMeshRenderer::CoverBounds(Bounds& world) const {
    if (!coverValid_ || !mesh_ || mesh_->version() != coverMesh_ || boundsPadding != boundsPaddingUsed_) return false;
    // The bone list and the tree first: only then is every watched transform still there.
    if (Transform::hierarchyChanges() != coverTree_ || !SameBones(bones, boundsBones_)) return false;
    const Transform* frame = coverFrame_.get();
    if (!coverInWorld_ && !frame) return false;
    if (CoverRigVersion() != coverRig_) return false;
    coverUsed_ = true;
    world = coverInWorld_ ? coverBox_ : Grown(Moved(coverBox_, frame->worldMatrix()));
    world.extents += Vector3(boundsPadding, boundsPadding, boundsPadding);
    return true;
}

void SkinnedMeshRenderer::CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) {
    if (!mesh_) return;
    const bool skinned = mesh_->boneWeights().size() == mesh_->vertices().size() &&
                         !mesh_->boneWeights().empty();
    if (!skinned) {
        EmitMesh(*mesh_, transform()->localToWorldMatrix(), camera, out);
        return;
    }
    // The draws keep a pointer into the palette until the frame is drawn, and the render
    // system may gather more than once a frame (shadow casters, several cameras): refill it
    // in place, so earlier pointers stay valid and see this frame's pose.
    const std::vector<Matrix4x4> now = BoneMatrices();
    if (palette_.size() != now.size()) palette_.resize(now.size());
    std::copy(now.begin(), now.end(), palette_.begin());
    if (static_cast<int>(palette_.size()) <= kMaxGpuBones) {
        EmitMesh(*mesh_, Matrix4x4::identity, camera, out, palette_.data(),
                 static_cast<int>(palette_.size()));
        return;
    }
    Mesh& posed = TransientMesh(viewIndex);
    BakeMesh(posed);
    EmitMesh(posed, transform()->localToWorldMatrix(), camera, out);
}
