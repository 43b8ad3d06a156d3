#pragma once

// An on-screen stick. A finger that lands in its drag area takes it; the handle follows that
// finger within the background's radius and springs back to the centre when it lifts. Its
// value (dead zone applied) is written every frame into two named virtual axes, "Horizontal"
// and "Vertical" unless set otherwise ("Horizontal2", "Vertical3", …). Each stick listens
// only to the finger that took it, so two sticks work under two thumbs at once.
//
// Lives on the drag-area object (a RectTransform with a raycast-target graphic); the
// background and the handle are rectangles below it, the handle a child of the background.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "platform/joystick/StickTracker.h"

class RectTransform;

class OnScreenStick final : public Behaviour,
                            public IPointerDownHandler,
                            public IInitializePotentialDragHandler,
                            public IDragHandler,
                            public IPointerUpHandler {
public:
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    float handleRange = 1.f;  // full deflection at this fraction of the background's radius
    float deadZone = 0.1f;
    StickAxes axisOptions = StickAxes::Both;
    bool floating = false;    // the background jumps under the finger
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    Vector2 value() const { return tracker_.value(); }
    bool isHeld() const { return tracker_.isHeld(); }
    float Horizontal() const { return tracker_.value().x; }
    float Vertical() const { return tracker_.value().y; }

    void OnPointerDown(PointerEventData& e) override;
    // A stick follows its finger from the first pixel, not after the drag threshold.
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Screen pixels per canvas unit at the background, and its centre in pixels.
    float PixelsPerUnit() const;
    Vector2 BackgroundCentre() const;
    void Configure();
    void LetGo();
    void Show();
    void WriteAxes() const;

    StickTracker tracker_;
    Vector2 restAnchoredPosition_;
};
