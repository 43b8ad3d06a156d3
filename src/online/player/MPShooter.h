#pragma once

// The networked player's gun holder on its look camera. This much of it is what the player
// object's creation and the gun hand-off read: the gun in hand and the weapon list; firing,
// switching and the guns themselves come with the networked shooting.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;

class MPShooter final : public Behaviour {
public:
    int currGunId = 0;                    // the gun in hand, 0-14 (0 the slap)
    std::vector<Ref<GameObject>> weapons;  // by gun id; filled with the networked guns

    // The April-fools sounds on every gun; the guns that carry them come later.
    void SetEventSounds();
};
