// The match director's vehicles: getting into and out of cars, the helicopter and the plane,
// jumping out as a ragdoll, stunt mode, and the body following the vehicle it sits in. All of
// it is local to this client: nothing is sent and no ownership moves. The other players see
// the driver through the networked player's own state stream, which keeps sending the body's
// place while the body object is switched off in the seat.
//
// Sections: the toggles, cars, the helicopter, the plane, jumping out and riding along, the
// driven car's modes.

#include "online/match/MPGameManager.h"

#include "activities/CrazyTaxi.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInputGet.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPFxManager.h"
#include "online/player/MPPlayerController.h"
#include "player/Look.h"
#include "population/AIManager.h"
#include "shared/VehicleSeat.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/HeliController.h"
#include "vehicles/HoverMotor.h"
#include "vehicles/VehicleParent.h"

namespace {

using VehicleSeat::SetActive;

// The look a vehicle exit turns: the effect bank's, else the player's own.
Look* ExitLook(const MPPlayerController& p) {
    const MPFxManager* fx = MPFxManager::Instance();
    if (Look* look = fx ? fx->look.get() : nullptr) return look;
    return p.look.get();
}

GameObject* BodyObject(const MPGameManager& gm) {
    MPPlayerController* p = gm.playerAvatar.get();
    return p ? p->gameObject() : nullptr;
}

void ShowBody(const MPGameManager& gm, bool show) {
    if (GameObject* body = BodyObject(gm)) body->SetActive(show);
}

void Toggle(MPGameManager& gm, void (MPGameManager::*enter)(), void (MPGameManager::*exit)()) {
    if (gm.InTheCar) {
        (gm.*exit)();
        return;
    }
    (gm.*enter)();
    if (MPPlayerController* p = gm.playerAvatar.get()) p->ResetFov();
}

}  // namespace

// ---- the toggles -------------------------------------------------------------------------

// In a vehicle: out of it; on foot: into the one in reach, with the view's zoom reset.
void MPGameManager::EnterOrExitCar() { Toggle(*this, &MPGameManager::EnterCar, &MPGameManager::ExitCar); }
void MPGameManager::EnterExitHeli() { Toggle(*this, &MPGameManager::EnterHeli, &MPGameManager::ExitHeli); }
void MPGameManager::EnterExitPlane() { Toggle(*this, &MPGameManager::EnterPlane, &MPGameManager::ExitPlane); }

// ---- cars --------------------------------------------------------------------------------

void MPGameManager::EnterCar() {
    MobileInputGet* bridge = carToDrive.get();
    if (!bridge) {
        Debug::LogError("MPGameManager: no car in reach to get into");
        return;
    }
    MPUIManager* hud = MPUIManager::Instance();
    InTheCar = true;
    heliToDrive = {};
    planeToDrive = {};

    VehicleSeat::TakeCar(*bridge, carCam.get());
    ShowBody(*this, false);
    if (hud) {
        VehicleSeat::ShowCarHud(*hud, *bridge);
        VehicleSeat::ShowCrosshairs(*hud, false);
        // Only the taxi hides it, and the taxi may have been the last car.
        SetActive(hud->jumpOutCarBtn, true);
    }

    const VehicleParent* vp = bridge->vp.get();
    if (const HoverMotor* hover = bridge->gameObject()->GetComponentInChildren<HoverMotor>()) {
        // A hover car never runs the taxi job, even one marked as the taxi.
        hoverWheels = hover->wheels;
        if (hud) VehicleSeat::ShowHoverHud(*hud, *hover);
        return;
    }
    if (!VehicleSeat::IsTaxi(*bridge)) return;
    if (hud) SetActive(hud->jumpOutCarBtn, false);
    if (CrazyTaxi* job = crazyTaxi.get()) {
        job->SetEnabled(true);
        job->taxiRB = vp ? vp->rb : Ref<Rigidbody>{};
    }
    SpawnTaxiRiders();
}

