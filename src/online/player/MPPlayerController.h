#pragma once

// The networked player on the root of every player object, made from "MP_Player_Controller"
// by the local room coordinator; the service makes a copy on every other client. The
// owner's copy is driven by its player; the others only show him. Each copy points its
// owner's player record at its own body rig, so any player's controller is found from the
// record (the rig's root carries this component).
//
// Sections of the implementation: MPPlayerController.cpp (creation, first frame, destroy,
// the gun hand-off); MPPlayerControllerEmotes.cpp (speech, dances, the emoji);
// MPPlayerControllerMove.cpp (movement, stances, aim, arm sway, the remote body's turning);
// MPPlayerControllerRespawn.cpp (respawn, spectating, spawn protection, markers, name tags);
// MPPlayerControllerDamage.cpp (damage sent and taken, regeneration, death, kills, streaks
// and badges, the death shown everywhere, the vehicle ragdoll); MPPlayerControllerContacts.cpp
// (trigger contacts: pick-ups, vehicle doors, portals, the single-player zones, grab);
// MPPlayerControllerTeams.cpp (team assignment, announcements, colours, switching, counts).

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkObservable.h"

class Animator;
class AvatarIk;
class Camera;
class CharacterController;
class Collider;
class FirstPersonController;
class GameObject;
class Grabber;
class Image;
class Look;
class MPShooter;
class MPWeapon;
class Material;
class NetPlayer;
class NetworkView;
class Rigidbody;
class Text;
class Texture2D;
class Transform;
struct RpcInfo;

class MPPlayerController final : public NetworkBehaviour, public NetworkObservable {
public:
    static constexpr const char* kTemplate = "MP_Player_Controller";
    static constexpr const char* kLocalBodyTag = "Player";  // the tag of the owner's copy's root
    static constexpr int kGunCount = 15;  // gun ids 0-14

    // ---- creation and ownership: the player object's parts and state ----
    bool regenHealth = true;   // health regenerates each frame while set
    bool IsAlive = true;       // false from death until respawn
    // IsAiming (aiming down the sights) is with the wire protocol's fields below.
    bool IsCrouching = false;
    bool IsProne = false;
    bool IsInvincible = false;  // spawn protection, remote copies only
    // health, and the streamed fwd, strafe, camX and yRot, are with the state stream below.
    float walkSpeed = 7.5f;     // metres per second
    float currentSpeed = 7.5f;  // last speed given to the mover
    float crouchSpeedX = 0.6f, proneSpeedX = 0.2f, aimSpeedX = 0.6f;  // speed factors
    int killStreak = 0;         // kills since the last death
    int myKillerId = 0;         // actor number of the last killer
    Ref<Animator> anim;         // first-person arms, on the root
    Ref<Animator> avatarAnim;   // the third-person body's
    Ref<Look> look;             // the look camera's
    Ref<Transform> PlayerRagdoll;  // the ragdoll used when thrown out of a vehicle (template)
    Ref<Transform> ragdollCam;     // not used
    Ref<Rigidbody> PlayerRoot;     // PlayerRagdoll's root body (template)
    Ref<Rigidbody> grabBody;       // hold point for grabbed objects (template)
    Ref<GameObject> selfieVrel;    // the selfie body (template)
    Ref<Transform> armRig;         // the first-person arms (template)
    Ref<Transform> avatar;         // the third-person body (template)
    Ref<Transform> AvatarNeck;     // the body's neck bone (template)
    Ref<Transform> swayRoot;       // armRig's first child, on the owner's copy
    Ref<Camera> fpsCam;            // the look camera
    Ref<Camera> selfieCam;         // (template)
    Ref<FirstPersonController> controller;  // the mover on the root
    Ref<CharacterController> charCtrl;      // on the root
    float airTime = 0.f;           // not used
    Ref<Grabber> gb;               // the look camera's probe
    std::shared_ptr<Material> playerMat;              // not used
    std::shared_ptr<Texture2D> jackTex, mikeTex;      // not used
    Ref<AvatarIk> avik;            // the body's rig (template)
    Ref<Text> NameTagText;         // the name tag's text (template)
    Ref<Text> dmgText;             // not used
    Ref<Image> avtarhealthbar;     // health fill above the name tag (template)
    Ref<Image> nameTagBG;          // the name tag's background, the text's parent
    std::vector<Ref<Transform>> avatarGuns;  // gun models on the body, by gun id (template)
    Ref<Transform> lumoEnemyMarker;  // this player's minimap marker (remote copies only)
    bool InvisibleOnMap = true;      // the marker is not being placed
    std::vector<Ref<Transform>> bodies, ragBodies;  // body bones and the death ragdoll's, same order
    Ref<GameObject> myRagdoll;       // the death ragdoll, detached at the first frame (template)
    Ref<MPShooter> myShooter;        // the look camera's shooter
    // The shooter's rigs by gun id, taken at creation: a remote copy drops its shooter but
    // still reads each gun's type and damage here when it replays a switch or a hit.
    std::vector<Ref<MPWeapon>> weaponList;
    int myPrimaryWeapon = 0, mySecondaryWeapon = 0, myGrenade = 0;  // the loadout's gun ids
    int mapOffset = 0;               // the minimap's x offset: 1000 on map 0
    int myteamId = 0;  // team 1 or 2 in team deathmatch, 0 before a team is known
    float swayDist = 3.f, swaySpeed = 12.f;  // arm sway roll, degrees per unit of stick, and speed
    bool rotate_neck = true;         // remote body: the head turns alone, or the body turns
    float f_yRot = 0.f;              // remote body's current yaw
    float max_neck_angle = 60.f;     // degrees the head turns before the body follows
    float m_speed = 300.f;           // body turning speed, degrees per second
    float x = 0.f;                   // sideways head offset
    float look_angle = 1.75f;        // sideways head offset at max_neck_angle
    float emojiTimer = 0.f;
    std::vector<Quaternion> gunsIniRots;  // each body gun's local rotation at creation
    int l_ks = 0, l_ds = 0;          // kills and deaths as published
    Ref<GameObject> danceCam;        // (template)
    Ref<GameObject> emoji;           // shown over a dancing player (template)
    bool primaryEquiped = true;
    float portalEnterTime = 0.f;
    bool scared = false;
    Ref<Transform> grabPos;          // not used

