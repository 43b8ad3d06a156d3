#pragma once

// One point of a collision, seen from the side receiving the callback: `normal` points out of
// the other collider towards this one (a box landing on the ground gets (0, 1, 0)).

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Collider;

struct ContactPoint {
    Vector3 point;  // world, halfway between the two surfaces
    Vector3 normal;
    float separation = 0.f;  // negative while the surfaces overlap, metres
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};
