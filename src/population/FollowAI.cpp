#include "population/FollowAI.h"

// The driving side of the AI driver: start, the target, the physics step's inputs, the stuck
// and rolled-over recovery. The police duties are in FollowAIPolice.cpp.
//
// Sections: declarations; start; the target; the physics step; recovery.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "population/AIManager.h"
#include "vehicles/F.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/VehicleWaypoint.h"

namespace {

// The roll-over test of a car without driving assists: no wheel on the ground, barely moving
// and the roof more than ~37° off the world's up axis.
constexpr float kRollSpeedThreshold = 1.f;  // m/s
constexpr float kRollUpDot = 0.8f;

}  // namespace

// ---- declarations -----------------------------------------------------------------------------

void FollowAI::Declare(Declarations<FollowAI>& d) {
    d.Method("TakeDamagePolice", &FollowAI::TakeDamagePolice);
    d.Method("NewDriver", &FollowAI::NewDriver);
    d.Method("PopoScream", &FollowAI::PopoScream);
    d.Method("UpdatePoliceTarget", &FollowAI::UpdatePoliceTarget);
    d.Method("UpdateLights", &FollowAI::UpdateLights);
    d.Method("CheckPoliceCarDistnce", &FollowAI::CheckPoliceCarDistnce);
    d.Method("ReverseReset", &FollowAI::ReverseReset);
    d.Method("ResetRotation", &FollowAI::ResetRotation);
}

// ---- start ------------------------------------------------------------------------------------

void FollowAI::Start() {
    tr = transform();
    rb = GetComponent<Rigidbody>();
    vp = GetComponent<VehicleParent>();
    va = GetComponent<VehicleAssist>();
    if (VehicleAssist* assists = va.get()) assists->SetEnabled(true);
    initialSpeed = speed;
    InitializeTarget();
    if (IsPolice()) {
        StartPolice();
    } else if (AIManager* crowd = AIManager::Instance()) {
        crowd->aiCars.push_back(transform());
    }
    if (flashyLights) InvokeRepeating(&FollowAI::UpdateLights, kLightsPeriod, kLightsPeriod);
}

void FollowAI::OnDestroy() {
    // The car's own clean-up (VehicleParent) takes it off the traffic list; the police list
    // drops a car here so the dispatch never walks a dead entry.
    if (AIManager* crowd = AIManager::Instance()) {
        std::erase_if(crowd->popoCars, [this](const Ref<FollowAI>& r) { return !r || r.get() == this; });
    }
}

// ---- the target -------------------------------------------------------------------------------

void FollowAI::InitializeTarget() {
    Transform* t = target.get();
    if (!t) return;
    targetBody = F::GetTopmostParentComponent<Rigidbody>(t);
    targetWaypoint = t->gameObject()->GetComponent<VehicleWaypoint>();
    if (const VehicleWaypoint* w = targetWaypoint.get()) prevSpeed = w->speed;
}

// ---- the physics step -------------------------------------------------------------------------

void FollowAI::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    if (target && vp && tr) Drive(dt);

    // Roll-over, with or without a target.
    rolledOverTime = RolledOver() ? rolledOverTime + dt : 0.f;
    if (rolledOverTime > rollResetTime && rollResetTime >= 0.f) {
        rolledOverTime = 0.f;  // one righting per spell on the side
        StartCoroutine(&FollowAI::ResetRotation);
    }
    if (popoNeck) LookAtPlayer(dt);
}

