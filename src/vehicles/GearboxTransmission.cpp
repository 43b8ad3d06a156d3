/*
 * Each physics step converts the input record through the current gear into the output record, and
 * the reported wheel rpm back the other way, then lets automatic shifting choose a gear. Driver
 * and automatic shifts both load shiftTime with shiftDelay, and the output stays at zero until
 * FixedUpdate has counted it down. An automatic shift comes after the output is written, so its
 * new ratio first acts in the next step.
 */
#include "vehicles/GearboxTransmission.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicles/DriveForce.h"
#include "vehicles/F.h"
#include "vehicles/GasMotor.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleParent.h"

namespace {
const Gear kNoGear{};
}

// Clamps the index because Shift and FindNeighbourGears can ask for one past either end; kNoGear
// gives the reference something to point at when the list is empty.
const Gear& GearboxTransmission::GearAt(int i) const {
    if (gears.empty()) return kNoGear;
    return gears[static_cast<size_t>(std::clamp(i, 0, Count() - 1))];
}

void GearboxTransmission::Start() {
    Transmission::Start();
    currentGear = gears.empty() ? 0 : std::clamp(startGear, 0, Count() - 1);
    GetFirstGear();
}

// Takes the gear after the first neutral: ratios -3, 0, 3, 1.5 give 2. Without a neutral,
// firstGear keeps the value it had.
void GearboxTransmission::GetFirstGear() {
    for (int i = 0; i < Count(); ++i) {
        if (gears[static_cast<size_t>(i)].ratio == 0.f) {
            firstGear = i + 1;
            return;
        }
    }
}

void GearboxTransmission::Update() {
    const VehicleParent* root = vp.get();
    if (automatic || !root) return;
    if (root->upshiftPressed && currentGear < Count() - 1) {
        Shift(1);
    } else if (root->downshiftPressed && currentGear > 0) {
        Shift(-1);
    }
}

void GearboxTransmission::Shift(int dir) {
    if (health <= 0.f || gears.empty()) return;
    shiftTime = shiftDelay;
    // Past either end it stops too: a box that starts or ends in neutral would otherwise run on.
    do {
        // With ratios -3, 0, 3, 1.5 and neutral skipped, shifting up from gear 0 steps to 1, finds
        // ratio 0 and goes on to 2.
        currentGear += dir;
    } while ((skipNeutral || automatic) && GearAt(currentGear).ratio == 0.f && currentGear > 0 &&
             currentGear < Count() - 1);
    currentGear = std::clamp(currentGear, 0, Count() - 1);
}

void GearboxTransmission::ShiftToGear(int gear) {
    if (health <= 0.f || gears.empty()) return;
    shiftTime = shiftDelay;
    currentGear = std::clamp(gear, 0, Count() - 1);
}

// Finds the gears a shift would reach, stepping over neutral as Shift does. At either end the
// neighbour is the current gear itself, which is why ShiftAutomatically also checks the index.
void GearboxTransmission::FindNeighbourGears() {
    const bool skip = skipNeutral || automatic;
    int up = 1;
    while (skip && GearAt(currentGear + up).ratio == 0.f && currentGear + up != 0 && currentGear + up != Count() - 1 &&
           currentGear + up < Count()) {
        ++up;
    }
    int down = 1;
    while (skip && GearAt(currentGear - down).ratio == 0.f && currentGear - down != 0 && currentGear - down > 0) {
        ++down;
    }
    upperGear = GearAt(std::min(Count() - 1, currentGear + up));
    lowerGear = GearAt(std::max(0, currentGear - down));
}

void GearboxTransmission::FixedUpdate() {
    health = Mathf::Clamp01(health);
    shiftTime = std::max(0.f, shiftTime - Time::timeScale() * TimeMaster::inverseFixedTimeFactor());
    DriveForce* in = targetDrive.get();
    DriveForce* out = newDrive.get();
    const VehicleParent* root = vp.get();
    if (!in || !out || !root || gears.empty()) return;

    curGearRatio = GearAt(currentGear).ratio;
    // Neutral turns nothing, so nothing turns back through it.
    wheelFeedback_ = curGearRatio != 0.f ? in->feedbackRPM / std::fabs(curGearRatio) : 0.f;
    FindNeighbourGears();

    // A maxRPM of -1 means the top rpm has yet to be read; it comes from the curve the input
    // carries.
    if (maxRPM == -1.f) {
        maxRPM = in->curve.length() > 0 ? in->curve.keys.back().time : 0.f;
        if (autoCalculateRpmRanges) CalculateRpmRanges();
    }

    out->curve = in->curve;
    if (curGearRatio == 0.f || shiftTime > 0.f) {
        out->rpm = 0.f;
        out->torque = 0.f;
    } else {
        float r = in->rpm;
        // With skid steering the direction comes from the pedals, not from the sign of the input
        // rpm; a full burnout takes the brake out of it.
        if (automatic && skidSteerDrive) {
            r = std::fabs(in->rpm) * Mathf::Sign(root->accelInput - (root->brakeIsReverse
                                                                          ? root->brakeInput * (1.f - root->burnout)
                                                                          : 0.f));
        }
        // An input of 6000 rpm and torque 100 in a gear of ratio 3 leaves as 2000 rpm and 300.
        // Ratio -3 gives -2000 rpm, the torque staying positive.
        out->rpm = r / curGearRatio;
        out->torque = std::fabs(curGearRatio) * in->torque;
    }

    const Gear& cur = GearAt(currentGear);
    upshiftDifference = cur.maxRPM - upperGear.minRPM;
    downshiftDifference = lowerGear.maxRPM - cur.minRPM;

    if (automatic && shiftTime == 0.f && root->groundedWheels > 0) ShiftAutomatically();
    SetOutputDrives(curGearRatio);
}

