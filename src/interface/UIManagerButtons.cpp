#include "interface/UIManager.h"

// The context buttons: the probe shows and hides them with what the player looks at, the
// director with the vehicle. The key actions are the handlers the F and C keys reach; the car
// panel's handlers forward to the director and the driven car. The phone's put-away, the
// button click and the links to our other games are here too.

#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/GunId.h"
#include "director/Interactable.h"
#include "director/Inventory.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/HudActions.h"
#include "interface/MobileInputGet.h"
#include "player/Grabber.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "services/AdManager.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/HeliController.h"
#include "vehicles/VehicleParent.h"

namespace {

void Show(const Ref<GameObject>& button, bool show) {
    if (GameObject* b = button.get()) b->SetActive(show);
}

}  // namespace

void UIManager::ShowMoneyButton(bool show) { Show(moneyButton, show); }

void UIManager::UpdatePowerBar(float t) {
    if (Image* bar = slowMoSlider.get()) bar->SetFillAmount(Mathf::Clamp01(t / 100.f));
}

void UIManager::HighlightPowBtn(Image* btn, bool hl) {
    HudActions::Highlight(btn, hl);
    Show(slowMoTxt, hl);
}

void UIManager::ShowWeaponBuyButton(bool show, bool tmpUnlock) {
    HudActions::ShowWeaponBuy(weaponBuyButton.get(), show, tmpUnlock);
}

void UIManager::ShowAmmoBuyButton(bool show) { Show(ammoButton, show); }
void UIManager::ShowGrabButton(bool show) { Show(grabBtn, show); }
void UIManager::ShowDoorButton(bool show) { Show(doorBtn, show); }
void UIManager::ShowGarageButton(bool show) { Show(garageBtn, show); }
void UIManager::ShowInteractButton(bool show) { Show(interactBtn, show); }
void UIManager::ShowNosButton(bool active) { Show(nosButton, active); }
void UIManager::ShowDriveButton(bool show) { Show(driveButton, show); }
void UIManager::ShowCarReset() { Show(carResetBtn, true); }

// --- Key actions --------------------------------------------------------------------------
// Each forwards to the director, the shop or the player.

void UIManager::Aim() {
    GameManager* gm = GameManager::Instance();
    if (PlayerController* p = gm ? gm->player.get() : nullptr) p->Aim();
}

void UIManager::ChangeWeapon(bool next) {
    GameManager* gm = GameManager::Instance();
    if (Shooter* s = gm ? gm->shooter.get() : nullptr) s->SwitchWeapon(next);
}

void UIManager::EnterExitCar() {
    GameManager* gm = GameManager::Instance();
    switch (vType) {
        case VehicleType::Plane:
            if (gm) gm->EnterExitPlane();
            break;
        case VehicleType::Helicopter:
            if (gm) gm->EnterExitHeli();
            break;
        case VehicleType::Car:
            if (gm) gm->EnterOrExitCar();
            break;
    }
    ShowMobile(false);
    Show(PlayMG_Btn, false);
    Show(wanted_msg, false);
}

void UIManager::CollectMoney() { HudActions::CollectMoney(grabber.get()); }

void UIManager::BuyTryWeapon(bool buy) {
    GunId* gun = HudActions::GunInView(grabber.get());
    Inventory* shop = Inventory::Instance();
    if (!gun || !shop) return;
    if (buy) {
        if (!gun->bought) shop->BuyGun(gun);
        return;
    }
    // The trial (gift 3, Inventory.TryGun) is granted when its video finishes, so the gun
    // is set first.
    shop->gunToTry = gun;
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedVideo(3);
}

void UIManager::BuyAmmo() {
    if (Inventory* shop = Inventory::Instance()) shop->BuyAmmo();
}

void UIManager::BuyProperty() {
    if (Inventory* shop = Inventory::Instance()) shop->BuyProperty();
}

void UIManager::SaveGame() {
    Inventory* shop = Inventory::Instance();
    const bool saved = shop && shop->SaveGameAll();
    ShowMessage(saved ? kGameSaved : kGameNotSaved);
}

void UIManager::GrabStuff() {
    // One button both takes and lets go: the probe knows whether something is held.
    const Grabber* g = grabber.get();
    if (GameManager* gm = GameManager::Instance()) gm->GrabIt(!(g && g->IsGrabbing));
}

