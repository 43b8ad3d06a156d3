#pragma once

// What a Bullet collision object's user pointer leads back to: one standalone collider
// (static, trigger or character controller) or one body with its compound of colliders.
// Only the physics sources read it.

#include <cstdint>

class Collider;
class Rigidbody;

struct PhysicsProxy {
    enum class Kind : unsigned char { Static, Trigger, Body, Controller };

    Kind kind = Kind::Static;
    Collider* collider = nullptr;  // Static, Trigger and Controller
    Rigidbody* body = nullptr;     // Body; for a Trigger the body it rides on, if any
    std::uint32_t layers = 0;      // one bit per layer of its colliders
    bool dynamic = false;          // a Body that is not kinematic
    // For a standalone collider: PhysicsWorld's step count when its Bullet object was last
    // placed (added or moved). A trigger pair whose sides both sat still since then reads the
    // same overlap as the steps before, so the narrow phase leaves it as it is.
    std::uint64_t placedStep = 0;

    // Has a body or is a controller: able to raise trigger events.
    bool Moves() const { return kind == Kind::Body || kind == Kind::Controller || body; }

    // What the proxy is, written into its Bullet broadphase handle's filter mask as well
    // (Bullet's own masks go unused: our pair filter decides contacts), so a query can sort
    // out candidates without reading the proxy.
    static constexpr int kHandleBody = 1 << 28;
    static constexpr int kHandleSolid = 1 << 29;  // static collider or controller
    static constexpr int kHandleTrigger = 1 << 30;
    int HandleMask() const {
        if (kind == Kind::Body) return kHandleBody;
        return kind == Kind::Trigger ? kHandleTrigger : kHandleSolid;
    }
};
