#pragma once

// Keeps a car's engine off until someone drives it: the ignition follows the car's input
// bridge, so a parked car (or one left at the kerb) is silent and the engine starts the step
// the player gets in.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class MobileInputGet;
class Motor;

class CarIgnition final : public Behaviour {
public:
    // After the input bridge, before the root and the engine.
    static constexpr int executionOrder = 96;

    Ref<MobileInputGet> input;
    Ref<Motor> engine;

    // Switches the engine to match the bridge now (also used at build time).
    void Follow();

protected:
    void FixedUpdate() override { Follow(); }
    void Update() override { Follow(); }
};
