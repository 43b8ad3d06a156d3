#pragma once

// Lets this body turn about `axis` through the anchor relative to the connected body (or the
// world), and nothing else: doors, flaps, a loose bumper swinging on its bolt. Optional angle
// limits with a bounce, and an optional spring towards a target angle. `angle()` is 0 at the
// pose the joint connected in.

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"

class HingeJoint final : public Joint {
public:
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;

    // Degrees from the rest pose about the axis; 0 while the joint holds nothing.
    float angle() const;

protected:
    std::optional<Settings> CurrentSettings() const override {
        return Settings{{useLimits ? 1.f : 0.f, limits.min, limits.max, limits.bounciness,
                         useSpring ? 1.f : 0.f, spring.spring, spring.damper,
                         spring.targetPosition}};
    }
    void Configure(btGeneric6DofSpring2Constraint& c) const override;
};
