/*
 * Registers two scenes that spawn a stager and at once load the world, where the stager does its
 * work.
 */
#include "content/previews/PropsPreview.h"

#include "content/previews/PropsStager.h"
#include "content/world/WorldScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace PropsPreview {
namespace {

void Build(bool sleep) {
    GameObject* go = GameObject::Create(sleep ? "Sleep Stager" : "Zombie Mode Stager");
    go->AddComponent<PropsStager>([sleep](PropsStager& s) { s.sleep = sleep; });
    // Has to come before the load, which would otherwise destroy the stager with its scene.
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kZombieModeIndex, kZombieModeName, [] { Build(false); });
    SceneManager::RegisterScene(kSleepIndex, kSleepName, [] { Build(true); });
}

}  // namespace PropsPreview
