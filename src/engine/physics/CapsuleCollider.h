#pragma once

// A capsule collider: `height` end to end (caps included, never less than the diameter) along
// local axis `direction` (0 x, 1 y, 2 z), `radius` around it. The radius scales with the
// larger of the two other axes' scale, the height with its own axis. Resizable at run time.

#include "engine/physics/Collider.h"

class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale, bool partOfBody) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};
