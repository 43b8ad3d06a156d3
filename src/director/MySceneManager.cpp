/*
 * Compares the player's position with each sub-scene's centre and radius, then loads or unloads by
 * name. The parallel lists share one index per sub-scene, and loadedScenes records which ones have
 * been asked for. ManageScenes books its own next run, so one call from Start keeps the checks
 * going.
 */
#include "director/MySceneManager.h"

#include <algorithm>

#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"

void MySceneManager::Declare(Declarations<MySceneManager>& d) {
    d.Method("ManageScenes", &MySceneManager::ManageScenes);
}

bool MySceneManager::IsLoaded(int i) const {
    return i < static_cast<int>(sceneNames.size()) && SceneManager::GetSceneByName(sceneNames[i]).isLoaded();
}

void MySceneManager::Load(int i) const {
    if (i >= static_cast<int>(sceneNames.size())) return;
    Debug::LogF("streaming in ", sceneNames[i]);
    SceneManager::LoadScene(sceneNames[i], LoadSceneMode::Additive);
}

// A missing centre counts as the world origin.
Vector3 MySceneManager::Centre(int i) const {
    const Transform* t = i < static_cast<int>(scenePositions.size()) ? scenePositions[i].get() : nullptr;
    return t ? t->position() : Vector3::zero;
}

void MySceneManager::ManageScenes() {
    GameManager* gm = GameManager::Instance();
    const bool skip = !gm || gm->IsSwitching || gm->busted;
    const PlayerController* player = gm ? gm->player.get() : nullptr;
    if (!skip && player) {
        const Vector3 p = player->transform()->position();
        for (int i = 0; i < static_cast<int>(distance.size()); ++i) {
            const Vector3 c = Centre(i);
            // The centre borrows the player's height: a player at (0, 50, 0) is 50 from a centre
            // at (30, 0, 40), not about 71.
            const float d = Vector3::Distance(p, Vector3(c.x, p.y, c.z));
            const bool listed = std::find(loadedScenes.begin(), loadedScenes.end(), i) != loadedScenes.end();
            if (d < static_cast<float>(distance[i]) && !listed) {
                // Listed before the load is requested, so later runs don't ask again while it is
                // still coming in.
                loadedScenes.push_back(i);
                if (!IsLoaded(i)) {
                    Load(i);
                    if (i == kIsland) IslandArrival();
                }
            } else if (d >= static_cast<float>(distance[i]) && IsLoaded(i)) {
                loadedScenes.erase(std::remove(loadedScenes.begin(), loadedScenes.end(), i), loadedScenes.end());
                Debug::LogF("streaming out ", sceneNames[i]);
                SceneManager::UnloadSceneAsync(sceneNames[i]);
                if (i == kIsland) IslandDeparture();
            }
        }
    }
    // Reached on skipped runs too, otherwise a switch or arrest would end the chain.
    Invoke(&MySceneManager::ManageScenes, gm && gm->InTheCar ? 0.1f : 1.f);
}

void MySceneManager::IslandArrival() {
    if (UIManager* hud = UIManager::Instance()) hud->SpawnIslandonMiniMap(true);
    GameManager* gm = GameManager::Instance();
    if (gm && gm->wantedLevel <= 4) gm->InvokeRepeating("CheckMBaseEntry", 1.f, 1.f);
    Debug::LogF("scene num: ", kIsland);
}

void MySceneManager::IslandDeparture() {
    if (UIManager* hud = UIManager::Instance()) hud->SpawnIslandonMiniMap(false);
    if (GameManager* gm = GameManager::Instance()) gm->CancelInvoke("CheckMBaseEntry");
}

// Loads each sub-scene whose radius holds pos, not just the nearest, and counts height. It leaves
// loadedScenes alone; a later ManageScenes run lists those near the player.
void MySceneManager::LoadClosestScene(Vector3 pos) {
    for (int i = 0; i < static_cast<int>(distance.size()); ++i) {
        if (Vector3::Distance(pos, Centre(i)) < static_cast<float>(distance[i]) && !IsLoaded(i)) Load(i);
    }
}

void MySceneManager::LoadSmallTown(float t) {
    if (!IsLoaded(kSmallTown)) Load(kSmallTown);
    // Cancelling first replaces the pending check instead of starting a second chain. For t
    // seconds no check can unload the town while the player is still far off.
    CancelInvoke(&MySceneManager::ManageScenes);
    Invoke(&MySceneManager::ManageScenes, t);
}