// Needs a live vehicle root, which FixedUpdate has checked before the call. It shifts at most once
// per step.
void GearboxTransmission::ShiftAutomatically() {
    const VehicleParent& root = *vp.get();
    if (skidSteerDrive || root.burnout > 0.f) {
        if (currentGear != firstGear) ShiftToGear(firstGear);
        return;
    }
    const float fwd = root.localVelocity.z;
    const float throttle = root.accelInput;
    const bool brakeReverse = root.brakeInput > 0.f && root.brakeIsReverse;
    // Nearly at rest with no pedal pressed, the box stays in its gear.
    if (!(std::fabs(fwd) > 1.f || throttle > 0.f || brakeReverse)) return;
    const float F = wheelFeedback_;

    const float t = curGearRatio < 0.f ? std::min(1.f, shiftThreshold) : shiftThreshold;
    // If this gear ends at 3000 and the next begins at 2000, a threshold of 0.8 shifts up at 2000
    // + 1000 × 0.8 = 2800.
    const bool upByRpm = upperGear.minRPM + upshiftDifference * t - F <= 0.f;
    // Leaves reverse or neutral once the car stops reversing, or on throttle if it is not rolling
    // back too fast: with ratio -3, fwd must be above -30.
    const bool upOutOfReverse = curGearRatio <= 0.f && upperGear.ratio > 0.f &&
                                (!root.reversing || (throttle > 0.f && fwd > curGearRatio * 10.f));
    // Braking into reverse blocks a shift to neutral or a forward gear, and so does rolling back
    // without throttle.
    if (currentGear < Count() - 1 && (upByRpm || upOutOfReverse) && !(brakeReverse && upperGear.ratio >= 0.f) &&
        !(fwd < 0.f && throttle == 0.f)) {
        Shift(1);
        return;
    }
    // With the same overlap of 2000 to 3000 and threshold 0.8, the shift down comes at 3000 - 800
    // = 2200. The gap up to 2800 keeps the box from shifting back and forth.
    const bool downByRpm = F - (lowerGear.maxRPM - downshiftDifference * shiftThreshold) <= 0.f;
    const bool downIntoReverse = curGearRatio >= 0.f && lowerGear.ratio < 0.f &&
                                 (root.reversing || ((throttle < 0.f || brakeReverse) && fwd < curGearRatio * 10.f));
    // Throttle blocks a shift down to neutral or reverse, and those two also wait until forward
    // speed is below 1.
    if (currentGear > 0 && (downByRpm || downIntoReverse) && !(throttle > 0.f && lowerGear.ratio <= 0.f) &&
        (lowerGear.ratio > 0.f || fwd < 1.f)) {
        Shift(-1);
    }
}

// Neighbouring windows are made to overlap. With maxRPM 8 and ratios 0, 4, 2, the gear of ratio 4
// gets 0 to 2000; the gear of ratio 2 ends at 4000 and begins at 2000 - 2000 × 0.5 = 1000. Scaled
// by 0.55 they become 0 to 1100 and 550 to 2200.
void GearboxTransmission::CalculateRpmRanges() {
    const float top = maxRPM * 1000.f;
    for (int i = 0; i < Count(); ++i) {
        Gear& g = gears[static_cast<size_t>(i)];
        const float prev = GearAt(std::max(i - 1, 0)).ratio;
        const float next = GearAt(std::min(i + 1, Count() - 1)).ratio;
        if (g.ratio < 0.f) {
            g.minRPM = top / g.ratio;
            g.maxRPM = next == 0.f ? 0.f : top / next + (top / next - g.minRPM) * 0.5f;
        } else if (g.ratio == 0.f) {
            g.minRPM = 0.f;
            g.maxRPM = 0.f;
        } else {
            g.maxRPM = top / g.ratio;
            g.minRPM = prev == 0.f ? 0.f : top / prev - (g.maxRPM - top / prev) * 0.5f;
        }
        g.minRPM *= 0.55f;
        g.maxRPM *= 0.55f;
    }
}

std::string GearboxTransmission::CalculateRpmRangesFromVehicle() {
    const VehicleParent* root = F::GetTopmostParentComponent<VehicleParent>(transform());
    // A missing vehicle root leaves the engine null too, so both cases end in the same error, with
    // the gears untouched.
    const GasMotor* engine = root ? root->gameObject()->GetComponentInChildren<GasMotor>() : nullptr;
    if (!engine) {
        const std::string error = "There is no <GasMotor> in the vehicle to get RPM info from.";
        Debug::LogError(error);
        return error;
    }
    maxRPM = engine->torqueCurve.length() > 0 ? engine->torqueCurve.keys.back().time : 0.f;
    CalculateRpmRanges();
    return {};
}