    // The look camera's shooter (null on remote copies, which remove it).
    MPShooter* GetShooter() const;

    // Hands the gun in hand to a newcomer 2 s later, so a late joiner sees it. Newcomers
    // arriving within those 2 s each get their own pending send: every one is handed the
    // gun once, in arrival order.
    void InitializeGunToPlayer(const NetPlayer& player);
    void InitGunNow();
    // The actor the gun went to last (0: nobody); kept as a number, the record may go.
    std::int32_t p = 0;
    // Actors still waiting for their handover, oldest first.
    std::deque<std::int32_t> pendingGunActors;

    // This copy's network view, or null with an error naming `what` (the call not sent)
    // when the copy is not networked.
    NetworkView* SendingView(const char* what) const;
    // The player's nickname as this copy carries it: its object's name.
    std::string Nick() const;
    // The controller of the player `player`'s copy on this client, or null while he has none.
    static MPPlayerController* Of(const NetPlayer& player);
    // The rig of gun `gunId` in the weapon list, or null (out of range, none at that id).
    MPWeapon* WeaponAt(int gunId) const;
    // The gun model switched on on the body (the first one that is), or -1 when none is.
    int ActiveBodyGun() const;

    // ---- end of creation and ownership ----

    // ---- what the match HUD's buttons reach (MPPlayerControllerHud.cpp) ----
    // The stance toggles and the aim toggle (in MPPlayerControllerMove.cpp): each toggle
    // enters its stance or goes back to standing; aiming is nothing while the gun reloads.
    void Crouch();
    void Prone();
    void Aim();
    // Takes the weapon bar's slot (a loadout class: 0 slap, 1 primary, 2 secondary, 3 grenade).
    void SwitchWeapon(int weaponId);
    // A throwable in hand goes back to the gun last held; anything else gives the grenade.
    void SwitchWeaponDoubleTap();
    // The pause screen's blur on the first-person view ("ShowFx" on the arms).
    void BlurCam(bool blur);

    // ---- movement, stances, aim and look (MPPlayerControllerMove.cpp) ----
    // Crouch, Prone, Aim and BlurCam above are built there too.
    static constexpr float kHeadBob = 0.15f;         // the mover's bob standing and not aiming
    static constexpr float kCameraEaseSpeed = 5.f;   // metres per second toward the stance height
    static constexpr float kSelfieOnSpeed = 5.f, kSelfieOffSpeed = 9.f;
    // The first-person camera's height above the feet (its parent's local y), by stance.
    static float CameraHeightFor(bool crouching, bool prone);
    // Leaves aiming without a toggle and tells nobody (vehicles, the wheel, standing up).
    void ResetFov();
    // The new weapon's walking factor; nothing while crouching or prone.
    void ApplyWeaponSpeed(float speedX);
    void SetSprintAnimationSpeed(float speed_);
    void EnableSelfieMode(bool on);
    // One frame of the owner's copy and of a remote copy (Update runs the right one after
    // the emoji); public so a test can step a copy without a network.
    void StepOwnCopy(float dt);
    void StepRemoteCopy(float dt);
    // The owner's camera toward its stance height (LateUpdate on the owner's copy).
    void EaseCameraHeight(float dt);

protected:
    void LateUpdate() override;

private:
    float GunWalkFactor() const;
    float AimSensitivityDivisor() const;
    void GiveSpeed(float speed, float headBob, bool withHeadBob);
    void StandUp();
    void SetAimPoses();
    void SetCrosshairsForAim();
    void SetBodyStance(bool crouch, bool prone);
    bool bodyYawTaken_ = false;  // a remote body's heading is its own from its first frame
    int bodyStance_ = 0;          // the stance a remote body last took (BodyStance)
    bool tagHeightTaken_ = false;  // the name tag's standing height is read on its first frame
    float tagStandingY_ = 0.f;

public:
    // ---- end of movement, stances, aim and look ----

