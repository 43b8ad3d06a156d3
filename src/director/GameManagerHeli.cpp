#include "director/GameManager.h"

// Getting into and out of the player's helicopter.

#include "director/FxManager.h"
#include "director/VehicleSeatSteps.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/HeliController.h"

namespace {

constexpr float kHeliExitSide = 2.f;  // m to the helicopter's left

using VehicleSeatSteps::SetActive;
using VehicleSeatSteps::ShowCrosshairs;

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
    heli->EnableControls = true;

    if (CameraSmoothFollow* cam = heliCam.get()) {
        cam->gameObject()->SetActive(true);
        cam->target = heli->camTarget;
        if (const Transform* t = heli->camTarget.get()) cam->transform()->SetPosition(t->position());
    }
    if (PlayerController* p = player.get()) p->gameObject()->SetActive(false);

    if (UIManager* hud = UIManager::Instance()) {
        if (GameObject* panel = hud->HeliControls.get()) {
            panel->SetActive(true);
            if (panel->transform()->childCount() > 0) panel->transform()->GetChild(0)->gameObject()->SetActive(true);
        }
        SetActive(hud->FPSControls, false);
        ShowCrosshairs(*hud, false);
        SetActive(hud->PlayMG_Btn, false);
    }
}

void GameManager::ExitHeli() {
    HeliController* heli = heliToDrive.get();
    PlayerController* p = player.get();
    InTheCar = false;
    if (heli) {
        heli->EnableControls = false;
        // A fire button still held as the player leaves would keep the guns going.
        heli->CancelInvoke("ShootRocket");
    } else {
        Debug::LogError("GameManager: leaving a helicopter that is gone");
    }
    if (CameraSmoothFollow* cam = heliCam.get()) cam->gameObject()->SetActive(false);

    if (UIManager* hud = UIManager::Instance()) {
        SetActive(hud->HeliControls, false);
        SetActive(hud->FPSControls, true);
        ShowCrosshairs(*hud, true);
        // The fire flags of the held gun and rocket buttons go with the panel.
        hud->shootRockets = false;
        hud->shootBulletsH = false;
    }
    if (AIManager* crowd = AIManager::Instance()) crowd->ResetDist();

    if (p && heli) {
        const Transform* t = heli->transform();
        const Vector3 at = VehicleSeatSteps::LeftSideExit(*t, kHeliExitSide);
        p->transform()->SetPosition(at);
        p->transform()->SetRotation(t->rotation());
        FxManager* fx = FxManager::Instance();
        Look* look = fx ? fx->look.get() : nullptr;
        if (!look) look = p->look.get();
        if (look) look->SetYaw(t->eulerAngles().y);
    }
    if (p) p->gameObject()->SetActive(true);
    heliToDrive = {};
}
