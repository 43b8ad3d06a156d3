#pragma once

// On the networked room object "Ammo Pick Up" the master drops where a player died: each
// client's copy asks the master, through the local player, to remove it once its life is up.
// The master removes it at the first request (or the first collection); later ones find
// nothing.

#include "engine/core/Behaviour.h"

class MPPickUp final : public Behaviour {
public:
    static constexpr const char* kTemplate = "Ammo Pick Up";
    float lifeTime = 10.f;  // seconds from this copy's start to its removal request

    // The removal request (by name, lifeTime seconds after this copy starts).
    void Die();

    static void Declare(Declarations<MPPickUp>& d);

protected:
    void Start() override;
};
