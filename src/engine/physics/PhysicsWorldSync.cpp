#include "engine/physics/PhysicsWorld.h"

// Bringing Bullet up to date with the scene before a step or a query: which body each
// collider belongs to, shapes and their scale, standalone colliders and compound children
// that something moved, bodies to build, and bodies whose transform was written.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformWrites.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/Rigidbody.h"

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// Where a collider's shape sits: its centre carried through the transform. A character
// controller's capsule stays upright.
Pose ShapePose(const Collider& c) {
    const Transform* t = c.transform();
    const bool upright = PhysicsAccess::Of(c).proxy.kind == PhysicsProxy::Kind::Controller;
    return {t->TransformPoint(c.center()), upright ? Quaternion::identity : t->rotation()};
}

int Depth(const Transform* t) {
    int d = 0;
    while ((t = t->parent())) ++d;
    return d;
}

// The shape's frame inside its body's compound: relative to the body's transform, with the
// centre of mass as origin.
btTransform ChildFrame(const Collider& c, const Transform& body, Vector3 com) {
    const Pose pose = ShapePose(c);
    const Quaternion inv = Quaternion::Inverse(body.rotation());
    return ToBt(inv * (pose.position - body.position()) - com, inv * pose.rotation);
}

bool SameFrame(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(a.getRotation().dot(b.getRotation())) > 1.f - 1e-7f;
}

// Collects bodies whose boxes overlap a box, to wake them.
struct WakeCallback final : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o != self && o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
            !o->isStaticOrKinematicObject()) {
            o->activate(true);
        }
        return true;
    }
};

}  // namespace

void PhysicsWorld::Sync() {
    const std::uint64_t latest = Transform::latestVersion();
    const std::uint64_t layers = GameObject::layerChanges();
    if (!dirty_ && !stoodStill_ && latest == syncedTransforms_ && layers == syncedLayers_) return;
    if (!dirty_ && !stoodStill_ && !attachDirty_ && !orderDirty_ && layers == syncedLayers_ &&
        SyncWritten()) {
        syncedTransforms_ = latest;
        return;
    }
    // With no flag raised and the layers as they were, the colliders out of step are the ones
    // below a written transform: when every write since the last sync is known, only those
    // are visited (a crowd's frame writes too many, the city's wheel and doors a few dozen).
    // (A transform given a new parent without a write of its own, as a tree being taken
    // apart is, moves what lies below it unrecorded: any new parent since the last full sync
    // means the whole pass.)
    const std::uint64_t hierarchy = Transform::hierarchyChanges();
    const bool onlyWritten = quickMeshes_ && !dirty_ && !stoodStill_ && !attachDirty_ &&
                             !orderDirty_ && layers == syncedLayers_ &&
                             hierarchy == syncedHierarchy_ &&
                             TransformWrites::WrittenSince(syncedTransforms_, writeLog_);
    dirty_ = false;
    stoodStill_ = false;
    SyncAttachments();
    if (onlyWritten) {
        SyncCollidersBelow(writeLog_);
    } else {
        SyncColliders();
    }
    SyncBodies();
    SyncBodyPoses();
    for (btCollisionObject* obj : newObjects_) world_->updateSingleAabb(obj);
    newObjects_.clear();
    syncedTransforms_ = latest;
    syncedLayers_ = layers;
    syncedHierarchy_ = hierarchy;
}

// ---- attachments ---------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& c) const {
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        auto* b = t->gameObject()->GetComponent<Rigidbody>();
        if (b && b->rt_.registered) return b;
    }
    return nullptr;
}

void PhysicsWorld::SyncAttachments() {
    if (!attachDirty_) return;
    attachDirty_ = false;
    for (Collider* c : colliders_) {
        auto& rt = c->rt_;
        if (!rt.needsAttach) continue;
        rt.needsAttach = false;
        Rigidbody* owner = FindBodyFor(*c);
        const bool child =
            owner && !c->isTrigger() && c->StandaloneKind() == PhysicsProxy::Kind::Static;
        if (child != rt.builtForBody) rt.shapeDirty = true;  // mesh colliders differ in a body
        if (child) {
            if (rt.body == owner) continue;
            Detach(*c);
            auto& list = owner->rt_.colliders;
            const auto at = std::lower_bound(list.begin(), list.end(), c, [](auto* x, auto* y) {
                return x->GetInstanceID() < y->GetInstanceID();
            });
            list.insert(at, c);
            owner->rt_.rebuild = true;
            rt.body = owner;
            continue;
        }
        const PhysicsProxy::Kind kind =
            c->isTrigger() ? PhysicsProxy::Kind::Trigger : c->StandaloneKind();
        if (!rt.body && rt.object && rt.proxy.body == owner && rt.proxy.kind == kind) continue;
        Detach(*c);
        AddStandalone(*c, owner);
    }
}

