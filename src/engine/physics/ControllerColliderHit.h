#pragma once

// What OnControllerColliderHit receives: one collider a CharacterController ran into during
// a Move, sent to the controller's object after the move, once per collider and move, in the
// order they were met. Valid during the call; copy what you keep.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

class ControllerColliderHit {
public:
    Ref<CharacterController> controller;
    Ref<Collider> collider;    // what it ran into
    Ref<Rigidbody> rigidbody;  // that collider's body; null when static
    Vector3 point;             // world, on the collider's surface
    Vector3 normal;            // of the surface there, towards the controller
    Vector3 moveDirection;     // unit direction of the part of the move that met it
    float moveLength = 0.f;    // metres that part of the move was asked to go

    GameObject* gameObject() const;  // the collider's object
    Transform* transform() const;    // the collider's transform
};
