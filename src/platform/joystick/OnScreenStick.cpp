/*
 * Joins pointer events, the stick's rectangles and the virtual axes, leaving the arithmetic to
 * StickTracker. A press first runs Configure to bring the tracker up to date; each accepted event
 * then changes the tracker, after which Show places the handle and WriteAxes sends the value. The
 * tracker works in screen pixels and the rectangles in canvas units, so offsets are divided by
 * PixelsPerUnit on the way back.
 */
#include "platform/joystick/OnScreenStick.h"

#include "engine/input/VirtualInput.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace {
// Overlay canvases place rectangles in screen pixels, so world corners are pixels.
Vector2 Centre(const RectTransform& r) {
    const auto c = r.GetWorldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}
}  // namespace

void OnScreenStick::OnEnable() {
    VirtualInput::RegisterAxis(horizontalAxisName);
    VirtualInput::RegisterAxis(verticalAxisName);
    if (background) restAnchoredPosition_ = background->anchoredPosition();
}

void OnScreenStick::OnDisable() {
    if (tracker_.isHeld()) LetGo();
}

void OnScreenStick::LetGo() {
    // Must come first: Show and WriteAxes read the tracker, and after Cancel they centre the
    // handle and send zeros.
    tracker_.Cancel();
    if (floating && background) background->SetAnchoredPosition(restAnchoredPosition_);
    Show();
    WriteAxes();
}

// A background 200 units wide that covers 400 pixels gives 2. With no background or no width it
// gives 1, which keeps the divisions by it valid.
float OnScreenStick::PixelsPerUnit() const {
    if (!background) return 1.f;
    const auto c = background->GetWorldCorners();
    const float units = background->rect().width;
    return units > 0 ? (c[2].x - c[0].x) / units : 1.f;
}

Vector2 OnScreenStick::BackgroundCentre() const {
    return background ? Centre(*background) : Centre(*GetComponent<RectTransform>());
}

void OnScreenStick::Configure() {
    const float radiusPx = background ? background->rect().width * 0.5f * PixelsPerUnit() : 100.f;
    // With that background the radius is 200 pixels, and a handleRange of 0.5 gives full
    // deflection at 100.
    tracker_.handleRange = radiusPx * handleRange;
    tracker_.deadZone = deadZone;
    tracker_.axes = axisOptions;
    tracker_.floating = floating;
    // While held, a floating background may stand under the finger, and its centre would be taken
    // for the rest position.
    if (!tracker_.isHeld()) tracker_.SetCentre(BackgroundCentre());
}

void OnScreenStick::OnPointerDown(PointerEventData& e) {
    Configure();
    if (!tracker_.Press(e.pointerId, e.position)) return;
    if (floating && background) {
        // Noted afresh at each press, so that LetGo returns the background to where it stood just
        // before.
        restAnchoredPosition_ = background->anchoredPosition();
        background->SetAnchoredPosition(restAnchoredPosition_ +
                                        (e.position - tracker_.restCentre()) / PixelsPerUnit());
    }
    Show();
    WriteAxes();
}

void OnScreenStick::OnInitializePotentialDrag(PointerEventData& e) {
    if (tracker_.pointer() == e.pointerId) e.useDragThreshold = false;
}

void OnScreenStick::OnDrag(PointerEventData& e) {
    if (tracker_.pointer() != e.pointerId) return;
    tracker_.Move(e.pointerId, e.position);
    Show();
    WriteAxes();
}

void OnScreenStick::OnPointerUp(PointerEventData& e) {
    if (tracker_.pointer() == e.pointerId) LetGo();
}

void OnScreenStick::Update() {
    // Written every frame so a stick held still keeps its axes, whatever else wrote them.
    if (tracker_.isHeld()) WriteAxes();
}

void OnScreenStick::Show() {
    if (!handle) return;
    const Vector2 offsetPx = tracker_.handleCentre() - tracker_.baseCentre();
    handle->SetAnchoredPosition(offsetPx / PixelsPerUnit());
}

void OnScreenStick::WriteAxes() const {
    VirtualInput::SetAxis(horizontalAxisName, tracker_.value().x);
    VirtualInput::SetAxis(verticalAxisName, tracker_.value().y);
}
