#pragma once

// The root of a UI tree. An overlay canvas covers the screen and is drawn above the 3D view;
// its units are screen pixels divided by its scale, which either stays fixed or follows the
// screen size against a reference resolution (so a layout made for 1280x720 fills a 2400x1080
// phone the same way). A world-space canvas is a rectangle placed in the scene (name tags,
// signs) and drawn where the camera sees it. Canvases draw in ascending sortingOrder; a
// disabled canvas is neither drawn nor touched.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Camera;
class Component;
class ILayoutController;
class ILayoutElement;
class RectTransform;
class Transform;

class Canvas final : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    // Overlay scaling.
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;                  // ConstantPixelSize: pixels per unit
    Vector2 referenceResolution{800.f, 600.f};  // ScaleWithScreenSize: the design size
    // 0 matches the width, 1 the height, between them a logarithmic blend (0.5 keeps the
    // layout's area about constant from landscape to portrait).
    float matchWidthOrHeight = 0.f;
    // Sprite pixels per canvas unit at scale 1 (a sprite with the same value shows 1:1).
    float referencePixelsPerUnit = 100.f;

    // World space: the camera that sees it (null: the main camera).
    Ref<Camera> worldCamera;

    RectTransform* rectTransform() const;
    // True for the top canvas of a tree; nested canvases draw as part of their root's tree.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The camera touches on this canvas are seen through: null for overlays; for world
    // space worldCamera, else the main camera.
    const Camera* eventCamera() const;
    // Screen pixels per canvas unit of an overlay canvas (1 for world space).
    float effectiveScale() const;

    // Fits the root rectangle of an overlay canvas to the current screen.
    bool UpdateRootRect();  // true when it placed an overlay root
    // How many times this tree was laid out (a root canvas is laid out only in frames where
    // one of its layout inputs changed).
    int layoutPasses() const { return layoutPasses_; }
    // Counts the changes reported by the setters of what this root's tree is drawn from: a
    // graphic's own fields (colour, sprite, fill, a label's text and settings) and any
    // rectangle's shape. The renderer hands a standing root's kept quads over whole while it
    // stays, with the poses, the tree and the canvas's own settings, as they were.
    std::uint64_t drawInputs() const { return drawInputs_; }
    void NoteDrawInput() { ++drawInputs_; }

    static void Declare(Declarations<Canvas>& d);  // "enabled", "sortingOrder"

    // How many canvases were ever made (of any context): while it stays the same, no canvas
    // was added anywhere, so a lookup of the canvases above an object can be kept.
    static std::uint64_t made();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class CanvasRegistry;
    // Kept by the canvas registry for a root canvas: whether the tree waits for a layout,
    // what the layout pass read last time (the nodes with their children and components,
    // and the layout components), and hashes of those inputs then.
    struct LayoutPart {
        Ref<Component> component;  // the casts below are read only while it lives
        const ILayoutElement* element = nullptr;
        const ILayoutController* controller = nullptr;
        const Behaviour* behaviour = nullptr;
    };
    struct LayoutRecord {
        std::vector<Ref<Transform>> nodes;
        std::vector<LayoutPart> parts;
        std::uint64_t nodeInputs = 0;  // the nodes' hash
        std::uint64_t partInputs = 0;  // the layout components' hash
        // The counts of new parents, sibling moves and UI components switched on or off when
        // the nodes last hashed as recorded: while they stand, the nodes need no new look.
        std::uint64_t hierarchy = 0;
        std::uint64_t siblings = 0;
        std::uint64_t drawChanges = 0;
    };
    // Counts the canvas into made(), copies too.
    struct Made {
        Made();
        Made(const Made&) : Made() {}
        Made& operator=(const Made&) { return *this; }
    };
    Made made_;
    // rootCanvas()'s answer, kept while no transform got a new parent and no canvas was made
    // (a copy looks again: its place is its own).
    struct KeptRoot {
        KeptRoot() = default;
        KeptRoot(const KeptRoot&) {}
        KeptRoot& operator=(const KeptRoot&) { return *this; }
        Ref<Canvas> root;
        std::uint64_t hierarchy = 0;
        std::uint64_t canvases = 0;
    };
    mutable KeptRoot keptRoot_;
    bool layoutDirty_ = true;
    std::uint64_t drawInputs_ = 0;
    int layoutPasses_ = 0;
    Vector3 laidOutRoot_[2];  // the root's position and scale at the last layout
    LayoutRecord layoutRecord_;
};
