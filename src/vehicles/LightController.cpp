/*
 * Every frame the blinker phase and the reverse and brake flags are settled first and then written
 * to the lamps, so a change shows in the same frame. Start finds the vehicle root and the kind of
 * transmission these decisions read.
 */
#include "vehicles/LightController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicles/ContinuousTransmission.h"
#include "vehicles/F.h"
#include "vehicles/GearboxTransmission.h"
#include "vehicles/VehicleLight.h"
#include "vehicles/VehicleParent.h"

void LightController::Start() {
    vp = F::GetTopmostParentComponent<VehicleParent>(transform());
    if (!vp) vp = gameObject()->GetComponent<VehicleParent>();  // sits on the root itself
    // An object may carry both kinds, so the component found by type must also be the very one
    // named. At most one of the two references is set here.
    Transmission* t = transmission.get();
    if (!t) return;
    // The scene names one transmission; whichever kind it is answers the reverse lamps.
    if (auto* box = t->gameObject()->GetComponent<GearboxTransmission>(); box && static_cast<Transmission*>(box) == t) {
        gearTrans = box;
    } else if (auto* cvt = t->gameObject()->GetComponent<ContinuousTransmission>();
               cvt && static_cast<Transmission*>(cvt) == t) {
        conTrans = cvt;
    }
}

void LightController::Update() {
    UpdateBlinkers(Time::deltaTime());
    UpdateReverse();
    UpdateBrakes();
    SetLights(headlights, highBeams, headlightsOn);
    // For these lamps the first flag carries the tail light and the second the braking.
    SetLights(brakeLights, headlightsOn || highBeams, brakelightsOn);
    SetLights(RightBlinkers, rightBlinkersOn && blinkerIntervalOn);
    SetLights(LeftBlinkers, leftBlinkersOn && blinkerIntervalOn);
    SetLights(ReverseLights, reverseLightsOn);
}

void LightController::UpdateBlinkers(float dt) {
    if (!leftBlinkersOn && !rightBlinkersOn) {
        blinkerSwitchTime = 0.f;
        blinkerIntervalOn = false;
        return;
    }
    // The time is 0 when a blinker is switched on, so the first phase lights at once.
    if (blinkerSwitchTime == 0.f) {
        blinkerIntervalOn = !blinkerIntervalOn;
        blinkerSwitchTime = blinkerInterval;
    } else {
        // Stopping at exactly 0 is what lets the equality test above succeed. With an interval of
        // 0.3 and frames of 0.125 s the time runs 0.175, 0.05, 0, and the next frame flips the
        // phase.
        blinkerSwitchTime = std::max(0.f, blinkerSwitchTime - dt);
    }
}

void LightController::UpdateReverse() {
    // With neither kind known, the flag keeps its value.
    if (const GearboxTransmission* box = gearTrans.get()) {
        reverseLightsOn = box->curGearRatio < 0.f;
    } else if (const ContinuousTransmission* cvt = conTrans.get()) {
        reverseLightsOn = cvt->reversing;
    }
}

void LightController::UpdateBrakes() {
    const VehicleParent* v = vp.get();
    if (!v) return;
    const float lz = v->localVelocity.z;
    if (v->accelAxisIsBrake) {
        // Input against the direction of travel is braking, but only above 1 m/s: input -1 lights
        // the lamps at 5 m/s and not at 0.5.
        brakelightsOn = v->accelInput != 0.f && Mathf::Sign(v->accelInput) != Mathf::Sign(lz) && std::fabs(lz) > 1.f;
    } else if (!v->brakeIsReverse) {
        brakelightsOn = v->brakeInput > 0.f;
    } else {
        // The brake pedal also reverses here, so it counts as braking only while rolling forward
        // or in a burnout. Pedal 1 at -3 m/s is reversing and stays dark, while throttle at that
        // speed lights them.
        brakelightsOn = (v->burnout > 0.f && v->brakeInput > 0.f) || (v->brakeInput > 0.f && lz > 1.f) ||
                        (v->accelInput > 0.f && lz < -1.f);
    }
}

void LightController::SetLights(const std::vector<Ref<VehicleLight>>& lights, bool on) {
    for (const Ref<VehicleLight>& l : lights) {
        // Lamps that no longer exist are skipped, and halfOn is left untouched.
        if (VehicleLight* lamp = l.get()) lamp->on = on;
    }
}

void LightController::SetLights(const std::vector<Ref<VehicleLight>>& lights, bool on, bool halfOn) {
    for (const Ref<VehicleLight>& l : lights) {
        if (VehicleLight* lamp = l.get()) {
            lamp->on = on;
            lamp->halfOn = halfOn;
        }
    }
}
