#pragma once

// Keeps the boot object (and everything under it) for the whole run and opens the main menu.

#include "engine/core/Behaviour.h"

class DDOL final : public Behaviour {
public:
    static constexpr int kMenuScene = 1;

    void LoadGame();

protected:
    void Awake() override;
};
