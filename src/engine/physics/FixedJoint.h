#pragma once

// Holds this body rigidly to the connected body (or to where it is in the world): neither
// moves nor turns relative to the other. Held limbs and glued props.

#include "engine/physics/Joint.h"

class FixedJoint final : public Joint {
protected:
    void Configure(btGeneric6DofSpring2Constraint& c) const override;
};