    // ---- respawn, spectating, spawn protection, markers and tags (MPPlayerControllerRespawn.cpp) ----
    // Respawn, RespawnOnOthers and the team calls are listed with the wire protocol below.
    static constexpr float kShowBodyDelay = 0.3f;       // s after the respawn call arrives
    static constexpr float kSpawnProtection = 4.f;      // s of immunity once the body shows
    static constexpr float kMarkerAfterShot = 3.f;      // s an enemy stays on the minimap
    static constexpr float kMinimapScale = 1.285f;      // minimap units per metre
    // The owner's copy at death: the death camera starts where the view was and follows
    // `attacker` (his transform and neck); the respawn panel names `nickname`.
    void SetUpSpectating(MPPlayerController* attacker, const std::string& nickname);
    // A remote copy's body back 0.3 s after its respawn, outlined and immune for 4 s.
    void ShowAvatar();
    void DisableInvincibilty();
    // A remote enemy's shot puts him on the minimap for 3 s; team-mates are always there.
    void ShowOnMap();
    void HideOnMap();
    // Recolours this remote copy after the local player switched teams (name tag, health
    // bar and marker by its own team against the new local one).
    void UpdateTeamInfo();
    // Where this copy's marker sits on the minimap for the world position `pos`.
    Vector3 MarkerPosition(Vector3 pos) const;
    // The remote copy's after-frame work: its name tag turned to the view, its marker placed.
    void FollowViewAndMap();
    // ---- end of respawn, spectating, spawn protection, markers and tags ----

    // ---- damage, death and kills (MPPlayerControllerDamage.cpp) ----
    // SendDamageToEnemy, TakeDamageFromExplosion, QuitDancing and the handlers TakeDmgMP,
    // ConfirmKill, ShowKillFeed and FirstBloodClaimed are listed with the wire protocol below.
    static constexpr float kRegenDelay = 5.f;       // s after the last hit before health regrows
    static constexpr float kRegenPerSecond = 25.f;  // health regrown per second
    static constexpr float kRagdollSeconds = 5.f;   // the death ragdoll shows this long
    // Health regrows again (by name, kRegenDelay after the last hit).
    void EnableHealthRegen();
    // The death ragdoll goes (by name, kRagdollSeconds after the death).
    void HideRagdoll();
    // On the attacker's copy: the HUD's first free attack arrow points here.
    void ShowAvatarDirection();
    // Thrown out of a vehicle (the match director's jump-out): the ragdoll flies with `force`.
    void SpawnRagdoll(Vector3 force, bool jumpFromCar);
    void Heal();
    void TakeFallDamage(float dmg);
    // One frame of regeneration on the owner's copy.
    void RegenerateHealth(float dt);
    // The kill badges by id (the HUD's pictures 0-7): first blood, head shot, revenge, then
    // the streak's own (3 at 2, 4 at 3, 5 at 4 and 5, 6 at 6, 5 or 6 beyond) and the streak
    // badge with its number from a streak of 3.
    static constexpr int kFirstBloodBadge = 0, kHeadShotBadge = 1, kRevengeBadge = 2, kStreakBadge = 7;
    // The badges one confirmed kill queues, in order: `streak` counts this kill, `draw` (5 or
    // 6) is the badge of a streak of 7 or more.
    static std::vector<int> KillBadges(int streak, bool firstBlood, bool revenge, bool headShot, int draw);
    // The owner's copy dies: `attacker` is the killer's copy here (himself for his own blast,
    // null when the killer has left, who is then not told); `info` the fatal hit's.
    void Die(MPPlayerController* attacker, std::int32_t gunId, bool headShot, const RpcInfo& info);
    // Every copy: the body goes, the death ragdoll falls where he stood and goes 5 s later.
    void ShowDeathRagdoll();
    // ---- end of damage, death and kills ----

