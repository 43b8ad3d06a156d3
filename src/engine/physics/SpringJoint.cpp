#include "engine/physics/SpringJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

void SpringJoint::Configure(btGeneric6DofSpring2Constraint& /*c*/) const {
    // Every axis is free; PhysicsWorld pulls the bodies together itself.
}
