#pragma once

// The button on the disconnection screen: back to the main menu (leaving the room first
// when the client is still in one).

#include "engine/core/Behaviour.h"

class DisconnectionUI final : public Behaviour {
public:
    void GotoMenu();

    static void Declare(Declarations<DisconnectionUI>& d);  // "GotoMenu"
};
