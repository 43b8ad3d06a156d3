#pragma once

// The enabled canvases of one engine context and the per-frame work on their trees: fit the
// overlay roots to the screen, run the layout groups, bring every rectangle's Transform up to
// date, and list each tree's graphics in draw order with what their canvas groups and masks
// do to them. The event system and the renderer both work from that list, so what is drawn
// on top is what a touch finds first.
//
// Layout runs once a frame, just before the HUD is drawn, and only for the trees whose
// layout inputs changed since their last layout: a rectangle's setter, a rectangle switched
// on, off or moved to another parent, a canvas switched on, the root resized with the
// screen or its scaling, or, in a tree with layout groups or size fitters, any value those
// read (a label's text and font settings, a layout element's sizes, a group's spacing, a
// child switched on or off, a component added) on their own objects or a group's children. The event system at the start of the next
// frame finds touches in what was drawn, and lays out again only when something was changed
// in between (what a test does between two frames).

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class Behaviour;
class Camera;
class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;
class RectTransform;
class Transform;

class CanvasRegistry {
public:
    // One graphic as its tree draws it.
    struct Element {
        Graphic* graphic = nullptr;
        float alpha = 1.f;         // canvas groups' alpha product
        bool raycastable = false;  // a raycast target whose groups let touches in
        bool clipped = false;      // inside a RectMask2D
        Rect clip;                 // the masks' overlap, in the root canvas's local units
        bool clipRound = false;    // to the ellipse inside `clip` (the nearest mask is round)
    };

    static CanvasRegistry& Get();

    void Add(Canvas* c);
    void Remove(Canvas* c);

    // Enabled root canvases in draw order: world-space ones first (they belong to the 3D
    // view), then overlays, each by ascending sortingOrder, then by when they were enabled.
    std::vector<Canvas*> RootCanvases() const;

    // Fits, lays out and syncs every enabled tree. The renderer runs it before drawing.
    void UpdateLayouts();
    // The same, only when something changed since the last layout. Run before touches are
    // looked up.
    void UpdateLayoutsIfChanged();
    // Every tree waits for a layout.
    void MarkChanged() {
        changed_ = true;
        everything_ = true;
    }
    // The tree `t` belongs to waits for a layout (rectangle setters, canvases, controllers).
    void MarkChanged(const Transform* t);
    // Layout groups and size fitters while they are enabled.
    void AddController(Behaviour* c);
    void RemoveController(Behaviour* c);

    // The graphics of `root`'s tree in draw order (parents first, siblings in order).
    std::vector<Element> Collect(const Canvas& root) const;
    // The same list, kept from call to call and walked again only when something it was made
    // from changed: a graphic, canvas group, mask, shadow, rectangle or canvas switched on or
    // off, added or removed (MarkDrawChanged), an object given another parent or another
    // place among its siblings, a group's alpha or flags, or a mask's box. `id` names the
    // list: a list walked anew gets a number never handed out before.
    struct ElementList {
        std::vector<Element> elements;
        std::uint64_t id = 0;
    };
    const ElementList& Elements(const Canvas& root) const;
    // The UI components' OnEnable and OnDisable say so: the kept lists are walked again.
    void MarkDrawChanged() { ++drawChanges_; }

    // The screen the overlays cover, pixels.
    static Vector2 ScreenSize();

private:
    // Whether the layout inputs of `root`'s tree still hash as at its last layout.
    bool LayoutInputsKept(Canvas& root) const;
    // The hashes of what the record lists, as they stand now; 0 when one of them is gone.
    static std::uint64_t NodeInputsHash(const Canvas& root);
    static std::uint64_t PartInputsHash(const Canvas& root);
    // Notes what `root`'s layout pass read, for LayoutInputsKept.
    void RecordLayoutInputs(Canvas& root) const;
    static void SyncTree(Transform* t, bool root);

    // One root's kept list and what it was made from.
    struct KeptList {
        ElementList list;
        std::vector<std::uint8_t> blocks;  // per element: its groups let touches through
        std::uint64_t drawChanges = 0;
        std::uint64_t hierarchy = 0;
        std::uint64_t siblings = 0;
        std::uint64_t raycasts = 0;  // Graphic::raycastChanges() when `raycastable` was read
        struct Group {
            const CanvasGroup* group;
            float alpha;
            bool blocksRaycasts;
            bool ignoreParentGroups;
        };
        std::vector<Group> groups;  // the enabled groups the walk met
        struct Mask {
            const RectMask2D* mask;
            const RectTransform* rect;
            Rect box;  // padded, in the root's local units
            bool round;
        };
        std::vector<Mask> masks;  // the enabled masks the walk met
    };
    bool Holds(const KeptList& k, const Canvas& root) const;
    void Walk(KeptList& k, const Canvas& root) const;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Behaviour>> controllers_;
    bool changed_ = true;
    bool everything_ = true;
    Vector2 laidOutScreen_;
    std::uint64_t drawChanges_ = 1;
    mutable std::uint64_t lists_ = 0;  // ElementList ids handed out
    // RootCanvases' answer and what it was worked out from: the canvases listed (by the
    // counts above), each one's order, mode and pose, and the main camera's pose.
    struct KeptRoots {
        bool valid = false;
        std::uint64_t drawChanges = 0;
        std::uint64_t hierarchy = 0;
        std::uint64_t canvases = 0;
        const Camera* camera = nullptr;
        std::uint64_t cameraPose = 0;
        struct Seen {
            const Canvas* canvas;
            int sortingOrder;
            int renderMode;
            std::uint64_t pose;
        };
        std::vector<Seen> seen;
        std::vector<Canvas*> roots;
    };
    bool RootsHold() const;
    mutable KeptRoots keptRoots_;
    mutable std::unordered_map<const Canvas*, KeptList> kept_;
};
