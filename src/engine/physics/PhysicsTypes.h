#pragma once

// The small value types of the physics area: force modes, body constraints, the sides a
// character controller touched, how queries treat triggers, collision-detection modes.

#include <cstdint>

// How AddForce and friends read their vector.
enum class ForceMode {
    Force,           // newtons, spread over the next step (Δv = F / m · dt)
    Acceleration,    // m/s², spread over the next step, mass ignored (Δv = a · dt)
    Impulse,         // newton-seconds, at once (Δv = J / m)
    VelocityChange,  // m/s, at once, mass ignored
};

// Axes a body may not move or turn along (world axes). Combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<int>(set) & static_cast<int>(bits)) != 0;
}

// The sides a CharacterController touched during its last Move. Combine with |.
enum class CollisionFlags : int {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool HasAny(CollisionFlags set, CollisionFlags bits) {
    return (static_cast<int>(set) & static_cast<int>(bits)) != 0;
}

// Whether a query reports trigger colliders; UseGlobal reads Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Discrete checks overlaps once per step; the continuous modes sweep fast bodies so they do
// not pass through thin walls (they cost more and are meant for projectiles and vehicles).
enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative
};

// Kept for content that sets it; drawing is not smoothed between steps.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Angle limits of a hinge, degrees (-180..180), and how much of the speed a stop gives back
// (0 stops dead, 1 bounces back at full speed).
struct JointLimits {
    float min = 0.f;
    float max = 0.f;
    float bounciness = 0.f;
};

// A turning spring: torque `spring` N·m per radian towards `targetPosition` (degrees), with
// `damper` N·m·s per radian against the turning speed.
struct JointSpring {
    float spring = 0.f;
    float damper = 0.f;
    float targetPosition = 0.f;
};

// One soft stop of a character joint: `limit` in degrees, `bounciness` as for JointLimits.
struct SoftJointLimit {
    float limit = 0.f;
    float bounciness = 0.f;
};
