#pragma once

// Getting into and out of a vehicle, the parts both directors share: the vehicle's own side
// (its input bridge, AI driver, assists, stunt scorer, camera), where the body steps out,
// the momentum a jump-out carries, where the hidden body rides along, and the HUD's panel
// swaps. The HUD steps are templates over the HUD type, since the city's HUD and the
// match's HUD carry the same widgets under the same names.

#include <string>
#include <vector>

#include "activities/StuntDetect.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/app/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/GasMotor.h"
#include "vehicles/HeliController.h"
#include "vehicles/HoverMotor.h"
#include "vehicles/HoverWheel.h"

class CameraControl;
class CrazyTaxi;
class Look;
class Rigidbody;

namespace VehicleSeat {

inline constexpr float kLowGround = 2.f;  // world height below which the body steps out higher
inline constexpr float kStepUp = 1.5f;
inline constexpr float kSideExit = 2.f;          // m to the helicopter's or plane's left
inline constexpr float kJumpLaunch = 9.f;        // m/s along the vehicle's nose on a jump-out
inline constexpr float kRagdollForceFactor = 5.f;  // the jump-out ragdoll's push per m/s
inline constexpr float kShowCarResetDelay = 3.f;   // s after getting in
inline constexpr float kScareReach = 10.f;         // m around a shot or a throw
inline constexpr float kRestingSpeed = 0.1f;       // m/s below which a ragdoll stands up

inline void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

inline void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->SetText(s);
}

// `side` metres out on the vehicle's left, a step up on low ground.
inline Vector3 LeftSideExit(const Transform& vehicle, float side) {
    Vector3 at = vehicle.position() - vehicle.right() * side;
    if (at.y < kLowGround) at.y += kStepUp;
    return at;
}

// ---- the car's own side ----

// The bridge and its driver come on; a traffic driver hands over (the car's stunt scorer
// comes on in its place) or the car's own assist comes on; the balance helper comes on and
// the chase camera takes the car.
void TakeCar(MobileInputGet& bridge, CameraControl* chaseCam);
// The reverse: pedals and tilt let go, the traffic driver drives on (or the assist goes
// off), balance off, the chase camera lets go and goes off, unpaid stunt score dropped and
// the stunt scorer and air control off.
void LeaveCar(MobileInputGet& bridge, CameraControl* chaseCam);
void SetCarAssist(const MobileInputGet* bridge, bool on);

// Which of the car's buttons the HUD offers: drift needs four wheels or more, the car jump a
// back wheel, the car gun a rocket.
struct CarButtons {
    bool drift = false, jump = false, shoot = false;
};
CarButtons ButtonsFor(const MobileInputGet& bridge);
bool IsTaxi(const MobileInputGet& bridge);
// Tilt-steering stunt mode on the car's side; returns the new state. Off resets the tilt,
// turns the air control off with its rotation correction back on and clears the scorer.
bool ToggleStunts(MobileInputGet& car);
StuntDetect* StuntsOf(const MobileInputGet& car);

// What a jump-out's ragdoll carries: the car's velocity plus a push along its nose, the
// helicopter's nose, or the plane's tail-to-nose flight (a plane flies along −forward).
Vector3 CarExitMomentum(const MobileInputGet& bridge);
inline Vector3 HeliJumpMomentum(const Transform& heli) { return heli.forward() * kJumpLaunch; }
inline Vector3 PlaneJumpMomentum(const Transform& plane) { return -plane.forward() * kJumpLaunch; }

// The hidden body rides with the vehicle it sits in (the first of the three that is set):
// a car's or helicopter's pose, the plane's place turned level to its heading − 180.
void RideAlong(Transform& body, const Transform* car, const Transform* heli, const Transform* plane);

void SetHoverHeight(const std::vector<Ref<HoverWheel>>& wheels, float h);
// The taxi job comes on and calls its riders; `who` names the director in the log line
// when the scene has no job.
void StartTaxiJob(CrazyTaxi* job, const char* who);

// ---- the helicopter's own side ----
void TakeHeli(HeliController& heli, CameraSmoothFollow* cam);
void LeaveHeli(HeliController& heli, CameraSmoothFollow* cam);

// ---- the body ----

