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

    // Has a body or is a controller: able to raise trigger events.
    bool Moves() const { return kind == Kind::Body || kind == Kind::Controller || body; }
};
