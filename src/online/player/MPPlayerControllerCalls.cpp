// The networked player's wire protocol: the table of its remote calls (who sends each, on
// which view, to whom, buffered or not, and the limits of its arguments), the senders the
// rest of the game calls on the owner's copy, the handlers on the copies a call reaches, and
// the five-value state stream.
//
// Sections: the call table; the state stream; senders; handlers.
//
// Some handlers only log for now: what each of those does to the body, the HUD or the match
// belongs to the components named beside it, which fill them in.

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/QuoteList.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/AvatarWeaponFx.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetStream.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/RemoteCalls.h"
#include "platform/multiplayer/TransformSync.h"
#include "player/Look.h"
#include "shared/MatchCatalogue.h"

// ---- the call table ----------------------------------------------------------------------

namespace {
using MatchCatalogue::kGunCount;

ArgRule Range(std::size_t index, std::int32_t min, std::int32_t max) {
    return ArgRule{index, min, max, ArgCheck::None};
}
ArgRule Gun(std::size_t index) { return Range(index, 0, kGunCount - 1); }
ArgRule Team(std::size_t index) { return Range(index, 1, MatchCatalogue::kTeamCount); }
ArgRule Check(std::size_t index, ArgCheck check) { return ArgRule{index, std::nullopt, std::nullopt, check}; }

// Sent on the sender's own player object.
RemoteRules Own(std::vector<RpcTarget> targets, std::vector<ArgRule> args = {}) {
    RemoteRules r;
    r.targets = std::move(targets);
    r.args = std::move(args);
    return r;
}
// Sent on another player's object, and delivered only to that object's owner.
RemoteRules ToOwnerOf(bool fromMasterOnly) {
    RemoteRules r;
    r.targets = {RpcTarget::Player};
    r.ownView = false;
    r.masterOnly = fromMasterOnly;
    r.toViewOwner = true;
    return r;
}

std::vector<ArgRule> CostumeRules() {
    std::vector<ArgRule> rules;
    for (std::size_t i = 0; i < MatchCatalogue::kCostumeCounts.size(); ++i) {
        rules.push_back(Range(i, 0, MatchCatalogue::kCostumeCounts[i] - 1));
    }
    return rules;
}

constexpr RpcTarget kOthers = RpcTarget::Others;

// The player object's state stream: the transform sync's position and yaw (four floats)
// beside the controller's five; the room server takes nothing else on it.
const bool kStreamRow = (CallSchema::RegisterGameStream(
                             {MPPlayerController::kTemplate,
                              MPPlayerController::kStreamFloats + TransformSync::kFloats}),
                         true);
}  // namespace

