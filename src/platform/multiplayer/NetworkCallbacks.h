#pragma once

// What the multiplayer client tells the game. Register with
// NetworkClient::AddCallbackTarget; every callback reaches every registered target in
// registration order, on the main thread, during the frame (while the client polls the
// network at the start of the frame). Operations may be called from inside a callback.

#include <string>

#include "platform/multiplayer/NetErrors.h"
#include "platform/multiplayer/NetValue.h"

class NetPlayer;

class NetworkCallbacks {
public:
    virtual ~NetworkCallbacks() = default;

    // After a connect, after a region switch and after leaving a room (after OnLeftRoom).
    virtual void OnConnectedToMaster() {}
    // Always from a later frame, never from inside Disconnect().
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
    // OnCreatedRoom is followed by OnJoinedRoom.
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(NetPlayer& /*newPlayer*/) {}
    // The leaver is already gone from the player list; a new master is already set.
    virtual void OnPlayerLeftRoom(NetPlayer& /*otherPlayer*/) {}
    // Only the keys that changed; a deleted key arrives with a null value.
    virtual void OnRoomPropertiesUpdate(const NetProperties& /*changed*/) {}
    virtual void OnPlayerPropertiesUpdate(NetPlayer& /*target*/, const NetProperties& /*changed*/) {
    }
    virtual void OnMasterClientSwitched(NetPlayer& /*newMaster*/) {}
};
