#pragma once

// The networked player on the root of every player object, made from "MP_Player_Controller"
// by the local room coordinator; the service makes a copy on every other client. The
// owner's copy is driven by its player; the others only show him. Each copy points its
// owner's player record at itself, so any player's controller is found from the record.

#include <cstdint>
#include <deque>

#include "platform/multiplayer/NetworkBehaviour.h"

class NetPlayer;

class MPPlayerController final : public NetworkBehaviour {
public:
    static constexpr const char* kTemplate = "MP_Player_Controller";

    int myteamId = 0;  // team 1 or 2 in team deathmatch, 0 before a team is known

    // Hands the gun in hand to a newcomer 2 s later, so a late joiner sees it. Newcomers
    // arriving within those 2 s queue up: each is handed the gun once, in arrival order.
    void InitializeGunToPlayer(const NetPlayer& player);
    void InitGunNow();
    // The actor the gun went to last (0: nobody); kept as a number, the record may go.
    std::int32_t p = 0;
    // Actors still waiting for their handover, oldest first.
    std::deque<std::int32_t> pendingGunActors;

    // The controller of the player `player`'s copy on this client, or null while he has none.
    static MPPlayerController* Of(const NetPlayer& player);

    static void Declare(Declarations<MPPlayerController>& d);

protected:
    void Awake() override;
};