void MPPlayerController::Declare(Declarations<MPPlayerController>& d) {
    static_cast<void>(kStreamRow);
    using M = MPPlayerController;
    const std::int32_t kWordMax = MatchCatalogue::kQuoteWords - 1;

    d.Remote("ShowMyCostume", &M::ShowMyCostume, Own({RpcTarget::OthersBuffered}, CostumeRules()));
    d.Remote("SetMyQuote", &M::SetMyQuote,
             Own({RpcTarget::AllBuffered}, {Range(0, 0, kWordMax), Range(1, 0, kWordMax), Range(2, 0, kWordMax)}));
    d.Remote("GetTeamFromMaster", &M::GetTeamFromMaster, Own({RpcTarget::MasterClient}));
    {
        RemoteRules r = ToOwnerOf(true);  // the master's answer to the requester alone
        r.args = {Team(0)};
        d.Remote("JoinTeam_RPC", &M::JoinTeam_RPC, r);
    }
    d.Remote("RPC_UpdateTeamInfo", &M::RPC_UpdateTeamInfo, Own({RpcTarget::OthersBuffered}, {Team(0)}));
    d.Remote("Jump", &M::Jump, Own({kOthers}));
    d.Remote("CrouchAvatar", &M::CrouchAvatar, Own({kOthers}));
    d.Remote("ProneAvatar", &M::ProneAvatar, Own({kOthers}));
    d.Remote("StandAvatar", &M::StandAvatar, Own({kOthers}));
    d.Remote("AimStateRPC", &M::AimStateRPC, Own({kOthers}));
    // To the others on a switch; to one newcomer when he is handed the gun in hand.
    d.Remote("SwitchWeaponRPC", &M::SwitchWeaponRPC, Own({kOthers, RpcTarget::Player}, {Gun(0)}));
    d.Remote("ReloadRPC", &M::ReloadRPC, Own({kOthers}));
    d.Remote("ShootRPC", &M::ShootRPC, Own({kOthers}));
    d.Remote("ShootHitRPC", &M::ShootHitRPC, Own({kOthers}, {Gun(2)}));
    {
        // Sent on the victim's object by whoever hit him, in his own name only: the attacker
        // view must be the sender's own, the damage no more than a hit can do.
        RemoteRules r = Own({RpcTarget::All},
                            {Range(0, 0, MatchCatalogue::kLargestHit), Check(1, ArgCheck::SendersView), Gun(3)});
        r.ownView = false;
        d.Remote("TakeDmgMP", &M::TakeDmgMP, r);
    }
    d.Remote("ConfirmKill", &M::ConfirmKill, ToOwnerOf(false));
    {
        RemoteRules r = Own({RpcTarget::All}, {Check(1, ArgCheck::SendersNickname), Gun(2)});
        r.maxStringLength = NetLimits::kMaxNickname;
        d.Remote("ShowKillFeed", &M::ShowKillFeed, r);
    }
    d.Remote("SpawnAmmo", &M::SpawnAmmo, Own({RpcTarget::MasterClient}));
    d.Remote("FirstBloodClaimed", &M::FirstBloodClaimed, Own({RpcTarget::OthersBuffered}));
    d.Remote("OnPickUp", &M::OnPickUp, Own({RpcTarget::MasterClient}, {Check(0, ArgCheck::RoomObject)}));
    d.Remote("RespawnOnOthers", &M::RespawnOnOthers, Own({kOthers}));
    d.Remote("DanceOnOthers", &M::DanceOnOthers, Own({kOthers}, {Range(0, 1, MatchCatalogue::kDanceCount)}));
    d.Remote("DanceToBoogieNade", &M::DanceToBoogieNade, ToOwnerOf(false));
    d.Remote("SpeakOnOthers", &M::SpeakOnOthers, Own({kOthers}));
    {
        RemoteRules r = Own({kOthers}, {Check(0, ArgCheck::SendersNickname)});
        r.maxStringLength = MatchCatalogue::kMaxChatLength;
        d.Remote("RecieveChatMessage", &M::RecieveChatMessage, r);
    }
    d.Remote("NetworkExplosion", &M::NetworkExplosion, Own({kOthers}));
    d.Remote("NetworkBoogieExplosion", &M::NetworkBoogieExplosion, Own({kOthers}));
    d.Remote("LeaveRoom_Forced", &M::LeaveRoom_Forced, ToOwnerOf(true));

    // Timed calls of the creation side.
    d.Method("InitGunNow", &M::InitGunNow);
    // Timed calls of the emotes.
    d.Method("StopDancing", &M::StopDancing);
    d.Method("ResetLayerWeight", &M::ResetLayerWeight);
    // Timed calls of the respawning.
    d.Method("ShowAvatar", &M::ShowAvatar);
    d.Method("DisableInvincibilty", &M::DisableInvincibilty);
    d.Method("HideOnMap", &M::HideOnMap);
    // Timed calls and developer commands of the teams.
    d.Method("AskMasterForTeam", &M::AskMasterForTeam);
    d.Method("test", &M::test);
    // Timed calls of the damage and the contacts.
    d.Method("EnableHealthRegen", &M::EnableHealthRegen);
    d.Method("HideRagdoll", &M::HideRagdoll);
    d.Method("BeBrave", &M::BeBrave);
}

// ---- the state stream ----------------------------------------------------------------

void MPPlayerController::OnSerializeView(NetStream& stream, NetPlayer*) {
    if (stream.IsWriting()) {
        const Look* l = look ? look.get() : GetComponentInChildren<Look>(true);
        stream.SendNext(Input::GetAxis("Vertical"));
        stream.SendNext(Input::GetAxis("Horizontal"));
        stream.SendNext(l ? l->pitch : camX);
        stream.SendNext(health);
        stream.SendNext(l ? l->yaw : yRot);
        return;
    }
    // A value of the wrong kind ends the read: what came before it stays read, the rest
    // keep their last values.
    for (float* field : {&fwd, &strafe, &camX, &health, &yRot}) {
        if (!stream.ReceiveNext(*field)) return;
    }
}

// ---- senders -------------------------------------------------------------------------

