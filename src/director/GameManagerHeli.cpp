/*
 * Switches the player between walking and flying the helicopter, going by the same InTheCar flag
 * that cars and the plane use.
 */
#include "director/GameManager.h"

// Getting into and out of the player's helicopter.

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "shared/VehicleSeat.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/HeliController.h"

namespace {

using VehicleSeat::ShowCrosshairs;

}  // namespace

void GameManager::EnterExitHeli() {
    if (InTheCar) {
        ExitHeli();
        return;
    }
    EnterHeli();
    if (PlayerController* p = player.get()) p->ResetFov();
}

// A set heliToDrive does not prove flight, as it can be set while the player is on foot; the flag
// has to agree. The result is null in other vehicles, because EnterCar clears the reference.
HeliController* GameManager::FlownHeli() const { return InTheCar ? heliToDrive.get() : nullptr; }

void GameManager::EnterHeli() {
    PlayerController* p = player.get();
    VehicleSeat::BoardHeli(*this, UIManager::Instance(), p ? p->gameObject() : nullptr, "GameManager");
}

void GameManager::ExitHeli() {
    PlayerController* p = player.get();
    VehicleSeat::AlightHeli(*this, UIManager::Instance(), p ? p->transform() : nullptr, PlayerLook(), "GameManager");
}
