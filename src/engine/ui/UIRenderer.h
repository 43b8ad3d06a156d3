#pragma once

// Draws every enabled canvas over the 3D view through the overlay batch: world-space canvases
// first (seen through their camera, farthest first), then overlays by sorting order, each
// tree parents first and siblings in order, canvas-group alpha applied and scroll-view masks
// clipping. Runs in the render phase just before the renderer draws the frame; headless
// runs build the same quads (tests read them back from the batch).

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayBatch.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/UIMesh.h"

class Canvas;
class Graphic;
class Shadow;
class Texture2D;
class Transform;

class UIRenderer final : public EngineSystem {
public:
    UIRenderer();

    static UIRenderer& Get();

    void Render() override;

    // How many root canvases the last pass sent whole, none of their graphics looked at.
    int wholeRoots() const { return wholeRoots_; }

private:
    struct Projector;
    struct ShadowInputs;
    // The world position of each of mesh_'s corners in every pass it is drawn in: each
    // shadow offset in turn, then the graphic itself.
    void WorldCorners(const Matrix4x4& toWorld, const std::vector<ShadowInputs>& shadows,
                      std::vector<Vector3>& out) const;
    // Appends one pass of mesh_'s quads to `out` from that pass's world corners and, for a
    // shadow, in its colour.
    void Emit(const Projector& project, const Vector3* corners,
              const std::shared_ptr<Texture2D>& texture, const std::optional<Rect>& clip,
              float alpha, const Shadow* shadow, std::vector<OverlayQuad>& out);

    static bool FacesCamera(const Projector& project, const Matrix4x4& toWorld);

