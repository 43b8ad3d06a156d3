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

EasyAirplaneControls* PlaneOf(const Ref<Transform>& t) {
    Transform* plane = t.get();
    return plane ? plane->gameObject()->GetComponent<EasyAirplaneControls>() : nullptr;
}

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
    EasyAirplaneControls* plane = PlaneOf(planeToDrive);
    if (!plane) {
        Debug::LogError("GameManager: no aeroplane in reach to get into");
        return;
    }
    // A wreck keeps its place in reach until the player walks off, but it flies no more.
    if (plane->crashed) return;
    InTheCar = true;
    carToDrive = {};
    heliToDrive = {};
    plane->ActivatePlane(true);
    if (CameraControllerPlanes* cam = planeCam.get()) cam->gameObject()->SetActive(true);
    if (UIManager* hud = UIManager::Instance()) {
        VehicleSeat::ShowPlaneHud(*hud, true);
        ShowCrosshairs(*hud, false);
    }
    if (PlayerController* p = player.get()) p->gameObject()->SetActive(false);
}

void GameManager::ExitPlane() {
    EasyAirplaneControls* plane = PlaneOf(planeToDrive);
    PlayerController* p = player.get();
    InTheCar = false;
    if (plane) plane->ActivatePlane(false);
    if (CameraControllerPlanes* cam = planeCam.get()) cam->gameObject()->SetActive(false);
    if (const Transform* t = planeToDrive.get(); t && p) {
        // Out on the plane's left, facing back along it: the door opens toward the tail.
        const Vector3 e = t->eulerAngles();
        VehicleSeat::StepOut(*p->transform(), VehicleSeat::LeftSideExit(*t, VehicleSeat::kSideExit),
                             Quaternion::Euler(e.x, e.y - 180.f, e.z), PlayerLook(), e.y - 180.f);
    } else if (!plane) {
        Debug::LogError("GameManager: leaving an aeroplane that is gone");
    }
    planeToDrive = {};
    if (UIManager* hud = UIManager::Instance()) {
        VehicleSeat::ShowPlaneHud(*hud, false);
        ShowCrosshairs(*hud, true);
    }
    if (p) p->gameObject()->SetActive(true);
}
