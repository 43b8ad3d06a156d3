#pragma once

// The player's body. For now it carries what the director reads and writes of it: whether
// the player lives, aims and how much health is left, and the ragdoll object.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PlayerController final : public Behaviour {
public:
    bool IsAlive = true;
    bool IsAiming = false;
    int health = 100;                 // the HUD bar shows health / 100
    Ref<Transform> PlayerRagdoll;     // inactive while on foot
};
