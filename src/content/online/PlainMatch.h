#pragma once

// The match scene's room log: the room's name and map when the scene starts and the head
// count as players come and go (scripts wait for "Players in the match: N"); a room line
// given to `roomTxt` shows name, map, mode and head count. Its Leave goes back to the online
// menu the way the HUD's menu button does.

#include "engine/core/Ref.h"
#include "platform/multiplayer/NetworkBehaviour.h"

class Text;

class PlainMatch final : public NetworkBehaviour {
public:
    Ref<Text> roomTxt;

    void Leave();
    void OnPlayerEnteredRoom(NetPlayer& newPlayer) override;
    void OnPlayerLeftRoom(NetPlayer& otherPlayer) override;

    static void Declare(Declarations<PlainMatch>& d);

protected:
    void Start() override;

private:
    void ShowRoom();
};
