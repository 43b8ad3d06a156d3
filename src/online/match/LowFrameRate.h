#pragma once

// Caps the frame rate of chosen clients once they are in a room: all of them, only the
// master client ("Server") or only the others ("Client"). No shipped scene carries one.

#include "platform/multiplayer/NetworkBehaviour.h"

class LowFrameRate final : public NetworkBehaviour {
public:
    enum class SlowWhat : int { Both = 0, Server = 1, Client = 2 };

    SlowWhat slowWhat = SlowWhat::Both;
    int targetFrameRate = 30;

    // Whether the cap applies to a client that is (or is not) the master client.
    static bool Applies(SlowWhat what, bool isMaster);

    void OnJoinedRoom() override;
};
