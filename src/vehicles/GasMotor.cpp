/*
 * Each physics step turns the pedals into an rpm and then a torque in the engine's own drive
 * record, and passes that record to the outputs. The rpm the outputs report is averaged back into
 * the record after the torque is set, so the next step's torque lookup uses it. Update reads the
 * same record to work out the sound's pitch.
 */
#include "vehicles/GasMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicles/DriveForce.h"
#include "vehicles/GearboxTransmission.h"
#include "vehicles/VehicleParent.h"

void GasMotor::Start() {
    Motor::Start();
    targetDrive = gameObject()->GetComponent<DriveForce>();
    GetMaxRPM();
}

// Call this again when the torque curve changes: FixedUpdate passes the new curve on but does not
// re-read maxRPM from it.
void GasMotor::GetMaxRPM() {
    maxRPM = torqueCurve.length() > 0 ? torqueCurve.keys.back().time : 0.f;
    for (const Ref<DriveForce>& ref : outputDrives) {
        DriveForce* out = ref.get();
        if (!out) continue;
        out->curve = torqueCurve;
        if (Transmission* t = out->gameObject()->GetComponent<Transmission>()) t->ResetMaxRPM();
    }
}

void GasMotor::FixedUpdate() {
    Motor::FixedUpdate();
    DriveForce* drive = targetDrive.get();
    const VehicleParent* root = vp.get();
    if (!drive || !root) return;

    // While the car reverses with the throttle released, the brake pedal serves as the throttle.
    const float input = root->brakeIsReverse && root->reversing && root->accelInput <= 0.f ? root->brakeInput
                                                                                             : root->accelInput;
    // A burnout forces the throttle, whatever pedal the input came from.
    actualAccel = Mathf::Lerp(input, std::max(root->accelInput, root->burnout), root->burnout);
    const float shaped = canReverse ? actualAccel : Mathf::Clamp01(actualAccel);
    // The curve is read by the size of the input and the sign put back after, so one curve serves
    // both directions.
    actualInput = inputCurve.Evaluate(std::fabs(shaped)) * Mathf::Sign(shaped);
    drive->curve = torqueCurve;

    if (ignition) {
        const float extra = boostPowerCurve.Evaluate(std::fabs(root->localVelocity.z));
        const float factor = boosting ? 1.f + extra : 1.f;
        // Inertia 0.2 at time scale 0.5 gives 0.8 × 0.5 = 0.4 of the way per step; inertia 1 would
        // hold the rpm where it is.
        const float blend = (1.f - inertia) * Time::timeScale();
        drive->rpm = Mathf::Lerp(drive->rpm, actualInput * maxRPM * 1000.f * factor, blend);
        // Outputs already turning faster than the engine get no torque from it.
        if (drive->feedbackRPM > drive->rpm) {
            drive->torque = 0.f;
        } else {
            const float k = actualInput != 0.f ? 1.f : 0.f;
            const float shape = torqueCurve.Evaluate(drive->feedbackRPM * 0.001f - (boosting ? extra : 0.f));
            const float torque = shape * Mathf::Lerp(drive->torque, power * k, blend) * factor * health;
            // The blend starts from the last torque, which already carries the boost factor, so
            // unclamped it would compound step after step (slow motion makes it plain).
            drive->torque = Mathf::Clamp(torque, 0.f, TorqueCeiling(factor));
        }
        if (!outputDrives.empty()) {
            // With two outputs and a power of 3 the share is 0.5³ = 0.125.
            const float share = std::pow(1.f / static_cast<float>(outputDrives.size()), driveDividePower);
            float feedback = 0.f;
            for (const Ref<DriveForce>& ref : outputDrives) {
                DriveForce* out = ref.get();
                if (!out) continue;
                out->SetDrive(*drive, share);
                feedback += out->feedbackRPM;
            }
            drive->feedbackRPM = feedback / static_cast<float>(outputDrives.size());
        }
        const GearboxTransmission* box = transmission.get();
        shifting = box && box->shiftTime > 0.f;
    } else {
        // The zeroed record is still handed on, so the outputs do not keep the drive from before
        // the ignition went off.
        drive->rpm = 0.f;
        drive->torque = 0.f;
        drive->feedbackRPM = 0.f;
        shifting = false;
        for (const Ref<DriveForce>& ref : outputDrives) {
            if (DriveForce* out = ref.get()) out->SetDrive(*drive);
        }
    }
}

void GasMotor::Update() {
    const VehicleParent* root = vp.get();
    const DriveForce* drive = targetDrive.get();
    if (snd.get() && ignition && root && drive) {
        const bool grounded = root->groundedWheels > 0;
        airPitch = grounded || actualAccel != 0.f ? 1.f : Mathf::Lerp(airPitch, 0.f, Time::deltaTime() * 0.5f);
        float s = 1.f;
        const GearboxTransmission* box = transmission.get();
        // shiftTime runs down from shiftDelay. With a delay of 20 the sine form starts at 0, peaks
        // at 10 and returns to 0. The other form stays at 1 until about 4.5, then falls: at 2 it
        // is 4 / 20 = 0.2.
        if (shifting && box && box->shiftDelay > 0.f) {
            s = pitchIncreaseBetweenShift
                    ? std::sin(box->shiftTime / box->shiftDelay * Mathf::PI)
                    : std::min(box->shiftDelay, box->shiftTime * box->shiftTime) / box->shiftDelay;
        }
        pitchFactor = (actualAccel != 0.f || !grounded ? 1.f : 0.5f) * s * airPitch;
        targetPitch = maxRPM > 0.f ? std::fabs(drive->feedbackRPM * 0.001f / maxRPM) * pitchFactor : 0.f;
    }
    // Runs last, so targetPitch already holds this frame's value.
    Motor::Update();
}
