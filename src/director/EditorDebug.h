#pragma once

// A level-design helper left in the scenes: it does nothing in the game.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

class EditorDebug final : public Behaviour {
public:
    // Gathers the rigid bodies among the children and lets them go again; nothing calls it.
    void GetRigidbodies();

    static void Declare(Declarations<EditorDebug>& d);

protected:
    void Start() override {}
};
