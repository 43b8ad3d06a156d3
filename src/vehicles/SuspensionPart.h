#pragma once

// A visible piece of a wheel's linkage (hub, arm, spring, solid axle) that follows the wheel
// every frame: hubs sit on the rim, arms look at (and may stretch to) a point on another
// object, a solid axle spans two wheels. Looks only; no physics.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "vehicles/PartPose.h"

class Suspension;
class Transform;
class Wheel;

class SuspensionPart final : public Behaviour {
public:
    Ref<Transform> tr;
    Ref<Wheel> wheel;
    Ref<Suspension> suspension;
    bool isHub = false;
    Ref<Transform> connectObj;  // what the part points at
    Vector3 connectPoint;       // in connectObj's space
    Vector3 initialConnectPoint;
    Vector3 localConnectPoint;  // the connect point in world space this frame
    bool rotate = true;
    bool stretch = false;
    float initialDist = 0.f;
    Vector3 initialScale;
    bool solidAxle = false;
    bool invertRotation = false;
    bool solidAxleConnector = false;
    Ref<Wheel> wheel1, wheel2;
    Vector3 wheelConnect1, wheelConnect2;
    Vector3 parentUpDir;

protected:
    void Start() override;
    void Update() override;

private:
    void LookThenRoll(Transform& t, Quaternion look, float roll);

    PartPose::EulerMemo turn_;  // the hub's or arm's local turn
};
