#pragma once

// The tank: ten road wheels under track guards, a turret with a gun that fires the rocket,
// and skid steering: its presets drive the two sides together, let the inside of a turn
// coast, or run the sides against each other to turn on the spot.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PropertyToggleSetter;
class VehicleParent;

// Picks the tank's steering preset from the driver's inputs each physics step.
class TrackSteer final : public Behaviour {
public:
    // After the root's step, before the engine reads the throttle.
    static constexpr int executionOrder = 105;

    // Presets by index.
    enum Preset { kStraight = 0, kCoastLeft, kCoastRight, kPivotLeft, kPivotRight, kPresetCount };

    Ref<VehicleParent> vp;
    Ref<PropertyToggleSetter> presets;
    float deadZone = 0.15f;   // steering below this drives straight
    float pivotSpeed = 2.f;   // m/s: slower than this with no throttle, steering turns on the spot
    float pivotThrottle = 0.8f;  // of full, for the tracks while pivoting

    // The preset the inputs ask for (for tests and tools).
    static Preset Choose(float steer, float accel, float forwardSpeed, float deadZone, float pivotSpeed);

protected:
    void FixedUpdate() override;
};
