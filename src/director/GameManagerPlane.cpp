#include "director/GameManager.h"

// Getting into and out of the aeroplane. The flight itself, its camera and its crash belong
// to the plane (EasyAirplaneControls, CameraControllerPlanes); riding along and the jump out
// share the cars' code (GameManagerVehicles.cpp).

#include "director/FxManager.h"
#include "director/VehicleSeatSteps.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Slider.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/EasyAirplaneControls.h"

namespace {

constexpr float kPlaneExitSide = 2.f;  // m to the plane's left

using VehicleSeatSteps::ShowCrosshairs;
void Show(const Ref<GameObject>& go, bool show) { VehicleSeatSteps::SetActive(go, show); }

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
        Show(hud->FPSControls, false);
        ShowCrosshairs(*hud, false);
        Show(hud->planeControls, true);
        Show(hud->PlayMG_Btn, false);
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
        const Vector3 at = VehicleSeatSteps::LeftSideExit(*t, kPlaneExitSide);
        const Vector3 e = t->eulerAngles();
        p->transform()->SetPositionAndRotation(at, Quaternion::Euler(e.x, e.y - 180.f, e.z));
        FxManager* fx = FxManager::Instance();
        Look* look = fx ? fx->look.get() : nullptr;
        if (!look) look = p->look.get();
        if (look) look->SetYaw(e.y - 180.f);
    } else if (!plane) {
        Debug::LogError("GameManager: leaving an aeroplane that is gone");
    }
    planeToDrive = {};
    if (UIManager* hud = UIManager::Instance()) {
        Show(hud->FPSControls, true);
        ShowCrosshairs(*hud, true);
        if (Slider* s = hud->planeSpeed.get()) s->SetValue(0.f);
        Show(hud->planeControls, false);
    }
    if (p) p->gameObject()->SetActive(true);
}
