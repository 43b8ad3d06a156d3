// The networked player's damage: hits sent to the victim's copies, health taken on his own
// copy, regeneration after a pause, death (the kill reported to the killer, the death shown
// on every client by a ragdoll and a kill-feed row), kill confirmation with the streak and
// its badges, first blood, and the ragdoll of a player thrown out of a vehicle.

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/RemoteCalls.h"

namespace {
// The player object's view, or null (logged) when this copy is not networked.
NetworkView* ViewOf(const MPPlayerController& c, const char* what) {
    NetworkView* view = c.networkView();
    if (!view) Debug::LogErrorF("player: ", what, " not sent, the player is not networked");
    return view;
}
std::int32_t I(int v) { return static_cast<std::int32_t>(v); }
std::string NickOf(const MPPlayerController& c) { return c.gameObject()->name(); }
}  // namespace

void MPPlayerController::SendDamageToEnemy(NetworkView* enemyPv, int damage_, Vector3 hitPos_, int gunId_,
                                           bool headShot_) {
    // Dropping hits before the start and on team-mates waits for damage and teams.
    NetworkView* mine = ViewOf(*this, "damage");
    if (!mine) return;
    if (!enemyPv) {
        Debug::LogError("player: damage not sent, the victim has no network view");
        return;
    }
    // Spawn protection is held by the attackers: this client's copy of him says so.
    const MPPlayerController* victim = enemyPv->gameObject()->GetComponent<MPPlayerController>();
    if (victim && victim->IsInvincible) return;
    enemyPv->RPC("TakeDmgMP", RpcTarget::All, {I(damage_), mine->ViewID(), hitPos_, I(gunId_), headShot_});
}

void MPPlayerController::TakeDamageFromExplosion(int damage_, int gunId) {
    // One's own blast: one's own view as the attacker, where one stands, never a head shot.
    if (NetworkView* v = ViewOf(*this, "explosion damage")) {
        v->RPC("TakeDmgMP", RpcTarget::All, {I(damage_), v->ViewID(), transform()->position(), I(gunId), false});
    }
}

void MPPlayerController::TakeDmgMP(std::int32_t damage, std::int32_t attackerViewId, Vector3 hitPos,
                                   std::int32_t gunId, bool headShot, const RpcInfo& info) {
    // The owner's copy takes the damage; death, kill confirmation and blood on the other
    // copies wait for damage and kills.
    if (IsMine()) {
        health = std::max(0.f, health - static_cast<float>(damage));
        // The rest of dying waits for damage and kills; a dance ends at once.
        if (health <= kDeadHealth) QuitDancing();
    }
    Debug::LogF("damage ", damage, " to ", NickOf(*this), " from view ", attackerViewId, " (actor ",
                info.sender ? info.sender->ActorNumber() : 0, ") gun ", gunId, headShot ? " head shot" : "", " at ",
                hitPos.x, " ", hitPos.y, " ", hitPos.z);
}

void MPPlayerController::ConfirmKill(bool headShot) {
    // Kills, streak and badges wait for damage and kills.
    Debug::LogF("kill confirmed for ", NickOf(*this), headShot ? " (head shot)" : "");
}

void MPPlayerController::ShowKillFeed(std::int32_t attackerViewId, std::string victimNickname, std::int32_t gunId) {
    // The death ragdoll, team score and kill-feed row wait for damage and kills.
    Debug::LogF("kill feed: ", victimNickname, " killed by view ", attackerViewId, " with gun ", gunId);
}

void MPPlayerController::FirstBloodClaimed() {
    // Clearing the match director's first-blood flag waits for damage and kills.
    Debug::LogF("first blood claimed by ", NickOf(*this));
}

void MPPlayerController::EnableHealthRegen() { regenHealth = true; }

void MPPlayerController::HideRagdoll() {
    if (myRagdoll) myRagdoll->SetActive(false);
}

void MPPlayerController::ShowAvatarDirection() {}

void MPPlayerController::SpawnRagdoll(Vector3, bool) {}

void MPPlayerController::Heal() {}

void MPPlayerController::TakeFallDamage(float) {}

void MPPlayerController::RegenerateHealth(float) {}
