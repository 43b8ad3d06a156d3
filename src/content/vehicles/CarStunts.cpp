#include "content/vehicles/CarStunts.h"

#include "activities/StuntDetect.h"
#include "engine/core/GameObject.h"
#include "vehicles/VehicleParent.h"

namespace CarStunts {

void Fit(GameObject* car) {
    const VehicleParent* vp = car->GetComponent<VehicleParent>();
    // Drifts are for cars on four wheels or more, as the drift button is: two-wheelers, the
    // trikes and hover cars (which slide on air at any speed) score jumps and flips only.
    const bool drifts = vp && vp->wheels.size() > 3 && !vp->hover;
    StuntDetect* s = car->AddComponent<StuntDetect>([&](StuntDetect& sd) {
        sd.detectDrift = drifts;
        sd.detectJump = true;
        sd.detectFlips = true;
        sd.engine = vp ? vp->engine : Ref<Motor>{};
    });
    s->SetEnabled(false);
}

}  // namespace CarStunts
