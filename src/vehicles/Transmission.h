#pragma once

// Sits between the engine and the wheels' drive records: takes the engine's drive on its own
// record, turns it by a ratio into the drive it passes on, shares it among its active outputs
// and reports their mean rotation speed back through the ratio.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class DriveForce;
class VehicleParent;

class Transmission : public Behaviour {
public:
    // After the engine (120), before the suspensions (140).
    static constexpr int executionOrder = 130;

    float strength = 1.f;
    float health = 1.f;
    Ref<VehicleParent> vp;
    Ref<DriveForce> targetDrive;  // input from the engine, on this object
    Ref<DriveForce> newDrive;     // the transmitted drive, added at start
    bool automatic = true;
    bool skidSteerDrive = false;  // tracked or skid-steered: feedback counts in absolute value
    std::vector<Ref<DriveForce>> outputDrives;
    float driveDividePower = 3.f;
    float maxRPM = -1.f;  // -1: still to be computed from the curve

    void ResetMaxRPM() { maxRPM = -1.f; }

    // Shares `newDrive` among the active outputs, (1/n)^driveDividePower each, and reports
    // their mean feedback × ratio. With no active output nothing is driven and the feedback
    // is 0; with a ratio of 0 the feedback is 0 as well.
    void SetOutputDrives(float ratio);

protected:
    void Start() override;
};
