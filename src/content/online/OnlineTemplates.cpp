#include "content/online/OnlineTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "online/match/LumoPlayerManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetworkTransformSync.h"
#include "platform/multiplayer/NetworkView.h"

namespace OnlineTemplates {

void Register() {
    static const Prefab* coordinator = Prefab::Register(LumoPlayerManager::kTemplate, [] {
        GameObject* go = GameObject::Create(LumoPlayerManager::kTemplate);
        go->AddComponent<NetworkView>();
        go->AddComponent<LumoPlayerManager>();
        return go;
    });
    // The networked player: this much of it carries its team and points its owner's
    // record at itself; the body, camera and guns come with it later.
    static const Prefab* player = Prefab::Register(MPPlayerController::kTemplate, [] {
        GameObject* go = GameObject::Create(MPPlayerController::kTemplate);
        go->AddComponent<NetworkView>();
        go->AddComponent<MPPlayerController>();
        go->AddComponent<NetworkTransformSync>();  // position and yaw, after the controller's stream
        return go;
    });
    static_cast<void>(coordinator);
    static_cast<void>(player);
}

}  // namespace OnlineTemplates