void PhysicsWorld::Detach(Collider& c) {
    auto& rt = c.rt_;
    if (rt.body) {
        auto& brt = rt.body->rt_;
        if (brt.plain && brt.rigid) {
            // The body goes on with this collider's shape until it is rebuilt, and the shape
            // may be freed before then: it holds an empty stand-in meanwhile.
            brt.rigid->setCollisionShape(placeholder_.get());
            brt.plain = false;
        }
        std::erase(rt.body->rt_.colliders, &c);
        rt.body->rt_.rebuild = true;
        dirty_ = true;
        rt.body = nullptr;
        rt.childIndex = -1;
    }
    if (rt.object) RemoveStandalone(c);
}

void PhysicsWorld::RefreshShape(Collider& c) {
    auto& rt = c.rt_;
    const Vector3 scale = c.transform()->lossyScale();
    std::unique_ptr<btCollisionShape> shape = c.BuildShape(scale, rt.body != nullptr);
    if (shape) shape->setUserPointer(&c);
    delete rt.shape;
    rt.shape = shape.release();
    rt.builtScale = scale;
    rt.builtForBody = rt.body != nullptr;
    rt.shapeDirty = false;
}

void PhysicsWorld::AddStandalone(Collider& c, Rigidbody* rider) {
    auto& rt = c.rt_;
    rt.proxy = {};
    rt.proxy.kind = c.isTrigger() ? PhysicsProxy::Kind::Trigger : c.StandaloneKind();
    rt.proxy.collider = &c;
    rt.proxy.body = rider;
    rt.proxy.layers = 1u << rt.layer;
    rt.proxy.placedStep = steps_;
    rt.syncedVersion = c.transform()->version();
    rt.placeAgain = false;
    rt.refilter = false;
    if (!rt.shape || rt.shapeDirty || c.transform()->lossyScale() != rt.builtScale) RefreshShape(c);
    if (!rt.shape) return;  // nothing to collide with yet (an empty mesh)

    auto* obj = new btCollisionObject();
    obj->setCollisionShape(rt.shape);
    obj->setUserPointer(&rt.proxy);
    const bool isStatic = rt.proxy.kind == PhysicsProxy::Kind::Static;
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |=
        isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rt.proxy.kind == PhysicsProxy::Kind::Trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Static objects rest with the sleeping bodies; the others are always awake.
    obj->forceActivationState(isStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    obj->setFriction(c.material().dynamicFriction);
    obj->setRestitution(c.material().bounciness);
    const Pose pose = ShapePose(c);
    obj->setWorldTransform(ToBt(pose.position, pose.rotation));
    rt.object = obj;
    if (rider) ++riders_;
    // The filter group carries the layer bits, so queries turn away other layers in the
    // broadphase without reading the object (our pair filter decides contacts, not Bullet's).
    world_->addCollisionObject(obj, static_cast<int>(rt.proxy.layers), rt.proxy.HandleMask());
    // Bullet's first box leaves out the contact margin that every later refresh adds; with
    // no refresh of resting objects each step, it gets the margin at the end of this sync,
    // all new objects together (the broadphase tree comes out as it does for a world filled
    // in one go).
    newObjects_.push_back(obj);
    if (rt.proxy.kind != PhysicsProxy::Kind::Trigger) WakeAround(*obj);
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
    auto& rt = c.rt_;
    if (!rt.object) return;
    std::erase(newObjects_, rt.object);
    if (rt.proxy.body) --riders_;
    world_->removeCollisionObject(rt.object);
    if (rt.proxy.kind != PhysicsProxy::Kind::Trigger) WakeAround(*rt.object);
    delete rt.object;
    rt.object = nullptr;
}

void PhysicsWorld::WakeAround(const btCollisionObject& obj) {
    if (!obj.getCollisionShape()) return;
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    WakeCallback cb;
    cb.self = &obj;
    if (looseDirty_) {
        looseDirty_ = false;
        loose_.clear();
        for (Rigidbody* b : bodies_) {
            btRigidBody* rb = b->rt_.rigid;
            if (rb && rb->getBroadphaseHandle() && !rb->isStaticOrKinematicObject())
                loose_.push_back(rb);
        }
    }
    // With few dynamic bodies, testing each one's broadphase box beats walking the tree of
    // every static collider; both wake the same bodies (the tree's test reads the same boxes).
    constexpr std::size_t kTreeBeyond = 48;
    if (loose_.size() > kTreeBeyond) {
        broadphase_->aabbTest(lo - slack, hi + slack, cb);
        return;
    }
    const btDbvtVolume box = btDbvtVolume::FromMM(lo - slack, hi + slack);
    for (btCollisionObject* o : loose_) {
        const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, box)) cb.process(proxy);
    }
}

