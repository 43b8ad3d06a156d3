#pragma once

// Conversions between the engine's math types and Bullet's, for the physics sources (which
// include Bullet themselves). Both use the same axes and the same quaternion layout, so the
// values pass straight through.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btVector3;
class btQuaternion;
class btTransform;

btVector3 ToBt(Vector3 v);
Vector3 FromBt(const btVector3& v);
btQuaternion ToBt(Quaternion q);
Quaternion FromBt(const btQuaternion& q);
btTransform ToBt(Vector3 position, Quaternion rotation);
