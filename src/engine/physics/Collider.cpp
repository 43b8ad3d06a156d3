/*
 * Keeps the physics world in step with a collider as it is enabled, disabled, reparented or
 * edited. Setters store the new value first and then tell the world, so whatever it rebuilds reads
 * the current state. Apart from OnEnable, the methods look the world up with Find and do without
 * it when there is none.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

Collider::Collider() = default;
Collider::Collider(const Collider& other) = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ForgetCollider(*this);
}

void Collider::OnTransformParentChanged() {
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered)
        w->HierarchyChanged(*gameObject());
}

PhysicsProxy::Kind Collider::StandaloneKind() const {
    return PhysicsProxy::Kind::Static;
}

void Collider::SetIsTrigger(bool trigger) {
    // An unchanged flag returns early, which spares a needless reattach.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ReattachCollider(*this);
}

void Collider::SetCenter(Vector3 c) {
    center_ = c;
    // The centre moves the shape like a transform write does.
    rt_.syncedVersion = 0;
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered) {
        // A collider that belongs to a body has that body rebuilt as well; an unregistered one
        // only stores the centre.
        if (rt_.body) w->RebuildBody(*rt_.body);
        w->dirty_ = true;
    }
}

void Collider::SetMaterial(const PhysicMaterial& m) {
    material_ = m;
    if (rt_.object) {
        rt_.object->setFriction(m.dynamicFriction);
        rt_.object->setRestitution(m.bounciness);
    }
}

void Collider::ShapeChanged() {
    // Set even while unregistered, so the change is not lost when there is no world to tell.
    rt_.shapeDirty = true;
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered) w->ColliderShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object, so the nearest Rigidbody wins over one further
    // up.
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (auto* b = t->gameObject()->GetComponent<Rigidbody>()) return b;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    // Pending changes are synced first, since the shape read below may be replaced by it.
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered) w->Sync();
    const btCollisionShape* shape = rt_.shape;
    // Without a shape in the world, the answer is a zero-size box at the transform's position,
    // with the centre offset left out.
    if (!shape || (!rt_.object && !rt_.body)) return Bounds(transform()->position(), Vector3::zero);
    const Transform* t = transform();
    btVector3 lo, hi;
    const bool upright = rt_.proxy.kind == PhysicsProxy::Kind::Controller;  // never tilts
    shape->getAabb(ToBt(t->TransformPoint(center_), upright ? Quaternion::identity : t->rotation()),
                   lo, hi);
    Bounds b;
    b.SetMinMax(FromBt(lo), FromBt(hi));
    return b;
}
