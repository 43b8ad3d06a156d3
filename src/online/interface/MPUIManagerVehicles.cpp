// The match HUD's vehicle controls: the car's pedals, nitro, jump, fire, camera, look back,
// reset and stunt mode, the hover car's height, and the helicopter's and plane's fire and rudder.

#include "online/interface/MPUIManager.h"

#include <cstdio>

#include "director/Bank.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/HudActions.h"
#include "interface/MobileInputGet.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/HeliController.h"
#include "activities/TaxiFx.h"
#include "vehicles/VehicleParent.h"

namespace {

using HudActions::Show;

// Null when there is no match director or it holds no car, so the callers below need just one
// pointer test before they act.
MobileInputGet* DrivenCar() {
    const MPGameManager* gm = MPGameManager::Instance();
    return gm ? gm->carToDrive.get() : nullptr;
}

// Goes one step beyond DrivenCar, to the vehicle body linked from the input component; a missing
// director, car or link all give null.
VehicleParent* DrivenVehicle() {
    const MobileInputGet* car = DrivenCar();
    return car ? car->vp.get() : nullptr;
}

}  // namespace

// ---- the car -----------------------------------------------------------------------------

void MPUIManager::ShowNosButton(bool active) { Show(nosButton.get(), active); }

void MPUIManager::UpdateNos(float n) {
    if (Slider* s = nosSlider.get()) s->SetValue(n);
}

// Changes just the two ends of the range; the slider's value is not written here. The whole
// numbers are converted because the slider's limits are floats.
void MPUIManager::SetSLiderHeight(int min, int max) {
    Slider* s = heightSlider ? heightSlider->GetComponent<Slider>() : nullptr;
    if (!s) return;
    s->minValue = static_cast<float>(min);
    s->maxValue = static_cast<float>(max);
}

// Takes the height from the slider itself, as the callback gets no argument. Both the slider and
// the director must exist, or the change is dropped.
void MPUIManager::OnHoverChanged() {
    MPGameManager* gm = MPGameManager::Instance();
    if (const Slider* s = hoverSlider.get(); s && gm) gm->SetHoverHeight(s->value());
}

void MPUIManager::MakeCarJump() {
    if (MobileInputGet* car = DrivenCar()) car->Jump();
}

// Goes to the match director and not to the car, unlike MakeCarJump, which acts on the driven car
// itself.
void MPUIManager::JumpFromCar() {
    if (MPGameManager* gm = MPGameManager::Instance()) gm->JumpFromVehicle();
}

void MPUIManager::CarShoot() {
    if (VehicleParent* vp = DrivenVehicle()) vp->ShootRocket();
}

void MPUIManager::LookBack(bool back) {
    if (MPGameManager* gm = MPGameManager::Instance()) gm->Lookback(back);
}

void MPUIManager::ChangeCamAngle() {
    const MPGameManager* gm = MPGameManager::Instance();
    if (BasicCameraInput* in = gm ? gm->carCamInput.get() : nullptr) in->ChangeCameraAngle();
}

// Takes no argument so that ResetCar can schedule it through Invoke.
void MPUIManager::ShowCarReset() { Show(carResetBtn.get(), true); }

// The button hides at once and comes back after kCarResetDelay seconds, which spaces out the
// resets. Both happen even when there is no driven car to lift.
void MPUIManager::ResetCar() {
    if (MobileInputGet* car = DrivenCar()) HudActions::LiftAndLevel(car->transform());
    Show(carResetBtn.get(), false);
    Invoke(&MPUIManager::ShowCarReset, HudActions::kCarResetDelay);
}

void MPUIManager::ActivateStuntMode() {
    MPGameManager* gm = MPGameManager::Instance();
    if (!gm) return;
    // The director's return value is the new state. The icon and the score text are both set from
    // it, so they cannot disagree with each other.
    const bool on = gm->ActivateStunts();
    if (Image* img = stuntImg.get()) img->SetSprite(on ? stuntOn : stuntOff);
    if (Text* t = stuntScoreText.get()) t->SetText(on ? "Score: 0" : "");
}

// The needle turns one degree per unit of speed, with the sign reversed: a speed of 90 gives a z
// angle of -90. No limit is applied to v here.
void MPUIManager::UpdateSpeedometer(float v) {
    if (RectTransform* needle = speedNeedle.get()) needle->transform()->SetLocalEulerAngles({0.f, 0.f, -v});
    if (Text* t = speedTxt.get()) t->SetText(HudActions::SpeedText(v));
}

// The score text is refreshed on every call, while the sound, money and cheer depend on a payout
// above zero. lastScore is stored last, whether or not anything was paid.
void MPUIManager::UpdateScore(const std::string& score, float currScore) {
    if (Text* t = stuntScoreText.get()) t->SetText(score);
    if (const int a = HudActions::StuntPay(currScore); a > 0) {
        if (MPAudioManager* sounds = MPAudioManager::Instance()) sounds->PlayGlobalAudio(sounds->cash);
        // Without a bank the cash sound has already played, but no money is added and neither the
        // earned text nor the flash appears, so the HUD does not announce money that was not
        // collected.
        if (Bank* bank = Bank::Instance()) {
            bank->CollectMoney(a);
            ShowEarnedText(a);
            Flash();
        }
        // A taxi's rider cheers the stunt.
        const VehicleParent* vp = DrivenVehicle();
        // TaxiFx is looked up just for a vehicle flagged crazyTaxi; on foot or in another vehicle
        // fx stays null and the cheer is skipped.
        const TaxiFx* fx = vp && vp->crazyTaxi ? vp->GetComponent<TaxiFx>() : nullptr;
        if (fx) {
            if (Animator* rider = fx->passenger.get()) rider->SetTrigger("Cheer");
            if (MPAudioManager* sounds = MPAudioManager::Instance()) sounds->PlayRandomHappyCheer();
        }
    }
    lastScore = currScore;
}

// ---- the helicopter and the plane --------------------------------------------------------

void MPUIManager::ShootFromPlane(bool shoot) {
    // The flown plane is the one the director's plane camera follows.
    const MPGameManager* gm = MPGameManager::Instance();
    const CameraControllerPlanes* planeCam = gm ? gm->planeCam.get() : nullptr;
    EasyAirplaneControls* plane = planeCam ? planeCam->player.get() : nullptr;
    // With no plane followed, press and release are both ignored.
    if (!plane) return;
    // A press calls ShootRocket directly; the release cancels a call still scheduled under that
    // name. The string has to match the method's name.
    if (shoot) plane->ShootRocket();
    else plane->CancelInvoke("ShootRocket");
}

// Same press and release handling as for the plane, but the helicopter comes straight from the
// director and not through a camera.
void MPUIManager::ShootFromHelicopter(bool shoot) {
    const MPGameManager* gm = MPGameManager::Instance();
    HeliController* heli = gm ? gm->heliToDrive.get() : nullptr;
    if (!heli) return;
    if (shoot) heli->ShootRocket();
    else heli->CancelInvoke("ShootRocket");
}

// These three setters just record button or drag state in fields; nothing is fired or steered
// here.
void MPUIManager::SetShootRockets(bool on) { shootRockets = on; }
void MPUIManager::SetShootBulletsH(bool on) { shootBulletsH = on; }
void MPUIManager::SetPlaneTurnerState(bool dragged) { planeSteered = dragged; }