// The body steps out at `at` turned `rotation`, the first-person look to `yaw`.
void StepOut(Transform& body, Vector3 at, Quaternion rotation, Look* look, float yaw);
// The unfrozen people ("PPL") within reach of `pos` on `mask` run; how many were not running yet.
int ScareCrowd(Vector3 pos, LayerMask mask);
// The ragdoll's root body (its hips): the first child's body, else the first body below the
// ragdoll (a skinned ragdoll's first child is its mesh); null without bodies.
Rigidbody* RagdollHips(const Transform* ragdoll);
// A ragdoll without a body counts as resting, or the player would never stand.
bool Resting(const Rigidbody* hips);

// ---- the HUD's panel swaps (any HUD with the vehicle widgets) ----

template <class Hud>
void ShowCarHud(Hud& hud, const MobileInputGet& bridge) {
    SetActive(hud.CarControls, true);
    SetActive(hud.FPSControls, false);
    hud.Invoke("ShowCarReset", kShowCarResetDelay);
    if (Image* stunt = hud.stuntImg.get()) stunt->SetSprite(hud.stuntOff);
    SetActive(hud.PlayMG_Btn, false);
    if (const GasMotor* motor = bridge.gameObject()->template GetComponentInChildren<GasMotor>()) {
        hud.ShowNosButton(motor->canBoost);
        hud.UpdateNos(motor->canBoost ? motor->boost : 0.f);
    }
    const CarButtons b = ButtonsFor(bridge);
    SetActive(hud.driftBtn, b.drift);
    SetActive(hud.carJumpBtn, b.jump);
    SetActive(hud.carShootBtn, b.shoot);
}

// A hover car's height slider takes the engine's range and the wheels' present height.
template <class Hud>
void ShowHoverHud(Hud& hud, const HoverMotor& hover) {
    hud.SetSLiderHeight(hover.minHeight, hover.maxHeight);
    if (Slider* s = hud.hoverSlider.get(); s && !hover.wheels.empty() && hover.wheels.front()) {
        s->SetValueWithoutNotify(hover.wheels.front()->hoverDistance);
    }
    SetActive(hud.heightSlider, true);
}

template <class Hud>
void HideCarHud(Hud& hud) {
    hud.stunter = {};
    SetText(hud.stuntTxt, "");
    SetText(hud.stuntScoreText, "");
    SetActive(hud.CarControls, false);
    SetActive(hud.FPSControls, true);
    SetActive(hud.driveButton, false);
    hud.CancelInvoke("ShowCarReset");
    SetActive(hud.carResetBtn, false);
}

// Stunt mode of the driven car toggled, and the HUD's stunt scorer with it (off clears the
// stunt text); returns the new state, false without a car.
template <class Hud>
bool ToggleStuntMode(MobileInputGet* car, Hud* hud) {
    if (!car) return false;
    const bool on = ToggleStunts(*car);
    if (hud) {
        hud->stunter = on ? StuntsOf(*car) : nullptr;
        if (!on) SetText(hud->stuntTxt, "");
    }
    return on;
}

// The helicopter's panel with its first child, or back to the on-foot controls.
template <class Hud>
void ShowHeliHud(Hud& hud, bool in) {
    if (GameObject* panel = hud.HeliControls.get()) {
        panel->SetActive(in);
        if (in && panel->transform()->childCount() > 0) panel->transform()->GetChild(0)->gameObject()->SetActive(true);
    }
    SetActive(hud.FPSControls, !in);
    if (in) SetActive(hud.PlayMG_Btn, false);
}

// The plane's panel, or back to the on-foot controls with the throttle closed.
template <class Hud>
void ShowPlaneHud(Hud& hud, bool in) {
    SetActive(hud.FPSControls, !in);
    if (in) {
        SetActive(hud.planeControls, true);
        SetActive(hud.PlayMG_Btn, false);
        return;
    }
    if (Slider* s = hud.planeSpeed.get()) s->SetValue(0.f);
    SetActive(hud.planeControls, false);
}

// The whole crosshair group (the centre dot's parent): it aims the on-foot guns only.
template <class Hud>
void ShowCrosshairs(const Hud& hud, bool show) {
    if (const GameObject* dot = hud.ch_dot.get()) {
        if (Transform* group = dot->transform()->parent()) group->gameObject()->SetActive(show);
    }
}

// ---- the director's side (any director with the vehicle fields) ----

// The crowd manager measures from the player again (quietly nothing without one).
void ResetCrowd();

inline EasyAirplaneControls* PlaneOf(const Ref<Transform>& t) {
    Transform* plane = t.get();
    return plane ? plane->gameObject()->GetComponent<EasyAirplaneControls>() : nullptr;
}

