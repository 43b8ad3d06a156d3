#pragma once

// The third-person body's capsule for each stance. Every copy sets it when the stance
// changes and when the body is switched on, so the hit box always fits the pose shown.

#include <array>

#include "engine/math/Vector3.h"

enum class BodyStance { Standing = 0, Crouching = 1, Prone = 2 };

struct BodyCapsule {
    int axis;  // 1 upright, 2 lying along the body's forward axis
    Vector3 centre;
    float height;
};

inline constexpr std::array<BodyCapsule, 3> kBodyCapsules = {{
    {1, {0.f, 0.95f, 0.f}, 1.88f},  // standing
    {1, {0.f, 0.7f, 0.f}, 1.4f},    // crouching
    {2, {0.f, 0.1f, -0.3f}, 1.93f}, // prone
}};

// How far a remote player's name tag sinks below its standing height, by stance, so that
// it keeps floating just over the head of a crouched or lying body.
inline constexpr std::array<float, 3> kNameTagDrop = {0.f, 0.5f, 1.3f};
inline constexpr float kNameTagSinkSpeed = 2.5f;  // metres a second, about the pose's own pace

// Crouching is read before prone, as the camera height reads them.
constexpr BodyStance StanceOf(bool crouching, bool prone) {
    if (crouching) return BodyStance::Crouching;
    if (prone) return BodyStance::Prone;
    return BodyStance::Standing;
}

constexpr const BodyCapsule& CapsuleFor(BodyStance s) { return kBodyCapsules[static_cast<std::size_t>(s)]; }
