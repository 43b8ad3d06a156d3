#include "engine/physics/PhysicsWorld.h"

// Joints: each joint is one Bullet six-axis constraint between the connected body (Bullet's
// body A, or Bullet's fixed body for the world) and its own body (B), rebuilt whenever the
// bodies, their centres of mass or the joint's anchors and axes change. Limits and springs are
// set again on any step they changed. Spring joints keep a constraint with every axis free
// (it joins the two bodies' islands and stops them colliding) and pull implicitly in
// PullSprings. After the step the force and torque each joint needed are read back and compared with its break limits.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/SpringJoint.h"

namespace {

constexpr int kJointIterations = 30;
constexpr float kStopErp = 0.6f;  // share of a limit's overshoot taken back each step

// A unit axis; `fallback` for a zero one.
Vector3 UnitOr(Vector3 v, Vector3 fallback) {
    const Vector3 n = v.normalized();
    return n == Vector3::zero ? fallback : n;
}

// The joint's frame in its own object's axes: x along `axis`, y along the secondary axis
// made square to it (or any square axis).
Quaternion JointFrame(Vector3 axis, Vector3 secondary) {
    const Vector3 x = UnitOr(axis, Vector3::right);
    Vector3 y = secondary - x * Vector3::Dot(secondary, x);
    if (y.sqrMagnitude() < 1e-8f) {
        y = Vector3::Cross(x, std::abs(x.y) < 0.9f ? Vector3::up : Vector3::forward);
    }
    y = y.normalized();
    return Quaternion::LookRotation(Vector3::Cross(x, y), y);
}

// A point given in a body's transform space, in the frame of its Bullet body (centre of
// mass as origin).
Vector3 InBodyFrame(const Rigidbody& b, Vector3 world) {
    const Transform* t = b.transform();
    return Quaternion::Inverse(t->rotation()) * (world - t->position()) - PhysicsAccess::Of(b).com;
}

bool Dynamic(const Rigidbody* b) {
    return b && !b->isKinematic();
}

}  // namespace

// ---- registry ------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& j) {
    auto& rt = j.rt_;
    if (rt.registered) return;
    rt.registered = true;
    joints_.push_back(&j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    auto& rt = j.rt_;
    if (!rt.registered) return;
    DropConstraint(j);
    rt.registered = false;
    std::erase(joints_, &j);
}