void UIManager::Interact() {
    // The object in view of the player's own probe (which comes with the player's body).
    GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    const Grabber* probe = p ? p->gb.get() : nullptr;
    GameObject* seen = probe ? probe->GetObjectInView() : nullptr;
    if (!seen) return;
    Debug::Log(seen->name());
    if (Interactable* prop = seen->GetComponent<Interactable>()) prop->Interact(Vector3::zero);
}

void UIManager::OpenDoor() {
    GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    const Grabber* probe = p ? p->gb.get() : nullptr;
    GameObject* door = probe ? probe->GetObjectInView() : nullptr;
    FxManager* fx = FxManager::Instance();
    if (door && fx) fx->OpenDoor(door->transform());
}

void UIManager::ChangeCamAngle() {
    GameManager* gm = GameManager::Instance();
    if (BasicCameraInput* in = gm ? gm->carCamInput.get() : nullptr) in->ChangeCameraAngle();
}

// --- The car panel ------------------------------------------------------------------------

namespace {

MobileInputGet* DrivenCar() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->carToDrive.get() : nullptr;
}

}  // namespace

void UIManager::LookBack(bool back) {
    if (GameManager* gm = GameManager::Instance()) gm->Lookback(back);
}

void UIManager::MakeCarJump() {
    if (MobileInputGet* car = DrivenCar()) car->Jump();
}

void UIManager::JumpFromCar() {
    if (GameManager* gm = GameManager::Instance()) gm->JumpFromVehicle();
}

void UIManager::CarShoot() {
    const GameManager* gm = GameManager::Instance();
    const MobileInputGet* car = gm ? gm->carToDrive.get() : nullptr;
    if (VehicleParent* vp = car ? car->vp.get() : nullptr) vp->ShootRocket();
}

void UIManager::OnHoverChanged() {
    GameManager* gm = GameManager::Instance();
    if (const Slider* s = hoverSlider.get(); s && gm) gm->SetHoverHeight(s->value());
}

void UIManager::SetSLiderHeight(int min, int max) {
    Slider* s = heightSlider ? heightSlider->GetComponent<Slider>() : nullptr;
    if (!s) return;
    s->minValue = static_cast<float>(min);
    s->maxValue = static_cast<float>(max);
}

void UIManager::ResetCar() {
    if (MobileInputGet* car = DrivenCar()) HudActions::LiftAndLevel(car->transform());
    Show(carResetBtn, false);
    Invoke("ShowCarReset", HudActions::kCarResetDelay);
}

// --- The helicopter panel -------------------------------------------------------------------

void UIManager::ShootFromHelicopter(bool shoot) {
    GameManager* gm = GameManager::Instance();
    HeliController* heli = gm ? gm->heliToDrive.get() : nullptr;
    if (!heli) return;
    if (shoot) heli->ShootRocket();
    else heli->CancelInvoke("ShootRocket");
}

void UIManager::SetShootRockets(bool on) { shootRockets = on; }
void UIManager::SetShootBulletsH(bool on) { shootBulletsH = on; }

// --- The plane panel ------------------------------------------------------------------------

void UIManager::ShootFromPlane(bool shoot) {
    // The flown plane is the one the plane camera follows.
    const CameraControllerPlanes* cam = CameraControllerPlanes::instance();
    EasyAirplaneControls* plane = cam ? cam->player.get() : nullptr;
    if (!plane) return;
    if (shoot) plane->ShootRocket();
    else plane->CancelInvoke("ShootRocket");
}

void UIManager::SetPlaneTurnerState(bool dragged) { planeSteered = dragged; }

// --- The phone, the click and the links -----------------------------------------------------

void UIManager::ShowMobile(bool show) {
    if (Animator* a = anim.get()) a->SetBool("ShowMob", show);
    if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->woosh);
    if (!show) DigitalButtonSound();
    // The phone's clock is the HUD's: right at once, not a frame late.
    if (const FxManager* fx = FxManager::Instance()) {
        if (Text* clock = dateTxt.get()) clock->SetText(ClockText(fx->MyTime));
    }
}

void UIManager::DigitalButtonSound() {
    if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->DigiButton);
}

void UIManager::OpenZanth() { Application::OpenURL(kZanthStoreUrl); }
void UIManager::OpenQmft() { Application::OpenURL(kQmftStoreUrl); }
