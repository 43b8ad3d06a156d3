#pragma once

// A value between minValue and maxValue set by dragging along it (map zoom, throttle, hover
// height) or shown by it (nitro left, aircraft health). The fill rectangle stretches from
// the start to the value; the handle sits at the value. A press anywhere on the slider jumps
// the value there and the drag follows the finger from the first pixel. Begin and end drag
// reach every handler on the slider's object (the rudder knows when it is let go that way).

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class RectTransform;

class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // Read whenever the value is; SetValue clamps to them.
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const;
    // Clamps (and rounds for wholeNumbers); fires onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    // Moves the fill and the handle to the value (also done every frame).
    void UpdateVisuals();

    // "value" (fires onValueChanged as it moves), "interactable", "enabled".
    static void Declare(Declarations<Slider>& d);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    int axis() const;
    bool reversed() const;
    void UpdateDrag(const PointerEventData& e);

    float value_ = 0.f;
    float grabOffset_ = 0.f;  // handle centre minus press point, normalised
};
