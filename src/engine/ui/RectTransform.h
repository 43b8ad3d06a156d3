#pragma once

// The rectangle of a UI element, kept beside the object's Transform: anchors (fractions of
// the parent's rectangle), a pivot (fraction of its own), the pivot's offset from the anchors
// (anchoredPosition) and the size beyond the anchors' span (sizeDelta). It drives the
// Transform's local x and y from these; a write to the Transform's position (a marker placed
// at a screen point, SetParent keeping the world pose) is taken back into anchoredPosition.
// Rotation, scale and local z stay the Transform's own. Units are the parent canvas's units
// (screen pixels divided by the canvas scale).

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Canvas;
class Transform;

class RectTransform final : public Component {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    RectTransform();
    RectTransform(const RectTransform& other);
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local units, relative to the pivot (x, y is the lower-left corner).
    // Kept between calls while no rectangle anywhere changed its shape and no transform got
    // a new parent, so asking costs nothing however deep the element sits.
    Rect rect() const;
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` in from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in the order lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    // The same in world space: screen pixels for an overlay canvas.
    std::array<Vector3, 4> GetWorldCorners() const;

    // The parent's rectangle, or null at the top of a UI tree.
    RectTransform* parentRect() const;
    // The nearest canvas above (or on) this object, and the root one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Counts every change of any rectangle's shape (size, anchors, pivot, one made or
    // destroyed): while it and Transform::hierarchyChanges() stand, rect() of every
    // rectangle reads as before.
    static std::uint64_t shapeChanges();

    // Brings the Transform's local position up to date with the rectangle (and the same for
    // every parent rectangle first). Queries call it; the UI systems run it every frame.
    void SyncTransform();

    // "anchoredPosition", "sizeDelta", "anchorMin", "anchorMax", "pivot" ("sizeDelta.x" ...).
    static void Declare(Declarations<RectTransform>& d);

protected:
    // Switched on or off, or moved under another parent: the trees it leaves and joins
    // wait for a layout.
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class Canvas;
    friend class CanvasRegistry;
    // An overlay canvas sets its root rectangle to the screen: centred on it, `size` canvas
    // units big, drawn at `scale` pixels per unit.
    void DriveAsScreenRoot(Vector2 screenCentre, Vector2 size, float scale);
    // The point in the parent's local space the anchoredPosition is measured from: the
    // anchors' span at the pivot's fractions.
    Vector2 AnchorReference() const;
    void SyncSelf();
    void AbsorbTransformWrites();
    // After a setter: the layout is out of date, and this rectangle's Transform follows now.
    void Changed();
    // A rectangle's size, anchors or pivot changed, or a rectangle came or went: every kept
    // rect() is out of date (a child's rectangle is made from its parent's).
    static void ShapesChanged();
    Rect WorkOutRect() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.f, 100.f};
    // What this component last wrote into the Transform's local x/y; a different value
    // there means someone else moved it.
    Vector2 written_;
    bool tracking_ = false;
    // parentRect() as last found, and the parent Transform it was found on (compared only).
    mutable Ref<RectTransform> parentRect_;
    mutable const Transform* parentSeen_ = nullptr;
    // rect() as last worked out, and the shape and hierarchy counts it holds for; a copy
    // starts with none.
    struct KeptRect {
        KeptRect() = default;
        KeptRect(const KeptRect&) {}
        KeptRect& operator=(const KeptRect&) { return *this; }
        std::uint64_t shapes = 0;
        std::uint64_t hierarchy = 0;
        Rect rect;
    };
    mutable KeptRect keptRect_;
};
