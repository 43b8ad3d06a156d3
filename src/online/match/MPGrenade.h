#pragma once

// A thrown grenade or boogie bomb of the match, made on every client through the room: the
// thrower's copy bounces and rolls by its own physics and streams its pose; the other
// clients' copies only follow that stream, so their bodies are held still here. The thrower's
// match director sets it off and takes it out of the room.

#include "platform/multiplayer/NetworkBehaviour.h"

class MPGrenade final : public NetworkBehaviour {
protected:
    void Awake() override;
};