// ---- colliders
// -----------------------------------------------------------------------------------

void PhysicsWorld::SyncColliders() {
    // Each layer change moves the counter, and each collider records its object's layer when
    // added and at every full pass: with the counter where this pass last saw it, none moved.
    const bool layersKept = GameObject::layerChanges() == syncedLayers_;
    for (Collider* c : colliders_) {
        // Most colliders stand still between passes: they are skipped here, without a call.
        if (layersKept && !ColliderPending(*c)) continue;
        SyncCollider(*c, layersKept);
    }
}

void PhysicsWorld::SyncCollidersBelow(const std::vector<const Transform*>& written) {
    ++scansSpared_;
    writtenPlaces_.clear();
    // A transform written twice lists its colliders twice: the sort below folds them.
    for (const Transform* t : written) {
        const Below& below = BelowOf(*t);
        writtenPlaces_.insert(writtenPlaces_.end(), below.colliderPlaces.begin(), below.colliderPlaces.end());
    }
    // In list order, each once, as the full pass meets them.
    std::sort(writtenPlaces_.begin(), writtenPlaces_.end());
    writtenPlaces_.erase(std::unique(writtenPlaces_.begin(), writtenPlaces_.end()), writtenPlaces_.end());
    for (const int i : writtenPlaces_) {
        Collider* c = colliders_[static_cast<std::size_t>(i)];
        if (ColliderPending(*c)) SyncCollider(*c, true);
    }
}

bool PhysicsWorld::ColliderPending(const Collider& c) {
    const auto& rt = c.rt_;
    return c.transform()->version() != rt.syncedVersion || rt.shapeDirty || rt.refilter ||
           rt.placeAgain;
}

void PhysicsWorld::SyncCollider(Collider& collider, bool layersKept) {
    Collider* c = &collider;
    auto& rt = c->rt_;
    const int layer = layersKept ? rt.layer : c->gameObject()->layer();
    if (layer != rt.layer) {
        rt.layer = layer;
        if (rt.body) {
            rt.body->rt_.rebuild = true;
            rebuildAsked_ = true;
        }
        rt.refilter = true;
    }
    if (!ColliderPending(*c)) return;
    rt.syncedVersion = c->transform()->version();
    rt.placeAgain = false;
    const bool rescaled = c->transform()->lossyScale() != rt.builtScale;
    if (rt.body) {
        rt.refilter = false;
        if (rt.shapeDirty || rescaled) {
            rt.body->rt_.rebuild = true;
            rebuildAsked_ = true;
        } else if (!rt.body->rt_.rebuild && c->transform() != rt.body->transform()) {
            // A collider on the body's own object sits still in the body (its centre is
            // fixed until SetCenter rebuilds the body): only colliders on children move.
            PlaceChild(*c);
        }
        return;
    }
    if (rt.needsAttach) return;  // placed when attached
    if (!rt.object || rt.shapeDirty || rt.refilter || rescaled) {
        Rigidbody* rider = rt.proxy.body;
        RemoveStandalone(*c);
        AddStandalone(*c, rider);
        return;
    }
    PlaceStandalone(*c);
}

void PhysicsWorld::PlaceStandalone(Collider& c) {
    auto& rt = c.rt_;
    const Pose pose = ShapePose(c);
    rt.object->setWorldTransform(ToBt(pose.position, pose.rotation));
    rt.proxy.placedStep = steps_;
    world_->updateSingleAabb(rt.object);
    if (rt.proxy.kind != PhysicsProxy::Kind::Trigger) WakeAround(*rt.object);
}

