/*
 * Turns pushes and torques, given in world or local space, into sums kept on rt_ or into a change
 * of velocity. The relative, at-position and explosion calls only work out world vectors and hand
 * them to AddForce and AddTorque, which choose the route by mode. A kinematic body ignores them
 * all.
 */
#include "engine/physics/Rigidbody.h"

// Forces, torques and explosions. Force and Acceleration modes are summed and applied over the
// next step by PhysicsWorld::Integrate; Impulse and VelocityChange change the velocity at once.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

Vector3 Rigidbody::InverseInertiaTimes(Vector3 worldTorque) const {
    // Body axes: turn in, divide by the principal moments, turn back.
    const Quaternion q = rt_.rigid ? FromBt(rt_.rigid->getOrientation()) : transform()->rotation();
    // Without a Bullet body there are no worked-out moments in rt_, so the stored inertia_ is
    // used, which starts as {1, 1, 1}.
    const Vector3 inertia = rt_.rigid ? rt_.inertia : inertia_;
    const Vector3 local = Quaternion::Inverse(q) * worldTorque;
    // With moments {2, 4, 4}, a local torque impulse of {4, 4, 0} gives a spin change of {2, 1, 0}
    // rad/s.
    return q * Vector3{local.x / inertia.x, local.y / inertia.y, local.z / inertia.z};
}

void Rigidbody::ApplyVelocityChange(Vector3 dv, Vector3 dw) {
    if (isKinematic_) return;
    // The factors scale only the change being added, axis by axis; the velocity the body already
    // has passes through untouched.
    const Vector3 lin = Vector3::Scale(dv, LinearFactor());
    const Vector3 ang = Vector3::Scale(dw, AngularFactor());
    SetVelocity(velocity() + lin);
    SetAngularVelocity(angularVelocity() + ang);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            rt_.force += force;
            break;
        case ForceMode::Acceleration:
            rt_.acceleration += force;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 N·s on a 2 kg body adds 5 m/s.
            ApplyVelocityChange(force / mass_, Vector3::zero);
            return;
        case ForceMode::VelocityChange:
            ApplyVelocityChange(force, Vector3::zero);
            return;
    }
    // Only the summed modes get here. The other two return early because setting the velocity
    // wakes the body.
    Wake();
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(transform()->TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            rt_.torque += torque;
            break;
        case ForceMode::Acceleration:
            rt_.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            ApplyVelocityChange(Vector3::zero, InverseInertiaTimes(torque));
            return;
        case ForceMode::VelocityChange:
            ApplyVelocityChange(Vector3::zero, torque);
            return;
    }
    Wake();
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(transform()->TransformDirection(localTorque), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (isKinematic_) return;
    // Measured from the centre of mass, so a force whose line passes through that point has a zero
    // cross product and causes no spin.
    const Vector3 arm = worldPoint - worldCenterOfMass();
    // The turning part always goes through the inertia: r × F with F in newtons (or N·s).
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Impulse:
            AddForce(force, mode);
            AddTorque(Vector3::Cross(arm, force), mode);
            return;
        case ForceMode::Acceleration:
            AddForce(force, mode);
            // Force mode, because Acceleration mode takes rad/s² and would bypass the inertia. For
            // 2 kg, 3 m/s² at right angles to a 1 m arm becomes a torque of 6 N·m.
            AddTorque(Vector3::Cross(arm, force * mass_), ForceMode::Force);
            return;
        case ForceMode::VelocityChange:
            AddForce(force, mode);
            // An impulse for the same reason, so the spin changes at once together with the linear
            // velocity.
            AddTorque(Vector3::Cross(arm, force * mass_), ForceMode::Impulse);
            return;
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 explosionPosition, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic_) return;
    const Vector3 centre = worldCenterOfMass();
    const float distance = Vector3::Distance(centre, explosionPosition);
    float scale = 1.f;
    if (radius > 0.f) {
        if (distance >= radius) return;
        // Radius 10 and distance 4 leave a scale of 0.6, so a force of 100 pushes with 60.
        scale = 1.f - distance / radius;
    }
    // The lowered point sets only the direction; the fall-off above uses the real explosion
    // position, so upwardsModifier does not weaken the push.
    const Vector3 blast = explosionPosition - Vector3::up * upwardsModifier;
    Vector3 dir = (centre - blast).normalized();
    // A blast point right on the centre of mass has no direction, and without this the push would
    // be lost.
    if (dir == Vector3::zero) dir = Vector3::up;
    AddForce(dir * (force * scale), mode);
}
