#pragma once

// A simulated body: mass, velocity, forces and drag, run in the engine's fixed step. Every
// solid collider on its object and children (down to the next body) joins it as one compound
// shape. Gravity, forces and drag are integrated here, not by Bullet's own damping: each step
// v += (g + F/m)·dt, then v *= 1 / (1 + drag·dt), so a large drag holds a body still.
//
// Writing the transform of a dynamic body teleports it (velocity kept); a kinematic body
// follows its transform and is pushed by nothing. Switching the object off takes the body out
// of the world; it comes back where its transform is then, at rest.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ResetOnCopy.h"

class btRigidBody;
class btCollisionShape;
class btMotionState;
class Collider;
class PhysicsWorld;

class Rigidbody final : public Component {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);  // at least 1e-7 kg
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    bool freezeRotation() const;
    void SetFreezeRotation(bool on);
    // Off: its colliders (and triggers riding on it) touch nothing and raise no contact or
    // trigger events, though queries still find them. A ragdoll lying ready uses it.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }

    // World m/s and rad/s. Setting either wakes the body.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    // Cap on the turning speed, rad/s (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w);

    // Centre of mass in the body's local space; worked out from the colliders until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments, kg·m², about the centre of mass along the body's axes; worked out
    // from the colliders (spread by volume) until set, then kept when colliders change.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(Vector3 moments);
    void ResetInertiaTensor();

    // The body's pose; setting either teleports it like writing the transform.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Kinematic bodies move there during the next step (so they push what they meet);
    // dynamic ones are put there before it.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) {
        AddForce(Vector3{x, y, z}, mode);
    }
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    // At a world point: the same linear change as AddForce plus the torque r × F about the
    // centre of mass (F = m·a in Acceleration mode, F = m·Δv in VelocityChange mode), turned
    // into spin through the inertia tensor.
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // Torque in N·m (Force), N·m·s (Impulse), rad/s² (Acceleration) or rad/s (VelocityChange).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    // Pushes away from `explosionPosition` with `force` scaled by 1 - distance / radius
    // (nothing beyond the radius; radius 0 means no fall-off), measured to the centre of mass.
    // upwardsModifier lowers the blast point that far, which lifts what it pushes.
    void AddExplosionForce(float force, Vector3 explosionPosition, float radius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    // World velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Still counted in the Bullet world (false while its object is inactive).
    bool inWorld() const { return rt_.registered; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;

    // Bullet-side state, owned by the world; a copy made by Instantiate starts empty.
    struct Runtime {
        btRigidBody* rigid = nullptr;
        // Owned: the compound, or an empty shape; null when the body is `plain`.
        btCollisionShape* shape = nullptr;
        btMotionState* motion = nullptr;
        std::vector<Collider*> colliders;  // attached solid colliders, by instance id
        std::vector<Collider*> children;   // child i of the compound (those with a shape)
        PhysicsProxy proxy;
        std::uint64_t syncedVersion = 0;
        float ccdThreshold = 0.f;  // metres a step moves it before it is swept; 0 never
        float ccdRadius = 0.f;     // of the swept sphere, metres
        Vector3 com;               // in use, local
        Vector3 inertia{1, 1, 1};  // in use
        Vector3 force, torque;     // Force mode, summed until the next step
        Vector3 acceleration, angularAcceleration;
        Vector3 preVelocity, preAngularVelocity;  // at the start of the last step
        Vector3 preCentre;                        // world centre of mass, likewise
        std::optional<Vector3> movePosition;
        std::optional<Quaternion> moveRotation;
        int depth = 0;
        bool registered = false;
        bool rebuild = true;
        bool awake = false;  // simulated in the last step (its pose is written back)
        // One collider sitting at the centre of mass: Bullet is given that collider's own
        // shape, not a compound of one, which pairs and casts much more cheaply.
        bool plain = false;
        bool offsetSeen = false;  // its collider moved off the centre of mass once
        bool placeAgain = false;  // placed at the next sync as if its transform was written
    };

    // Pushes mass, inertia, kinematic flag, axis locks, sleeping and sweeping to Bullet.
    void ApplySettings();
    void Wake();
    void ApplyVelocityChange(Vector3 dv, Vector3 dw);
    Vector3 InverseInertiaTimes(Vector3 worldTorque) const;
    Vector3 LinearFactor() const;
    Vector3 AngularFactor() const;

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    bool comSet_ = false;
    bool inertiaSet_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    float maxAngularVelocity_ = 7.f;
    Vector3 velocity_;  // while out of the world
    Vector3 angularVelocity_;
    Vector3 com_;               // as set
    Vector3 inertia_{1, 1, 1};  // as set
    ResetOnCopy<Runtime> rt_;
};