void PhysicsWorld::PlaceChild(Collider& c) {
    auto& rt = c.rt_;
    auto& brt = rt.body->rt_;
    if (!brt.rigid || rt.childIndex < 0) return;
    const btTransform frame = ChildFrame(c, *rt.body->transform(), brt.com);
    if (brt.plain) {
        if (SameFrame(frame, btTransform::getIdentity())) return;
        // Moved off the centre of mass: from now on the body is a compound, so a collider
        // that keeps moving is placed in it rather than rebuilding the body each time.
        brt.offsetSeen = true;
        brt.rebuild = true;
        rebuildAsked_ = true;
        return;
    }
    auto* compound = static_cast<btCompoundShape*>(brt.shape);
    if (SameFrame(frame, compound->getChildTransform(rt.childIndex))) return;
    compound->updateChildTransform(rt.childIndex, frame, true);
    brt.rigid->activate(true);
    world_->updateSingleAabb(brt.rigid);
}

// ---- bodies
// --------------------------------------------------------------------------------------

void PhysicsWorld::SyncBodies() {
    if (orderDirty_) {
        orderDirty_ = false;
        nestedBodies_ = false;
        for (Rigidbody* b : bodies_) {
            b->rt_.depth = Depth(b->transform());
            nestedBodies_ = nestedBodies_ || b->rt_.depth > 0;
        }
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](const Rigidbody* x, const Rigidbody* y) {
                             if (x->rt_.depth != y->rt_.depth) return x->rt_.depth < y->rt_.depth;
                             return x->GetInstanceID() < y->GetInstanceID();
                         });
        ++membership_;  // the lists below transforms follow this order
    }
    for (Rigidbody* b : bodies_) {
        if (b->rt_.rebuild) BuildBody(*b);
    }
}

namespace {

// The inertia of a solid shape of mass m, about the body's centre of mass, in body axes.
btMatrix3x3 ChildInertia(const btCollisionShape& shape, const btTransform& frame, float m) {
    btVector3 principal;
    shape.calculateLocalInertia(m, principal);
    const btMatrix3x3& r = frame.getBasis();
    btMatrix3x3 diag(principal.x(), 0, 0, 0, principal.y(), 0, 0, 0, principal.z());
    btMatrix3x3 inertia = r * diag * r.transpose();
    const btVector3 d = frame.getOrigin();
    const float d2 = d.length2();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) inertia[i][j] += m * ((i == j ? d2 : 0.f) - d[i] * d[j]);
    }
    return inertia;
}

float ShapeVolume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    btTransform id;
    id.setIdentity();
    shape.getAabb(id, lo, hi);
    const btVector3 size = hi - lo;
    return std::max(1e-9f, size.x() * size.y() * size.z());
}

}  // namespace

