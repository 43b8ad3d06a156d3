#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace {
// Bullet keeps its collision margin inside a box, so very thin boxes need a thin margin.
constexpr float kMargin = 0.04f;
}  // namespace

void BoxCollider::SetSize(Vector3 s) {
    size_ = Vector3::Max(s, Vector3::zero);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale,
                                                          bool /*partOfBody*/) const {
    const Vector3 s = Vector3::Scale(size_, scale);
    const Vector3 half =
        Vector3::Max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}, Vector3::one * 1e-4f) * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    box->setMargin(
        std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z})));  // keeps the faces
    return box;
}
