/*
 * Registers a joint with the physics world while it is enabled, and answers state queries from the
 * runtime record the world keeps for it.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

Joint::Joint() = default;
Joint::Joint(const Joint& other) = default;
Joint::~Joint() = default;

void Joint::Awake() {
    if (!GetComponent<Rigidbody>()) gameObject()->AddComponent<Rigidbody>();
}

void Joint::OnEnable() {
    PhysicsWorld::Get().AddJoint(*this);
}

void Joint::OnDisable() {
    // Find can give null, and then there is no list to leave.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(*this);
}

Vector3 Joint::currentForce() const {
    return rt_.force;
}

Vector3 Joint::currentTorque() const {
    return rt_.torque;
}

bool Joint::isHolding() const {
    return rt_.constraint && !rt_.broken;
}
