// The match director's vehicles: getting into and out of cars, the helicopter and the plane,
// jumping out as a ragdoll, stunt mode, and the body following the vehicle it sits in.

#include "online/match/MPGameManager.h"

void MPGameManager::EnterOrExitCar() {}
void MPGameManager::EnterExitHeli() {}
void MPGameManager::EnterExitPlane() {}
void MPGameManager::EnterCar() {}
void MPGameManager::ExitCar() {}
void MPGameManager::EnterHeli() {}
void MPGameManager::ExitHeli() {}
void MPGameManager::EnterPlane() {}
void MPGameManager::ExitPlane() {}
void MPGameManager::JumpFromVehicle() {}
void MPGameManager::EnableCarScripts(bool) {}
void MPGameManager::SetHoverHeight(float) {}
bool MPGameManager::ActivateStunts() { return false; }
void MPGameManager::SpawnTaxiRiders() {}
void MPGameManager::Lookback(bool) {}
void MPGameManager::FixedUpdate() {}
