/*
 * Each frame Update adds the mouse axes to a running yaw and a clamped pitch and blends the
 * rotation toward them. It then changes _moveSpeed by the held keys, and the camera moves by
 * smoothSpeed, which trails _moveSpeed, so both turning and moving ease in.
 */
#include "vehicles/FreeCam.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace {

constexpr float kNoInput = 1e-4f;

// One axis coasting to rest: down by `rate` a frame, and exactly 0 once slower than that.
float Decelerate(float speed, float rate) {
    // Without this a slow axis would swing round zero: 0.3 at a rate of 1 would go to -0.7, then
    // back to 0.3.
    if (std::fabs(speed) < rate) return 0.f;
    return speed - Mathf::Sign(speed) * rate;
}

}  // namespace

void FreeCam::Awake() { _moveSpeed = Vector3::zero; }

Vector3 FreeCam::HeldDirection() const {
    auto axis = [](KeyCode plus, KeyCode minus) {
        return (Input::GetKey(plus) ? 1.f : 0.f) - (Input::GetKey(minus) ? 1.f : 0.f);
    };
    // Normalised so diagonals push no harder: two keys give about 0.71 on each axis.
    return Vector3(axis(Right, Left), axis(Up, Down), axis(Forwards, Backwards)).normalized();
}

void FreeCam::Update() {
    const float dt = Time::deltaTime();
    Transform* t = transform();

    rotationHorizontal += XAxisSensitivity * Input::GetAxis("Mouse X");
    _rotationX = Mathf::Clamp(_rotationX + YAxisSensitivity * Input::GetAxis("Mouse Y"), -MaxXAngle, MaxXAngle);
    t->SetLocalRotation(Quaternion::Lerp(t->localRotation(), Quaternion::Euler(-_rotationX, rotationHorizontal, 0.f),
                                         kTurnRate * dt));

    const Vector3 accel = HeldDirection() * AccelerationMod;
    _moveSpeed += accel;
    if (std::fabs(accel.x) < kNoInput) _moveSpeed.x = Decelerate(_moveSpeed.x, DecelerationMod);
    if (std::fabs(accel.y) < kNoInput) _moveSpeed.y = Decelerate(_moveSpeed.y, DecelerationMod);
    if (std::fabs(accel.z) < kNoInput) _moveSpeed.z = Decelerate(_moveSpeed.z, DecelerationMod);
    // Limits the length of the whole vector, not each axis, so a diagonal is no faster than a
    // straight line.
    _moveSpeed = Vector3::ClampMagnitude(_moveSpeed, MaximumMovementSpeed);

    smoothSpeed = Vector3::Lerp(smoothSpeed, _moveSpeed, kSmoothRate * dt);
    // Metres per frame: the step is not scaled by the frame time.
    t->Translate(smoothSpeed, Space::Self);
}
