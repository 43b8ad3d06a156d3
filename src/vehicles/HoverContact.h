#pragma once

// What one hover wheel found under it in its last ground check.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Collider;

struct HoverContact {
    bool grounded = false;
    Ref<Collider> col;
    Vector3 point;             // world
    Vector3 normal;
    Vector3 relativeVelocity;  // the body's velocity at the wheel, in the hover wheel's axes
    float distance = 0.f;      // along the ray to the ground, metres
};
