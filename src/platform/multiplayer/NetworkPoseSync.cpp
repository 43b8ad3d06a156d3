/*
 * Streams a pose with its velocity from the owner and replays it on the other copies.
 * OnSerializeView either writes the ten floats or stores a received set, and Update either
 * measures the owner's velocity or moves a copy towards the extrapolated pose.
 */
#include "platform/multiplayer/NetworkPoseSync.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "platform/multiplayer/NetStream.h"
#include "platform/multiplayer/NetworkView.h"

bool NetworkPoseSync::IsOthersCopy() const {
    const NetworkView* view = networkView();
    return view && view->isBound() && !view->IsMine();
}

void NetworkPoseSync::Start() { lastPosition_ = transform()->position(); }

void NetworkPoseSync::OnSerializeView(NetStream& stream, NetPlayer*) {
    if (stream.IsWriting()) {
        const Vector3 p = transform()->position();
        const Quaternion q = transform()->rotation();
        const Vector3 v = ownVelocity_;
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z}) stream.SendNext(f);
        return;
    }
    float f[kFloats];
    for (float& x : f) {
        // A short or broken update changes nothing; the copy carries on as it was going.
        if (!stream.ReceiveNext(x) || !std::isfinite(x)) return;
    }
    const Quaternion q{f[3], f[4], f[5], f[6]};
    // A quaternion shorter than about 0.001 has no usable direction to normalize, so the whole
    // update is dropped before any field changes.
    if (Quaternion::Dot(q, q) < 1e-6f) return;
    position_ = {f[0], f[1], f[2]};
    rotation_ = q.normalized();
    velocity_ = {f[7], f[8], f[9]};
    sinceUpdate_ = 0.f;
    // The first update places the copy directly; gliding would drag it over from wherever it was
    // spawned.
    if (!hasUpdate_) transform()->SetPositionAndRotation(position_, rotation_);
    hasUpdate_ = true;
}

void NetworkPoseSync::Update() {
    Transform* t = transform();
    if (!IsOthersCopy()) {
        const float dt = Time::deltaTime();
        const Vector3 here = t->position();
        // With no time passed the last velocity stays, which also avoids dividing by zero.
        if (dt > 0.f) ownVelocity_ = (here - lastPosition_) / dt;
        lastPosition_ = here;
        return;
    }
    if (!hasUpdate_) return;
    // Real time: the owner's rocket flies on while this client has its game paused.
    const float dt = Time::unscaledDeltaTime();
    sinceUpdate_ += dt;
    const Vector3 carriedOn = position_ + velocity_ * sinceUpdate_;
    // The exponential makes the glide independent of frame rate: at sharpness 20 a 1/60 s frame
    // closes about 28% of the gap, as two 1/120 s frames do together.
    const float k = 1.f - std::exp(-sharpness * dt);
    t->SetPositionAndRotation(Vector3::Lerp(t->position(), carriedOn, k), Quaternion::Slerp(t->rotation(), rotation_, k));
}