void PhysicsWorld::DropConstraint(Joint& j) {
    auto& rt = j.rt_;
    if (rt.constraint) {
        world_->removeConstraint(rt.constraint);
        for (const void* rigid : {rt.built.ownRigid, rt.built.otherRigid}) {
            auto* rb = static_cast<btRigidBody*>(const_cast<void*>(rigid));
            if (rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
        }
    }
    delete rt.constraint;
    delete rt.feedback;
    rt.constraint = nullptr;
    rt.feedback = nullptr;
    rt.built = {};
    rt.force = rt.torque = Vector3::zero;
}

void PhysicsWorld::DropJointsOf(const Rigidbody& b) {
    for (Joint* j : joints_) {
        if (j->connectedBody.Raw() == &b) {
            j->rt_.leftBody = &b;
            j->rt_.leftAnchorWorld = b.transform()->TransformPoint(j->connectedAnchor);
        }
        if (j->rt_.built.own == &b || j->rt_.built.other == &b) DropConstraint(*j);
    }
}

// ---- building ------------------------------------------------------------------------------

void PhysicsWorld::SyncJoints() {
    for (Joint* j : joints_) {
        auto& rt = j->rt_;
        if (rt.broken) continue;
        Rigidbody* own = j->GetComponent<Rigidbody>();
        Rigidbody* other = j->connectedBody.get();
        const bool ownReady = own && own->rt_.rigid;
        const bool otherReady = !other || other->rt_.rigid;
        if (own && own == other) {
            if (rt.constraint || !rt.restTaken) {
                Debug::LogErrorF("Joint on ", j->gameObject()->name(),
                                 " is connected to its own body; it holds nothing");
            }
            DropConstraint(*j);
            rt.restTaken = true;
            rt.restOther = own;
            continue;
        }
        if (!ownReady || !otherReady) {
            DropConstraint(*j);
            continue;
        }
        BuildJoint(*j);
        if (!rt.constraint) continue;
        if (!j->IsSpring()) {
            // Re-setting unchanged limits is most of this loop's cost with a street of ragdolls.
            const std::optional<Joint::Settings> now = j->CurrentSettings();
            if (!now || !rt.configured || !(*now == *rt.configured)) {
                j->Configure(*rt.constraint);
                rt.configured = now;
            }
        }
        // A kinematic side moves without waking anything: keep the moving side awake.
        if (Dynamic(own) && other && other->isKinematic()) own->rt_.rigid->activate(true);
        if (Dynamic(other) && own->isKinematic()) other->rt_.rigid->activate(true);
    }
}

void PhysicsWorld::BuildJoint(Joint& j) {
    auto& rt = j.rt_;
    Rigidbody* own = j.GetComponent<Rigidbody>();
    Rigidbody* other = j.connectedBody.get();
    const Transform* tOwn = own->transform();

    // A new connection takes the rest pose (and the connected anchor, when automatic) from
    // where the bodies stand now. A connected body that was destroyed leaves the joint held
    // to the world where its anchor last was.
    const bool reconnect = !rt.restTaken || rt.restOther != other;
    if (reconnect && !other && rt.restOther && !j.autoConfigureConnectedAnchor &&
        rt.leftBody == rt.restOther && (j.connectedBody.Raw() == rt.restOther || j.connectedBody.IsFreed())) {
        j.connectedAnchor = rt.leftAnchorWorld;
    }
    if (reconnect) rt.leftBody = nullptr;
    // Worked out once per connection and anchor: a joint coming back (its object switched on
    // again) holds its bodies as they were joined, not as they now stand.
    if (!j.autoConfigureConnectedAnchor) {
        rt.autoAnchored = false;
    } else if (reconnect || !rt.autoAnchored || j.anchor != rt.autoAnchor) {
        const Vector3 world = tOwn->TransformPoint(j.anchor);
        j.connectedAnchor = other ? other->transform()->InverseTransformPoint(world) : world;
        rt.autoAnchored = true;
        rt.autoAnchor = j.anchor;
    }
    if (reconnect) {
        rt.rest = other ? Quaternion::Inverse(other->transform()->rotation()) * tOwn->rotation()
                        : tOwn->rotation();
        rt.restOther = other;
        rt.restTaken = true;
    }

    Joint::Built want;
    want.own = own;
    want.other = other;
    want.ownRigid = own->rt_.rigid;
    want.otherRigid = other ? other->rt_.rigid : nullptr;
    want.ownCom = own->rt_.com;
    want.otherCom = other ? other->rt_.com : Vector3::zero;
    want.anchor = j.anchor;
    want.connectedAnchor = j.connectedAnchor;
    want.axis = j.axis;
    want.secondary = j.SecondaryAxis().value_or(Vector3::zero);
    want.enableCollision = j.enableCollision;
    if (rt.constraint && want == rt.built) return;

    DropConstraint(j);
    const Quaternion frame = JointFrame(want.axis, want.secondary);
    const Vector3 anchorWorld = tOwn->TransformPoint(j.anchor);
    const btTransform frameOwn = ToBt(InBodyFrame(*own, anchorWorld), frame);
    btTransform frameOther;
    if (other) {
        const Vector3 world = other->transform()->TransformPoint(j.connectedAnchor);
        frameOther = ToBt(InBodyFrame(*other, world), rt.rest * frame);
    } else {
        frameOther = ToBt(j.connectedAnchor, rt.rest * frame);
    }
    btRigidBody& rbOwn = *own->rt_.rigid;
    btRigidBody& rbOther = other ? *other->rt_.rigid : btTypedConstraint::getFixedBody();
    auto* c = new btGeneric6DofSpring2Constraint(rbOther, rbOwn, frameOther, frameOwn, RO_XYZ);
    for (int axis = 0; axis < 6; ++axis) {
        if (j.IsSpring()) {
            c->setLimit(axis, 1.f, -1.f);  // free
        } else {
            c->setLimit(axis, 0.f, 0.f);  // locked until Configure frees it
        }
    }
    if (!j.IsSpring()) {
        j.Configure(*c);
        rt.configured = j.CurrentSettings();
    }
    // Chains of limbs need more solver passes than contacts do, and firmer stops.
    c->setOverrideNumSolverIterations(kJointIterations);
    for (int axis = 0; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, kStopErp, axis);
    rt.feedback = new btJointFeedback();
    c->setJointFeedback(rt.feedback);
    world_->addConstraint(c, !j.enableCollision);
    if (!j.enableCollision && rbOwn.getBroadphaseHandle() && rbOther.getBroadphaseHandle()) {
        // Contacts found before the joint existed go too.
        world_->getPairCache()->removeOverlappingPair(
            rbOwn.getBroadphaseHandle(), rbOther.getBroadphaseHandle(), dispatcher_.get());
    }
    rt.constraint = c;
    rt.built = want;
    if (!own->isKinematic()) rbOwn.activate(true);
    if (Dynamic(other)) rbOther.activate(true);
}

// ---- springs -----------------------------------------------------------------------------

void PhysicsWorld::PullSprings(float dt) {
    for (Joint* j : joints_) {
        auto& rt = j->rt_;
        if (!rt.constraint || rt.broken || !j->IsSpring()) continue;
        const auto& s = static_cast<const SpringJoint&>(*j);
        rt.force = Vector3::zero;
        btRigidBody& a = rt.constraint->getRigidBodyB();  // own
        btRigidBody& b = rt.constraint->getRigidBodyA();  // connected, or the world
        const bool awake = (!a.isStaticOrKinematicObject() && a.isActive()) ||
                           (!b.isStaticOrKinematicObject() && b.isActive());
        if (!awake) continue;
        const btVector3 pa =
            a.getCenterOfMassTransform() * rt.constraint->getFrameOffsetB().getOrigin();
        const btVector3 pb =
            b.getCenterOfMassTransform() * rt.constraint->getFrameOffsetA().getOrigin();
        const float lo = std::max(0.f, std::min(s.minDistance, s.maxDistance));
        const float hi = std::max({0.f, s.minDistance, s.maxDistance});
        btVector3 d = pb - pa;
        const float dist = d.length();
        const float stretch = dist > hi ? dist - hi : (dist < lo ? dist - lo : 0.f);
        if (stretch == 0.f) continue;
        const btVector3 n = dist > 1e-6f ? d / dist : btVector3(0, 1, 0);
        const btVector3 ra = pa - a.getCenterOfMassPosition();
        const btVector3 rb = pb - b.getCenterOfMassPosition();
        const float separating =
            n.dot(b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra));
        const float k = a.computeImpulseDenominator(pa, n) + b.computeImpulseDenominator(pb, n);
        if (!(k > 0.f)) continue;
        // Implicit Euler for the stretch: the pull uses the stretch and speed at the end of
        // the step, so any stiffness stays stable.
        const float stiffness = std::max(0.f, s.spring);
        const float soft = dt * dt * stiffness + dt * std::max(0.f, s.damper);
        const float impulse = (dt * stiffness * stretch + soft * separating) / (1.f + soft * k);
        if (!a.isStaticOrKinematicObject()) {
            a.activate(true);
            a.applyImpulse(n * impulse, ra);
        }
        if (!b.isStaticOrKinematicObject()) {
            b.activate(true);
            b.applyImpulse(-n * impulse, rb);
        }
        rt.force = FromBt(n * (impulse / dt));
    }
}

