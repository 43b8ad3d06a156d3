/*
 * Carries a pose through the stream as four floats in a fixed order, which Write and Read must
 * share, and eases the copy toward it in Update.
 */
#include "platform/multiplayer/TransformSync.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "platform/multiplayer/NetStream.h"

void TransformSync::Write(NetStream& stream, Vector3 position, float yaw) {
    stream.SendNext(position.x);
    stream.SendNext(position.y);
    stream.SendNext(position.z);
    stream.SendNext(yaw);
}

bool TransformSync::Read(NetStream& stream) {
    float v[4];
    for (float& f : v) {
        if (!stream.ReceiveNext(f) || !std::isfinite(f)) return false;
    }
    const Vector3 next{v[0], v[1], v[2]};
    const bool teleport = !hasTarget_ || Vector3::Distance(target_, next) > teleportDistance;
    target_ = next;
    targetYaw_ = v[3];
    hasTarget_ = true;
    if (teleport) Snap(target_, targetYaw_);
    return true;
}

void TransformSync::Update(float dt) {
    if (!hasTarget_ || dt <= 0) return;
    // Exponential easing makes the result independent of frame rate: at sharpness 15, a step of
    // 1/60 s closes about 22% of the gap, and two such steps equal one of 1/30 s.
    const float t = 1.f - std::exp(-sharpness * dt);
    position_ = Vector3::Lerp(position_, target_, t);
    yaw_ = Mathf::Repeat(Mathf::LerpAngle(yaw_, targetYaw_, t), 360.f);
}

void TransformSync::Snap(Vector3 position, float yaw) {
    position_ = target_ = position;
    yaw_ = targetYaw_ = yaw;
    hasTarget_ = true;
}