    // ---- teams (MPPlayerControllerTeams.cpp) ----
    // JoinTeam, SwitchTeam and the handlers GetTeamFromMaster, JoinTeam_RPC and
    // RPC_UpdateTeamInfo are listed with the wire protocol below, UpdateTeamInfo() with the
    // respawning above; all of them are built there.
    // A remote body's layer: team-mates stay on the default layer, enemies go on their own,
    // which every shot, name-tag and lock-on mask includes.
    static constexpr int kMateLayer = 0;
    static constexpr int kEnemyLayer = 28;
    static constexpr const char* kEnemyLayerName = "Enemy";
    // Seconds a teamless newcomer waits for the master's answer before asking again.
    static constexpr float kTeamAnswerWait = 5.f;
    // The owner's first frame in team deathmatch: a lone master takes team 1, a master with
    // company picks one as he would for a newcomer, anybody else asks the master.
    void TakeTeamAtFirstFrame();
    // Asks the master for a team while this owner's copy has none (again every 5 s without
    // an answer); a player who is now the master picks his own.
    void AskMasterForTeam();
    // Shows this remote copy as team-mate or enemy of the local player, given its team.
    void UpdateTeamInfo(int teamId);
    // Developer command: logs the local player's team code.
    void test();
    // The director's member counts follow one player from team `from` to team `to` (0: none).
    static void MoveTeamCount(int from, int to);
    // A new master: a newcomer still waiting for his team asks him.
    void OnMasterClientSwitched(NetPlayer& newMaster) override;

private:
    // Puts the remote body (the third-person avatar and all below it) on `layer`.
    void SetBodyLayer(int layer);
    // Joining and switching alike, once the utility has the team: the fields, the buffered
    // announcement, the log line led by `logLead`, the HUD's team scores and the counts.
    void TakeOwnTeam(int teamId, const char* logLead);
    // Team `teamId`'s name as the teams utility lists it (entry teamId - 1).
    static std::string TeamEntry(int teamId);
    // Once the local team is first known: every player still on the director's list is shown
    // again against it (team-mates leave the list as they are recoloured).
    static void RecolourOthers();
    bool awaitingTeam_ = false;  // asked a master for a team and not answered yet

public:
    // ---- end of teams ----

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
    // ---- speech and dances (MPPlayerControllerEmotes.cpp) ----
    static constexpr float kDanceSeconds = 3.5f;
    static constexpr float kDeadHealth = 0.5f;  // health at or below this is a death
    // Speaks the voice line here, and on the others unless a line is already being spoken.
    void Speak();
    // The owner's dance: body and dance camera on, the others told, over after 3.5 s.
    void Dance(int dance_id);
    // Ends the owner's dance (by name, 3.5 s after it began).
    void StopDancing();
    // Ends a running dance at death; nothing when none runs.
    void QuitDancing();
    // A remote copy's dance is over (by name): the body's upper layer back, the emoji off.
    void ResetLayerWeight();
    // Whether the owner's copy is dancing (its dance camera is on).
    bool IsDancing() const;
    // ---- end of speech and dances ----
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
    // `info`: the victim's player sent it.
    void ConfirmKill(bool headShot, const RpcInfo& info);
    void ShowKillFeed(std::int32_t attackerViewId, std::string victimNickname, std::int32_t gunId);
    void SpawnAmmo(Vector3 position);
    void FirstBloodClaimed();
    void OnPickUp(std::int32_t pickUpViewId);
    void RespawnOnOthers();
    void DanceOnOthers(std::int32_t danceId);
    void DanceToBoogieNade();
    void SpeakOnOthers();
    // A peer's line for the HUD's chat, under the name the room stamped on the call (the
    // name in the arguments is his client's word only).
    void RecieveChatMessage(std::string senderNickname, std::string message, const RpcInfo& info);
    void NetworkExplosion(Vector3 position);
    void NetworkBoogieExplosion(Vector3 position);
    // Obeyed only when the master sent it.
    void LeaveRoom_Forced(const RpcInfo& info);
    // ---- end of the wire protocol -----------------------------------------------------

    // ---- trigger contacts and pick-ups (MPPlayerControllerContacts.cpp) ----
    // SpawnAmmo, OnPickUp and CallOnPickUp are listed with the wire protocol above.
    static constexpr float kPortalGap = 1.f;  // s between two portal jumps
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    // The owner's copy gains a pick-up's rounds (the gun in hand, or the primary while a
    // throwable is in hand).
    void CollectAmmo();
    // The jump-scare guard resets (by name, 3 s after a scare).
    void BeBrave();
    // The match director's grab: the object the look probe sees goes to the hold point.
    void Grab();
    void Drop();
    // ---- end of trigger contacts and pick-ups ----

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GrowEmoji(float dt);
    void SetBodyUpperLayer(float weight);
    void TakeParts();
    void CreateOwnCopy(const NetPlayer& owner);
    void CreateRemoteCopy(const NetPlayer& owner);
    void AddMinimapMarker(const NetPlayer& owner);
    void FirstFrameOwnCopy();

    // Whether this is the owner's copy, as it was made: the view may be gone by the time
    // the copy is destroyed (a lost connection, a scene unload).
    bool ownCopy_ = false;
};