void PhysicsWorld::BuildBody(Rigidbody& b) {
    auto& rt = b.rt_;
    rt.rebuild = false;
    btVector3 linear = ToBt(b.velocity_);
    btVector3 angular = ToBt(b.angularVelocity_);
    if (rt.rigid) {
        linear = rt.rigid->getLinearVelocity();
        angular = rt.rigid->getAngularVelocity();
        std::erase(newObjects_, rt.rigid);
        world_->removeRigidBody(rt.rigid);
    }
    delete rt.shape;
    rt.shape = nullptr;

    const Transform& t = *b.transform();
    rt.children.clear();
    std::vector<btTransform> frames;
    std::vector<float> volumes;
    float totalVolume = 0;
    Vector3 centroid;
    rt.proxy = {};
    for (Collider* c : rt.colliders) {
        rt.proxy.layers |= 1u << c->rt_.layer;
        c->rt_.childIndex = -1;
        c->rt_.syncedVersion = c->transform()->version();
        c->rt_.placeAgain = false;
        c->rt_.refilter = false;
        if (c->rt_.shapeDirty || !c->rt_.shape ||
            c->transform()->lossyScale() != c->rt_.builtScale) {
            RefreshShape(*c);
        }
        if (!c->rt_.shape) continue;
        frames.push_back(ChildFrame(*c, t, Vector3::zero));
        volumes.push_back(ShapeVolume(*c->rt_.shape));
        totalVolume += volumes.back();
        centroid += FromBt(frames.back().getOrigin()) * volumes.back();
        rt.children.push_back(c);
    }
    if (rt.colliders.empty()) rt.proxy.layers = 1u << b.gameObject()->layer();
    rt.com = b.comSet_ ? b.com_ : (totalVolume > 0 ? centroid / totalVolume : Vector3::zero);

    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < rt.children.size(); ++i) {
        frames[i].setOrigin(frames[i].getOrigin() - ToBt(rt.com));
        rt.children[i]->rt_.childIndex = static_cast<int>(i);
        const float m = b.mass_ * volumes[i] / totalVolume;
        inertia += ChildInertia(*rt.children[i]->rt_.shape, frames[i], m);
    }
    // One collider at the centre of mass, turned as the body: Bullet gets its shape as it is.
    // A second collider, a centre of mass set elsewhere or a collider that once moved off it
    // (PlaceChild) makes a compound.
    rt.plain = rt.children.size() == 1 && !rt.offsetSeen &&
               SameFrame(frames[0], btTransform::getIdentity());
    btCollisionShape* shape = nullptr;
    if (rt.children.empty()) {
        rt.shape = shape = new btEmptyShape();
    } else if (rt.plain) {
        shape = rt.children[0]->rt_.shape;
    } else {
        auto* compound = new btCompoundShape(true, static_cast<int>(rt.children.size()));
        for (std::size_t i = 0; i < rt.children.size(); ++i)
            compound->addChildShape(frames[i], rt.children[i]->rt_.shape);
        rt.shape = shape = compound;
    }
    if (b.inertiaSet_) {
        rt.inertia = b.inertia_;
    } else if (rt.children.empty()) {
        rt.inertia = Vector3::one * b.mass_;
    } else {
        rt.inertia = {inertia[0][0], inertia[1][1], inertia[2][2]};
    }
    rt.inertia = Vector3::Max(rt.inertia, Vector3::one * 1e-7f);

    const btTransform frame = ToBt(t.position() + t.rotation() * rt.com, t.rotation());
    if (!rt.rigid) {
        rt.motion = new btDefaultMotionState(frame);
        btRigidBody::btRigidBodyConstructionInfo info(b.mass_, rt.motion, shape,
                                                      ToBt(rt.inertia));
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        rt.rigid = new btRigidBody(info);
    } else {
        rt.rigid->setCollisionShape(shape);
    }
    rt.rigid->setWorldTransform(frame);
    rt.rigid->setInterpolationWorldTransform(frame);
    rt.motion->setWorldTransform(frame);
    rt.rigid->setUserPointer(&rt.proxy);
    rt.proxy.kind = PhysicsProxy::Kind::Body;
    rt.proxy.body = &b;
    b.ApplySettings();
    // Filter group: the layer bits of the body's colliders, as for standalone colliders.
    world_->addRigidBody(rt.rigid, static_cast<int>(rt.proxy.layers), rt.proxy.HandleMask());
    newObjects_.push_back(rt.rigid);  // its box gets the contact margin, as standalone ones do
    rt.rigid->setGravity(btVector3(0, 0, 0));
    looseDirty_ = true;
    if (b.isKinematic_) rt.rigid->forceActivationState(DISABLE_DEACTIVATION);
    if (!b.isKinematic_) {
        rt.rigid->setLinearVelocity(linear);
        rt.rigid->setAngularVelocity(angular);
        rt.rigid->activate(true);
    }
    rt.syncedVersion = t.version();
    rt.placeAgain = false;
    WakeAround(*rt.rigid);
}

void PhysicsWorld::SyncBodyPoses() {
    for (Rigidbody* b : bodies_) {
        if (BodyPending(*b)) SyncBodyPose(*b);
    }
}

bool PhysicsWorld::BodyPending(const Rigidbody& b) {
    const auto& rt = b.rt_;
    return rt.rigid && (b.transform()->version() != rt.syncedVersion || rt.movePosition ||
                        rt.moveRotation || rt.placeAgain);
}

