#pragma once

// The pose sync of a small, fast networked object (a rocket): the owner's copy streams its
// position, full rotation and velocity; the other copies carry the last pose on along that
// velocity between updates and glide onto it, so a shot 40 m/s across the map does not
// stutter at the send rate. A copy's own rigid body is made kinematic: the stream moves it.
// Put it on the networked object's root, beside the NetworkView.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkObservable.h"

class NetworkPoseSync final : public NetworkBehaviour, public NetworkObservable {
public:
    static constexpr int kFloats = 10;  // x y z, rotation x y z w, velocity x y z
    float sharpness = 20.f;             // 1/s: how fast a copy closes on the carried-on pose

    void OnSerializeView(NetStream& stream, NetPlayer* sender) override;

    // What the last update said, for the copies (zero before the first).
    Vector3 streamedPosition() const { return position_; }
    Vector3 streamedVelocity() const { return velocity_; }
    bool hasUpdate() const { return hasUpdate_; }

protected:
    void Start() override;
    void Update() override;

private:
    bool IsOthersCopy() const;
    Vector3 OwnVelocity(float now);

    Vector3 position_, velocity_;
    Quaternion rotation_ = Quaternion::identity;
    float sinceUpdate_ = 0.f;  // seconds since the last update arrived
    bool hasUpdate_ = false;
    // The owner's side without a rigid body: the velocity from the last two writes.
    Vector3 lastWritten_;
    float lastWriteTime_ = -1.f;
};
