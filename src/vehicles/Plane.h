#pragma once

// Plays the sound on its own object; for bindings made in the scene (an animation event, a
// button), nothing in code calls it.

#include "engine/core/Behaviour.h"

class Plane final : public Behaviour {
public:
    void PlaySound();

    static void Declare(Declarations<Plane>& d);
};
