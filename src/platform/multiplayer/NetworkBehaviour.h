#pragma once

// Base of the game's networked components. While enabled it receives the multiplayer
// client's callbacks (override the NetworkCallbacks methods it needs); it reaches its
// object's NetworkView; and the remote calls its class declares (d.Remote, RemoteCalls.h)
// are the only methods other clients may call on it.
// A subclass that overrides OnEnable or OnDisable calls these first.

#include "engine/core/Behaviour.h"
#include "platform/multiplayer/NetworkCallbacks.h"

class NetworkView;

class NetworkBehaviour : public Behaviour, public NetworkCallbacks {
public:
    // The view of this object (on it or the nearest parent), or null when not networked.
    NetworkView* networkView() const;
    bool IsMine() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
