#include "platform/multiplayer/TransformSync.h"

#include <cmath>

#include "platform/multiplayer/NetStream.h"

namespace {
float Distance(NetVector3 a, NetVector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Signed shortest turn from a to b, degrees in -180..180.
float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}
}  // namespace

void TransformSync::Write(NetStream& stream, NetVector3 position, float yaw) {
    stream.SendNext(position.x);
    stream.SendNext(position.y);
    stream.SendNext(position.z);
    stream.SendNext(yaw);
}

bool TransformSync::Read(NetStream& stream) {
    float v[4];
    for (float& f : v) {
        if (!stream.ReceiveNext(f)) return false;
    }
    const NetVector3 next{v[0], v[1], v[2]};
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]) ||
        !std::isfinite(v[3]))
        return false;
    const bool teleport = !hasTarget_ || Distance(target_, next) > teleportDistance;
    target_ = next;
    targetYaw_ = v[3];
    hasTarget_ = true;
    if (teleport) Snap(target_, targetYaw_);
    return true;
}

void TransformSync::Update(float dt) {
    if (!hasTarget_ || dt <= 0) return;
    const float t = 1.f - std::exp(-sharpness * dt);
    position_.x += (target_.x - position_.x) * t;
    position_.y += (target_.y - position_.y) * t;
    position_.z += (target_.z - position_.z) * t;
    yaw_ += DeltaAngle(yaw_, targetYaw_) * t;
    yaw_ = std::fmod(yaw_ + 360.f, 360.f);
}

void TransformSync::Snap(NetVector3 position, float yaw) {
    position_ = target_ = position;
    yaw_ = targetYaw_ = yaw;
    hasTarget_ = true;
}
