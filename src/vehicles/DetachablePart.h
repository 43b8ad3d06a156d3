#pragma once

// A body panel that crash damage can knock loose (bonnet, boot lid, doors, bumpers): it hangs
// on a hinge picked from its `joints` and then falls free when the hinge is strained or
// broken, or it comes off at once. Detached, it is a body of its own; Reattach puts it back.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Collider;
class HingeJoint;
class Rigidbody;
class Transform;

// One hinge a loosened part can swing on, in the part's local space.
struct PartJoint {
    Vector3 hingeAnchor;
    Vector3 hingeAxis{1, 0, 0};
    bool useLimits = false;
    float minLimit = 0.f, maxLimit = 0.f;  // degrees
    float bounciness = 0.f;
    bool useSpring = false;
    float springTargetPosition = 0.f;  // degrees
    float springForce = 0.f;
    float springDamper = 0.f;
};

class DetachablePart final : public Behaviour {
public:
    Ref<Transform> tr;
    Ref<Rigidbody> rb;          // its own body while detached
    Ref<Rigidbody> parentBody;  // the body of the topmost parent that has one: the vehicle
    Ref<Transform> initialParent;
    Vector3 initialLocalPos;
    Quaternion initialLocalRot;
    Ref<HingeJoint> hinge;      // while hanging
    bool detached = false;
    Vector3 initialPos;         // local position the hinge attaches at; set when it comes loose
    float mass = 0.1f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    float looseForce = -1.f;    // impact above which it hangs on a hinge; negative: never hangs
    float breakForce = 25.f;    // impact above which it comes off; also the hinge's break force
    std::vector<PartJoint> joints;
    Vector3 initialAnchor;      // the hinge anchor when it came loose
    Vector3 displacedAnchor;    // the same anchor as crash damage has bent it since
    // Colliders that only count once the part is off (on the car the body's hull covers the
    // panel): switched on by Detach, off again by Reattach.
    std::vector<Ref<Collider>> looseColliders;

    // Comes off (only while attached): a body of its own, the vehicle's motion at its place,
    // and with `makeJoint` a hinge to the vehicle from a random entry of `joints`.
    void Detach(bool makeJoint);
    // Back under its first parent at its first pose (only while detached).
    void Reattach();
    bool hanging() const;  // detached and still held by its hinge

    static void Declare(Declarations<DetachablePart>& d);  // "Reattach"

protected:
    void Awake() override;
    void Update() override;
};
