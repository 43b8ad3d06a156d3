/*
 * Holds a body's physics settings in its own fields and mirrors them into a Bullet rigid body
 * while one exists. Enabling hands the component to the PhysicsWorld. From then on, simple changes
 * go through ApplySettings, while changes that affect pairs or the centre of mass ask the world to
 * rebuild or refilter the body. Getters such as velocity() read the Bullet body when rt_.rigid is
 * set and the stored field otherwise, so both must be kept in step. Setters therefore work before
 * the body is registered.
 */
#include "engine/physics/Rigidbody.h"

// Sections: lifecycle; settings; velocity and pose; sleeping; pushing settings to Bullet.
// Forces are in RigidbodyForces.cpp.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Bodies slower than this for two seconds go to sleep (m/s, rad/s). A settled pile must get
// there: at 0.05 the jitter of boxes resting on each other kept half of a toppled pile awake.
// A force or a torque wakes a sleeping body, and so does a moving body that reaches its pile.
constexpr float kSleepLinear = 0.4f;
constexpr float kSleepAngular = 0.5f;
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::Rigidbody(const Rigidbody& other) = default;
Rigidbody::~Rigidbody() = default;

// ---- lifecycle ---------------------------------------------------------------------------------

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Find() can return null, unlike the reference Get() gives OnEnable; without a world there is
    // nothing to leave.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(*this);
}

void Rigidbody::OnTransformParentChanged() {
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered)
        w->HierarchyChanged(*gameObject());
}

// ---- settings
// ------------------------------------------------------------------------------------

void Rigidbody::SetMass(float kg) {
    // The floor keeps mass_ above zero: the next line divides by it, and Bullet treats a mass of
    // zero as immovable.
    const float m = std::max(kg, 1e-7f);
    // Inertia is proportional to mass, so it scales by new over old: going from 2 kg to 6 kg
    // triples it. This must run before mass_ is overwritten. A tensor set by hand is left alone.
    if (!inertiaSet_ && rt_.rigid) rt_.inertia = rt_.inertia * (m / mass_);
    mass_ = m;
    ApplySettings();
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(0.f, d);
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.f, d);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    // A sleeping body is not simulated, so it would hang in place after gravity is turned on until
    // something else woke it.
    Wake();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    if (on) {
        // Saved before the switch because ApplySettings zeroes the Bullet velocities of a
        // kinematic body.
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
    }
    isKinematic_ = on;
    // Which pairs Bullet looks at changes with it, so the body goes back in afresh.
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered) w->RebuildBody(*this);
}

void Rigidbody::SetDetectCollisions(bool on) {
    if (detectCollisions_ == on) return;
    detectCollisions_ = on;
    // Pairs already found were let through before: the body and its riders go back in.
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered) w->RefilterBody(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    ApplySettings();
}

bool Rigidbody::freezeRotation() const {
    // True only when all three axes are frozen; a single frozen axis does not count.
    return (constraints_ & RigidbodyConstraints::FreezeRotation) ==
           RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool on) {
    const int bits = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    const int c = static_cast<int>(constraints_);
    // Only the rotation bits change, so frozen position axes stay frozen. Turning it off also
    // clears rotation axes that were frozen one by one.
    SetConstraints(static_cast<RigidbodyConstraints>(on ? (c | bits) : (c & ~bits)));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
    detection_ = m;
    ApplySettings();
}

void Rigidbody::SetMaxAngularVelocity(float w) {
    maxAngularVelocity_ = std::max(0.f, w);
}

Vector3 Rigidbody::centerOfMass() const {
    return rt_.rigid ? rt_.com : com_;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    com_ = local;
    comSet_ = true;
    // Bullet places a body's origin at its centre of mass, so moving that point means rebuilding
    // the body; ApplySettings would not be enough.
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered) w->RebuildBody(*this);
}

void Rigidbody::ResetCenterOfMass() {
    comSet_ = false;
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered) w->RebuildBody(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (rt_.rigid) return FromBt(rt_.rigid->getCenterOfMassPosition());
    return transform()->TransformPoint(com_);
}

Vector3 Rigidbody::inertiaTensor() const {
    // A pending rebuild is carried out first, so rt_ is read only after the world has caught up.
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered && rt_.rebuild) w->Sync();
    return rt_.rigid ? rt_.inertia : inertia_;
}

void Rigidbody::SetInertiaTensor(Vector3 moments) {
    // Clamped per axis, since Bullet reads a zero moment as infinite inertia and would never turn
    // the body about that axis.
    inertia_ = Vector3::Max(moments, Vector3::one * 1e-7f);
    // Stops SetMass from rescaling these moments until ResetInertiaTensor clears the flag.
    inertiaSet_ = true;
    rt_.inertia = inertia_;
    ApplySettings();
}

void Rigidbody::ResetInertiaTensor() {
    inertiaSet_ = false;
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && rt_.registered) w->RebuildBody(*this);
}

// ---- velocity and pose
// -----------------------------------------------------------------------------

