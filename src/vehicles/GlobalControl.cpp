/*
 * Copies the settings into the shared values once, in Start, so later edits to the fields do not
 * reach their readers. The up direction alone is refreshed each physics step.
 */
#include "vehicles/GlobalControl.h"

#include <algorithm>

#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"

void GlobalControl::Start() {
    initialFixedTime = Time::fixedDeltaTime();
    Statics& s = statics();
    s.wheelCastMaskStatic = wheelCastMask;
    s.groundMaskStatic = groundMask;
    s.damageMaskStatic = damageMask;
    s.frictionlessMatStatic = frictionlessMat;
    const int layer = LayerMask::NameToLayer(VehicleLayers::kIgnoreWheelCastName);
    // A negative index means the name has no layer, so the built-in number is used.
    s.ignoreWheelCastLayer = layer >= 0 ? layer : VehicleLayers::kIgnoreWheelCast;
    s.tireMarkLengthStatic = std::max(tireMarkLength, 2);
    s.tireMarkGapStatic = tireMarkGap;
    s.tireMarkHeightStatic = tireMarkHeight;
    s.tireFadeTimeStatic = tireFadeTime;
}

void GlobalControl::FixedUpdate() {
    const Vector3 g = Physics::gravity();
    // Zero gravity has no direction to reverse.
    statics().worldUpDir = g.sqrMagnitude() == 0.f ? Vector3::up : -g.normalized();
}
