// The match HUD's death screens: the respawn panel with its three-second countdown (the
// button locked until it runs out), the respawn itself, and the team switch of a private
// room before the round, which flips every other player's side as the local player sees it.

#include <string>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"

namespace {
constexpr float kTick = 1.f;  // seconds between the countdown's steps
constexpr int kRespawnButton = 0;

MPPlayerController* LocalPlayer() {
    const MPGameManager* gm = MPGameManager::Instance();
    return gm ? gm->playerAvatar.get() : nullptr;
}
}  // namespace

Button* MPUIManager::RespawnButton() const {
    const GameObject* panel = respawnMenu.get();
    if (!panel || panel->transform()->childCount() <= kRespawnButton) return nullptr;
    return panel->transform()->GetChild(kRespawnButton)->gameObject()->GetComponent<Button>();
}

void MPUIManager::ShowRespawnMenu() {
    if (settingIsOpen) return;  // the editor's closing opens it
    // Opened again while counting (the editor closed while dead): one countdown, from 3.
    CancelInvoke(&MPUIManager::RespawnCountdown);
    respawnTimer = kRespawnSeconds;
    ShowFpsUI(false);
    Invoke(&MPUIManager::RespawnCountdown, kTick);
    if (GameObject* panel = respawnMenu.get()) panel->SetActive(true);
    if (Button* b = RespawnButton()) b->interactable = false;
    if (Text* t = respawnText.get()) t->SetText("Respawn in " + std::to_string(respawnTimer));
}

void MPUIManager::RespawnCountdown() {
    --respawnTimer;
    if (respawnTimer <= 0) {
        if (Text* t = respawnText.get()) t->SetText("Respawn Now");
        if (Button* b = RespawnButton()) b->interactable = true;
        return;
    }
    if (Text* t = respawnText.get()) t->SetText("Respawn in " + std::to_string(respawnTimer));
    Invoke(&MPUIManager::RespawnCountdown, kTick);
}

void MPUIManager::RespawnNow() {
    // Closing the panel and giving back the controls, health and guns are the player's.
    if (MPPlayerController* me = LocalPlayer()) me->Respawn();
}

void MPUIManager::Switchteam() {
    MPGameManager* gm = MPGameManager::Instance();
    MPPlayerController* me = LocalPlayer();
    if (!gm || !me) {
        Debug::LogError("MPUIManager: no local player to switch teams");
        return;
    }
    me->SwitchTeam(gm->localTeam_Id == 1 ? 2 : 1);
    for (NetPlayer* p : NetworkClient::Get().PlayerListOthers()) {
        // A newcomer since the last switch has no entry yet: his side comes with his team.
        if (auto it = playerColors.find(p->ActorNumber()); it != playerColors.end()) it->second = !it->second;
        // A player whose object has not arrived (or has gone) has no copy to recolour.
        if (MPPlayerController* other = MPPlayerController::Of(*p)) other->UpdateTeamInfo();
    }
    if (LumoPlayerManager* board = gm->playerManager.get()) board->DisplayRanking();
}