Vector3 Rigidbody::velocity() const {
    return rt_.rigid ? FromBt(rt_.rigid->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    // On a kinematic body the value is only stored; velocity() keeps reporting what Bullet holds.
    if (rt_.rigid && !isKinematic_) {
        rt_.rigid->setLinearVelocity(ToBt(v));
        Wake();
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return rt_.rigid ? FromBt(rt_.rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (rt_.rigid && !isKinematic_) {
        rt_.rigid->setAngularVelocity(ToBt(w));
        Wake();
    }
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

void Rigidbody::SetPosition(Vector3 p) {
    transform()->SetPosition(p);
}

Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::SetRotation(Quaternion q) {
    transform()->SetRotation(q);
}

void Rigidbody::MovePosition(Vector3 p) {
    // Only records a target and flags the world; the transform does not move here, whereas
    // SetPosition writes it at once.
    rt_.movePosition = p;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->dirty_ = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
    rt_.moveRotation = q.normalized();
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->dirty_ = true;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Linear velocity plus spin times the arm from the centre of mass. With no linear velocity, a
    // spin of (0, 2, 0) and an arm of (1, 0, 0) give (0, 0, -2).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

// ---- sleeping
// --------------------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const {
    return rt_.rigid && !isKinematic_ && rt_.rigid->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!rt_.rigid || isKinematic_) return;
    // Velocities are cleared first so that the body does not resume its old motion when it wakes.
    rt_.rigid->setLinearVelocity(btVector3(0, 0, 0));
    rt_.rigid->setAngularVelocity(btVector3(0, 0, 0));
    rt_.rigid->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    Wake();
}

void Rigidbody::Wake() {
    if (rt_.rigid && !isKinematic_) rt_.rigid->activate(true);
}

// ---- pushing settings to Bullet
// ----------------------------------------------------------------------

Vector3 Rigidbody::LinearFactor() const {
    // A factor of 0 blocks an axis and 1 leaves it free: freezing only Y gives (1, 0, 1).
    auto free = [this](RigidbodyConstraints bit) { return HasAny(constraints_, bit) ? 0.f : 1.f; };
    return {free(RigidbodyConstraints::FreezePositionX),
            free(RigidbodyConstraints::FreezePositionY),
            free(RigidbodyConstraints::FreezePositionZ)};
}

Vector3 Rigidbody::AngularFactor() const {
    auto free = [this](RigidbodyConstraints bit) { return HasAny(constraints_, bit) ? 0.f : 1.f; };
    return {free(RigidbodyConstraints::FreezeRotationX),
            free(RigidbodyConstraints::FreezeRotationY),
            free(RigidbodyConstraints::FreezeRotationZ)};
}

// Pushes the stored settings in one go and can be repeated safely with the same values. Without a
// Bullet body it does nothing. For a non-kinematic body it also wakes it, so setters that end
// here, such as SetMass and SetConstraints, rouse a sleeping body.
void Rigidbody::ApplySettings() {
    btRigidBody* rb = rt_.rigid;
    if (!rb) return;
    const int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (isKinematic_) {
        // Setting zero mass makes Bullet mark the body static, so the flags have to be corrected
        // after this call, not before.
        rb->setMassProps(0, btVector3(0, 0, 0));
        // Not static: Bullet must keep reading its pose from the motion state every step.
        rb->setCollisionFlags(
            (rb->getCollisionFlags() | flags | btCollisionObject::CF_KINEMATIC_OBJECT) &
            ~btCollisionObject::CF_STATIC_OBJECT);
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->setMassProps(mass_, ToBt(rt_.inertia));
        rb->setCollisionFlags((rb->getCollisionFlags() | flags) &
                              ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet ignores ordinary state changes, activate() included, while deactivation is
        // disabled, so a body that was kinematic must be forced out of that state or it could
        // never sleep.
        if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
        rb->activate(true);
    }
    // Recomputes the world-space inverse inertia from the moments just set; setMassProps changes
    // only the local ones.
    rb->updateInertiaTensor();
    // Bullet's own damping stays at zero, so drag_ and angularDrag_ have no effect through it.
    rb->setDamping(0, 0);
    rb->setLinearFactor(ToBt(LinearFactor()));
    rb->setAngularFactor(ToBt(AngularFactor()));
    rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
    // The continuous modes are swept by the world after the step (StopFastBodies), for plain
    // and compound bodies alike, so Bullet's own sweep stays off.
    rb->setCcdMotionThreshold(0);
    rb->setCcdSweptSphereRadius(0);
    if (detection_ == CollisionDetectionMode::Discrete) {
        rt_.ccdThreshold = rt_.ccdRadius = 0.f;
    } else {
        // Sweep once a step moves it more than a fifth of its smallest size.
        btVector3 lo, hi;
        // Measured in the shape's own frame, so the result does not depend on how the body is
        // turned at the moment.
        rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // A smallest side of 0.5 m gives a threshold of 0.1 and a radius of 0.2. The 0.01 floor
        // keeps both above zero for flat shapes, as zero is what the discrete mode uses.
        const float smallest = std::max(0.01f, std::min({size.x(), size.y(), size.z()}));
        rt_.ccdThreshold = smallest * 0.2f;
        rt_.ccdRadius = smallest * 0.4f;
    }
    rt_.proxy.dynamic = !isKinematic_;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->looseDirty_ = true;  // kinematic or not
}