// ---- breaking ------------------------------------------------------------------------------

void PhysicsWorld::ClearJointFeedback() {
    for (Joint* j : joints_) {
        if (btJointFeedback* fb = j->rt_.feedback) *fb = btJointFeedback();
    }
}

void PhysicsWorld::CheckJointBreaks() {
    for (Joint* j : joints_) {
        auto& rt = j->rt_;
        if (!rt.constraint || rt.broken) continue;
        if (!j->IsSpring()) {
            // The constraint's torque about the centre of mass, less the part the anchor's
            // offset makes of the force, is its torque about the anchor.
            const btRigidBody& own = rt.constraint->getRigidBodyB();
            const btVector3 anchor =
                own.getCenterOfMassTransform() * rt.constraint->getFrameOffsetB().getOrigin();
            const Vector3 force = FromBt(rt.feedback->m_appliedForceBodyB);
            const Vector3 arm = FromBt(anchor - own.getCenterOfMassPosition());
            rt.force = force;
            rt.torque = FromBt(rt.feedback->m_appliedTorqueBodyB) - Vector3::Cross(arm, force);
        }
        const float force = rt.force.magnitude();
        if (force <= j->breakForce && rt.torque.magnitude() <= j->breakTorque) continue;
        const Vector3 f = rt.force, t = rt.torque;
        DropConstraint(*j);
        rt.force = f;
        rt.torque = t;
        rt.broken = true;
        breaks_.push_back({j, force});
    }
}

void PhysicsWorld::SendJointBreaks() {
    std::vector<JointBreak> breaks = std::move(breaks_);
    breaks_.clear();
    for (const JointBreak& b : breaks) {
        Joint* j = b.joint.get();
        if (!j) continue;
        GameObject* go = j->gameObject();
        if (go->activeInHierarchy()) go->SendMessage("OnJointBreak", b.force);
        GameObject::Destroy(j);
    }
}
