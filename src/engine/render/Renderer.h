#pragma once

// Base of everything that draws in the 3D view (meshes, particles, lines, trails): its
// materials, world bounds and visibility. Visibility is logic, not drawing, so it is worked
// out in headless runs too: a renderer is visible while any enabled camera whose culling mask
// holds its layer sees its bounds inside the frustum, the far clip and the layer's cull
// distance. Changes send OnBecameVisible / OnBecameInvisible to every component on the
// object, once per change, in the render phase of the frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

class Camera;
class Material;
class Mesh;
class Transform;
struct DrawItem;

enum class ShadowCastingMode { Off, On, ShadowsOnly };

class Renderer : public Behaviour {
public:
    Renderer() = default;
    ~Renderer() override;

    // The first shared material (null when none).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copy of its first material, made on first use (a fresh default
    // material when there is none); changing it changes nothing else.
    Material* material();
    // The same for every slot.
    std::vector<Material*> materials();
    // Puts `m` in the first slot as this renderer's own.
    void SetMaterial(std::shared_ptr<Material> m);

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;  // among blended renderers at the same distance: higher later

    bool isVisible() const { return visible_; }
    // World-space box; empty (zero size at the object) when there is nothing to draw.
    Bounds bounds() const;

    // For the render system: what to draw for `camera` in view `viewIndex` this frame.
    virtual void CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out);
    // Local-space bounds and the matrix that places them; false when nothing to draw.
    virtual bool LocalBounds(Bounds& local, Matrix4x4& toWorld) const = 0;

protected:
    // For renderers whose `toWorld` is their own transform's matrix: the local box alone, so
    // bounds() can hand back the world box it made last time while neither the box nor the
    // transform (or an ancestor, or the hierarchy) changed. False: work it out every time.
    virtual bool LocalBoxOnly(Bounds& /*local*/) const { return false; }
    // Asks what LocalBoxOnly reads (a mesh, its filter) to report their edits, so the render
    // system can keep a still renderer's box without reading them every frame.
    virtual void WatchLocalBox() const {}
    // A world box around bounds() that costs much less to work out, for renderers whose exact
    // box is dear (a skinned one walks its bones): when no camera sees it, none sees bounds()
    // either. False when there is none to give; only asked of renderers that keep no box
    // for their transform (LocalBoxOnly gives false).
    virtual bool CoverBounds(Bounds& /*world*/) const { return false; }

    Renderer(const Renderer& other);

    void Awake() override;
    // Brings a renderer the render system set aside while it was switched off back into
    // its pass. A renderer type that has its own OnEnable calls this one first.
    void OnEnable() override;
    void OnDestroy() override;

    // A mesh this renderer rebuilds per view (camera-facing geometry).
    Mesh& TransientMesh(int viewIndex);
    // Adds one draw per sub-mesh of `mesh`, sub-mesh i with material slot i (a sub-mesh
    // past the last slot is not drawn; with no material at all each draws in the default).
    // Skinned meshes pass their bone matrices, which must live until the frame is drawn.
    void EmitMesh(const Mesh& mesh, const Matrix4x4& model, const Camera& camera,
                  std::vector<DrawItem>& out, const Matrix4x4* bones = nullptr,
                  int boneCount = 0) const;

private:
    friend class RenderSystem;
    void SetVisible(bool v) { visible_ = v; }

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // slot holds this renderer's own copy
    std::vector<std::shared_ptr<Mesh>> transient_;
    bool visible_ = false;
    bool registered_ = false;
    // The last world box and what it was made from (a copy starts without one).
    struct BoundsCache {
        bool valid = false;
        Bounds local, world;
        std::uint64_t pose = 0;
        std::uint64_t hierarchy = 0;
    };
    mutable BoundsCache boundsCache_;
    // The render system's bookkeeping (a copy starts outside it): registration order,
    // the place in its list of moving renderers or in a cell of still ones with the box
    // kept there, and how many frames running the box stood still.
    std::uint64_t order_ = 0;
    int dynamicSlot_ = -1;
    int dormantSlot_ = -1;  // in the list of switched-off renderers that keep no box
    int cell_ = -1, cellSlot_ = -1;
    Bounds stillBox_;
    std::uint64_t stillPose_ = 0;
    int stillFrames_ = 0;
    bool boxless_ = false;  // no box kept for the transform when last asked
    std::uint64_t seenStamp_ = 0;

    // For a renderer that keeps its box for its transform: a box around its world box kept in
    // the space of the nearest ancestor that had moved when the cover was made (the frame: a
    // car under its parts, a gondola under its seats, a rotor under its blades). While this
    // transform and those between it and the frame are not written, the local box stays the
    // same and the hierarchy holds, the frame carries the cover along, so a part that moves
    // with it where no camera looks is hidden without its own matrix and box. A copy starts
    // without one.
    struct FrameCover {
        bool valid = false;
        bool used = false;  // hid or passed at least once since it was made
        int misses = 0;     // covers in a row broken before their first use: makes wait
        Ref<Transform> frame;
        Bounds local;  // the local box it was made for
        Bounds box;    // in the frame's space, grown
        std::uint64_t tree = 0;  // Transform::hierarchyChanges() then
        std::uint64_t rig = 0;   // the newest own write from this transform up to the frame
    };
    mutable FrameCover frameCover_;
    // The world cover while the kept one holds (dropped, and false, once it does not).
    bool FramedCover(Bounds& world) const;
    // Makes one from the box just worked out, when an ancestor was written after transform
    // version `since` (the last pass) and nothing below it was; `pass` counts the passes.
    void KeepFramedCover(std::uint64_t since, std::uint64_t pass) const;
};
