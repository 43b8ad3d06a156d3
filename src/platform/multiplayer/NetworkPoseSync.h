#pragma once

// The pose sync of a small, fast networked object (a rocket): the owner's copy streams its
// position, full rotation and velocity; the other copies carry the last pose on along that
// velocity between updates and glide onto it, so a shot 40 m/s across the map does not
// stutter at the send rate. The owner's velocity is measured from frame to frame, so a body
// moved by physics or by hand streams alike. Put it on the networked object's root, beside
// the NetworkView; a copy's own physics is the object's to switch off.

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

    // A copy's side: the last update.
    Vector3 position_, velocity_;
    Quaternion rotation_ = Quaternion::identity;
    float sinceUpdate_ = 0.f;  // seconds since the last update arrived
    bool hasUpdate_ = false;
    // The owner's side: where it was last frame and how fast it went since.
    Vector3 lastPosition_, ownVelocity_;
};
