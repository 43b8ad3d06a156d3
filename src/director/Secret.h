#pragma once

// A hidden cassette spot: an object tagged "Tv" brought into its trigger shows its first
// child (the cassette in place), the player lets go of what is held, and the find is
// reported. Every entry counts, so a cassette carried out and back in reports again.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

class Secret final : public Behaviour {
public:
    static void Declare(Declarations<Secret>& d);

    void OnTriggerEnter(Collider& other) override;
};
