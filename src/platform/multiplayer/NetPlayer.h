#pragma once

// One player record of the current room (or the local player outside any room): actor
// number, nickname, custom properties, and a local-only slot for the object the game
// attaches to the player.

#include <any>
#include <cstdint>
#include <string>

#include "platform/multiplayer/NetValue.h"

class NetworkClient;

class NetPlayer {
public:
    NetPlayer(NetworkClient& client, std::int32_t actor, std::string nickname, bool isLocal)
        : client_(&client), actor_(actor), nickname_(std::move(nickname)), isLocal_(isLocal) {}

    // 1, 2, ... in join order within a room, never reused there; -1 outside a room.
    std::int32_t ActorNumber() const { return actor_; }
    const std::string& NickName() const { return nickname_; }
    bool IsLocal() const { return isLocal_; }
    bool IsMasterClient() const;
    const NetProperties& CustomProperties() const { return props_; }

    // Only the local player's own properties can be set (logged and refused otherwise).
    // The local copy changes at once; the room hears only the changed keys.
    bool SetCustomProperties(const NetProperties& update);

    // Not sent anywhere: each client points its own record at its own copy of the player.
    std::any TagObject;

private:
    friend class NetworkClient;
    NetworkClient* client_;
    std::int32_t actor_;
    std::string nickname_;
    bool isLocal_;
    NetProperties props_;
};
