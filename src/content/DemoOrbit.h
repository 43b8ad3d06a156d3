#pragma once

// Moves its object round a circle at a steady pace (the demo scene's trail leader).

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class DemoOrbit final : public Behaviour {
public:
    Vector3 centre;
    float radius = 1.5f;            // metres
    float degreesPerSecond = 120.f;
    float bobHeight = 0.3f;         // metres up and down, twice a turn
    float angle = 0.f;              // degrees, where it is now

protected:
    void Start() override { Place(); }
    void Update() override;

private:
    void Place();
};
