// The networked player's damage: hits sent to the victim's copies, health taken on his own
// copy, regeneration after a pause, death (the kill reported to the killer, the death shown
// on every client by a ragdoll and a kill-feed row), kill confirmation with the streak and
// its badges, first blood, and the ragdoll of a player thrown out of a vehicle.
//
// Sections: sending damage; taking damage (every copy, the owner's, the death);
// regeneration and small calls; kill confirmation and badges; the death shown everywhere;
// thrown out of a vehicle.

#include <algorithm>
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/UI_DamageIndicator.h"
#include "online/interface/UI_EnemyDirection.h"
#include "online/match/LumoManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/RemoteCalls.h"
#include "player/Look.h"

namespace {
constexpr float kFullHealth = 100.f;
constexpr float kHealBelow = 98.f, kHealStep = 5.f;
constexpr int kSlapGun = 0;
constexpr int kStreakShown = 3;       // from this streak on the HUD shows the number, "KS" is written
constexpr float kJumpOutLift = 0.5f;  // m above the seat a jump-out starts
constexpr float kJumpOutAhead = 1.f;  // m ahead of it
constexpr float kRagdollBelow = 1.f;  // the vehicle ragdoll starts this far below the player
constexpr float kStandUpAfter = 2.f;  // s before the director tries to stand him up

std::int32_t I(int v) { return static_cast<std::int32_t>(v); }
bool IsGunId(std::int32_t gunId) { return gunId >= 0 && gunId < MPPlayerController::kGunCount; }
bool TeamMatch() {
    const LumoManager* lumo = LumoManager::Instance();
    return lumo && lumo->selected_game_mode == LumoManager::kTeamDeathMatch;
}

// The player controller whose view on this client is `viewId`, or null (no such view, or
// the view is not a player's).
MPPlayerController* ControllerOfView(std::int32_t viewId) {
    std::shared_ptr<NetView> v = NetworkClient::Get().FindView(viewId);
    const auto* go = v ? std::any_cast<Ref<GameObject>>(&v->component) : nullptr;
    GameObject* obj = go ? go->get() : nullptr;
    return obj ? obj->GetComponent<MPPlayerController>() : nullptr;
}

// A player's controller as his player record points at it (the copy on this client), else
// `fallback`.
MPPlayerController* RecordedController(MPPlayerController* fallback) {
    NetworkView* v = fallback ? fallback->networkView() : nullptr;
    const NetPlayer* owner = v ? v->Owner() : nullptr;
    MPPlayerController* c = owner ? MPPlayerController::Of(*owner) : nullptr;
    return c ? c : fallback;
}

// One of the bank's clips, once on its shared source.
void PlayOnce(MPAudioManager::Clip MPAudioManager::*clip) {
    if (MPAudioManager* bank = MPAudioManager::Instance()) bank->PlayGlobalAudio(bank->*clip);
}
}  // namespace

// ---- sending damage ------------------------------------------------------------------------

void MPPlayerController::SendDamageToEnemy(NetworkView* enemyPv, int damage_, Vector3 hitPos_, int gunId_,
                                           bool headShot_) {
    NetworkView* mine = SendingView("damage");
    if (!mine) return;
    if (!enemyPv) {
        Debug::LogError("player: damage not sent, the victim has no network view");
        return;
    }
    // Spawn protection is held by the attackers: this client's copy of him says so.
    const MPPlayerController* victim = enemyPv->gameObject()->GetComponent<MPPlayerController>();
    if (victim && victim->IsInvincible) return;
    const MPGameManager* gm = MPGameManager::Instance();
    if (!gm || !gm->gameStarted) return;
    if (TeamMatch()) {
        const NetPlayer* owner = enemyPv->Owner();
        const MPPlayerController* recorded = owner ? MPPlayerController::Of(*owner) : nullptr;
        if (recorded && recorded->myteamId == gm->localTeam_Id) return;  // a team-mate
    }
    enemyPv->RPC("TakeDmgMP", RpcTarget::All, {I(damage_), mine->ViewID(), hitPos_, I(gunId_), headShot_});
    const MPUIManager* ui = MPUIManager::Instance();
    if (UI_DamageIndicator* dealt = ui ? ui->damageUI.get() : nullptr) dealt->ShowDealtDamageInUI(damage_, hitPos_);
}

void MPPlayerController::TakeDamageFromExplosion(int damage_, int gunId) {
    if (!IsAlive) return;
    // One's own blast: one's own view as the attacker, where one stands, never a head shot.
    if (NetworkView* v = SendingView("explosion damage")) {
        v->RPC("TakeDmgMP", RpcTarget::All, {I(damage_), v->ViewID(), transform()->position(), I(gunId), false});
    }
}

