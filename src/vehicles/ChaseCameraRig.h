#pragma once

// What the car camera rigs share: setting up on a car, the bump shake's next target, and the
// chase step (one physics step of the look frame that follows the car's heading along the
// ground, the view that swings out of turns and falls back with speed, and the wall test that
// pulls the camera in front of whatever stands between it and the car). A rig passes itself;
// it carries the fields read and written here.

#include <cmath>
#include <optional>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleParent.h"

namespace ChaseCamera {

// Chase smoothing, per 0.01 s of physics time (multiplied by the step factor).
inline constexpr float kLookDirRate = 0.1f;
inline constexpr float kYawRateRate = 0.02f;
inline constexpr float kFrameRate = 0.05f;
inline constexpr float kGroundProbe = 1.f;      // m below the car
inline constexpr float kUpNormalDot = 0.5f;     // steeper ground than this is not leaned into
inline constexpr float kYawLean = 0.2f;         // how far the view swings out on a turn
inline constexpr float kSpeedFallBack = 0.05f;  // extra metres behind per m/s
inline constexpr float kMaxFallBack = 2.f;      // reached at 40 m/s
inline constexpr float kWallGap = 0.3f;         // beyond the near clip, towards the car
inline constexpr float kShakeRadius = 1.f / 20.f;  // m

// The spherical blend of the look direction, which lies in the look frame's ground plane.
// Straight ahead and straight behind are opposite, so the plain blend would pick any great
// circle, swinging the camera over the car or under the road; this one turns about the
// frame's up axis.
Vector3 SlerpLook(Vector3 from, Vector3 to, float t);

// The nearest solid hit on the segment that is not part of the car itself: the probe and
// the view test both start inside the car's own colliders. Trigger zones never block the view.
std::optional<RaycastHit> NearestPastCar(Vector3 from, Vector3 to, int mask, const Transform* car);

// The rig's distance and height for its car, a look frame of its own ("Camera Looker") and
// the car's axes to start from; listeners on the rig move with the physics step.
template <class Rig>
void Initialize(Rig& r) {
    r.height = r.iniHeight;
    r.distance = r.iniDist;
    if (!r.lookObj) r.lookObj = GameObject::Create("Camera Looker")->transform();
    if (Transform* t = r.target.get()) {
        r.vp = t->gameObject()->template GetComponent<VehicleParent>();
        if (VehicleParent* v = r.vp.get()) {
            r.distance += v->cameraDistanceChange;
            r.height += v->cameraHeightChange;
        }
        r.forwardLook = t->forward();
        r.upLook = t->up();
        r.targetBody = t->gameObject()->template GetComponent<Rigidbody>();
    }
    for (AudioListener* l : r.template GetComponentsInChildren<AudioListener>(true)) {
        l->velocityUpdateMode = AudioVelocityUpdateMode::Fixed;
    }
}

// The bump shake's next roll and offset: a point uniform in the unit disc, scaled down to the
// shake's reach.
template <class Rig>
void NextBump(Rig& r, RandomGenerator& random) {
    r.tarZRot = static_cast<float>(random.Range(-1, 1));
    const float radius = std::sqrt(random.Value()) * kShakeRadius;
    const float a = random.Range(0.f, 2.f * Mathf::PI);
    r.tarPos = {std::cos(a) * radius, std::sin(a) * radius, 0.f};
}

template <class Rig>
void Step(Rig& r) {
    Transform* car = r.target.get();
    Rigidbody* body = r.targetBody.get();
    VehicleParent* v = r.vp.get();
    Transform* look = r.lookObj.get();
    Transform* normFrame = v ? v->norm.get() : nullptr;
    Transform* tr = r.tr.get();
    if (!car || !body || !normFrame || !look || !tr) return;
    const float k = TimeMaster::inverseFixedTimeFactor();
    const Vector3 carPos = car->position();

    // The look frame's forward follows the car's heading along the ground while a wheel
    // touches it, and freezes in the air.
    if (v->groundedWheels > 0) {
        r.targetForward = normFrame->up();
        if (r.stayFlat) r.targetForward.y = 0.f;
    }
    r.targetUp = r.stayFlat ? GlobalControl::worldUpDir() : normFrame->forward();

    const Vector3 wantedLook = (r.xInput == 0.f && r.yInput == 0.f) ? Vector3::forward
                                                                    : Vector3(r.xInput, 0.f, r.yInput).normalized();
    r.lookDir = SlerpLook(r.lookDir, wantedLook, kLookDirRate * k);
    r.smoothYRot = Mathf::Lerp(r.smoothYRot, body->angularVelocity().y, kYawRateRate * k);

    Vector3 upGoal = r.targetUp;
    if (!r.stayFlat) {
        if (auto hit = NearestPastCar(carPos, carPos - r.targetUp * kGroundProbe, r.castMask, car)) {
            if (Vector3::Dot(hit->normal, r.targetUp) > kUpNormalDot) upGoal = hit->normal;
        }
    }
    r.upLook = Vector3::Lerp(r.upLook, upGoal, kFrameRate * k);
    r.forwardLook = Vector3::Lerp(r.forwardLook, r.targetForward, kFrameRate * k);
    look->SetPositionAndRotation(carPos, Quaternion::LookRotation(r.forwardLook, r.upLook));

    // The view swings out of a turn by the smoothed yaw rate.
    const float s = r.smoothYRot;
    const Vector3 d = (r.lookDir - Vector3(std::sin(s), 0.f, std::cos(s)) * std::fabs(s) * kYawLean).normalized();
    const Vector3 viewDir = look->TransformDirection(d);
    const float fallBack = Mathf::Min(body->velocity().magnitude() * kSpeedFallBack, kMaxFallBack);
    const Vector3 wanted = look->TransformPoint(-d * r.distance - d * fallBack + Vector3(0.f, r.height, 0.f));

    // A wall between the car and the chase point pulls the camera in front of it.
    Vector3 rigPos = wanted;
    if (auto hit = NearestPastCar(carPos, wanted, r.castMask, car)) {
        const Camera* cam = r.cam.get();
        const float nearClip = cam ? cam->nearClipPlane : 0.f;
        rigPos = hit->point + (carPos - wanted).normalized() * (nearClip + kWallGap);
    }
    tr->SetPositionAndRotation(rigPos, Quaternion::LookRotation(viewDir, look->up()));
}

}  // namespace ChaseCamera
