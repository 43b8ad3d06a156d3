#pragma once

// Small helpers every vehicle component uses: finding the vehicle's root component above a
// part, and picking the strongest of several inputs.

#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace F {

// The T on the highest ancestor of `tr` that carries one, walking from its parent up to the
// root; `tr` itself is never examined. Null when no ancestor has one.
template <class T>
T* GetTopmostParentComponent(const Transform* tr) {
    T* found = nullptr;
    if (!tr) return nullptr;
    for (Transform* p = tr->parent(); p; p = p->parent()) {
        if (T* c = p->gameObject()->GetComponent<T>()) found = c;
    }
    return found;
}

// The element of largest magnitude, the earliest on a tie; 0 for an empty list.
inline float MaxAbs(std::span<const float> values) {
    float best = 0.f;
    for (float v : values) {
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

}  // namespace F
