/*
 * Turns the holding pointer's position into a deflection of length 0 to 1, then into a value with
 * the dead zone taken out. Press fixes the base that later moves are measured from, and Cancel
 * clears the hold and both results.
 */
#include "platform/joystick/StickTracker.h"

#include <algorithm>

void StickTracker::SetCentre(Vector2 centre) {
    rest_ = centre;
    if (!isHeld()) base_ = centre;
}

bool StickTracker::Press(int pointerId, Vector2 pos) {
    if (pointer_) return false;
    pointer_ = pointerId;
    base_ = floating ? pos : rest_;
    Update(pos);
    return true;
}

void StickTracker::Move(int pointerId, Vector2 pos) {
    if (pointer_ == pointerId) Update(pos);
}

void StickTracker::Release(int pointerId) {
    if (pointer_ == pointerId) Cancel();
}

void StickTracker::Cancel() {
    pointer_.reset();
    base_ = rest_;
    raw_ = Vector2::zero;
    value_ = Vector2::zero;
}

void StickTracker::Update(Vector2 pos) {
    Vector2 d = handleRange > 0 ? (pos - base_) / handleRange : Vector2::zero;
    if (axes == StickAxes::Horizontal) d.y = 0;
    if (axes == StickAxes::Vertical) d.x = 0;
    const float len = d.magnitude();
    raw_ = len > 1 ? d / len : d;
    const float m = std::min(len, 1.f);
    // The upper limit keeps 1 - dz above zero. With a dead zone of 0.1, a deflection of 0.55 gives
    // (0.55 - 0.1) / 0.9 = 0.5.
    const float dz = std::clamp(deadZone, 0.f, 0.99f);
    // Past the dead zone the value grows from 0 again, so there is no jump at its edge.
    value_ = m <= dz ? Vector2::zero : raw_ / m * ((m - dz) / (1 - dz));
}