// ---- taking damage -------------------------------------------------------------------------

void MPPlayerController::TakeDmgMP(std::int32_t damage, std::int32_t attackerViewId, Vector3 hitPos,
                                   std::int32_t gunId, bool headShot, const RpcInfo& info) {
    Debug::LogF("damage ", damage, " to ", Nick(), " from view ", attackerViewId, " (actor ",
                info.sender ? info.sender->ActorNumber() : 0, ") gun ", gunId, headShot ? " head shot" : "", " at ",
                hitPos.x, " ", hitPos.y, " ", hitPos.z);
    const MPGameManager* gm = MPGameManager::Instance();
    if (!IsAlive || (gm && gm->gameEnded)) return;
    // The room server refuses such ids; one that still arrives indexes nothing here.
    if (!IsGunId(gunId)) {
        Debug::LogErrorF("player: damage to ", Nick(), " with no gun ", gunId, " ignored");
        return;
    }
    if (!IsMine()) {
        if (MPFxManager* fx = MPFxManager::Instance()) fx->PlayBloodPs(hitPos);
        if (Animator* body = avatarAnim.get()) body->SetTrigger("Hit");
        if (health < 0.f) HideOnMap();
        return;
    }
    regenHealth = false;
    health -= static_cast<float>(damage);
    CancelInvoke(&MPPlayerController::EnableHealthRegen);
    Invoke(&MPPlayerController::EnableHealthRegen, kRegenDelay);
    if (MPUIManager* ui = MPUIManager::Instance()) ui->UpdateHealthBar(health, damage);

    MPPlayerController* attacker = ControllerOfView(attackerViewId);
    if (!attacker) {
        // He left: the hit still counts, and a fatal one is a death nobody is credited with.
        Debug::LogError("Recieved Damage but SENDER is NULL");
        if (health <= kDeadHealth) Die(nullptr, gunId, headShot, info);
    } else {
        attacker->ShowAvatarDirection();
        if (health <= kDeadHealth) Die(attacker, gunId, headShot, info);
    }
    if (gunId == kSlapGun) PlayOnce(&MPAudioManager::slap);
}

void MPPlayerController::Die(MPPlayerController* attacker, std::int32_t gunId, bool headShot, const RpcInfo& info) {
    IsAlive = false;
    // The others see the driver's body in the seat and can shoot it there.
    if (MPGameManager* gm = MPGameManager::Instance()) gm->LeaveRide();
    NetworkView* mine = networkView();
    const std::int32_t ownViewId = mine ? mine->ViewID() : 0;
    // Nobody is told of a death by one's own hand or by someone who has left.
    const bool byOther = attacker && attacker != this && info.sender;
    if (byOther) {
        if (NetworkView* view = attacker->networkView()) view->RPC("ConfirmKill", *info.sender, {headShot});
        myKillerId = info.sender->ActorNumber();
    }
    killStreak = 0;
    ++l_ds;
    NetworkClient& net = NetworkClient::Get();
    net.LocalPlayer().SetCustomProperties({{"Deaths", I(l_ds)}, {"KS", std::int32_t{0}}});
    // With the attacker gone the feed names the victim's own view, as for his own blast.
    const NetworkView* theirs = attacker ? attacker->networkView() : nullptr;
    const std::int32_t killerView = theirs ? theirs->ViewID() : ownViewId;
    if (mine) {
        mine->RPC("ShowKillFeed", RpcTarget::All, {killerView, net.NickName(), gunId});
        mine->RPC("SpawnAmmo", RpcTarget::MasterClient, {transform()->position()});
    } else {
        Debug::LogError("player: death not told to the others, the player is not networked");
    }
    MPUIManager* ui = MPUIManager::Instance();
    if (ui) ui->UpdateHealthBar(health, 0);
    const std::string killerName = info.sender ? info.sender->NickName() : net.NickName();
    SetUpSpectating(attacker, killerName);
    if (ui) {
        ui->ShowRespawnMenu();
        ui->ShowDeadUI(killerName, gunId);
    }
    if (Look* l = look.get()) l->gameObject()->SetActive(false);
    QuitDancing();
}

// ---- regeneration and small calls ------------------------------------------------------------

void MPPlayerController::RegenerateHealth(float dt) {
    // The last step may pass 100 a little; nothing clamps it.
    if (!regenHealth || health >= kFullHealth) return;
    health += dt * kRegenPerSecond;
    if (MPUIManager* ui = MPUIManager::Instance()) ui->UpdateHealthBar(health, 0);
}

void MPPlayerController::EnableHealthRegen() { regenHealth = true; }