namespace {
std::int32_t I(int v) { return static_cast<std::int32_t>(v); }
}  // namespace

NetworkView* MPPlayerController::SendingView(const char* what) const {
    NetworkView* view = networkView();
    if (!view) Debug::LogErrorF("player: ", what, " not sent, the player is not networked");
    return view;
}

std::string MPPlayerController::Nick() const { return gameObject()->name(); }

void MPPlayerController::SendMyQuote() {
    // The line the voice-line maker keeps for the run; the voice from now on is the root's
    // source (the owner's body, and the rig's own source with it, stays switched off).
    const QuoteList* list = QuoteList::Instance();
    if (!list) {
        Debug::LogError("player: no voice line to send, the cross-scene object has no word list");
        return;
    }
    if (AvatarIk* rig = avik.get()) {
        if (AudioSource* root = gameObject()->GetComponent<AudioSource>()) {
            rig->aud = root;
            root->pitch = list->myPitch;
        }
    }
    if (NetworkView* v = SendingView("quote")) {
        v->RPC("SetMyQuote", RpcTarget::AllBuffered, {list->myQuote[0], list->myQuote[1], list->myQuote[2], list->myPitch});
    }
}

void MPPlayerController::SendAimRPC() {
    if (NetworkView* v = SendingView("aim")) v->RPC("AimStateRPC", RpcTarget::Others, {IsAiming});
}

void MPPlayerController::SwitchWeaponOverNetwork(int currGunId) {
    if (NetworkView* v = SendingView("weapon switch")) v->RPC("SwitchWeaponRPC", RpcTarget::Others, {I(currGunId)});
}

void MPPlayerController::SendReloadRPC() {
    // A throwable is never reloaded, so the body plays no reload for it.
    const MPShooter* shooter = GetShooter();
    const MPWeapon* gun = shooter ? shooter->CurrentGun.get() : nullptr;
    if (gun ? gun->IsThrowable() : shooter && MatchCatalogue::IsThrown(shooter->currGunId)) return;
    Debug::Log("sending reload rpc");
    if (NetworkView* v = SendingView("reload")) v->RPC("ReloadRPC", RpcTarget::Others);
}

void MPPlayerController::SendShootRPC() {
    if (NetworkView* v = SendingView("shot")) v->RPC("ShootRPC", RpcTarget::Others);
}

void MPPlayerController::SendShootHitRPC(Vector3 point, Vector3 rot, int gunId_) {
    if (NetworkView* v = SendingView("shot")) v->RPC("ShootHitRPC", RpcTarget::Others, {point, rot, I(gunId_)});
}

void MPPlayerController::SendChatMessage(const std::string& msg) {
    if (NetworkView* v = SendingView("chat line")) {
        v->RPC("RecieveChatMessage", RpcTarget::Others, {NetworkClient::Get().NickName(), msg});
    }
}

void MPPlayerController::ShowExplosionToOthers(Vector3 pos_, int nadeId) {
    if (NetworkView* v = SendingView("explosion")) {
        v->RPC(nadeId != 0 ? "NetworkBoogieExplosion" : "NetworkExplosion", RpcTarget::Others, {pos_});
    }
}

// SendDamageToEnemy and TakeDamageFromExplosion are with the damage
// (MPPlayerControllerDamage.cpp), CallOnPickUp with the contacts (MPPlayerControllerContacts.cpp).

// Respawn is with the respawning (MPPlayerControllerRespawn.cpp).

// JoinTeam and SwitchTeam are with the teams (MPPlayerControllerTeams.cpp).

void MPPlayerController::KickPlayer() {
    NetworkView* v = SendingView("kick");
    NetPlayer* owner = v ? v->Owner() : nullptr;
    if (!owner) return;
    v->RPC("LeaveRoom_Forced", *owner);
}

// ---- handlers ------------------------------------------------------------------------

void MPPlayerController::ShowMyCostume(std::int32_t hat, std::int32_t eyewear, std::int32_t facialHair,
                                       std::int32_t beard, std::int32_t skin, std::int32_t shirt,
                                       std::int32_t trousers, std::int32_t shoes) {
    Debug::LogF("costume of ", Nick(), ": ", hat, " ", eyewear, " ", facialHair, " ", beard, " ", skin, " ",
                shirt, " ", trousers, " ", shoes);
    if (!avik) {
        Debug::LogErrorF("costume of ", Nick(), " arrived before its body rig");
        return;
    }
    avik->SetMyCostume(hat, eyewear, facialHair, beard, skin, shirt, trousers, shoes);
}

