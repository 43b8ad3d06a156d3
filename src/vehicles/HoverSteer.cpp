/*
 * Each physics step passes the speed-scaled input on to the steered wheels, which turn it into a
 * sideways force in their own step.
 */
#include "vehicles/HoverSteer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "vehicles/F.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/VehicleParent.h"

void HoverSteer::Start() {
    tr = transform();
    vp = F::GetTopmostParentComponent<VehicleParent>(tr.get());
}

void HoverSteer::FixedUpdate() {
    const VehicleParent* root = vp.get();
    if (!root) return;
    // The absolute speed makes reverse steer like forward. With the default curve and a stretch of
    // 1, 15 m/s leaves 0.55 of the input.
    steerAmount = steerCurve.Evaluate(std::fabs(root->localVelocity.z / steerCurveStretch)) * root->steerInput;
    for (const Ref<HoverWheel>& ref : steeredWheels) {
        if (HoverWheel* w = ref.get()) w->steerRate = steerAmount * steerRate;
    }
}

void HoverSteer::Update() {
    if (!rotate) return;
    // At time scale 0 the blend is 0, so the part holds still.
    steerRot = Mathf::Lerp(steerRot, rotationOffset + steerAmount * maxDegreesRotation, steerRate * 0.1f * Time::timeScale());
    const Vector3 e = tr->localEulerAngles();
    tr->SetLocalEulerAngles({e.x, e.y, steerRot});
}
