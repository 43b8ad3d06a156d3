#include "engine/physics/HingeJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsAccess.h"

namespace {
constexpr int kTurn = 3;  // the constraint's first angular axis is the hinge axis
}

float HingeJoint::angle() const {
    auto* c = PhysicsAccess::Of(*this).constraint;
    if (!c) return 0.f;
    // Bullet keeps the angle from the start of the last step; read it from the poses now.
    c->calculateTransforms();
    return c->getAngle(0) * Mathf::Rad2Deg;
}

void HingeJoint::Configure(btGeneric6DofSpring2Constraint& c) const {
    if (useLimits) {
        float lo = std::clamp(limits.min, -180.f, 180.f);
        float hi = std::clamp(limits.max, -180.f, 180.f);
        if (lo > hi) std::swap(lo, hi);
        c.setLimit(kTurn, lo * Mathf::Deg2Rad, hi * Mathf::Deg2Rad);
    } else {
        c.setLimit(kTurn, 1.f, -1.f);  // a lower bound above the upper one frees the axis
    }
    c.setBounce(kTurn, std::clamp(limits.bounciness, 0.f, 1.f));
    c.enableSpring(kTurn, useSpring);
    if (useSpring) {
        c.setStiffness(kTurn, std::max(0.f, spring.spring));
        c.setDamping(kTurn, std::max(0.f, spring.damper));
        c.setEquilibriumPoint(kTurn, spring.targetPosition * Mathf::Deg2Rad);
    }
}
