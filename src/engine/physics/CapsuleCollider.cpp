/*
 * Turns a radius, an end-to-end height and an axis into the matching Bullet capsule. The setters
 * clamp or reject their input before calling ShapeChanged, and BuildShape applies the scale, so
 * the stored fields stay unscaled.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Debug.h"

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(0.f, r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(0.f, h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogErrorF("CapsuleCollider: direction ", axis, " is not 0, 1 or 2; kept ",
                         direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale,
                                                              bool /*partOfBody*/) const {
    const Vector3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    const float along = s[direction_];
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    // The floor keeps a zero radius or a zero scale from giving a capsule with no thickness.
    const float r = std::max(1e-4f, radius_ * across);
    // Bullet's capsule height leaves out the caps: height 2 and radius 0.5 at scale 1 give 1. A
    // height below the diameter gives 0, a sphere.
    const float cylinder = std::max(0.f, height_ * along - 2.f * r);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}
