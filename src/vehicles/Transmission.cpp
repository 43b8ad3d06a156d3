/*
 * Passes one drive record on to several outputs and returns their mean speed as feedback.
 * SetOutputDrives relies on the two records that Start sets up and does nothing without them.
 */
#include "vehicles/Transmission.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "vehicles/DriveForce.h"
#include "vehicles/F.h"
#include "vehicles/VehicleParent.h"

void Transmission::Start() {
    vp = F::GetTopmostParentComponent<VehicleParent>(transform());
    // Looked up before the second DriveForce is added, so the input cannot be mistaken for the new
    // record.
    targetDrive = gameObject()->GetComponent<DriveForce>();
    newDrive = gameObject()->AddComponent<DriveForce>();
}

void Transmission::SetOutputDrives(float ratio) {
    DriveForce* in = targetDrive.get();
    const DriveForce* drive = newDrive.get();
    if (!in || !drive || outputDrives.empty()) return;
    int n = 0;
    for (const Ref<DriveForce>& ref : outputDrives) {
        const DriveForce* out = ref.get();
        if (out && out->active) ++n;
    }
    if (n == 0) {
        // Every output switched off: nothing is driven and nothing turns back.
        for (const Ref<DriveForce>& ref : outputDrives) {
            if (DriveForce* out = ref.get()) out->rpm = out->torque = 0.f;
        }
        in->feedbackRPM = 0.f;
        return;
    }
    // With power 3, two outputs get 0.125 each; a power of 1 would split the drive evenly.
    const float share = std::pow(1.f / static_cast<float>(n), driveDividePower);
    float sum = 0.f;
    for (const Ref<DriveForce>& ref : outputDrives) {
        DriveForce* out = ref.get();
        if (!out || !out->active) continue;
        out->SetDrive(*drive, share);
        sum += skidSteerDrive ? std::fabs(out->feedbackRPM) : out->feedbackRPM;
    }
    // Feedbacks of 100 and 300 with ratio 3 report 600.
    in->feedbackRPM = sum / static_cast<float>(n) * ratio;
}
