#pragma once

// The bike rider's lean: the rider throws the bike over with the bars, so the steering also
// feeds the roll input the balance leans by (and, in the air, the roll of the air control).
// Runs after the root has taken this step's inputs and before the balance reads them.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class VehicleParent;

class BikeLean final : public Behaviour {
public:
    static constexpr int executionOrder = 155;

    Ref<VehicleParent> vp;
    float rollFromSteer = 0.5f;  // roll input per unit of steering

protected:
    void Awake() override;
    void FixedUpdate() override;
};
