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

    // The collider behind part `index` of a body's shape, as Bullet reports it in contacts
    // and query hits. A body of one collider is that collider's own shape (Bullet reports no
    // part there, -1); a compound reports the child.
    static Collider* ColliderOfPart(const Rigidbody& b, int index) {
        const auto& children = b.rt_.children;
        if (children.size() == 1) return children.front();
        if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
        return children[static_cast<std::size_t>(index)];
    }
    // The one collider of a body shaped by it alone; null for compounds and empty bodies.
    static const Collider* SoleCollider(const Rigidbody& b) {
        return b.rt_.plain ? b.rt_.children.front() : nullptr;
    }
};
