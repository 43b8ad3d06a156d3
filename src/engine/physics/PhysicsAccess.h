#pragma once

// Lets the physics sources' file-local helpers reach the Bullet-side state that colliders,
// bodies and joints keep private from game code. Only physics .cpp files include this.

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

struct PhysicsAccess {
    static auto& Of(Collider& c) { return c.rt_; }
    static const auto& Of(const Collider& c) { return c.rt_; }
    static auto& Of(Rigidbody& b) { return b.rt_; }
    static const auto& Of(const Rigidbody& b) { return b.rt_; }
    static auto& Of(Joint& j) { return j.rt_; }
    static const auto& Of(const Joint& j) { return j.rt_; }
};
