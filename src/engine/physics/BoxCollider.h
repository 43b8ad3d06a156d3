#pragma once

// A box collider: `size` in the collider's local space (scaled with the transform), around
// `center`. Resizable at run time.

#include "engine/physics/Collider.h"

class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale, bool partOfBody) const override;

private:
    Vector3 size_ = Vector3::one;
};
