#include "content/online/OnlineTemplates.h"

#include <utility>

#include "content/online/AmmoPickUp.h"
#include "content/online/MPPlayerTemplate.h"
#include "content/weapons/WeaponTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MPGrenade.h"
#include "online/player/MPPickUp.h"
#include "platform/multiplayer/NetworkPoseSync.h"
#include "platform/multiplayer/NetworkView.h"
#include "player/Rocket.h"

namespace OnlineTemplates {

void Register() {
    static const Prefab* coordinator = Prefab::Register(LumoPlayerManager::kTemplate, [] {
        GameObject* go = GameObject::Create(LumoPlayerManager::kTemplate);
        go->AddComponent<NetworkView>();
        go->AddComponent<LumoPlayerManager>();
        return go;
    });
    static_cast<void>(coordinator);
    // The launcher's rocket in a match: the single-player rocket's body and flight, made on
    // every client; its owner flies it and the copies follow its pose.
    static const Prefab* rocket = Prefab::Register(Rocket::kNetworkTemplate, [] {
        Rocket* r = WeaponTemplates::LauncherRocket(nullptr);
        GameObject* go = r->gameObject();
        go->AddComponent<NetworkView>();
        go->AddComponent<NetworkPoseSync>();
        go->SetActive(true);
        return go;
    });
    static_cast<void>(rocket);
    // The thrown grenade and boogie bomb: the thrower's copy bounces and rolls, the others
    // follow its pose. The first letter of the name tells the kind when it goes off.
    static const bool throwables = [] {
        for (const auto& [name, boogie] : {std::pair{MPGameManager::kGrenadeTemplate, false},
                                           std::pair{MPGameManager::kBoogieBombTemplate, true}}) {
            Prefab::Register(name, [name, boogie] {
                GameObject* go = WeaponTemplates::ThrownGrenade(name, boogie);
                go->AddComponent<NetworkView>();
                go->AddComponent<NetworkPoseSync>();
                go->AddComponent<MPGrenade>();
                return go;
            });
        }
        return true;
    }();
    static_cast<void>(throwables);
    // The ammunition pick-up the master drops where a player fell: a room object.
    static const Prefab* ammo = Prefab::Register(MPPickUp::kTemplate, [] { return AmmoPickUp::Build(); });
    static_cast<void>(ammo);
    MPPlayerTemplate::Register();
}

}  // namespace OnlineTemplates