void MPPlayerController::SetMyQuote(std::int32_t word1, std::int32_t word2, std::int32_t word3, float pitch) {
    Debug::LogF("quote of ", Nick(), ": ", word1, " ", word2, " ", word3, " at pitch ", pitch);
    if (!avik) {
        Debug::LogErrorF("voice line of ", Nick(), " arrived before its body rig");
        return;
    }
    avik->SetMyQuote(word1, word2, word3, pitch);
}

// GetTeamFromMaster, JoinTeam_RPC and RPC_UpdateTeamInfo are with the teams
// (MPPlayerControllerTeams.cpp).

// Jump, CrouchAvatar, ProneAvatar, StandAvatar and AimStateRPC are with the movement
// (MPPlayerControllerMove.cpp).

namespace {
// Guns whose shots the body replays with the rifle pose, the gun's own effects and sound.
bool IsFiredGun(int gunId) { return gunId == 1 || (gunId >= 3 && gunId <= 13); }
constexpr int kSlapGun = 0, kGrenadeGun = 14, kHandGun = 2;
constexpr float kMarkDamageScale = 50.f;  // a mark grows by its whole size per 50 damage

void Trigger(Animator* body, const char* name) {
    if (body) body->SetTrigger(name);
}
AvatarWeaponFx* FxOf(const std::vector<Ref<Transform>>& guns, int gunId) {
    if (gunId < 0 || gunId >= static_cast<int>(guns.size())) return nullptr;
    const Transform* model = guns[static_cast<std::size_t>(gunId)].get();
    return model ? model->gameObject()->GetComponent<AvatarWeaponFx>() : nullptr;
}
void Effects(const std::vector<Ref<Transform>>& guns, int gunId, bool withSound) {
    if (AvatarWeaponFx* fx = FxOf(guns, gunId)) fx->ShowEffects(withSound);
}
}  // namespace

void MPPlayerController::SwitchWeaponRPC(std::int32_t gunId) {
    if (gunId < 0 || gunId >= static_cast<std::int32_t>(avatarGuns.size()) || !avatarGuns[static_cast<std::size_t>(gunId)]) {
        Debug::LogErrorF("player: ", Nick(), "'s body has no gun ", gunId, " to show");
        return;
    }
    const auto index = static_cast<std::size_t>(gunId);
    Transform* model = avatarGuns[index].get();
    // The one to show stays on if it is on already, so it drops no loose copy of itself.
    for (const Ref<Transform>& gun : avatarGuns) {
        if (gun && gun.get() != model) gun->gameObject()->SetActive(false);
    }
    model->gameObject()->SetActive(true);
    shownGunId = gunId;
    Debug::LogF("gun ", gunId, " shown by ", Nick());
    // Without a rig for the id (a template short of guns) its kind follows the id.
    const MPWeapon* weapon = WeaponAt(gunId);
    const WeaponType type = weapon                            ? weapon->type
                            : gunId == kSlapGun               ? WeaponType::Hand
                            : MatchCatalogue::IsThrown(gunId) ? WeaponType::Grenade
                                                              : WeaponType::Rifle;
    const bool heldLikeAGun = type != WeaponType::Hand && type != WeaponType::Grenade;
    if (AvatarIk* rig = avik.get()) {
        rig->myGun = model;
        rig->leftHandPos = heldLikeAGun && model->childCount() > 0 ? model->GetChild(0) : nullptr;
        rig->gunDefaultRot = index < gunsIniRots.size() ? gunsIniRots[index] : model->localRotation();
    }
    if (Animator* body = avatarAnim.get()) body->SetBool("HasRifle", heldLikeAGun);
}

void MPPlayerController::ReloadRPC() {
    Debug::LogF("reload of ", Nick());
    Trigger(avatarAnim.get(), "Reload");
}

void MPPlayerController::ShootRPC() {
    const int gun = ActiveBodyGun();
    Animator* body = avatarAnim.get();
    if (gun == kSlapGun) {
        Trigger(body, "Slap");
        Effects(avatarGuns, gun, false);
    } else if (IsFiredGun(gun)) {
        Trigger(body, "ShootR");
        Effects(avatarGuns, gun, true);
        if (AvatarWeaponFx* fx = FxOf(avatarGuns, gun)) fx->ShowTracer();  // where it went is not told
        ShowOnMap();
    } else if (gun == kHandGun) {
        Trigger(body, "TossG");
    } else if (gun == kGrenadeGun) {
        Trigger(body, "TossG");
        ShowOnMap();
        Debug::Log("nade rpc");
    }
    Debug::Log("shoot rpc for " + Nick());
    if (AvatarIk* rig = avik.get()) rig->SetShootingTrue();
}

