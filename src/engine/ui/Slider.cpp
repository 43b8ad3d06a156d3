/*
 * Keeps a number within limits and maps it to and from a position along one axis. Presses and
 * drags go through UpdateDrag, which turns the screen point into a 0..1 share of the track;
 * SetNormalizedValue turns that into a value, and Set stores it, moves the visuals and fires the
 * event. Update redraws from the current limits, so changing minValue or maxValue directly also
 * moves the handle.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/anim/PropertyTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {
const Camera* EventCamera(const Component& c) {
    const Canvas* canvas = c.gameObject()->GetComponentInParent<Canvas>();
    return canvas ? canvas->eventCamera() : nullptr;
}
}  // namespace

int Slider::axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Slider::ClampValue(float v) const {
    // Putting the limits in order lets minValue 10 with maxValue 0 still clamp to 0..10.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return ClampValue(value_); }

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // The old value is read through the current limits. With 10 stored and maxValue lowered to 5,
    // SetValue(7) compares 5 with 5 and fires nothing.
    const float before = value();
    value_ = ClampValue(v);
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by, so the position is taken as the start.
    if (minValue == maxValue) return 0.f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue, maxValue, Mathf::Clamp01(t)));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Limits may have changed while disabled; the stored value is brought inside them without
    // firing the event.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        auto* image = fill->GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(t);
        } else {
            Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
            // Only the slider's own axis changes. At t = 0.25 the fill spans 0 to 0.25, or 0.75 to
            // 1 when reversed.
            lo[a] = reversed() ? 1.f - t : 0.f;
            hi[a] = reversed() ? 1.f : t;
            // This runs every frame, so the anchors are written only when they differ.
            if (lo != fill->anchorMin() || hi != fill->anchorMax()) fill->SetAnchors(lo, hi);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[a] = hi[a] = reversed() ? 1.f - t : t;
        if (lo != handle->anchorMin() || hi != handle->anchorMax()) handle->SetAnchors(lo, hi);
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // A press away from the handle must not inherit the offset of an earlier grab.
    grabOffset_ = 0.f;
    // Grabbing the handle keeps the value where it is; anywhere else jumps there.
    RectTransform* handle = handleRect.get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position,
                                                                     EventCamera(*this))) {
        if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *handle, e.position, EventCamera(*this))) {
            RectTransform* area = handle->parentRect();
            const float span = area ? area->rect().size()[axis()] : 0.f;
            const float centre = handle->rect().center()[axis()];
            // On a track 200 long, a press 10 past the handle's centre gives -0.05, which
            // UpdateDrag adds back so the handle does not jump under the finger.
            if (span > 0.f) grabOffset_ = (centre - (*local)[axis()]) / span;
            // UpdateDrag mirrors the position when reversed, so the offset must change sign too.
            if (reversed()) grabOffset_ = -grabOffset_;
        }
        return;
    }
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    // Checked again because the slider can become unusable in the middle of a drag.
    if (!IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* handle = handleRect.get();
    RectTransform* fill = fillRect.get();
    // The track is the parent of the handle, since the handle's anchors are shares of that
    // rectangle; the fill's parent and then the slider itself stand in.
    RectTransform* area = handle ? handle->parentRect() : (fill ? fill->parentRect() : nullptr);
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position,
                                                                 EventCamera(*this));
    if (!local) return;
    const Rect r = area->rect();
    const int a = axis();
    if (r.size()[a] <= 0.f) return;
    // With a track from -100 to 100, a local point at 50 gives 0.75, or 0.25 when reversed. Points
    // beyond the ends are clamped by SetNormalizedValue.
    float t = ((*local)[a] - r.position()[a]) / r.size()[a];
    if (reversed()) t = 1.f - t;
    SetNormalizedValue(t + grabOffset_);
}

void Slider::Declare(Declarations<Slider>& d) {
    d.Property("value", &Slider::value, &Slider::SetValue);
    d.Property("interactable", &Selectable::interactable);
    d.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}
