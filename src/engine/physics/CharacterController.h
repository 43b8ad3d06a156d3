#pragma once

// The walking body of a player or person: an upright capsule moved only by Move, which
// slides along what it meets instead of being pushed by the physics step. Move goes in three
// passes of convex sweeps: up by the step offset (and any upward part of the motion), across,
// then down again by as much plus the downward part. Ground steeper than `slopeLimit` is
// never climbed and is slid down; an edge above the step offset is a wall. The capsule keeps
// `skinWidth` clear of everything, so it rests that far above the ground.
//
// Dynamic bodies are pushed out of the capsule by the physics step but never push it; such a
// body hears OnCollisionEnter, Stay and Exit with the controller as the other collider and
// the controller's last Move velocity in the relative velocity (a car running a man down),
// while the controller's own object hears no collision for it. It hears triggers like a body does, and OnControllerColliderHit for what each Move ran into
// (sent before the move's velocity and flags are stored, so those still read the move
// before). A capsule found inside static or kinematic colliders at the start of a Move is
// first pushed out of them. The capsule stays upright whatever its transform's rotation.

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ResetOnCopy.h"

class CharacterController final : public Collider {
public:
    float slopeLimit = 45.f;         // degrees from flat that can still be walked up
    float stepOffset = 0.3f;         // metres: edges up to this high are stepped onto
    float skinWidth = 0.08f;         // metres kept clear of every surface
    float minMoveDistance = 0.001f;  // shorter moves do nothing

    // End to end, caps included (never less than the diameter), and radius, in metres, at
    // the transform's scale (height by y, radius by the larger of x and z).
    float height() const { return height_; }
    void SetHeight(float h);
    float radius() const { return radius_; }
    void SetRadius(float r);

    // Moves by `motion` (world metres) as far as the world lets it; the sides that were
    // touched. Only for an enabled controller on an active object.
    CollisionFlags Move(Vector3 motion);
    CollisionFlags collisionFlags() const { return flags_; }
    // Touched something below in the last Move.
    bool isGrounded() const { return HasAny(flags_, CollisionFlags::Below); }
    // Metres per second the last Move went, over the frame time it was made in.
    Vector3 velocity() const { return velocity_; }
    // Moves answered from the move before (see KeptMove), for tests.
    int movesKept() const { return kept_.count; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale, bool partOfBody) const override;
    PhysicsProxy::Kind StandaloneKind() const override { return PhysicsProxy::Kind::Controller; }

private:
    void SendHits(const std::vector<ControllerColliderHit>& hits);

    // The last move worked out in full, with what it read of the world. A player standing
    // still makes the very same move against the very same ground every step: when the move
    // starts from the same place to the bit with the same settings, and everything in the box
    // its queries covered is as it was (PhysicsWorld::ControllerPrint), it ends the same.
    struct KeptMove {
        bool valid = false;
        Vector3 start, motion;
        bool grounded = false;
        float halfHeight = 0.f, skinWidth = 0.f, stepOffset = 0.f, slopeLimit = 0.f;
        PhysicsWorld::ControllerTrail trail;
        std::vector<std::uint64_t> print;
        Vector3 end;
        CollisionFlags flags = CollisionFlags::None;
        std::vector<ControllerColliderHit> hits;
        std::vector<std::uint64_t> scratch;  // the print taken to compare
        int count = 0;
    };
    bool SameMove(const KeptMove& k, PhysicsWorld& world, Vector3 start, Vector3 motion,
                  float halfHeight);

    float height_ = 2.f;
    float radius_ = 0.5f;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    ResetOnCopy<KeptMove> kept_;
};