void MPPlayerController::HideRagdoll() {
    if (myRagdoll) myRagdoll->SetActive(false);
}

void MPPlayerController::ShowAvatarDirection() {
    MPUIManager* ui = MPUIManager::Instance();
    UI_EnemyDirection* arrow = ui ? ui->GetEnemyDirectionMarker() : nullptr;
    if (!arrow) return;  // every arrow is in use
    arrow->target = transform()->position();
    arrow->gameObject()->SetActive(true);
}

void MPPlayerController::Heal() {
    if (health >= kHealBelow) return;
    health += kHealStep;
    if (!IsMine()) return;
    if (MPUIManager* ui = MPUIManager::Instance()) ui->UpdateHealthBar(health, 0);
}

void MPPlayerController::TakeFallDamage(float) {}

// ---- kill confirmation and badges -------------------------------------------------------------

std::vector<int> MPPlayerController::KillBadges(int streak, bool firstBlood, bool revenge, bool headShot,
                                                int draw) {
    std::vector<int> badges;
    if (firstBlood) badges.push_back(kFirstBloodBadge);
    switch (streak) {
        case 1:
            if (revenge) badges.push_back(kRevengeBadge);
            break;
        case 2: badges.push_back(3); break;
        case 3: badges.push_back(4); break;
        case 4:
        case 5: badges.push_back(5); break;
        case 6: badges.push_back(6); break;
        default:
            if (streak >= 7) badges.push_back(draw);
            break;
    }
    if (headShot) badges.push_back(kHeadShotBadge);
    if (streak >= kStreakShown) badges.push_back(kStreakBadge);
    return badges;
}

void MPPlayerController::ConfirmKill(bool headShot, const RpcInfo& info) {
    Debug::LogF("kill confirmed for ", Nick(), headShot ? " (head shot)" : "");
    if (!info.sender) {
        Debug::LogError("Recieved Kill Confirmation but SENDER is NULL");
        return;
    }
    NetworkClient& net = NetworkClient::Get();
    ++l_ks;
    net.LocalPlayer().SetCustomProperties({{"Kills", I(l_ks)}});
    ++killStreak;
    PlayOnce(&MPAudioManager::badgeSound);
    PlayOnce(&MPAudioManager::Dun);
    MPUIManager* ui = MPUIManager::Instance();
    if (ui) ui->ShowKillUI(info.sender->NickName());

    MPGameManager* gm = MPGameManager::Instance();
    const bool firstBlood = gm && gm->noKillsYet;
    if (firstBlood) {
        gm->noKillsYet = false;
        if (NetworkView* v = SendingView("first blood")) v->RPC("FirstBloodClaimed", RpcTarget::OthersBuffered);
    }
    const bool revenge = info.sender->ActorNumber() == myKillerId;
    // Drawn only when the streak needs it, so the draws of a seeded run stay in step.
    const int draw = killStreak >= 7 ? Random::Range(5, 7) : 0;
    const std::vector<int> badges = KillBadges(killStreak, firstBlood, revenge, headShot, draw);
    if (killStreak >= kStreakShown) net.LocalPlayer().SetCustomProperties({{"KS", I(killStreak)}});
    if (!ui) return;
    ui->badgesToShow.insert(ui->badgesToShow.end(), badges.begin(), badges.end());
    ui->currentStreak = killStreak;
    if (!badges.empty()) ui->ShowKillBadge();
}

void MPPlayerController::FirstBloodClaimed() {
    Debug::LogF("first blood claimed by ", Nick());
    if (MPGameManager* gm = MPGameManager::Instance()) gm->noKillsYet = false;
}

// ---- the death shown everywhere ---------------------------------------------------------------

void MPPlayerController::ShowKillFeed(std::int32_t attackerViewId, std::string victimNickname, std::int32_t gunId) {
    Debug::LogF("kill feed: ", victimNickname, " killed by view ", attackerViewId, " with gun ", gunId);
    MPPlayerController* killer = ControllerOfView(attackerViewId);
    if (!killer) {
        Debug::LogError("Recieved Kill Feed but killer is NULL");
        return;
    }
    ShowDeathRagdoll();
    MPGameManager* gm = MPGameManager::Instance();
    const std::string killerName = killer->Nick();
    bool killerIsMate = false;
    if (TeamMatch() && gm) {
        const int killerTeam = RecordedController(killer)->myteamId;
        killerIsMate = killerTeam == gm->localTeam_Id;
        Debug::LogF("Killer team : ", killerTeam, "my team ", gm->localTeam_Id, "TM ", killerIsMate ? "True" : "False");
        // One's own blast (or a death with the killer gone) scores nothing.
        if (victimNickname != killerName && (killerTeam == 1 || killerTeam == 2)) {
            ++(killerTeam == 1 ? gm->score_team_1 : gm->score_team_2);
            if (MPUIManager* ui = MPUIManager::Instance()) ui->UpdateTDMScore();
            if (LumoManager* lumo = LumoManager::Instance(); lumo && NetworkClient::Get().IsMasterClient()) {
                lumo->SetTDMScores();
            }
            gm->CheckTDMWinner();
        }
    }
    if (!IsGunId(gunId)) {
        Debug::LogErrorF("player: kill feed row of ", victimNickname, " with no gun ", gunId, " not shown");
        return;
    }
    if (MPUIManager* ui = MPUIManager::Instance()) ui->ShowKillFeed(killerName, victimNickname, gunId, killerIsMate);
}

