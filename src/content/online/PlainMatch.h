#pragma once

// The online match scene until the match director exists: when it arrives it takes the
// room's map and mode, marks the match scene as made, ends the loading screen and makes this
// client's room coordinator, as the match director does; it shows the room and who is in it,
// and offers a button that leaves.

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
