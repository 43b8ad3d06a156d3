#pragma once

// Draws a mesh bent by a hierarchy of bones: each vertex follows up to four bones by its
// weights, relative to the pose the mesh was bound in (the mesh's bind poses). The GL ES
// back end blends the bones in its vertex shader; rigs past kMaxGpuBones are blended here.
// Bounds follow the bones, so a character waving its arms is culled by where the arms are.
//
//   auto* smr = body->AddComponent<SkinnedMeshRenderer>();
//   smr->SetSharedMesh(mesh);                    // with bone weights and bind poses
//   smr->bones = {hips, spine, head};            // bone i of the weights
//   smr->SetSharedMaterials({skin, shirt, trousers, shoes});   // one per sub-mesh

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Renderer.h"

class Mesh;

class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> m);

    // Bone i moves the vertices whose weights name index i. A missing bone (never set, or
    // destroyed) holds its vertices where they were bound.
    std::vector<Ref<Transform>> bones;
    // The bone the bounds are reported around (the hips of a character); may be empty.
    Ref<Transform> rootBone;
    // Extra room around the bones' boxes, metres (clothes and hair stand off the bones).
    float boundsPadding = 0.05f;

    // The posed mesh in this object's local space, skinned on the CPU: positions and
    // normals moved by the bones, everything else copied. For tests, hit checks and baking.
    void BakeMesh(Mesh& out) const;
    // Mesh space to world for each bone this frame (bone's localToWorld times its bind pose).
    std::vector<Matrix4x4> BoneMatrices() const;

    void CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) override;
    bool LocalBounds(Bounds& local, Matrix4x4& toWorld) const override;

protected:
    bool CoverBounds(Bounds& world) const override;

private:
    // Per bone, the box (in the bone's space at bind time) of the vertices it moves.
    void BuildBoneBoxes();
    // World matrices of the bones, each parent's kept matrix reused for its children (a rig
    // of 24 bones costs 24 products, not one walk to the root per bone).
    void BoneWorlds(std::vector<const Matrix4x4*>& out) const;
    void FindBoneParents() const;
    // The newest transform version among the bones (they move with their ancestors).
    std::uint64_t BonesVersion() const;
    // Keeps a box around `bones` (the bounds before padding) in the space of the transform
    // above the top bones, when there is one to keep.
    void KeepCover(const Bounds& bones) const;
    // The newest own write among the transforms the kept cover depends on.
    std::uint64_t CoverRigVersion() const;

    std::shared_ptr<Mesh> mesh_;
    std::uint64_t boxesFor_ = 0;  // mesh version the boxes were built from
    std::vector<Bounds> boneBoxes_;
    std::vector<bool> boneUsed_;
    std::vector<Matrix4x4> palette_;  // this frame's bone matrices for the draws
    // Bounds are worked out again only when a bone moved (a switched-off animator's people
    // cost their culling test and no more).
    mutable std::uint64_t boundsVersion_ = 0;
    mutable Bounds boundsCache_;
    mutable std::vector<const Transform*> boundsBones_;
    mutable float boundsPaddingUsed_ = -1;
    // A box around the bones' boxes in the space of the transform holding the top bones (a
    // character's root), kept from the last time the bounds were worked out. While no bone,
    // and nothing between the top bones and that transform, was written or reparented, the
    // bones' boxes stay inside it wherever that transform carries them: a walking character
    // whose animator stopped posing it (no camera sees it) costs one box test a frame.
    mutable bool coverValid_ = false;
    mutable bool coverInWorld_ = false;  // the top bones have no parent
    mutable Ref<Transform> coverFrame_;
    mutable Bounds coverBox_;  // in coverFrame_'s space (or the world's), padding not added
    mutable std::uint64_t coverTree_ = 0, coverRig_ = 0, coverMesh_ = 0;
    // A character posed every frame breaks each cover before it is ever used: after such
    // misses in a row a cover is made only every 2nd, 4th or 8th time the bounds are worked
    // out (each one an inverse), until one is used again.
    mutable bool coverUsed_ = false;
    mutable int coverMisses_ = 0;
    mutable std::uint32_t coverTurn_ = 0;
    // The bones and the transforms between the top bones and the frame; read only while the
    // hierarchy and the bone list are what they were (so every one of them is still there).
    mutable std::vector<const Transform*> coverWatch_;
    // Index in `bones` of each bone's parent (-1 when its parent is not a bone), and the
    // bones parents first, for the bone list and the hierarchy they were made from.
    mutable std::vector<const Transform*> parentsFor_;
    mutable std::uint64_t parentsTree_ = 0;
    mutable std::vector<int> parentIndex_;
    mutable std::vector<int> boneOrder_;
};
