/*
 * Tracks the ids of the fingers now down in a set, so the widget shrinks on a press and regains
 * full size only once the set empties.
 */
#include "content/hud/PedalButton.h"

#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"

void PedalButton::OnPointerDown(PointerEventData& e) {
    fingers_.insert(e.pointerId);
    Look(true);
}

void PedalButton::OnPointerUp(PointerEventData& e) {
    fingers_.erase(e.pointerId);
    if (fingers_.empty()) Look(false);
}

void PedalButton::OnDisable() {
    fingers_.clear();
    Look(false);
}

void PedalButton::Look(bool pressed) {
    const float s = pressed ? pressedScale : 1.f;
    transform()->SetLocalScale({s, s, 1.f});
}
