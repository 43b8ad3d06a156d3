#pragma once

// The match scene's room line until the match HUD has its own: the room's name, map, mode
// and head count, kept up as players come and go; its Leave goes back to the online menu
// the way the HUD's menu button does.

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
