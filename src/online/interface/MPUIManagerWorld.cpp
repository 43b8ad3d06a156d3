// The match HUD's context buttons and their actions (F presses the first one shown), and
// the world panels it carries from the city's HUD: the phone, earned money, selfie,
// mini-games, game over and revive.

#include "online/interface/MPUIManager.h"

void MPUIManager::ShowMoneyButton(bool) {}
void MPUIManager::ShowWeaponBuyButton(bool, bool) {}
void MPUIManager::ShowAmmoBuyButton(bool) {}
void MPUIManager::ShowGrabButton(bool) {}
void MPUIManager::ShowDoorButton(bool) {}
void MPUIManager::ShowInteractButton(bool) {}
void MPUIManager::ShowDriveButton(bool) {}
void MPUIManager::EnterExitCar() {}
void MPUIManager::CollectMoney() {}
void MPUIManager::BuyTryWeapon(bool) {}
void MPUIManager::BuyAmmo() {}
void MPUIManager::GrabStuff() {}
void MPUIManager::Interact() {}
void MPUIManager::OpenDoor() {}
void MPUIManager::BuyProperty() {}
void MPUIManager::SaveGame() {}

void MPUIManager::ShowMobile(bool) {}
void MPUIManager::DigitalButtonSound() {}
void MPUIManager::GameOver(bool) {}
void MPUIManager::ShowEarnedText(int) {}
void MPUIManager::ResetRewardText() {}
void MPUIManager::UpdateMoneyText(int, bool) {}
void MPUIManager::EnableSelfieUI(bool) {}
void MPUIManager::TryRevive() {}
void MPUIManager::Restart() {}
void MPUIManager::HighlightPowBtn(Image*, bool) {}
void MPUIManager::UpdatePowerBar(float) {}
void MPUIManager::UpdateMissionCounter(const std::string&) {}
void MPUIManager::CheckNearMiniGame() {}
void MPUIManager::StartMiniGame(bool) {}
void MPUIManager::HideUI(float) {}
void MPUIManager::GoToSleep() {}
