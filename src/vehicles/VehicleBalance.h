#pragma once

// Keeps a two-wheeler upright and leans it into its turns, with pitch for wheelies and
// stoppies and a turn on the back wheel during a wheelie. Runs while the player rides it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

class Rigidbody;
class Transform;
class VehicleParent;

class VehicleBalance final : public Behaviour {
public:
    static constexpr int executionOrder = 160;

    Ref<Transform> tr;
    Ref<Rigidbody> rb;
    Ref<VehicleParent> vp;
    float actualPitchInput = 0.f;
    Vector3 targetLean;        // in the ground-normal frame
    Vector3 targetLeanActual;  // world, smoothed, unit length
    Vector3 leanFactor;        // x pitch, y wheelie yaw, z roll; zero: no balancing
    float leanSmoothness = 0.f;
    AnimationCurve leanRollCurve = AnimationCurve::Linear(0, 0, 10, 1);
    AnimationCurve leanPitchCurve = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve leanYawCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float endoSpeedThreshold = 0.f;  // m/s; above it only a forward lean (stoppie) is allowed
    float pitchExponent = 0.f;
    float slideLeanFactor = 1.f;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void Lean();
};
