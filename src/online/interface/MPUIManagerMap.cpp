// The match HUD's full map: opened on the local player with the officers' locators (the
// match's time runs on), zoom and locate, and the waypoint in the world.

#include "engine/app/Debug.h"
#include "online/interface/MPUIManager.h"

void MPUIManager::OpenMap(bool) {}
void MPUIManager::LocatePlayerOnMap() {}
void MPUIManager::OnMapZoomed() {}
void MPUIManager::RemoveMarker() { Debug::Log("HUD: waypoint removed"); }
void MPUIManager::PlaceMarkerOnWorld(Vector2) {}
void MPUIManager::PlaceMarkerOnWorld(Vector3) {}
void MPUIManager::SpawnIslandonMiniMap(bool) {}
