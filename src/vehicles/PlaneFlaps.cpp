/*
 * Each frame the plane's three current rates are divided by their maxima, and each share is scaled
 * to a deflection in degrees. Turn replaces the surface's whole local rotation, so the two axes
 * not in use are held at 0.
 */
#include "vehicles/PlaneFlaps.h"

#include "engine/core/Declarations.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "vehicles/EasyAirplaneControls.h"

namespace {

constexpr float kElevatorTravel = -30.f;  // degrees at the full pitch rate
constexpr float kAileronTravel = 45.f;
constexpr float kRudderTravel = -45.f;
constexpr float kRudderStop = 45.f;

// A limit of zero yields no deflection instead of a division by zero.
float Share(float rate, float limit) { return limit != 0.f ? rate / limit : 0.f; }

void Turn(const Ref<Transform>& surface, Vector3 euler) {
    if (Transform* t = surface.get()) t->SetLocalRotation(Quaternion::Euler(euler));
}

}  // namespace

void PlaneFlaps::Declare(Declarations<PlaneFlaps>& d) { (void)d; }

void PlaneFlaps::Start() { planeMovement = GetComponentInParent<EasyAirplaneControls>(); }

void PlaneFlaps::Update() {
    const EasyAirplaneControls* p = planeMovement.get();
    if (!p) return;
    const float e = Share(p->currentElevatorRotation, p->maxElevatorRotation);
    const float a = Share(p->currentAileronRotation, p->maxAileronRotation);
    const float r = Share(p->currentRudderRotation, p->maxRudderRotation);
    Turn(elevator, {e * kElevatorTravel, 0.f, 0.f});
    Turn(aileronL, {a * kAileronTravel, 0.f, 0.f});
    // The opposite sign makes the ailerons move against each other: a share of 0.5 gives 22.5 on
    // the left and -22.5 on the right.
    Turn(aileronR, {a * -kAileronTravel, 0.f, 0.f});
    // A yaw rate at 1.5 times its limit would give -67.5 degrees; the clamp holds it at -45.
    Turn(rudder, {0.f, Mathf::Clamp(r * kRudderTravel, -kRudderStop, kRudderStop), 0.f});
}
