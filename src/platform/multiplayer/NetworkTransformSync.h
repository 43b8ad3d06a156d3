#pragma once

// The position sync of the player object: the owner's copy streams where it is and which
// way it faces; the other copies follow smoothly and snap when it teleports. Put it on
// the networked object's root, beside the NetworkView.

#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkObservable.h"
#include "platform/multiplayer/TransformSync.h"

class NetworkTransformSync final : public NetworkBehaviour, public NetworkObservable {
public:
    float teleportDistance = 4.f;  // metres in one update that count as a teleport
    float sharpness = 15.f;        // 1/s, how quickly a copy closes on the owner's pose

    void OnSerializeView(NetStream& stream, NetPlayer* sender) override;
    const TransformSync& sync() const { return sync_; }

protected:
    void Start() override;
    void Update() override;

private:
    TransformSync sync_;
};
