#pragma once

// A sphere collider of `radius` around `center`; the radius scales with the largest axis of
// the transform's scale. Resizable at run time.

#include "engine/physics/Collider.h"

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale, bool partOfBody) const override;

private:
    float radius_ = 0.5f;
};
