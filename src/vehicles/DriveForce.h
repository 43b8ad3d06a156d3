#pragma once

// One link of the drive chain: the engine writes rpm, torque and its curve into the record it
// feeds, the transmission passes them on to the wheels' records, and each receiver writes back
// how fast it actually turns (feedbackRPM). One sits on the engine, one on each transmission
// input and one on each driven wheel's suspension and wheel.

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"

class DriveForce final : public Behaviour {
public:
    float rpm = 0.f;          // target rotation speed, revolutions per minute
    float torque = 0.f;       // available torque; the wheel reads it as a per-step blend rate
    AnimationCurve curve;     // the engine's torque curve, handed down the chain
    float feedbackRPM = 0.f;  // how fast the receiving side turns
    bool active = true;       // whether a transmission drives this output

    void SetDrive(const DriveForce& from) {
        rpm = from.rpm;
        torque = from.torque;
        curve = from.curve;
    }
    void SetDrive(const DriveForce& from, float torqueFactor) {
        SetDrive(from);
        torque *= torqueFactor;
    }
};