// Into the helicopter in reach: its controls and camera, the body off, its panel on.
template <class Director, class Hud>
void BoardHeli(Director& d, Hud* hud, GameObject* body, const char* who) {
    HeliController* heli = d.heliToDrive.get();
    if (!heli) {
        Debug::LogErrorF(who, ": no helicopter in reach to get into");
        return;
    }
    d.carToDrive = {};
    d.planeToDrive = {};
    d.InTheCar = true;
    TakeHeli(*heli, d.heliCam.get());
    if (body) body->SetActive(false);
    if (hud) {
        ShowHeliHud(*hud, true);
        ShowCrosshairs(*hud, false);
    }
}

// Out of the helicopter on its left, facing its way; the held fire buttons let go.
template <class Director, class Hud>
void AlightHeli(Director& d, Hud* hud, Transform* body, Look* look, const char* who) {
    HeliController* heli = d.heliToDrive.get();
    d.InTheCar = false;
    if (heli) {
        LeaveHeli(*heli, d.heliCam.get());
    } else {
        Debug::LogErrorF(who, ": leaving a helicopter that is gone");
        if (CameraSmoothFollow* cam = d.heliCam.get()) cam->gameObject()->SetActive(false);
    }
    if (hud) {
        ShowHeliHud(*hud, false);
        ShowCrosshairs(*hud, true);
        hud->shootRockets = false;
        hud->shootBulletsH = false;
    }
    ResetCrowd();
    if (body && heli) {
        const Transform* t = heli->transform();
        StepOut(*body, LeftSideExit(*t, kSideExit), t->rotation(), look, t->eulerAngles().y);
    }
    if (body) body->gameObject()->SetActive(true);
    d.heliToDrive = {};
}

// Into the plane in reach: it flies on the director's plane camera, the body off, its panel
// on. A wreck stays in reach until the player walks off, but it flies no more.
template <class Director, class Hud>
void BoardPlane(Director& d, Hud* hud, GameObject* body, const char* who) {
    EasyAirplaneControls* plane = PlaneOf(d.planeToDrive);
    if (!plane) {
        Debug::LogErrorF(who, ": no aeroplane in reach to get into");
        return;
    }
    if (plane->crashed) return;
    d.InTheCar = true;
    d.carToDrive = {};
    d.heliToDrive = {};
    plane->ActivatePlane(true);
    if (CameraControllerPlanes* cam = d.planeCam.get()) cam->gameObject()->SetActive(true);
    if (hud) {
        ShowPlaneHud(*hud, true);
        ShowCrosshairs(*hud, false);
    }
    if (body) body->SetActive(false);
}

// Out of the plane on its left, facing back along it (the door opens toward the tail).
template <class Director, class Hud>
void AlightPlane(Director& d, Hud* hud, Transform* body, Look* look, const char* who) {
    EasyAirplaneControls* plane = PlaneOf(d.planeToDrive);
    d.InTheCar = false;
    if (plane) {
        plane->ActivatePlane(false);
    } else {
        Debug::LogErrorF(who, ": leaving an aeroplane that is gone");
    }
    if (CameraControllerPlanes* cam = d.planeCam.get()) cam->gameObject()->SetActive(false);
    if (const Transform* t = d.planeToDrive.get(); t && body) {
        const Vector3 e = t->eulerAngles();
        StepOut(*body, LeftSideExit(*t, kSideExit), Quaternion::Euler(e.x, e.y - 180.f, e.z), look, e.y - 180.f);
    }
    d.planeToDrive = {};
    if (hud) {
        ShowPlaneHud(*hud, false);
        ShowCrosshairs(*hud, true);
    }
    if (body) body->gameObject()->SetActive(true);
}

// The jump-out's leaving: out of the car (its exit keeps the momentum), or the helicopter or
// plane with theirs, and the momentum logged. False on foot: no ragdoll then.
template <class Director>
bool LeaveForJump(Director& d) {
    if (!d.InTheCar) return false;
    if (d.carToDrive) {
        d.ExitCar();
    } else if (const HeliController* heli = d.heliToDrive.get()) {
        d.carLastVelocity = HeliJumpMomentum(*heli->transform());
        d.carExitDist = 1.f;
        d.ExitHeli();
    } else if (const Transform* plane = d.planeToDrive.get()) {
        d.carLastVelocity = PlaneJumpMomentum(*plane);
        d.carExitDist = 0.f;
        d.ExitPlane();
    } else {
        return false;
    }
    const Vector3 v = d.carLastVelocity;
    Debug::LogF("Jumped out at (", v.x, ", ", v.y, ", ", v.z, ")");
    return true;
}

}  // namespace VehicleSeat
