/*
 * FixedUpdate turns the vehicle's steering input into one steerAmount and eases each wheel's angle
 * toward its share of it. Update reuses that amount to turn this object about its local z when
 * `rotate` is set.
 */
#include "vehicles/SteeringControl.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "vehicles/F.h"
#include "vehicles/Suspension.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleParent.h"

void SteeringControl::Start() {
    tr = transform();
    vp = F::GetTopmostParentComponent<VehicleParent>(tr.get());
    steerRot = rotationOffset;
}

void SteeringControl::FixedUpdate() {
    const VehicleParent* root = vp.get();
    if (!root) return;
    float f = 1.f;
    if (limitSteer) {
        const float s = root->localVelocity.z / steerCurveStretch;
        // At 20 m/s with a stretch of 10 the curve is read at 2. With applyInReverse, backing up
        // at that speed reads the same point; without it the curve gets -2.
        f = steerCurve.Evaluate(applyInReverse ? std::fabs(s) : s);
    }
    steerAmount = f * root->steerInput;
    const float rate = steerRate * TimeMaster::inverseFixedTimeFactor() * Time::timeScale();
    for (const Ref<Suspension>& ref : steeredWheels) {
        Suspension* s = ref.get();
        if (!s) continue;
        // A wheel with steering disabled gets a target of 0, so it eases back to straight rather
        // than freezing at its angle.
        const float target = s->steerFactor * steerAmount * (s->steerEnabled ? 1.f : 0.f) * (s->steerInverted ? -1.f : 1.f);
        s->steerAngle = Mathf::Lerp(s->steerAngle, target, rate);
    }
}

void SteeringControl::Update() {
    if (!rotate) return;
    // An offset of 10, an amount of 0.5 and a maximum of 90 aim for 55 degrees. The eased angle
    // lives in steerRot and is not read back from the transform.
    steerRot = Mathf::Lerp(steerRot, rotationOffset + steerAmount * maxDegreesRotation, steerRate * Time::timeScale());
    const Vector3 e = tr->localEulerAngles();
    tr->SetLocalEulerAngles({e.x, e.y, steerRot});
}
