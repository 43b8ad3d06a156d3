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

HeliController* GameManager::FlownHeli() const { return InTheCar ? heliToDrive.get() : nullptr; }

void GameManager::EnterHeli() {
    HeliController* heli = heliToDrive.get();
    if (!heli) {
        Debug::LogError("GameManager: no helicopter in reach to get into");
        return;
    }
    carToDrive = {};
    planeToDrive = {};
    InTheCar = true;
    VehicleSeat::TakeHeli(*heli, heliCam.get());
    if (PlayerController* p = player.get()) p->gameObject()->SetActive(false);

    if (UIManager* hud = UIManager::Instance()) {
        VehicleSeat::ShowHeliHud(*hud, true);
        ShowCrosshairs(*hud, false);
    }
}

void GameManager::ExitHeli() {
    HeliController* heli = heliToDrive.get();
    PlayerController* p = player.get();
    InTheCar = false;
    if (heli) {
        VehicleSeat::LeaveHeli(*heli, heliCam.get());
    } else {
        Debug::LogError("GameManager: leaving a helicopter that is gone");
        if (CameraSmoothFollow* cam = heliCam.get()) cam->gameObject()->SetActive(false);
    }

    if (UIManager* hud = UIManager::Instance()) {
        VehicleSeat::ShowHeliHud(*hud, false);
        ShowCrosshairs(*hud, true);
        // The fire flags of the held gun and rocket buttons go with the panel.
        hud->shootRockets = false;
        hud->shootBulletsH = false;
    }
    if (AIManager* crowd = AIManager::Instance()) crowd->ResetDist();

    if (p && heli) {
        const Transform* t = heli->transform();
        VehicleSeat::StepOut(*p->transform(), VehicleSeat::LeftSideExit(*t, VehicleSeat::kSideExit), t->rotation(),
                             PlayerLook(), t->eulerAngles().y);
    }
    if (p) p->gameObject()->SetActive(true);
    heliToDrive = {};
}
