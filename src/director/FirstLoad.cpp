/*
 * Clears the loading flag once and counts starts on the shared GameManager.
 */
#include "director/FirstLoad.h"

#include "director/GameManager.h"
#include "director/Loader.h"
#include "engine/app/Debug.h"

void FirstLoad::Start() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Debug::LogError("FirstLoad: no GameManager in the world scene");
        return;
    }
    if (gm->firstLoad == 0) {
        if (Loader* loader = Loader::Instance()) loader->IsLoading = false;
    }
    // Raised after the test, so only the start that finds 0 clears the flag.
    ++gm->firstLoad;
}
