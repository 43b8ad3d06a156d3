#include "engine/ui/RectTransform.h"

#include <atomic>

#include "engine/anim/PropertyTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "engine/math/Matrix4x4.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"

namespace {
Vector2 LerpAnchors(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// Shared by every context (they may run on threads of their own): a change in one only
// makes the others work their rectangles out once more. Starts above 0, which no kept
// rectangle holds for.
std::atomic<std::uint64_t> gRectShapes{1};
}  // namespace

RectTransform::RectTransform() { ShapesChanged(); }
RectTransform::RectTransform(const RectTransform& other) : Component(other),
    anchorMin_(other.anchorMin_),
    anchorMax_(other.anchorMax_),
    pivot_(other.pivot_),
    anchoredPosition_(other.anchoredPosition_),
    sizeDelta_(other.sizeDelta_),
    written_(other.written_),
    tracking_(other.tracking_),
    parentRect_(other.parentRect_),
    parentSeen_(other.parentSeen_) {
    ShapesChanged();
}
// A child's rectangle no longer stands on this one.
RectTransform::~RectTransform() { ShapesChanged(); }

void RectTransform::ShapesChanged() { gRectShapes.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t RectTransform::shapeChanges() { return gRectShapes.load(std::memory_order_relaxed); }

// ---- fields --------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vector2 v) {
    if (tracking_ && v == anchorMin_) return;
    AbsorbTransformWrites();
    anchorMin_ = v;
    ShapesChanged();
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (tracking_ && v == anchorMax_) return;
    AbsorbTransformWrites();
    anchorMax_ = v;
    ShapesChanged();
    Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (tracking_ && min == anchorMin_ && max == anchorMax_) return;
    AbsorbTransformWrites();
    anchorMin_ = min;
    anchorMax_ = max;
    ShapesChanged();
    Changed();
}

void RectTransform::SetPivot(Vector2 v) {
    if (tracking_ && v == pivot_) return;
    AbsorbTransformWrites();
    pivot_ = v;
    ShapesChanged();
    Changed();
}

Vector2 RectTransform::anchoredPosition() const {
    if (tracking_) {
        const Vector3 local = transform()->localPosition();
        const Vector2 xy{local.x, local.y};
        if (xy != written_) return xy - AnchorReference();
    }
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // An animation curve or a HUD script writes the same value frame after frame: only a
    // real change costs a layout.
    if (tracking_ && v == anchoredPosition()) return;
    AbsorbTransformWrites();
    anchoredPosition_ = v;
    // The new value wins over any Transform write not yet taken in.
    if (tracking_) {
        const Vector3 local = transform()->localPosition();
        written_ = {local.x, local.y};
    }
    Changed();
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 p = anchoredPosition();
    return {p.x, p.y, transform()->localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Transform* t = transform();
    const Vector3 local = t->localPosition();
    if (local.z != v.z) t->SetLocalPosition({local.x, local.y, v.z});
    SetAnchoredPosition({v.x, v.y});
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (tracking_ && v == sizeDelta_) return;
    AbsorbTransformWrites();
    sizeDelta_ = v;
    ShapesChanged();
    Changed();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and keeps the upper-right one.
    const Vector2 offset = v - offsetMin();
    AbsorbTransformWrites();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one - pivot_);
    ShapesChanged();
    Changed();
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    AbsorbTransformWrites();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    ShapesChanged();
    Changed();
}

// ---- geometry ------------------------------------------------------------------------

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform()->parent();
    if (!parent) return nullptr;
    // Layout asks this many times per element and frame, so the answer is kept while the
    // parent stays the same. The Transform pointer is only compared: a live Ref means the
    // parent it was found on is still the object at that address.
    if (parent == parentSeen_) {
        if (RectTransform* rt = parentRect_.get()) return rt;
    }
    RectTransform* rt = parent->gameObject()->GetComponent<RectTransform>();
    parentSeen_ = parent;
    parentRect_ = rt;
    return rt;
}

Rect RectTransform::rect() const {
    const std::uint64_t shapes = gRectShapes.load(std::memory_order_relaxed);
    const std::uint64_t hierarchy = Transform::hierarchyChanges();
    if (keptRect_.shapes == shapes && keptRect_.hierarchy == hierarchy) return keptRect_.rect;
    const Rect r = WorkOutRect();
    keptRect_.shapes = shapes;
    keptRect_.hierarchy = hierarchy;
    keptRect_.rect = r;
    return r;
}

