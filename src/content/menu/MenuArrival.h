#pragma once

// Tells the run's log that the main menu has arrived and started ("Main menu ready"): the
// scripted runs and the online road's test clients wait for that line. Added after the menu
// on its object, so its start comes after the menu's.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

class MenuArrival final : public Behaviour {
public:
    static void Declare(Declarations<MenuArrival>&) {}

protected:
    void Start() override;
};
