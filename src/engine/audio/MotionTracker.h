#pragma once

// Velocity of something that is only ever moved, never given a velocity (a camera, a car's
// engine sound): position change over the time it took, for Doppler.

#include "engine/math/Vector3.h"

struct MotionTracker {
    Vector3 velocity;   // metres per second

    void Measure(Vector3 position, float dt) {
        velocity = has_ && dt > 0.f ? (position - last_) / dt : Vector3::zero;
        last_ = position;
        has_ = true;
    }
    // The next measurement starts afresh (after a teleport or a pause in sounding).
    void Reset() {
        has_ = false;
        velocity = Vector3::zero;
    }

private:
    Vector3 last_;
    bool has_ = false;
};