// A kinematic body written again where it already stands (a hidden character's bones, an
// animation holding a pose): setting the same frame changes nothing, and its box is
// refreshed by the step anyway, as it is for every body that never sleeps, in the same order.
bool PhysicsWorld::StillKinematic(const Rigidbody& b, const btTransform& frame) const {
    const btRigidBody& rigid = *b.rt_.rigid;
    if (!b.isKinematic_ || rigid.getActivationState() != DISABLE_DEACTIVATION ||
        !rigid.getBroadphaseHandle()) {
        return false;
    }
    // The motion state works its frame out (a product with its offset's inverse): it is
    // asked last, once the body's own frames match.
    if (!(frame == rigid.getWorldTransform() && frame == rigid.getInterpolationWorldTransform()))
        return false;
    btTransform motion;
    b.rt_.motion->getWorldTransform(motion);
    return frame == motion;
}

void PhysicsWorld::SyncBodyPose(Rigidbody& body) {
    Rigidbody* b = &body;
    auto& rt = b->rt_;
    if (!rt.rigid) return;
    const Transform& t = *b->transform();
    const std::uint64_t version = t.version();
    const bool moveOrder = rt.movePosition || rt.moveRotation;
    if (version == rt.syncedVersion && !moveOrder && !rt.placeAgain) return;
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (version != rt.syncedVersion || !b->isKinematic_ || rt.placeAgain) {
        rt.syncedVersion = version;
        rt.placeAgain = false;
        if (!b->isKinematic_) {
            p = rt.movePosition.value_or(p);
            q = rt.moveRotation.value_or(q);
            rt.movePosition.reset();
            rt.moveRotation.reset();
        }
        const btTransform frame = ToBt(p + q * rt.com, q);
        if (!StillKinematic(*b, frame)) {
            rt.rigid->setWorldTransform(frame);
            rt.rigid->setInterpolationWorldTransform(frame);
            rt.motion->setWorldTransform(frame);
            world_->updateSingleAabb(rt.rigid);
        }
        if (!b->isKinematic_) rt.rigid->activate(true);
        WakeAround(*rt.rigid);
    }
    if (b->isKinematic_ && moveOrder) {
        // Swept there during the step, so Bullet gives it the velocity to push with.
        p = rt.movePosition.value_or(p);
        q = rt.moveRotation.value_or(q);
        rt.motion->setWorldTransform(ToBt(p + q * rt.com, q));
    }
}

// ---- partial syncs -------------------------------------------------------------------------

const PhysicsWorld::Below& PhysicsWorld::BelowOf(const Transform& t) {
    const std::uint64_t hierarchy = Transform::hierarchyChanges();
    if (belowMembership_ != membership_ || belowHierarchy_ != hierarchy || below_.size() > 4096) {
        below_.clear();
        held_.clear();
        // Each transform holding a collider or body, and every ancestor of one: a transform
        // that is not listed has nothing below it.
        auto hold = [this](const Transform* x) -> Held& {
            for (const Transform* up = x; up; up = up->parent()) {
                Held& u = held_[up];
                if (u.listed) break;
                u.listed = true;
            }
            return held_[x];
        };
        for (std::size_t i = 0; i < colliders_.size(); ++i)
            hold(colliders_[i]->transform()).colliders.push_back(static_cast<int>(i));
        for (std::size_t i = 0; i < bodies_.size(); ++i)
            hold(bodies_[i]->transform()).bodies.push_back(static_cast<int>(i));
        belowMembership_ = membership_;
        belowHierarchy_ = hierarchy;
    }
    auto [it, added] = below_.try_emplace(&t);
    if (added) {
        // Everything on `t` and its branch, in list order (as a pass over the lists would
        // find them). Only listed transforms are walked: `t` may be one destroyed since it
        // was written (Transform::WrittenSince), and such a one is never listed, as every
        // listed one holds, or is above, a registered collider or body.
        std::vector<int> colliders;
        std::vector<int> bodies;
        std::vector<const Transform*> open{&t};
        while (!open.empty()) {
            const Transform* x = open.back();
            open.pop_back();
            const auto h = held_.find(x);
            if (h == held_.end()) continue;
            colliders.insert(colliders.end(), h->second.colliders.begin(), h->second.colliders.end());
            bodies.insert(bodies.end(), h->second.bodies.begin(), h->second.bodies.end());
            open.insert(open.end(), x->children().begin(), x->children().end());
        }
        std::sort(colliders.begin(), colliders.end());
        std::sort(bodies.begin(), bodies.end());
        for (const int i : colliders) it->second.colliders.push_back(colliders_[static_cast<std::size_t>(i)]);
        it->second.colliderPlaces = std::move(colliders);
        for (const int i : bodies) it->second.bodies.push_back(bodies_[static_cast<std::size_t>(i)]);
    }
    return it->second;
}

