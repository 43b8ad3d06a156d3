/*
 * Slides a content rectangle behind a view in answer to drags, the wheel and set positions, and
 * lets it glide or spring back once released. Drag and wheel handlers work out a wanted
 * anchoredPosition, CalculateOffset says how far it leaves the view uncovered, and
 * SetContentAnchoredPosition applies it and tells listeners. OnBeginDrag records the starting
 * points OnDrag measures from. LateUpdate turns movement during a drag into velocity_, and spends
 * that velocity when no drag is on.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {
// How far content dragged `over` past an edge shows, for a view `viewSize` long.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // Grows ever more slowly and stays below viewSize: with a view of 100, dragging 100 past the
    // edge shows about 35.5. The sign of `over` is kept.
    return (1.f - 1.f / (std::fabs(over) * 0.55f / viewSize + 1.f)) * viewSize * Mathf::Sign(over);
}
// Null, as when no canvas is found, makes RectTransformUtility treat world x and y as screen
// pixels.
const Camera* EventCamera(const Component& c) {
    const Canvas* canvas = c.gameObject()->GetComponentInParent<Canvas>();
    return canvas ? canvas->eventCamera() : nullptr;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    const RectTransform* v = viewRect();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewRect();
    if (!c || !v) return {};
    // Content corners are taken through world space into the view's local space, so they compare
    // directly with ViewBounds. Boxing all four corners also covers content that is rotated or
    // scaled.
    const Matrix4x4 toView = v->transform()->worldToLocalMatrix();
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& w : c->GetWorldCorners()) {
        const Vector3 p = toView.MultiplyPoint3x4(w);
        lo = Vector2::Min(lo, {p.x, p.y});
        hi = Vector2::Max(hi, {p.x, p.y});
    }
    // Content smaller than the view counts as the view's size, grown about its pivot.
    const Rect view = ViewBounds();
    const Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        const float excess = view.size()[a] - (hi[a] - lo[a]);
        if (excess > 0.f) {
            // With a view 300 tall, content 100 tall and pivot y 1, the excess of 200 all goes
            // below, so short content rests against the top.
            lo[a] -= excess * pivot[a];
            hi[a] += excess * (1.f - pivot[a]);
        }
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// The correction to add after moving the content by `delta` so that it covers the view again; zero
// on an axis with no gap or with scrolling off. If the left edge would land 20 inside the view,
// offset.x is -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const Vector2 lo = bounds.min() + delta, hi = bounds.max() + delta;
    if (horizontal) {
        if (lo.x > view.xMin()) offset.x = view.xMin() - lo.x;
        else if (hi.x < view.xMax()) offset.x = view.xMax() - hi.x;
    }
    if (vertical) {
        if (hi.y < view.yMax()) offset.y = view.yMax() - hi.y;
        else if (lo.y > view.yMin()) offset.y = view.yMin() - lo.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) c->SetAnchoredPosition(p);
    // Asked even when the position stood still, since the normalized value also depends on the
    // sizes of view and content.
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    const Vector2 n = normalizedPosition();
    if (n != lastNotified_) {
        // Stored before the call, so a listener that sets the scroll position again is compared
        // with the value it was just told.
        lastNotified_ = n;
        onValueChanged.Invoke(n);
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    Vector2 n;
    for (int a = 0; a < 2; ++a) {
        const float hidden = bounds.size()[a] - view.size()[a];
        // With nothing hidden there is no range to divide by, so the answer snaps to one end.
        if (hidden <= 1e-4f) {
            n[a] = view.min()[a] > bounds.min()[a] ? 1.f : 0.f;
            continue;
        }
        // For a view from 0 to 100 and content from -150 to 150, 200 is hidden and the result is
        // 150 / 200 = 0.75. On y, 0 shows the bottom and 1 the top.
        n[a] = (view.min()[a] - bounds.min()[a]) / hidden;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    // Each axis measures and notifies by itself, so a change in both can call listeners twice,
    // first with only x moved.
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const float hidden = bounds.size()[axis] - view.size()[axis];
    // The inverse of normalizedPosition: 0.75 with 200 hidden puts the content's lower edge 150
    // below the view's. The value is not clamped here.
    const float wantMin = view.min()[axis] - value * hidden;
    const float delta = wantMin - bounds.min()[axis];
    if (std::fabs(delta) < 1e-4f) return;
    Vector2 p = c->anchoredPosition();
    p[axis] += delta;
    c->SetAnchoredPosition(p);
    // Otherwise a glide still under way would carry the content off the place just set.
    velocity_[axis] = 0.f;
    NotifyIfMoved();
}

// A press halts any glide at once, before it is known whether a drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*e*/) { velocity_ = Vector2::zero; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    if (!isActiveAndEnabled() || !v || !content) return;
    // Measured from the press, so the content stays under the finger once the drag
    // threshold is passed.
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *v, e.pressPosition, EventCamera(*this));
    if (!local) return;
    pointerStart_ = *local;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    if (!dragging_ || !isActiveAndEnabled() || !v || !content) return;
    const auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, EventCamera(*this));
    if (!local) return;
    // Worked out from the drag's start rather than added up per event, so limits and rounding in
    // earlier events do not build up.
    Vector2 position = contentStart_ + (*local - pointerStart_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = ViewBounds();
        for (int a = 0; a < 2; ++a) {
            // Adding offset has put the content exactly at the edge; this gives part of the
            // overshoot back. In a view of 100, 20 too far has offset -20 and ends about 9.9 past
            // the edge.
            if (offset[a] != 0.f) position[a] -= RubberDelta(offset[a], view.size()[a]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*e*/) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = e.scrollDelta;
    if (vertical && !horizontal) {
        // A view that scrolls one way takes whichever wheel direction is stronger, so a sideways
        // wheel still moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.f;
    }
    // Wheel away from the user moves the list up, towards its start.
    Vector2 position = content->anchoredPosition();
    position.x -= delta.x * scrollSensitivity;
    position.y -= delta.y * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    // OnDrag does nothing while this is false, so a drag cut off by disabling does not resume when
    // the component is enabled again.
    dragging_ = false;
    velocity_ = Vector2::zero;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // Unscaled time keeps scrolling alive while the game's time scale is zero. A zero step is
    // skipped because dt is a divisor below.
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.f) return;
    const Vector2 offset = CalculateOffset(Vector2::zero);
    if (!dragging_ && (offset != Vector2::zero || velocity_ != Vector2::zero)) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0.f) {
                float speed = velocity_[a];
                // SmoothDamp updates `speed` in place, so the spring starts from the drag's
                // velocity and carries on smoothly between frames.
                position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed,
                                                elasticity, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1.f) speed = 0.f;
                velocity_[a] = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.25, half a second leaves half.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1.f) velocity_[a] = 0.f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(position - c->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
        const Vector2 fresh = (c->anchoredPosition() - previousPosition_) / dt;
        // Blends in part of the newest speed, a fifth at dt 0.02, so one jerky frame does not
        // decide the glide after release.
        velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10.f);
    }
    // Taken last and on frames without a drag too, so the next frame's difference holds only
    // movement made since this point.
    previousPosition_ = c->anchoredPosition();
}
