// The match director's small services to the HUD, the networked gun and the networked
// player: distance to the player, grabbing, standing up after a ragdoll, scaring pedestrians
// with the running cue, and the world marker.

#include "online/match/MPGameManager.h"

float MPGameManager::DistanceFromPlayer(Vector3) const { return 0.f; }
void MPGameManager::GrabIt(bool) {}
void MPGameManager::TryStandUp() {}
void MPGameManager::StandUp() {}
void MPGameManager::ScarePeople(Vector3, bool) {}
void MPGameManager::AllowRunMusic() { CanPlayRunMusic = true; }
void MPGameManager::ActivateMarker(bool) {}
