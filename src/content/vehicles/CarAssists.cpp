#include "content/vehicles/CarAssists.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "vehicles/FlipControl.h"
#include "vehicles/VehicleAssist.h"

namespace CarAssists {
namespace {

// One row per class. Forces are accelerations: rad/s² for turns, m/s² for pushes.
struct Row {
    float driftSpinAssist, driftSpinSpeed, driftPush;
    float downforce;
    float rollOverForce, rollCheckDistance;
    float fallSpeedLimit;
    Vector3 flipPower, rotationCorrection;
    float diveFactor;
};

constexpr std::array<Row, 7> kRows = {{
    // spin  speed  push   down  roll  reach  fall   flip            correction        dive
    {1.5f, 2.2f, 0.8f, 2.f, 40.f, 1.6f, 40.f, {7.f, 3.f, 6.f}, {4.f, 1.f, 4.f}, 0.4f},     // Car
    {0.8f, 1.4f, 0.4f, 2.f, 50.f, 2.2f, 40.f, {4.f, 2.f, 4.f}, {4.f, 1.f, 4.f}, 0.3f},     // Heavy
    {2.f, 2.8f, 0.8f, 1.5f, 35.f, 1.2f, 40.f, {8.f, 4.f, 7.f}, {4.f, 1.f, 4.f}, 0.4f},     // Light
    {3.f, 1.2f, 0.f, 1.f, 25.f, 1.1f, 40.f, {6.f, 3.f, 5.f}, {4.f, 1.f, 4.f}, 0.3f},        // Bike
    {0.f, 0.f, 0.f, 1.f, 25.f, 0.8f, 40.f, {9.f, 5.f, 8.f}, {4.f, 1.f, 4.f}, 0.3f},        // Board
    {0.f, 0.f, 0.f, 0.f, 30.f, 1.8f, 30.f, {5.f, 3.f, 5.f}, {4.f, 1.f, 4.f}, 0.2f},        // Hover
    {4.f, 1.8f, 0.f, 1.f, 25.f, 1.1f, 40.f, {5.f, 3.f, 5.f}, {4.f, 1.f, 4.f}, 0.2f},       // Segway
}};

}  // namespace

void Fit(GameObject* car, Kind kind) {
    const Row& r = kRows[static_cast<size_t>(kind)];
    car->AddComponent<VehicleAssist>([&](VehicleAssist& a) {
        a.basedOnWheelsGrounded = true;
        a.driftSpinAssist = r.driftSpinAssist;
        a.driftSpinSpeed = r.driftSpinSpeed;
        a.driftSpinExponent = 1.f;
        a.driftPush = r.driftPush;
        a.straightenAssist = r.driftSpinAssist > 0.f && kind != Kind::Segway;
        // Its wheels do not steer, so the spin assist turns it whether it slides or not.
        if (kind == Kind::Segway) a.driftSpinCurve = AnimationCurve::Constant(0, 1, 1);
        a.downforce = r.downforce;
        a.autoRollOver = true;
        a.rollOverForce = r.rollOverForce;
        a.rollCheckDistance = r.rollCheckDistance;
        a.rollSpeedThreshold = 1.f;
        a.angularDragOnJump = true;
        a.fallSpeedLimit = r.fallSpeedLimit;
    })->SetEnabled(false);
    car->AddComponent<FlipControl>([&](FlipControl& f) {
        f.disableDuringCrash = true;
        f.flipPower = r.flipPower;
        f.stopFlip = true;
        f.rotationCorrection = r.rotationCorrection;
        f.diveFactor = r.diveFactor;
    })->SetEnabled(false);
}

}  // namespace CarAssists
