#pragma once

// What OnCollisionEnter/Stay/Exit receive, seen from the receiving side. Valid during the
// call; copy what you keep.
//
// Signs: `relativeVelocity` is the other side's velocity minus this side's, at the first
// contact point, taken before the step resolved the contact (a box thrown at a wall at
// 5 m/s along +z reads (0, 0, -5) in its own callback and (0, 0, 5) in the wall's). Each
// contact normal points towards this side, so on impact dot(normal, relativeVelocity) > 0.
// `impulse` is the total normal impulse the other side gave this one in the step
// (newton-seconds, along the normals); an Exit carries no contacts and no impulse.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class Collision {
public:
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's body, null when static
    Ref<Transform> transform;  // the other body's transform, or the other collider's
    Vector3 relativeVelocity;
    Vector3 impulse;
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;  // the other collider's object
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
};
