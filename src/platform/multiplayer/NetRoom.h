#pragma once

// The current room as this client sees it: name, flags, player limit, properties and the
// player list in ascending actor number (the same order on every client).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/multiplayer/NetValue.h"

class NetPlayer;
class NetworkClient;

class NetRoom {
public:
    explicit NetRoom(NetworkClient& client) : client_(&client) {}

    const std::string& Name() const { return name_; }
    bool IsVisible() const { return visible_; }
    bool IsOpen() const { return open_; }
    int PlayerCount() const { return static_cast<int>(players_.size()); }
    int MaxPlayers() const { return maxPlayers_; }
    std::int32_t MasterClientId() const { return master_; }
    const NetProperties& CustomProperties() const { return props_; }
    const std::vector<std::string>& LobbyKeys() const { return lobbyKeys_; }
    std::vector<NetPlayer*> Players() const;
    NetPlayer* GetPlayer(std::int32_t actor) const;

    // Any member may set room properties; the local copy changes at once.
    bool SetCustomProperties(const NetProperties& update);
    // Master client only; the server refuses anyone else.
    bool SetIsOpen(bool open);
    bool SetIsVisible(bool visible);

private:
    friend class NetworkClient;
    NetworkClient* client_;
    std::string name_;
    bool visible_ = true, open_ = true;
    int maxPlayers_ = 0;
    std::int32_t master_ = 0;
    NetProperties props_;
    std::vector<std::string> lobbyKeys_;
    std::map<std::int32_t, std::shared_ptr<NetPlayer>> players_;
};
