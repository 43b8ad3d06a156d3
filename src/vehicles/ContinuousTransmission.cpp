/*
 * Each fixed step picks a ratio, passes the input drive's curve, rpm and torque through it to the
 * output drive and calls SetOutputDrives with it. The automatic choice uses the ratio of the step
 * before.
 */
#include "vehicles/ContinuousTransmission.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicles/DriveForce.h"
#include "vehicles/VehicleParent.h"

void ContinuousTransmission::FixedUpdate() {
    health = Mathf::Clamp01(health);
    DriveForce* in = targetDrive.get();
    DriveForce* out = newDrive.get();
    const VehicleParent* root = vp.get();
    if (!in || !out || !root) return;
    // -1 stands for unset: the curve's last key is in thousands of rpm, so 6 gives 6000.
    if (maxRPM == -1.f) maxRPM = (in->curve.length() > 0 ? in->curve.keys.back().time : 0.f) * 1000.f;

    if (health > 0.f) {
        if (automatic && root->groundedWheels > 0) {
            // The floor of 0.01 keeps the division valid at ratio 0. 3000 rpm fed back against
            // 6000 at ratio 1 gives 0.5.
            targetRatio = (1.f - root->burnout) *
                          Mathf::Clamp01(std::fabs(in->feedbackRPM) / std::max(0.01f, maxRPM * std::fabs(currentRatio)));
        } else if (!automatic) {
            targetRatio = Mathf::Clamp01(targetRatio + (root->upshiftHold - root->downshiftHold) * manualShiftRate *
                                                           Time::fixedDeltaTime());
        }
    }
    reversing = canReverse && root->burnout == 0.f && root->localVelocity.z < 1.f &&
                (root->accelInput < 0.f || (root->brakeIsReverse && root->brakeInput > 0.f));
    currentRatio = Mathf::Lerp(minRatio, maxRatio, targetRatio) * (reversing ? -1.f : 1.f);

    out->curve = in->curve;
    if (currentRatio == 0.f) {
        // A ratio of 0 (minRatio 0 at the bottom of the range) passes no drive.
        out->rpm = 0.f;
        out->torque = 0.f;
    } else {
        // Ratio -0.5 turns 3000 rpm into -6000 and halves the torque, whose sign does not change.
        out->rpm = in->rpm / currentRatio;
        out->torque = std::fabs(currentRatio) * in->torque;
    }
    SetOutputDrives(currentRatio);
}