    // What a shadow or outline adds to a graphic's quads.
    struct ShadowInputs {
        std::vector<Vector2> offsets;
        Color color;
        bool useGraphicAlpha = false;
        Vector2 distance;  // the effectDistance the offsets were made from
        bool operator==(const ShadowInputs&) const;
    };
    // The screen quads one graphic sent last frame and everything they were made from,
    // compared to the bit: most of the HUD stands still, so most graphics send the same quads
    // again without projecting or converting a corner. A world-space graphic also keeps the
    // camera mapping it was seen through (and none when it faced away).
    struct KeptQuads {
        std::vector<UIVertex> vertices;
        bool snapToPixels = false;
        std::uint64_t meshVersion = 0;  // the graphic's KeptMeshVersion when built; 0 none
        const Texture2D* texture = nullptr;
        // The graphic's mesh version names its texture too (Graphic::KeptMeshNamesTexture).
        bool textureInMesh = false;
        Matrix4x4 toWorld;
        // The transform toWorld was read from, its version and the hierarchy count then:
        // while all three hold, toWorld is what the transform would give again.
        const Transform* pose = nullptr;
        std::uint64_t poseVersion = 0;
        std::uint64_t poseHierarchy = 0;
        std::optional<Rect> clip;
        bool clipRound = false;
        float alpha = 0.f;
        std::vector<ShadowInputs> shadows;
        // The graphic's enabled shadows, as found for the element list `shadowsList`: while
        // that list holds, no shadow came, went or was switched on or off.
        std::vector<const Shadow*> shadowComponents;
        std::uint64_t shadowsList = 0;
        bool seenThrough = false;  // through a camera: a world-space canvas
        Camera::ScreenMapping mapping;
        std::vector<Vector3> world;  // WorldCorners of the mesh, matrix and shadows above
        std::vector<OverlayQuad> quads;
        std::uint64_t pass = 0;  // the last Render that used it
    };
    // `meshKept`: mesh_ was taken from `k` itself, `shadowsKept`: k's shadows are still the
    // graphic's, so only the rest is compared.
    bool SameInputs(const KeptQuads& k, const Texture2D* texture, const Matrix4x4& toWorld,
                    const std::optional<Rect>& clip, float alpha, bool meshKept, bool shadowsKept) const;
    // Whether the shadows `k` found are set as they were when it was built.
    static bool ShadowsKept(const KeptQuads& k);
    // Whether `k`'s quads are what element `e` would send again this frame, checked without
    // touching its mesh or matrix; false sends it through the full comparison.
    static bool StillDrawn(const KeptQuads& k, const CanvasRegistry::Element& e, std::uint64_t meshVersion,
                           const std::optional<Rect>& clip, std::uint64_t listId, const Projector& project);
    // What a whole root's drawing depends on beyond its graphics' poses and shadows, read
    // once a pass: while every field is the same (to the bit) and the poses and shadows
    // stand, no graphic of the tree can draw otherwise than it did.
    struct StandingKey {
        std::uint64_t list = 0;         // the element list: graphics, fades, masks
        std::uint64_t drawInputs = 0;   // Canvas::drawInputs()
        std::uint64_t hierarchy = 0;    // Transform::hierarchyChanges()
        std::uint64_t canvases = 0;     // Canvas::made()
        std::uint64_t sprites = 0;      // Sprite::changes()
        std::uint64_t rootPose = 0;     // the root's transform version
        const Texture2D* atlas = nullptr;  // the glyph atlas's texture and generation
        int atlasGeneration = 0;
        float scale = 0.f;              // what labels are baked at
        float referencePixelsPerUnit = 0.f;
        Rect rootRect;
        const Camera* cam = nullptr;    // seen through; null for an overlay
        Camera::ScreenMapping mapping;
    };
    static bool SameKey(const StandingKey& a, const StandingKey& b);
    // A root all of whose graphics sent their kept quads in its last pass: the key then,
    // each graphic's pose, the graphics with shadows (whose settings have no setter to
    // tell), those whose mesh must be asked for (a tint fading with time, plain fields:
    // Graphic::TellsMeshChanges) and every quad the root sent, in order.
    struct Standing {
        bool valid = false;
        StandingKey key;
        std::vector<std::pair<const Transform*, std::uint64_t>> poses;
        std::vector<std::uint32_t> shadowed;  // indices into the root's kept entries
        std::vector<std::uint32_t> asked;     // graphics whose mesh is asked for (see below)
        std::shared_ptr<const std::vector<OverlayQuad>> quads;  // handed to the batch as they are
    };
    // What each root canvas's graphics sent last, one entry per element of the list the
    // registry handed out (`list`), in its order.
    struct KeptRoot {
        std::uint64_t list = 0;
        // Compared, and read only while the list they came from stands (all alive then).
        std::vector<const Graphic*> graphics;
        std::vector<KeptQuads> kept;
        std::uint64_t pass = 0;
        Standing standing;
        StandingKey lastKey;  // the key of the root's last pass
        bool lastKeyValid = false;
    };
    static bool HeldStill(const KeptQuads& k, const Graphic& g, std::uint64_t listId, std::uint64_t hierarchy);
    // Whether `root`'s standing quads are what its graphics would send again under `key`.
    static bool Stands(const KeptRoot& root, const StandingKey& key);
    // Lines `root`'s entries up with a list walked anew, carrying over each graphic's own.
    static void Follow(KeptRoot& root, const CanvasRegistry::ElementList& list);
    void DrawRoot(const Canvas& root, KeptRoot& kept, const CanvasRegistry::ElementList& list);

    UIMesh mesh_;  // reused from graphic to graphic
    std::vector<ShadowInputs> shadows_;  // this graphic's, reused
    std::vector<const Shadow*> shadowComponents_;
    std::vector<OverlayQuad> quads_;     // this graphic's, reused
    std::vector<OverlayQuad> rootQuads_;  // the root's, gathered
    // The root being drawn: its still graphics' poses and those with shadows, reused.
    std::vector<std::pair<const Transform*, std::uint64_t>> standingPoses_;
    std::vector<std::uint32_t> standingShadowed_;
    std::vector<std::uint32_t> standingAsked_;
    int wholeRoots_ = 0;
    std::unordered_map<const Canvas*, KeptRoot> roots_;
    std::uint64_t pass_ = 0;
    // Camera::main() as looked up in pass `mainPass_`.
    const Camera* main_ = nullptr;
    std::uint64_t mainPass_ = 0;
    // The screen mapping of the camera last seen through in pass `mappedPass_`.
    const Camera* mappedCamera_ = nullptr;
    std::uint64_t mappedPass_ = 0;
    Camera::ScreenMapping mapped_;
};
