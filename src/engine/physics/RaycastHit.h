#pragma once

// One hit of a ray or sphere cast. `transform` is the attached body's when the collider
// belongs to one, else the collider's own. Mesh colliders also fill the triangle index, the
// barycentric coordinate inside it and the interpolated texture coordinate (zero otherwise).

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;        // unit, facing back along the cast
    float distance = 0.f;  // metres from the cast's origin (sphere casts: of the centre)
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // null for static colliders
    Ref<Transform> transform;
    int triangleIndex = -1;  // mesh colliders only
    Vector3 barycentricCoordinate;
    Vector2 textureCoord;
};