void MPGameManager::ExitCar() {
    MobileInputGet* bridge = carToDrive.get();
    const VehicleParent* vp = bridge ? bridge->vp.get() : nullptr;
    MPUIManager* hud = MPUIManager::Instance();
    InTheCar = false;
    if (bridge) {
        VehicleSeat::LeaveCar(*bridge, carCam.get());
    } else {
        Debug::LogError("MPGameManager: leaving a car that is gone");
        if (CameraControl* rig = carCam.get()) rig->gameObject()->SetActive(false);
    }
    if (hud) {
        VehicleSeat::HideCarHud(*hud);
        VehicleSeat::ShowCrosshairs(*hud, true);
    }
    VehicleSeat::ResetCrowd();

    const float exitDist = vp ? vp->exitDist : 2.f;
    MPPlayerController* p = playerAvatar.get();
    if (p && bridge) {
        const Transform* car = bridge->transform();
        VehicleSeat::StepOut(*p->transform(), VehicleSeat::LeftSideExit(*car, exitDist), car->rotation(), ExitLook(*p),
                             car->eulerAngles().y);
    }
    ShowBody(*this, true);
    if (hud) SetActive(hud->heightSlider, false);
    if (MPAudioManager* bank = MPAudioManager::Instance()) {
        if (AudioSource* m = bank->driftMusic.get()) m->Stop();
    }
    if (CrazyTaxi* job = crazyTaxi.get(); job && bridge && VehicleSeat::IsTaxi(*bridge)) {
        job->RemoveRiders();
        job->streak = 0;
    }
    if (bridge) carLastVelocity = VehicleSeat::CarExitMomentum(*bridge);
    carExitDist = exitDist;
    carToDrive = {};
}

// ---- the helicopter and the plane ----------------------------------------------------------

void MPGameManager::EnterHeli() {
    VehicleSeat::BoardHeli(*this, MPUIManager::Instance(), BodyObject(*this), "MPGameManager");
}

void MPGameManager::ExitHeli() {
    MPPlayerController* p = playerAvatar.get();
    VehicleSeat::AlightHeli(*this, MPUIManager::Instance(), p ? p->transform() : nullptr, p ? ExitLook(*p) : nullptr,
                            "MPGameManager");
}

void MPGameManager::EnterPlane() {
    VehicleSeat::BoardPlane(*this, MPUIManager::Instance(), BodyObject(*this), "MPGameManager");
}

void MPGameManager::ExitPlane() {
    MPPlayerController* p = playerAvatar.get();
    VehicleSeat::AlightPlane(*this, MPUIManager::Instance(), p ? p->transform() : nullptr, p ? ExitLook(*p) : nullptr,
                             "MPGameManager");
}

// ---- jumping out and riding along --------------------------------------------------------

void MPGameManager::JumpFromVehicle() {
    if (!VehicleSeat::LeaveForJump(*this)) return;
    if (MPPlayerController* p = playerAvatar.get()) p->SpawnRagdoll(carLastVelocity * VehicleSeat::kRagdollForceFactor, true);
}

void MPGameManager::FixedUpdate() {
    if (!InTheCar) return;
    MPPlayerController* p = playerAvatar.get();
    if (!p) return;
    const MobileInputGet* car = carToDrive.get();
    const HeliController* heli = heliToDrive.get();
    VehicleSeat::RideAlong(*p->transform(), car ? car->transform() : nullptr, heli ? heli->transform() : nullptr,
                           planeToDrive.get());
}

// ---- the driven car's modes --------------------------------------------------------------

void MPGameManager::EnableCarScripts(bool active) { VehicleSeat::SetCarAssist(carToDrive.get(), active); }

void MPGameManager::SetHoverHeight(float h) { VehicleSeat::SetHoverHeight(hoverWheels, h); }

bool MPGameManager::ActivateStunts() { return VehicleSeat::ToggleStuntMode(carToDrive.get(), MPUIManager::Instance()); }

void MPGameManager::SpawnTaxiRiders() { VehicleSeat::StartTaxiJob(crazyTaxi.get(), "MPGameManager"); }

void MPGameManager::Lookback(bool back) {
    if (BasicCameraInput* in = carCamInput.get()) in->SetLookRotation(back);
}