void MPPlayerController::ShootHitRPC(Vector3 point, Vector3 rotation, std::int32_t gunId) {
    Debug::LogF("hit of ", Nick(), " with gun ", gunId, " at ", point.x, " ", point.y, " ", point.z);
    const int shown = ActiveBodyGun();
    if (IsFiredGun(shown)) {
        Trigger(avatarAnim.get(), "ShootR");
        Effects(avatarGuns, shown, true);
        if (AvatarWeaponFx* fx = FxOf(avatarGuns, shown)) fx->ShowTracer(point);
        ShowOnMap();
    }
    if (AvatarIk* rig = avik.get()) rig->SetShootingTrue();
    MPGameManager* gm = MPGameManager::Instance();
    if (GameObject* decal = gm ? gm->GetBulletDecal() : nullptr) {
        const MPWeapon* weapon = WeaponAt(gunId);
        const float damage = weapon ? static_cast<float>(weapon->gunDamage) : 0.f;
        Transform* t = decal->transform();
        t->SetPositionAndRotation(point, Quaternion::Euler(rotation));
        t->SetLocalScale(Vector3::one * (1.f + damage / kMarkDamageScale));
    }
    if (MPFxManager* fx = MPFxManager::Instance()) {
        if (ParticleSystem* hit = fx->hitPs.get()) hit->startColor = fx->defaultHitColor;
        fx->PlayHit(point);
    }
    ShowOnMap();
}

// TakeDmgMP, ConfirmKill, ShowKillFeed and FirstBloodClaimed are with the damage
// (MPPlayerControllerDamage.cpp); SpawnAmmo and OnPickUp with the contacts
// (MPPlayerControllerContacts.cpp).

// RespawnOnOthers is with the respawning (MPPlayerControllerRespawn.cpp).

void MPPlayerController::RecieveChatMessage(std::string senderNickname, std::string message, const RpcInfo& info) {
    // Sent to the others only: a line on our own copy would be ours coming back.
    if (IsMine()) return;
    if (!info.sender) {
        Debug::LogErrorF("chat: a line on ", Nick(), " without a sender; dropped");
        return;
    }
    const std::string sender = info.sender->NickName();
    if (sender != senderNickname) Debug::LogErrorF("chat: a line from ", sender, " named another sender; shown as his");
    Debug::LogF("chat ", sender, ": ", message);
    if (MPUIManager* ui = MPUIManager::Instance()) ui->AddChatMessage(sender, message, false);
}

void MPPlayerController::NetworkExplosion(Vector3 position) {
    Debug::LogF("grenade of ", Nick(), " went off at ", position.x, " ", position.y, " ", position.z);
    if (MPAudioManager* audio = MPAudioManager::Instance()) audio->PlayGrenadeSound();
    if (MPFxManager* fx = MPFxManager::Instance()) fx->PlayExplosionPs(position);
}

void MPPlayerController::NetworkBoogieExplosion(Vector3 position) {
    Debug::LogF("boogie bomb of ", Nick(), " went off at ", position.x, " ", position.y, " ", position.z);
    MPAudioManager* audio = MPAudioManager::Instance();
    if (audio && audio->danceMusic) audio->danceMusic->Play();
    if (MPFxManager* fx = MPFxManager::Instance()) fx->PlayGloabalPs(fx->rainbowXplosion.get(), position);
}

void MPPlayerController::LeaveRoom_Forced(const RpcInfo& info) {
    if (!IsMine()) return;
    // The room server takes this call from the master only; a client that is told by
    // anyone else stays all the same.
    NetworkClient& net = NetworkClient::Get();
    const NetPlayer* master = net.MasterClient();
    if (!info.sender || !master || info.sender->ActorNumber() != master->ActorNumber()) {
        Debug::LogErrorF("player: told to leave the room by actor ", info.sender ? info.sender->ActorNumber() : 0,
                         ", who is not the master; staying");
        return;
    }
    Debug::Log("player: told to leave the room");
    net.LeaveRoom(true);  // marked inactive: he may come back later
}
