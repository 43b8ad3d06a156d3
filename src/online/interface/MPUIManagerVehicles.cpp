// The match HUD's vehicle controls: the car's pedals, nitro, jump, fire, camera, look back,
// reset and stunt mode, the hover car's height, and the helicopter's and plane's fire and rudder.

#include "online/interface/MPUIManager.h"

void MPUIManager::ShowNosButton(bool) {}
void MPUIManager::UpdateNos(float) {}
void MPUIManager::SetSLiderHeight(int, int) {}
void MPUIManager::OnHoverChanged() {}
void MPUIManager::MakeCarJump() {}
void MPUIManager::JumpFromCar() {}
void MPUIManager::CarShoot() {}
void MPUIManager::LookBack(bool) {}
void MPUIManager::ChangeCamAngle() {}
void MPUIManager::ShowCarReset() {}
void MPUIManager::ResetCar() {}
void MPUIManager::ShootFromPlane(bool) {}
void MPUIManager::ShootFromHelicopter(bool) {}
void MPUIManager::SetShootRockets(bool) {}
void MPUIManager::SetShootBulletsH(bool) {}
void MPUIManager::SetPlaneTurnerState(bool) {}
void MPUIManager::ActivateStuntMode() {}
void MPUIManager::UpdateSpeedometer(float) {}
void MPUIManager::UpdateScore(const std::string&, float) {}
