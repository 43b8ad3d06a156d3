#pragma once

// The networked player on the root of every player object, made from "MP_Player_Controller"
// by the local room coordinator; the service makes a copy on every other client. The
// owner's copy is driven by its player; the others only show him. Each copy points its
// owner's player record at itself, so any player's controller is found from the record.

#include <cstdint>
#include <deque>
#include <string>

#include "engine/math/Vector3.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkObservable.h"

class NetPlayer;
class NetworkView;
struct RpcInfo;

class MPPlayerController final : public NetworkBehaviour, public NetworkObservable {
public:
    static constexpr const char* kTemplate = "MP_Player_Controller";

    int myteamId = 0;  // team 1 or 2 in team deathmatch, 0 before a team is known

    // Hands the gun in hand to a newcomer 2 s later, so a late joiner sees it. Newcomers
    // arriving within those 2 s queue up: each is handed the gun once, in arrival order.
    void InitializeGunToPlayer(const NetPlayer& player);
    void InitGunNow();
    // The actor the gun went to last (0: nobody); kept as a number, the record may go.
    std::int32_t p = 0;
    // Actors still waiting for their handover, oldest first.
    std::deque<std::int32_t> pendingGunActors;

    // The controller of the player `player`'s copy on this client, or null while he has none.
    static MPPlayerController* Of(const NetPlayer& player);

    static void Declare(Declarations<MPPlayerController>& d);

    // ---- the wire protocol: calls and state stream (MPPlayerControllerCalls.cpp) ----------
    // Every remote call below is declared in Declare with who may send it, to whom, and the
    // limits the room server holds its arguments to; nothing else here can be called remotely.

    // The state stream: the owner's copy writes these five floats, in this order, at the
    // service's send rate; a remote copy reads them back into the same fields.
    static constexpr int kStreamFloats = 5;
    float fwd = 0;       // the stick's "Vertical" axis, -1..1
    float strafe = 0;    // the stick's "Horizontal" axis, -1..1
    float camX = 0;      // look pitch, degrees
    float health = 100;  // hit points 0..100
    float yRot = 0;      // look yaw, degrees
    void OnSerializeView(NetStream& stream, NetPlayer* sender) override;

    bool IsAiming = false;  // on a remote copy, as the owner's last aim relay said
    int shownGunId = -1;    // the gun the body shows on a remote copy (-1: none told yet)

    // Senders, on the owner's copy.
    void SendMyQuote();
    void SendAimRPC();
    void SwitchWeaponOverNetwork(int currGunId);
    void SendReloadRPC();
    void SendShootRPC();
    void SendShootHitRPC(Vector3 point, Vector3 rot, int gunId_);
    void SendDamageToEnemy(NetworkView* enemyPv, int damage_, Vector3 hitPos_, int gunId_, bool headShot_);
    void TakeDamageFromExplosion(int damage_, int gunId);
    void SendChatMessage(const std::string& msg);
    void Speak();
    void Dance(int dance_id);
    void ShowExplosionToOthers(Vector3 pos_, int nadeId);
    void CallOnPickUp(int viewId);
    void Respawn();
    void JoinTeam(int teamToJoin);
    void SwitchTeam(int teamToJoin);
    void KickPlayer();

    // Handlers: run on the copies the call reaches.
    void ShowMyCostume(std::int32_t hat, std::int32_t eyewear, std::int32_t facialHair, std::int32_t beard,
                       std::int32_t skin, std::int32_t shirt, std::int32_t trousers, std::int32_t shoes);
    void SetMyQuote(std::int32_t word1, std::int32_t word2, std::int32_t word3, float pitch);
    void GetTeamFromMaster(const RpcInfo& info);
    void JoinTeam_RPC(std::uint8_t team);
    void RPC_UpdateTeamInfo(std::uint8_t team);
    void Jump();
    void CrouchAvatar();
    void ProneAvatar();
    void StandAvatar();
    void AimStateRPC(bool aiming);
    void SwitchWeaponRPC(std::int32_t gunId);
    void ReloadRPC();
    void ShootRPC();
    void ShootHitRPC(Vector3 point, Vector3 rotation, std::int32_t gunId);
    void TakeDmgMP(std::int32_t damage, std::int32_t attackerViewId, Vector3 hitPos, std::int32_t gunId,
                   bool headShot, const RpcInfo& info);
    void ConfirmKill(bool headShot);
    void ShowKillFeed(std::int32_t attackerViewId, std::string victimNickname, std::int32_t gunId);
    void SpawnAmmo(Vector3 position);
    void FirstBloodClaimed();
    void OnPickUp(std::int32_t pickUpViewId);
    void RespawnOnOthers();
    void DanceOnOthers(std::int32_t danceId);
    void DanceToBoogieNade();
    void SpeakOnOthers();
    void RecieveChatMessage(std::string senderNickname, std::string message);
    void NetworkExplosion(Vector3 position);
    void NetworkBoogieExplosion(Vector3 position);
    void LeaveRoom_Forced();
    // ---- end of the wire protocol -----------------------------------------------------

protected:
    void Awake() override;
};
