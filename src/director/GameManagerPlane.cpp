#include "director/GameManager.h"

// Getting into and out of the aeroplane. The flight itself, its camera and its crash belong
// to the plane (EasyAirplaneControls, CameraControllerPlanes); riding along and the jump out
// share the cars' code (GameManagerVehicles.cpp).

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Slider.h"
#include "interface/UIManager.h"
#include "shared/VehicleSeat.h"
#include "player/PlayerController.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/EasyAirplaneControls.h"

namespace {

using VehicleSeat::ShowCrosshairs;


}  // namespace

void GameManager::EnterExitPlane() {
    if (InTheCar) {
        ExitPlane();
        return;
    }
    EnterPlane();
    if (PlayerController* p = player.get()) p->ResetFov();
}

void GameManager::EnterPlane() {
    PlayerController* p = player.get();
    VehicleSeat::BoardPlane(*this, UIManager::Instance(), p ? p->gameObject() : nullptr, "GameManager");
}

void GameManager::ExitPlane() {
    PlayerController* p = player.get();
    VehicleSeat::AlightPlane(*this, UIManager::Instance(), p ? p->transform() : nullptr, PlayerLook(), "GameManager");
}
