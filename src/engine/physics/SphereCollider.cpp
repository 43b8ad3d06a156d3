/*
 * Builds the collider's Bullet sphere and reports radius changes through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(0.f, r);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale,
                                                             bool /*partOfBody*/) const {
    // Absolute values let mirrored scales work: radius 0.5 at scale (-2, 1, 1) gives 1.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // The floor keeps a zero radius or scale from producing a sphere of no size.
    return std::make_unique<btSphereShape>(std::max(1e-4f, radius_ * s));
}