void MPPlayerController::ShowDeathRagdoll() {
    if (Transform* body = avatar.get()) body->gameObject()->SetActive(false);
    GameObject* rag = myRagdoll.get();
    if (!rag) {
        Debug::LogErrorF("player: ", Nick(), " has no death ragdoll");
        return;
    }
    Transform* r = rag->transform();
    r->SetPosition(transform()->position());
    r->SetEulerAngles(transform()->eulerAngles());
    rag->SetActive(true);
    if (r->childCount() > 0) {
        AudioSource* voice = r->GetChild(0)->gameObject()->GetComponent<AudioSource>();
        const MPAudioManager* bank = MPAudioManager::Instance();
        if (voice && bank) {
            if (MPAudioManager::Clip scream = bank->GetRandomScream()) voice->PlayOneShot(scream);
        }
    }
    // The ragdoll falls from the pose the body had; what it kept of its last fall goes.
    const std::size_t n = std::min(bodies.size(), ragBodies.size());
    for (std::size_t i = 0; i < n; ++i) {
        Transform* from = bodies[i].get();
        Transform* to = ragBodies[i].get();
        if (!from || !to) continue;
        to->SetLocalPosition(from->localPosition());
        to->SetLocalRotation(from->localRotation());
        if (Rigidbody* b = to->GetComponent<Rigidbody>()) {
            b->SetVelocity(Vector3::zero);
            b->SetAngularVelocity(Vector3::zero);
        }
    }
    // A death soon after the last one keeps its own ragdoll the full time.
    CancelInvoke(&MPPlayerController::HideRagdoll);
    Invoke(&MPPlayerController::HideRagdoll, kRagdollSeconds);
    const MPGameManager* gm = MPGameManager::Instance();
    Transform* first = ragBodies.empty() ? nullptr : ragBodies.front().get();
    Rigidbody* push = first ? first->GetComponent<Rigidbody>() : nullptr;
    if (push && gm) push->AddForce(transform()->forward() * gm->ragForce, ForceMode::Impulse);
}

// ---- thrown out of a vehicle ------------------------------------------------------------------

void MPPlayerController::SpawnRagdoll(Vector3 force, bool jumpFromCar) {
    const MPGameManager* gm = MPGameManager::Instance();
    if (gm && gm->IsSwitching) return;
    Transform* t = transform();
    if (jumpFromCar) {
        const float side = gm ? gm->carExitDist : 0.f;
        t->SetPosition(t->position() + t->right() * side + t->up() * kJumpOutLift + t->forward() * kJumpOutAhead);
    }
    if (Transform* rag = PlayerRagdoll.get()) {
        // It hangs under the player object in the template: it must stay on while he is off.
        if (rag->parent()) rag->SetParent(nullptr);
        rag->SetPosition(t->position() + Vector3::down * kRagdollBelow);
        gameObject()->SetActive(false);
        rag->gameObject()->SetActive(true);
    } else {
        Debug::LogErrorF("player: ", Nick(), " has no vehicle ragdoll");
        gameObject()->SetActive(false);
    }
    if (Rigidbody* root = PlayerRoot.get()) root->SetVelocity(force);
    if (MPUIManager* ui = MPUIManager::Instance()) {
        if (GameObject* drive = ui->driveButton.get()) drive->SetActive(false);
        GameObject* dot = ui->ch_dot.get();
        if (Transform* group = dot ? dot->transform()->parent() : nullptr) group->gameObject()->SetActive(false);
    }
    if (health <= 0.f) return;
    if (MPGameManager* gm = MPGameManager::Instance()) gm->Invoke("TryStandUp", kStandUpAfter);
    if (MPAudioManager* bank = MPAudioManager::Instance(); bank && !bank->manScream.empty()) {
        bank->PlayGlobalAudio(bank->manScream.front());
    }
}
