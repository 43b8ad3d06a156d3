#include "online/player/MPPlayerController.h"

#include <any>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkView.h"

void MPPlayerController::Awake() {
    NetworkView* view = gameObject()->GetComponent<NetworkView>();
    NetPlayer* owner = view ? view->Owner() : nullptr;
    if (!owner) return;
    gameObject()->SetName(owner->NickName());
    // The record points at this client's copy of its player; the avatar rig's object takes
    // this place once the body exists, and its root is this object either way.
    owner->TagObject = Ref<GameObject>(gameObject());
}

void MPPlayerController::InitializeGunToPlayer(const NetPlayer& player) {
    pendingGunActors.push_back(player.ActorNumber());
    Invoke(&MPPlayerController::InitGunNow, 2.f);
}

void MPPlayerController::InitGunNow() {
    if (pendingGunActors.empty()) return;
    p = pendingGunActors.front();
    pendingGunActors.pop_front();
    // Sending "SwitchWeaponRPC" with the gun in hand to actor p waits for the networked
    // player protocol and its shooter.
    Debug::LogF("Gun in hand goes to actor ", p);
}

MPPlayerController* MPPlayerController::Of(const NetPlayer& player) {
    const auto* ref = std::any_cast<Ref<GameObject>>(&player.TagObject);
    GameObject* attached = ref ? ref->get() : nullptr;
    if (!attached) return nullptr;  // no copy yet, or destroyed
    Transform* root = attached->transform()->root();
    return root ? root->gameObject()->GetComponent<MPPlayerController>() : nullptr;
}
