#include "online/match/MPGameManager.h"

// The match director's explosive services: throws and their fuses, the rocket's impact, the
// blast (damage sent to each victim's owner, the local player's own, pushes, cars, the police
// helicopter, fences and trees), the breakables' return and the snowball ring.

void MPGameManager::SpawnGrenade(Transform*, Vector3, float, int) {}
void MPGameManager::ExplodeOldestGrenade() {}
void MPGameManager::NetworkExplosion(Vector3, GameObject*) {}
void MPGameManager::MakeExplosion(Vector3, float, float, bool, int) {}
void MPGameManager::BreakFence(Transform*) {}
void MPGameManager::BreakTree(Transform*) {}
void MPGameManager::EnableLastFence() {}
GameObject* MPGameManager::GetSnowBall() { return nullptr; }