Rect RectTransform::WorkOutRect() const {
    Vector2 size = sizeDelta_;
    if (const RectTransform* parent = parentRect()) {
        const Vector2 parentSize = parent->rect().size();
        size += Vector2::Scale(parentSize, anchorMax_ - anchorMin_);
    }
    return {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) return Vector2::zero;
    const Rect pr = parent->rect();
    return pr.position() + Vector2::Scale(pr.size(), LerpAnchors(anchorMin_, anchorMax_, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->rect().size()[i] : 0.f;
    AbsorbTransformWrites();
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    ShapesChanged();
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.f : 0.f;
    AbsorbTransformWrites();
    anchorMin_[i] = anchor;
    anchorMax_[i] = anchor;
    sizeDelta_[i] = size;
    anchoredPosition_[i] = fromEnd ? -inset - size * (1.f - pivot_[i]) : inset + size * pivot_[i];
    ShapesChanged();
    Changed();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0.f}, Vector3{r.xMin(), r.yMax(), 0.f},
            Vector3{r.xMax(), r.yMax(), 0.f}, Vector3{r.xMax(), r.yMin(), 0.f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const_cast<RectTransform*>(this)->SyncTransform();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    auto corners = GetLocalCorners();
    for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
    return corners;
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

// ---- keeping the Transform in step ---------------------------------------------------

void RectTransform::AbsorbTransformWrites() {
    const Vector3 local = transform()->localPosition();
    const Vector2 xy{local.x, local.y};
    if (!tracking_) {
        // Added to an object that already stands somewhere (a world-space canvas placed in
        // the scene): it stays there. A fresh object at the origin keeps the defaults.
        if (xy != Vector2::zero) anchoredPosition_ = xy - AnchorReference();
        written_ = xy;
        tracking_ = true;
        return;
    }
    anchoredPosition_ = anchoredPosition();
    written_ = xy;
}

void RectTransform::Changed() {
    CanvasRegistry::Get().MarkChanged(transform());
    SyncTransform();
}

// A mask's box is read from its rectangle: one coming or going changes what is clipped.
void RectTransform::OnEnable() {
    CanvasRegistry& registry = CanvasRegistry::Get();
    registry.MarkChanged(transform());
    registry.MarkDrawChanged();
}
void RectTransform::OnDisable() {
    CanvasRegistry& registry = CanvasRegistry::Get();
    registry.MarkChanged(transform());
    registry.MarkDrawChanged();
}
// The tree it left lays out when its record no longer matches (a group's children changed);
// the tree it joined is marked here.
void RectTransform::OnTransformParentChanged() { CanvasRegistry::Get().MarkChanged(transform()); }

void RectTransform::SyncTransform() {
    if (RectTransform* parent = parentRect()) {
        parent->SyncTransform();
    } else if (Canvas* c = gameObject()->GetComponent<Canvas>()) {
        if (c->UpdateRootRect()) return;  // an overlay root's pose is the screen's, set there
    }
    SyncSelf();
}

void RectTransform::SyncSelf() {
    AbsorbTransformWrites();
    Transform* t = transform();
    const Vector2 want = AnchorReference() + anchoredPosition_;
    const Vector3 local = t->localPosition();
    if (!tracking_ || local.x != want.x || local.y != want.y) {
        t->SetLocalPosition({want.x, want.y, local.z});
    }
    written_ = want;
    tracking_ = true;
}

void RectTransform::DriveAsScreenRoot(Vector2 screenCentre, Vector2 size, float scale) {
    const Vector2 centred{0.5f, 0.5f};
    if (!SameBits(anchorMin_, centred) || !SameBits(anchorMax_, centred) || !SameBits(pivot_, centred) ||
        !SameBits(sizeDelta_, size)) {
        ShapesChanged();
    }
    anchorMin_ = anchorMax_ = pivot_ = centred;
    sizeDelta_ = size;
    anchoredPosition_ = screenCentre;
    Transform* t = transform();
    // The overlay covers the screen wherever its object sits: under a moved, turned or
    // scaled parent the local pose undoes the parent's, so the world pose is the screen's.
    Vector3 wantScale{scale, scale, 1.f};
    Quaternion wantRotation = Quaternion::identity;
    Vector3 wantPosition{screenCentre.x, screenCentre.y, 0.f};
    if (const Transform* parent = t->parent()) {
        const Vector3 s = parent->lossyScale();
        auto undo = [](float want, float by) { return by != 0.f ? want / by : want; };
        wantScale = {undo(scale, s.x), undo(scale, s.y), undo(1.f, s.z)};
        wantRotation = Quaternion::Inverse(parent->rotation());
        wantPosition = parent->InverseTransformPoint(wantPosition);
    }
    if (t->localScale() != wantScale) t->SetLocalScale(wantScale);
    if (t->localRotation() != wantRotation) t->SetLocalRotation(wantRotation);
    const Vector3 local = t->localPosition();
    if (!tracking_ || local != wantPosition) t->SetLocalPosition(wantPosition);
    written_ = {wantPosition.x, wantPosition.y};
    tracking_ = true;
}

void RectTransform::Declare(Declarations<RectTransform>& d) {
    d.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    d.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    d.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    d.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    d.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
}
