#pragma once

// A prop that turns for ever about one of its own axes (fans, windmills, the ferris wheel).

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Transform;

struct Spinner {
    Ref<Transform> obj;
    Vector3 axis;        // in the prop's own axes
    float speed = 0.f;   // degrees per second
};
