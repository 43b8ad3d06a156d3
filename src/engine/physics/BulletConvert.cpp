/*
 * Copies vectors and quaternions component by component between the engine's types and Bullet's.
 */
#include "engine/physics/BulletConvert.h"

#include <btBulletDynamicsCommon.h>

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}

Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

btTransform ToBt(Vector3 position, Quaternion rotation) {
    // Normalised here, unlike in the plain quaternion conversion, so drift off unit length never
    // reaches the transform.
    return btTransform(ToBt(rotation.normalized()), ToBt(position));
}
