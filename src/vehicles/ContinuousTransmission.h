#pragma once

// A variable-ratio transmission (karts, scooters): the ratio slides between `minRatio` and
// `maxRatio`, by the reported rpm when automatic or by the shift buttons held, and turns
// negative while reversing.

#include "vehicles/Transmission.h"

class ContinuousTransmission final : public Transmission {
public:
    float targetRatio = 0.f;  // 0..1
    float minRatio = 0.f, maxRatio = 1.f;
    float currentRatio = 0.f;
    bool canReverse = false;
    bool reversing = false;
    float manualShiftRate = 0.5f;  // per second

protected:
    void FixedUpdate() override;
};
