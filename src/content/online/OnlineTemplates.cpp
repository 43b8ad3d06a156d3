#include "content/online/OnlineTemplates.h"

#include "content/online/MPPlayerTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "online/match/LumoPlayerManager.h"
#include "platform/multiplayer/NetworkView.h"

namespace OnlineTemplates {

void Register() {
    static const Prefab* coordinator = Prefab::Register(LumoPlayerManager::kTemplate, [] {
        GameObject* go = GameObject::Create(LumoPlayerManager::kTemplate);
        go->AddComponent<NetworkView>();
        go->AddComponent<LumoPlayerManager>();
        return go;
    });
    static_cast<void>(coordinator);
    MPPlayerTemplate::Register();
}

}  // namespace OnlineTemplates
