#pragma once

// The joint of a ragdoll limb: a ball joint at the anchor whose twist about `axis` stays
// between lowTwistLimit and highTwistLimit and whose swing stays within swing1Limit about
// `swingAxis` and swing2Limit about the axis square to both (degrees from the rest pose).
// Swing about `swingAxis` is kept below 85 degrees whatever the limit says.

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"

class CharacterJoint final : public Joint {
public:
    Vector3 swingAxis{0, 1, 0};  // local to this object
    SoftJointLimit lowTwistLimit{-20.f, 0.f};
    SoftJointLimit highTwistLimit{70.f, 0.f};
    SoftJointLimit swing1Limit{40.f, 0.f};
    SoftJointLimit swing2Limit{40.f, 0.f};

protected:
    std::optional<Vector3> SecondaryAxis() const override { return swingAxis; }
    std::optional<Settings> CurrentSettings() const override {
        return Settings{{lowTwistLimit.limit, lowTwistLimit.bounciness, highTwistLimit.limit,
                         highTwistLimit.bounciness, swing1Limit.limit, swing1Limit.bounciness,
                         swing2Limit.limit, swing2Limit.bounciness}};
    }
    void Configure(btGeneric6DofSpring2Constraint& c) const override;
};
