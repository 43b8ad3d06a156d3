#pragma once

// A gearbox: discrete gears ordered reverse → neutral → top, shifted by the driver's one-frame
// presses or automatically by each gear's wheel-side rpm window. No drive passes in neutral or
// while a shift runs.

#include <string>
#include <vector>

#include "vehicles/Gear.h"
#include "vehicles/Transmission.h"

class GearboxTransmission final : public Transmission {
public:
    std::vector<Gear> gears;
    int startGear = 0;
    int currentGear = 0;
    int firstGear = 0;  // the gear just above neutral
    float curGearRatio = 0.f;
    bool skipNeutral = false;
    bool autoCalculateRpmRanges = true;
    // Time a shift passes no drive, in hundredths of a second: it falls by time scale × the
    // inverse fixed-time factor each physics step.
    float shiftDelay = 0.f;
    float shiftTime = 0.f;
    Gear upperGear, lowerGear;
    float upshiftDifference = 0.f, downshiftDifference = 0.f;
    float shiftThreshold = 0.f;  // 0..1: where in two windows' overlap the shift happens

    void Shift(int dir);
    void ShiftToGear(int gear);
    void GetFirstGear();
    // Gives every gear its rpm window from the top engine rpm (`maxRPM`, thousands).
    void CalculateRpmRanges();
    // The same from an editing tool: reads the top rpm from the vehicle's gas engine first.
    // Returns the error text when there is none, empty on success.
    std::string CalculateRpmRangesFromVehicle();

    // Wheel-side rpm the gearbox last reported back.
    float wheelFeedback() const { return wheelFeedback_; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void FindNeighbourGears();
    void ShiftAutomatically();
    int Count() const { return static_cast<int>(gears.size()); }
    const Gear& GearAt(int i) const;

    float wheelFeedback_ = 0.f;
};
