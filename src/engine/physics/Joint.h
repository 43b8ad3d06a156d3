#pragma once

// Base of the joints: holds this object's Rigidbody to another body (`connectedBody`) or,
// without one, to a fixed point in the world. A joint needs a body on its own object and adds
// one when there is none. Its fields may be changed at any time; the physics step picks them
// up (a new connected body, anchor or axis rebuilds the joint from the bodies' poses then).
//
// Anchors: `anchor` is a point in this object's local space; `connectedAnchor` is in the
// connected body's local space, or in the world without a connected body. While
// `autoConfigureConnectedAnchor` is on, the connected anchor is worked out from where the
// anchor is when the joint (re)connects, so the joint holds the bodies as they stand.
//
// A joint whose force on this body (newtons) goes past `breakForce`, or whose torque about
// the anchor (N·m) goes past `breakTorque`, breaks: it lets go in that step, its object gets
// SendMessage("OnJointBreak", force) and the joint component is destroyed at the end of the
// frame. The two bodies do not collide with each other unless `enableCollision` is set.

#include <array>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ResetOnCopy.h"

class btGeneric6DofSpring2Constraint;
struct btJointFeedback;
class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Ref<Rigidbody> connectedBody;  // null: held to the world
    Vector3 anchor;                // local to this object
    Vector3 connectedAnchor;       // local to connectedBody, or world without one
    bool autoConfigureConnectedAnchor = true;
    Vector3 axis{1, 0, 0};          // local to this object: the hinge axis, the twist axis
    float breakForce = kInfinity;   // newtons
    float breakTorque = kInfinity;  // newton-metres
    bool enableCollision = false;

    Joint();
    Joint(const Joint& other);
    ~Joint() override;

    // What the joint did to this body in the last step: force (N) and torque about the
    // anchor (N·m). Zero while it holds nothing.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;
    // Holding its bodies now (false before the first step, while a body is out of the
    // world, and once broken).
    bool isHolding() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The second axis of the joint's frame (local to this object); joints without one take
    // any axis square to `axis`.
    virtual std::optional<Vector3> SecondaryAxis() const { return std::nullopt; }
    // The fields Configure reads, as raw values: the step configures the constraint again
    // only when these differ bit for bit from what it was last configured with. A joint that
    // does not say is configured on every step.
    struct Settings {
        std::array<float, 10> v{};
        bool operator==(const Settings& o) const {
            return std::memcmp(v.data(), o.v.data(), sizeof(v)) == 0;
        }
    };
    virtual std::optional<Settings> CurrentSettings() const { return std::nullopt; }
    // Sets the constraint's limits, springs and bounce from the joint's fields; called when
    // the constraint is built and on any step its settings changed, so changes take effect
    // at once. The frame's x is `axis`, y the secondary
    // axis; Bullet's body A is the connected side, B this body. Every axis starts locked.
    virtual void Configure(btGeneric6DofSpring2Constraint& c) const = 0;
    // Spring joints pull on their own (PhysicsWorld integrates them) and keep the constraint
    // only to join the bodies' islands and keep them from colliding.
    virtual bool IsSpring() const { return false; }

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;

    // What the Bullet constraint was built from; a change rebuilds it.
    struct Built {
        Rigidbody* own = nullptr;
        Rigidbody* other = nullptr;
        const void* ownRigid = nullptr;
        const void* otherRigid = nullptr;
        Vector3 ownCom, otherCom;
        Vector3 anchor, connectedAnchor, axis, secondary;
        bool enableCollision = false;
        bool operator==(const Built&) const = default;
    };

    // Bullet-side state, owned by the world; a copy made by Instantiate starts empty.
    struct Runtime {
        btGeneric6DofSpring2Constraint* constraint = nullptr;
        btJointFeedback* feedback = nullptr;
        Built built;
        std::optional<Joint::Settings> configured;  // what `constraint` was last configured with
        Rigidbody* restOther = nullptr;  // the connection the rest pose was taken for (compared only)
        // Where the connected anchor stood in the world when `leftBody` left the world (a
        // destroyed body is freed at the end of its frame, so this is kept beforehand).
        const Rigidbody* leftBody = nullptr;
        Vector3 leftAnchorWorld;
        bool autoAnchored = false;       // connectedAnchor worked out for `autoAnchor`
        Vector3 autoAnchor;
        bool restTaken = false;
        Quaternion rest;  // this body's rotation in the connected body's frame (or world's)
        Vector3 force, torque;
        Vector3 otherPosition;  // the connected side's pose last step, to wake on its moves
        Quaternion otherRotation;
        bool registered = false;
        bool broken = false;
    };

    ResetOnCopy<Runtime> rt_;
};
