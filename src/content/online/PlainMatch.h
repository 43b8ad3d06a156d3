#pragma once

// The online match scene until the match director exists: when it arrives it takes the
// room's map and mode, marks the match scene as made and ends the loading screen, as the
// match director does; it shows the room and offers a button that leaves the room.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Text;

class PlainMatch final : public Behaviour {
public:
    Ref<Text> roomTxt;

    void Leave();

    static void Declare(Declarations<PlainMatch>& d);

protected:
    void Start() override;
};