bool PhysicsWorld::SyncWritten() {
    // A few writes since the last sync (a camera turned after the player's move): only what
    // lies below them can have moved.
    const std::optional<Transform::RecentWrites> written = Transform::WrittenSince(syncedTransforms_);
    if (!written) return false;
    rebuildAsked_ = false;
    for (int i = 0; i < written->count; ++i) {
        const Transform* t = written->list[static_cast<std::size_t>(i)];
        if (std::find(written->list.begin(), written->list.begin() + i, t) !=
            written->list.begin() + i) {
            continue;  // written twice
        }
        if (!SyncBelow(*t)) return false;
    }
    // A collider below asked for its body to be rebuilt, and that body may sit above what
    // was written: only the full sync rebuilds bodies.
    return !rebuildAsked_;
}

bool PhysicsWorld::SyncBelow(const Transform& t) {
    const Below& below = BelowOf(t);
    for (Collider* c : below.colliders) SyncCollider(*c);
    for (Rigidbody* b : below.bodies) {
        if (b->rt_.rebuild) return false;
    }
    for (Rigidbody* b : below.bodies) SyncBodyPose(*b);
    for (btCollisionObject* obj : newObjects_) world_->updateSingleAabb(obj);
    newObjects_.clear();
    return true;
}

void PhysicsWorld::ControllerMoved(const Transform& t, std::uint64_t before) {
    if (dirty_ || stoodStill_ || attachDirty_ || orderDirty_ || syncedTransforms_ != before ||
        syncedLayers_ != GameObject::layerChanges()) {
        return;
    }
    // One write since the sync, and it was this transform's own.
    const std::uint64_t latest = Transform::latestVersion();
    if (latest != before + 1 || t.version() != latest) return;
    if (SyncBelow(t)) syncedTransforms_ = latest;
}

bool PhysicsWorld::ControllerStill(const Transform& t) {
    if (dirty_ || stoodStill_ || attachDirty_ || orderDirty_ || syncedTransforms_ != Transform::latestVersion() ||
        syncedLayers_ != GameObject::layerChanges()) {
        return false;
    }
    const Below& below = BelowOf(t);
    // What a write of the same pose would change besides waking: a static collider's box
    // moves into the broadphase's moving set, a dynamic body is placed back on its transform,
    // a kinematic body off its transform's pose is put back on it. Colliders inside a body
    // keep their frame in it, and the step refreshes the boxes of everything else.
    for (const Collider* c : below.colliders) {
        const auto& rt = c->rt_;
        if (rt.body) continue;
        if (!rt.object || rt.proxy.kind == PhysicsProxy::Kind::Static) return false;
    }
    for (const Rigidbody* b : below.bodies) {
        const auto& rt = b->rt_;
        if (!rt.rigid) continue;
        if (!b->isKinematic_ || rt.movePosition || rt.moveRotation) return false;
        const Transform& bt = *b->transform();
        const Quaternion q = bt.rotation();
        if (!StillKinematic(*b, ToBt(bt.position() + q * rt.com, q))) return false;
    }
    for (const Collider* c : below.colliders) {
        const auto& rt = c->rt_;
        if (!rt.body && rt.proxy.kind != PhysicsProxy::Kind::Trigger) WakeAround(*rt.object);
    }
    for (const Rigidbody* b : below.bodies) {
        if (b->rt_.rigid) WakeAround(*b->rt_.rigid);
    }
    return true;
}

void PhysicsWorld::StoodStill(const Transform& t) {
    const Below& below = BelowOf(t);
    if (below.colliders.empty() && below.bodies.empty()) return;
    for (Collider* c : below.colliders) c->rt_.placeAgain = true;
    for (Rigidbody* b : below.bodies) b->rt_.placeAgain = true;
    // The next sync is a full one: it visits colliders and bodies in their lists' order, as
    // it does after a crowd's writes. (After a few writes in all the partial sync would have
    // visited the written ones in the order written, and a write left out has no place in
    // that order; only the broadphase's insertion order can tell the two apart.)
    stoodStill_ = true;
}
