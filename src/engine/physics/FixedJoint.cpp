#include "engine/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

void FixedJoint::Configure(btGeneric6DofSpring2Constraint& /*c*/) const {
    // Every axis stays locked.
}
