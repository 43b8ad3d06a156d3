/*
 * Turns the touches of several fingers into one held state: the set of pointer ids tells when the
 * first lands and the last lifts, and Press then changes the virtual button and the scale
 * together.
 */
#include "platform/joystick/OnScreenButton.h"

#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/PointerEventData.h"

void OnScreenButton::OnEnable() { VirtualInput::RegisterButton(buttonName); }

void OnScreenButton::OnDisable() {
    if (fingers_.empty()) return;
    fingers_.clear();
    Press(false);
}

void OnScreenButton::OnPointerDown(PointerEventData& e) {
    const bool first = fingers_.empty();
    fingers_.insert(e.pointerId);
    if (first) Press(true);
}

void OnScreenButton::OnPointerUp(PointerEventData& e) {
    // An unknown finger erases nothing and is ignored.
    if (!fingers_.erase(e.pointerId) || !fingers_.empty()) return;
    Press(false);
}

void OnScreenButton::Press(bool held) {
    if (held) {
        VirtualInput::SetButtonDown(buttonName);
    } else {
        VirtualInput::SetButtonUp(buttonName);
    }
    const float s = held ? pressedScale : 1.f;
    transform()->SetLocalScale({s, s, 1.f});
}
