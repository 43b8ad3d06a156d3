#include "content/menu/PlainMenu.h"

#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/ui/Button.h"

void PlainMenu::Start() {
    if (Loader* loader = Loader::Instance()) loader->IsLoading = false;
    if (Button* b = playButton.get()) b->onClick.AddListener([this] { Play(); });
    Debug::Log("Main menu ready");
    if (autoStart.get()) {
        autoStart = false;  // once per run, not on every return to the menu
        if (Button* b = playButton.get()) b->Press();
    }
}

void PlainMenu::Play() {
    ProgressManager* pm = ProgressManager::Instance();
    if (!pm) {
        Debug::LogError("PlainMenu: no ProgressManager; the boot scene did not run");
        return;
    }
    pm->selectedCharacter = 0;
    pm->OnlineMode = false;
    pm->LoadGameScene();
}
