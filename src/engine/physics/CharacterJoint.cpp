/*
 * Translates the joint's twist and swing limits from degrees into per-axis limits and bounces on
 * Bullet's six-axis constraint.
 */
#include "engine/physics/CharacterJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace {
// The constraint's angular axes: 3 twist, 4 swing1 (its middle Euler angle, which cannot
// reach 90 degrees), 5 swing2.
constexpr int kTwist = 3;
constexpr int kSwing1 = 4;
constexpr int kSwing2 = 5;
constexpr float kMaxSwing1 = 85.f;
// Short of 180 degrees, where an angle would wrap round to the other sign.
constexpr float kMaxAngle = 177.f;

float Bounce(float b) {
    return std::clamp(b, 0.f, 1.f);
}
}  // namespace

void CharacterJoint::Configure(btGeneric6DofSpring2Constraint& c) const {
    float lo = std::clamp(lowTwistLimit.limit, -kMaxAngle, kMaxAngle);
    float hi = std::clamp(highTwistLimit.limit, -kMaxAngle, kMaxAngle);
    // Bullet reads a lower limit above the upper one as a free axis, so a reversed pair such as 70
    // and -20 is swapped to stay limited.
    if (lo > hi) std::swap(lo, hi);
    c.setLimit(kTwist, lo * Mathf::Deg2Rad, hi * Mathf::Deg2Rad);
    // The constraint has one bounce per axis, so both twist ends share the larger.
    c.setBounce(kTwist, Bounce(std::max(lowTwistLimit.bounciness, highTwistLimit.bounciness)));
    // Swing is symmetric and its sign is dropped: -40 and 40 both allow 40 degrees either way.
    const float s1 = std::clamp(std::abs(swing1Limit.limit), 0.f, kMaxSwing1) * Mathf::Deg2Rad;
    c.setLimit(kSwing1, -s1, s1);
    c.setBounce(kSwing1, Bounce(swing1Limit.bounciness));
    const float s2 = std::clamp(std::abs(swing2Limit.limit), 0.f, kMaxAngle) * Mathf::Deg2Rad;
    c.setLimit(kSwing2, -s2, s2);
    c.setBounce(kSwing2, Bounce(swing2Limit.bounciness));
}