void FollowAI::Drive(float dt) {
    VehicleParent& car = *vp;
    Transform& me = *tr;

    // 1. A new target.
    if (target.get() != targetPrev.get()) {
        InitializeTarget();
        targetPrev = target;
        targetIsWaypoint = target->gameObject()->GetComponent<VehicleWaypoint>() != nullptr;
    }
    const Vector3 pos = me.position();

    // 2. Can the driver see it?
    targetVisible = viewBlockMask.value == 0 || !Physics::Linecast(pos, target->position(), viewBlockMask);

    // 3. Where to steer, and moving on along the route.
    if (targetVisible || targetIsWaypoint) {
        targetPoint = target->position();
        if (const Rigidbody* body = targetBody.get()) targetPoint += body->velocity();
        const VehicleWaypoint* w = targetWaypoint.get();
        if (targetIsWaypoint && w && (target->position() - pos).sqrMagnitude() <= w->radius * w->radius) {
            if (VehicleWaypoint* next = w->nextPoint.get()) {
                target = next->transform();
                targetWaypoint = next;
                prevSpeed = speed;
                speed = Mathf::Clamp01(next->speed * initialSpeed);
                // A stop point (speed 0) brakes through its zero throttle, not by a ratio.
                brakeTime = speed > 0.f ? prevSpeed / speed : 0.f;
                if (brakeTime <= 1.f) brakeTime = 0.f;
            }
        }
    }

    // 4.
    brakeTime = std::max(0.f, brakeTime - dt);

    // 5.
    const Vector3 toTarget = target->position() - pos;
    const float sqrDist = toTarget.sqrMagnitude();
    close = sqrDist <= followDistance * followDistance && !targetIsWaypoint;

    // 6.
    dirToTarget = (targetPoint - pos).normalized();
    lookDot = Vector3::Dot(car.forwardDir, dirToTarget);
    steerDot = Vector3::Dot(car.rightDir, dirToTarget);

    // 7. Stuck: reverse for a while, and after too many tries go back on the route.
    const float fwd = car.localVelocity.z;
    const bool grounded = car.groundedWheels > 0;
    if (std::fabs(fwd) < kStuckSpeed && !close && grounded) {
        stoppedTime += dt;
    } else {
        stoppedTime = 0.f;
    }
    if (stoppedTime > stopTimeReverse && reverseTime == 0.f) {
        reverseTime = reverseAttemptTime;
        ++reverseAttempts;
    }
    if (reverseAttempts > resetReverseCount && resetReverseCount >= 0) StartCoroutine(&FollowAI::ReverseReset);

    // 8.
    reverseTime = std::max(0.f, reverseTime - dt);
    const bool reversingNow = reverseTime > 0.f;

    // 9.
    speedLimit = targetVelocity > 0.f ? Mathf::Clamp01(targetVelocity - fwd) : 1.f;

    // 10. Throttle.
    const bool mayGo = !close && (lookDot > 0.f || fwd < kBackingThrottleSpeed) && grounded && !reversingNow;
    accelOut = mayGo ? speed * speedLimit : 0.f;

    // 11. Brake, first match.
    if (!reversingNow && brakeTime == 0.f && !(close && fwd > 0.1f)) {
        brakeOut = lookDot > 0.f && lookDot < kTurnLookDot && fwd > kSharpTurnSpeed ? kTurnLookDot - lookDot : 0.f;
    } else if (reversingNow) {
        brakeOut = 1.f;
    } else if (brakeTime > 0.f) {
        brakeOut = brakeTime * kBrakeTimeGain;
    } else {
        brakeOut = 1.f - Mathf::Clamp01(std::sqrt(sqrDist) / std::max(0.01f, followDistance));
    }

    // 12. Steering: linear far away, squared (with its sign) near.
    if (!reversingNow) {
        const float e = sqrDist > kNearSteerSqrDist ? 1.f : 2.f;
        steerOut = Mathf::Sign(steerDot) * std::pow(std::fabs(steerDot), e);
    } else {
        steerOut = close ? 0.f : -Mathf::Sign(steerDot);
    }

    // 13. Handbrake.
    ebrakeOut = (close && fwd <= 0.1f) || (lookDot <= 0.f && car.velMag > kHandbrakeSpeed) ? 1.f : 0.f;

    car.SetAccel(accelOut);
    car.SetBrake(brakeOut);
    car.SetSteer(steerOut);
    car.SetEbrake(ebrakeOut);
}

// ---- recovery ---------------------------------------------------------------------------------

bool FollowAI::RolledOver() const {
    if (const VehicleAssist* assists = va.get()) return assists->rolledOver;
    const VehicleParent* car = vp.get();
    if (!car) return false;
    return car->groundedWheels == 0 && car->velMag < kRollSpeedThreshold && car->upDot < kRollUpDot;
}

Sequence FollowAI::ReverseReset() {
    reverseAttempts = 0;
    reverseTime = 0.f;
    co_await WaitForFixedUpdate();
    Transform* me = tr.get();
    if (!me) co_return;
    Vector3 facing = Vector3::forward;
    Vector3 at = targetPoint;
    if (const VehicleWaypoint* w = targetIsWaypoint ? targetWaypoint.get() : nullptr) {
        if (const VehicleWaypoint* next = w->nextPoint.get()) {
            const Vector3 along = (next->transform()->position() - targetPoint).normalized();
            if (along.sqrMagnitude() > 0.f) facing = along;
        }
    } else {
        // A followed target (the player, a car) is not a place to set a car down on: the car
        // goes back short of it on its own side, facing it.
        Vector3 toTarget = targetPoint - me->position();
        toTarget.y = 0.f;
        if (toTarget.sqrMagnitude() > 0.f) facing = toTarget.normalized();
        at = targetPoint - facing * (std::max(followDistance, kPutBackShort) + kPutBackShort);
    }
    me->SetPositionAndRotation(at, Quaternion::LookRotation(facing, GlobalControl::worldUpDir()));
    if (Rigidbody* body = rb.get()) {
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
    }
    stoppedTime = 0.f;
}

Sequence FollowAI::ResetRotation() {
    co_await WaitForFixedUpdate();
    Transform* me = tr.get();
    if (!me) co_return;
    me->SetEulerAngles(Vector3(0.f, me->eulerAngles().y, 0.f));
    me->SetPosition(me->position() + Vector3::up);
    if (Rigidbody* body = rb.get()) {
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
    }
}
