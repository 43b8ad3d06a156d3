/*
 * Takes a part off its vehicle and puts it back. Awake stores the attached pose and the vehicle's
 * body; Detach makes the part a body of its own and may hang it on a hinge; Update drops the hinge
 * once displacedAnchor has moved too far; Reattach restores the stored pose. The part's mass moves
 * between the two bodies, and the detached flag ensures that what Detach takes off the vehicle is
 * given back once.
 */
#include "vehicles/DetachablePart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/F.h"

namespace {
constexpr float kStrainLimit = 0.1f;  // squared metres the bent anchor may wander before the hinge lets go
}

void DetachablePart::Declare(Declarations<DetachablePart>& d) { d.Method("Reattach", &DetachablePart::Reattach); }

void DetachablePart::Awake() {
    tr = transform();
    if (Transform* p = tr->parent()) {
        initialParent = p;
        initialLocalPos = tr->localPosition();
        initialLocalRot = tr->localRotation();
    }
    parentBody = F::GetTopmostParentComponent<Rigidbody>(tr.get());
    initialPos = tr->localPosition();
}

bool DetachablePart::hanging() const { return detached && hinge; }

void DetachablePart::Update() {
    HingeJoint* h = hinge.get();
    if (!detached || !h) return;
    // Both sides are squared: 0.1 is a distance of about 0.32 m.
    if ((initialAnchor - displacedAnchor).sqrMagnitude() > kStrainLimit) {
        hinge = nullptr;
        Object::DestroyImmediate(h);
    }
}

void DetachablePart::Detach(bool makeJoint) {
    if (detached) return;
    detached = true;
    Transform* t = tr.get();
    // Leaves the parent at its present world pose, so the part does not jump.
    t->SetParent(nullptr, true);
    for (const Ref<Collider>& c : looseColliders) {
        if (Collider* col = c.get()) col->SetEnabled(true);
    }
    Rigidbody* own = gameObject()->GetComponent<Rigidbody>();
    if (!own) own = gameObject()->AddComponent<Rigidbody>();
    own->SetMass(mass);
    own->SetDrag(drag);
    own->SetAngularDrag(angularDrag);
    rb = own;

    Rigidbody* body = parentBody.get();
    if (!body) return;  // nothing above it moves: no velocity to take and nothing to hang from
    body->SetMass(body->mass() - mass);
    // The velocity at the part's own place includes what the vehicle's spin adds there.
    own->SetVelocity(body->GetPointVelocity(t->position()));
    own->SetAngularVelocity(body->angularVelocity());
    if (!makeJoint || joints.empty()) return;

    const PartJoint& j = joints[static_cast<std::size_t>(Random::Range(0, static_cast<int>(joints.size())))];
    initialAnchor = j.hingeAnchor;
    displacedAnchor = j.hingeAnchor;
    hinge = gameObject()->AddComponent<HingeJoint>([&](HingeJoint& h) {
        h.connectedBody = body;
        h.autoConfigureConnectedAnchor = false;
        h.anchor = j.hingeAnchor;
        h.axis = j.hingeAxis;
        // Built from the position stored in Awake, because the part has no parent by now and its
        // local position is a world one.
        h.connectedAnchor = initialPos + j.hingeAnchor;
        h.enableCollision = false;
        h.useLimits = j.useLimits;
        h.limits.min = j.minLimit;
        h.limits.max = j.maxLimit;
        h.limits.bounciness = j.bounciness;
        h.useSpring = j.useSpring;
        h.spring.spring = j.springForce;
        h.spring.damper = j.springDamper;
        h.spring.targetPosition = j.springTargetPosition;
        h.breakForce = breakForce;
        h.breakTorque = breakForce;
    });
}

void DetachablePart::Reattach() {
    if (!detached) return;
    detached = false;
    // The hinge goes before the body it acts on.
    if (HingeJoint* h = hinge.get()) Object::DestroyImmediate(h);
    hinge = nullptr;
    if (Rigidbody* own = rb.get()) Object::DestroyImmediate(own);
    rb = nullptr;
    Transform* t = tr.get();
    // The world pose is given up here, as the stored local pose follows.
    t->SetParent(initialParent.get(), false);
    t->SetLocalPosition(initialLocalPos);
    t->SetLocalRotation(initialLocalRot);
    for (const Ref<Collider>& c : looseColliders) {
        if (Collider* col = c.get()) col->SetEnabled(false);
    }
    if (Rigidbody* body = parentBody.get()) body->SetMass(body->mass() + mass);
}
