#include "director/GameManager.h"

#include "director/ProgressManager.h"
#include "engine/app/Debug.h"

void GameManager::Awake() { Instance = Ref<GameManager>(this); }

void GameManager::Start() {
    if (ProgressManager* pm = ProgressManager::Instance.get().get()) pm->InitScene();
    Debug::Log("World scene started");
}

void GameManager::OnDestroy() {
    if (Instance.get().get() == this) Instance = Ref<GameManager>();
}
