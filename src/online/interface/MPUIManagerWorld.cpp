// The match HUD's context buttons and their actions (F presses the first one shown), and
// the world panels it carries from the city's HUD: the phone, earned money, selfie,
// mini-games, game over and revive.

#include "online/interface/MPUIManager.h"

#include <string>

#include "director/GunId.h"
#include "director/Interactable.h"
#include "director/Inventory.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/HudActions.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "player/Grabber.h"
#include "services/AdManager.h"

namespace {

constexpr float kEarnedTextSeconds = 1.f;
constexpr float kRestartDelay = 0.1f;
constexpr float kMiniGameReach = 15.f;  // m
constexpr int kWeaponTrialGift = 3, kReviveGift = 4;

using HudActions::Show;

void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->SetText(s);
}

void PlaySound(MPAudioManager::Clip MPAudioManager::*clip) {
    if (MPAudioManager* sounds = MPAudioManager::Instance()) sounds->PlayGlobalAudio(sounds->*clip);
}

}  // namespace

// ---- context buttons ---------------------------------------------------------------------

void MPUIManager::ShowMoneyButton(bool show) { Show(moneyButton.get(), show); }
void MPUIManager::ShowWeaponBuyButton(bool show, bool tmpUnlock) {
    HudActions::ShowWeaponBuy(weaponBuyButton.get(), show, tmpUnlock);
}
void MPUIManager::ShowAmmoBuyButton(bool show) { Show(ammoButton.get(), show); }
void MPUIManager::ShowGrabButton(bool show) { Show(grabBtn.get(), show); }
void MPUIManager::ShowDoorButton(bool show) { Show(doorBtn.get(), show); }
void MPUIManager::ShowInteractButton(bool show) { Show(interactBtn.get(), show); }
void MPUIManager::ShowDriveButton(bool show) { Show(driveButton.get(), show); }

void MPUIManager::EnterExitCar() {
    if (MPGameManager* gm = MPGameManager::Instance()) {
        switch (vType) {
            case VehicleType::Plane: gm->EnterExitPlane(); break;
            case VehicleType::Helicopter: gm->EnterExitHeli(); break;
            case VehicleType::Car: gm->EnterOrExitCar(); break;
            default: break;  // a door zone of no known kind enters nothing
        }
    }
    // The phone goes away whatever was entered, or nothing at all.
    ShowMobile(false);
    Show(PlayMG_Btn.get(), false);
}

void MPUIManager::CollectMoney() { HudActions::CollectMoney(grabber.get()); }

void MPUIManager::BuyTryWeapon(bool buy) {
    GunId* gun = HudActions::GunInView(grabber.get());
    if (!gun) return;
    Inventory* shop = Inventory::Instance();
    if (buy) {
        if (shop && !gun->bought) shop->BuyGun(gun);
        return;
    }
    // The trial is asked for even where no shop keeps the gun (the match): the advert
    // wrapper then pays nothing for it and says so.
    if (shop) shop->gunToTry = gun;
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedVideo(kWeaponTrialGift);
}

void MPUIManager::BuyAmmo() {
    if (Inventory* shop = Inventory::Instance()) shop->BuyAmmo();
}

void MPUIManager::GrabStuff() {
    // One button takes and lets go: the probe knows whether something is held.
    const Grabber* g = grabber.get();
    if (MPGameManager* gm = MPGameManager::Instance()) gm->GrabIt(!(g && g->IsGrabbing));
}

void MPUIManager::Interact() {
    // The object in view of the local player's own probe.
    const MPGameManager* gm = MPGameManager::Instance();
    const MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr;
    const Grabber* probe = me ? me->gb.get() : nullptr;
    GameObject* seen = probe ? probe->GetObjectInView() : nullptr;
    if (!seen) return;
    Debug::Log(seen->name());
    if (Interactable* prop = seen->GetComponent<Interactable>()) prop->Interact(Vector3::zero);
}

// The match's doors open by themselves; the button only marks them.
void MPUIManager::OpenDoor() {}

void MPUIManager::BuyProperty() {
    if (Inventory* shop = Inventory::Instance()) shop->BuyProperty();
}

