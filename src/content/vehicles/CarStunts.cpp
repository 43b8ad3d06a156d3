#include "content/vehicles/CarStunts.h"

#include "activities/StuntDetect.h"
#include "engine/core/GameObject.h"
#include "vehicles/VehicleParent.h"

namespace CarStunts {
namespace {

struct Detects {
    bool drift, jump, flips;
};

// Two-wheelers, the board and the segway have no drift (no drift button, and the segway turns
// by sliding); a hover car slides on air at any speed, which is no drift either.
Detects ForKind(CarAssists::Kind kind) {
    using K = CarAssists::Kind;
    switch (kind) {
        case K::Bike:
        case K::Board:
        case K::Segway:
        case K::Hover: return {false, true, true};
        case K::Car:
        case K::Heavy:
        case K::Light: break;
    }
    return {true, true, true};
}

}  // namespace

void Fit(GameObject* car, CarAssists::Kind kind) {
    const VehicleParent* vp = car->GetComponent<VehicleParent>();
    const Detects d = ForKind(kind);
    StuntDetect* s = car->AddComponent<StuntDetect>([&](StuntDetect& sd) {
        sd.detectDrift = d.drift;
        sd.detectJump = d.jump;
        sd.detectFlips = d.flips;
        sd.engine = vp ? vp->engine : Ref<Motor>{};
    });
    s->SetEnabled(false);
}

}  // namespace CarStunts
