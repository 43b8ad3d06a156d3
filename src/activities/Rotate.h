#pragma once

// Turns its object about the world vertical at 100 degrees a second (the showroom's
// turntable), holding the pitch and roll it was built with.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class Rotate final : public Behaviour {
public:
    static constexpr float kDegreesPerSecond = 100.f;

    Vector3 angle;  // the world Euler angles written each frame; taken from the object at creation

protected:
    void Awake() override;
    void Update() override;
};