void MPUIManager::SaveGame() {
    Inventory* shop = Inventory::Instance();
    // A save that did not happen is not reported as one.
    ShowMessage(shop && shop->SaveGameAll() ? "Game Saved!" : "Game Not Saved!");
}

// ---- world panels ------------------------------------------------------------------------

void MPUIManager::ShowMobile(bool show) {
    if (Animator* a = anim.get()) a->SetBool("ShowMob", show);
    PlaySound(&MPAudioManager::woosh);
    if (!show) DigitalButtonSound();
}

void MPUIManager::DigitalButtonSound() { PlaySound(&MPAudioManager::DigiButton); }

void MPUIManager::GameOver(bool show) {
    if (Animator* a = anim.get()) a->SetBool("GameOver", show);
    if (!show || gameOverMsgs.empty()) return;
    SetText(gameOverTxt, gameOverMsgs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(gameOverMsgs.size())))]);
}

void MPUIManager::ShowEarnedText(int moneyEarned) {
    SetText(moneyAddedText, HudActions::EarnedText(moneyEarned));
    Invoke(&MPUIManager::ResetRewardText, kEarnedTextSeconds);
}

void MPUIManager::ResetRewardText() { SetText(moneyAddedText, ""); }

void MPUIManager::UpdateMoneyText(int amount, bool showCLT) {
    if (showCLT) ShowEarnedText(amount);
}

void MPUIManager::EnableSelfieUI(bool on) {
    auto holder = [](const Ref<GameObject>& g) {
        GameObject* c = g.get();
        Transform* p = c ? c->transform()->parent() : nullptr;
        return p ? p->gameObject() : nullptr;
    };
    // A holder that also carries the selfie panel (the canvas) is not hidden with the rest.
    const GameObject* panel = selfieUi.get();
    for (GameObject* h : {holder(FPSControls), holder(Map)}) {
        if (h && !(panel && panel->transform()->IsChildOf(h->transform()))) h->SetActive(!on);
    }
    Show(Hud.get(), !on);
    Show(selfieUi.get(), on);
}

void MPUIManager::TryRevive() {
    // The match has its own respawn: the wrapper pays nothing for this video here.
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedVideo(kReviveGift);
}

void MPUIManager::Restart() {
    if (ProgressManager* pm = ProgressManager::Instance()) pm->Invoke("Restart", kRestartDelay);
}

void MPUIManager::HighlightPowBtn(Image* btn, bool hl) {
    HudActions::Highlight(btn, hl);
    Show(slowMoTxt.get(), hl);
}

void MPUIManager::UpdatePowerBar(float t) {
    if (Image* bar = slowMoSlider.get()) bar->SetFillAmount(t / 100.f);
}

void MPUIManager::UpdateMissionCounter(const std::string& s) { SetText(timerTxt, s); }

void MPUIManager::CheckNearMiniGame() {
    const MPGameManager* gm = MPGameManager::Instance();
    if (!gm || gm->InTheCar) return;
    GameObject* near =
        HudActions::FirstWithin(MiniGames, kMiniGameReach, [gm](Vector3 p) { return gm->DistanceFromPlayer(p); });
    if (near) currentMiniGame = near;
    Show(PlayMG_Btn.get(), near && gm->wantedLevel <= 0);
}

void MPUIManager::StartMiniGame(bool start) {
    Show(currentMiniGame.get(), start);
    const MPGameManager* gm = MPGameManager::Instance();
    if (MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr) me->gameObject()->SetActive(!start);
    HideUI(start ? 0.f : 1.f);
    const MPAudioManager* sounds = MPAudioManager::Instance();
    if (AudioSource* day = sounds ? sounds->dayAmb.get() : nullptr) day->gameObject()->SetActive(!start);
}

void MPUIManager::HideUI(float alpha) {
    if (CanvasGroup* g = GetComponent<CanvasGroup>()) {
        g->alpha = alpha;
        g->interactable = alpha != 0.f;
    }
}

// The match director keeps no sleep scene: nothing happens.
void MPUIManager::GoToSleep() { Debug::Log("HUD: no sleep scene in a match"); }
