#pragma once

// Pulls the anchor towards the connected anchor like an elastic band: no force while their
// distance is between minDistance and maxDistance (metres), outside it a pull of `spring`
// newtons per metre past the nearer bound, with `damper` N·s/m against the stretching speed.
// Turning is free. The spring is integrated implicitly, so a stiff spring on a light body
// stays steady: a hanging body rests m·g / spring past maxDistance.

#include "engine/physics/Joint.h"

class SpringJoint final : public Joint {
public:
    float spring = 10.f;
    float damper = 0.2f;
    float minDistance = 0.f;
    float maxDistance = 0.f;

protected:
    void Configure(btGeneric6DofSpring2Constraint& c) const override;
    bool IsSpring() const override { return true; }
};
