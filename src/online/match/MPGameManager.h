#pragma once

// The director of the match scene: one per scene, reached through Instance. At creation it
// lays out the room's map, moves the waiting area beside it and makes this client's room
// coordinator; a once-a-second clock on the server time then runs the match: waiting for
// players, the countdown, the round and the end with results and the podium. The master
// client decides the start and the end and sends them through the room coordinator; every
// client runs the same steps here. It also moves the spectating camera after a death,
// stands in a camera when the player object goes without a scene load, toggles the cursor
// lock and carries the private room's controls.
//
// Sources: MPGameManager.cpp (creation, start, per frame, phases, end, podium, private
// room), MPGameManagerClock.cpp (the match clock), MPGameManagerCameras.cpp (spectating and
// disconnection cameras, spawn point), MPGameManagerPools.cpp (bullet decals),
// MPGameManagerVehicles.cpp (getting into and out of cars, the helicopter and the plane,
// jumping out, stunt mode), MPGameManagerServices.cpp (distance to the player, pause blur,
// grabbing, standing up after a ragdoll, scaring pedestrians, the world marker),
// MPGameManagerExplosions.cpp (throws, fuses, the rocket's impact, the blast, breakable
// fences and trees, the snowball ring).

#include <cstdint>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector3.h"
#include "platform/multiplayer/NetworkBehaviour.h"

class BasicCameraInput;
class CameraControl;
class CameraControllerPlanes;
class CameraSmoothFollow;
class Collider;
class CrazyTaxi;
class GameObject;
class HeliController;
class HoverWheel;
class LumoPlayerManager;
class MPPlayerController;
class MPShooter;
class MobileInputGet;
class Prefab;
class SpawnManager;
class Transform;

class MPGameManager final : public Singleton<MPGameManager, SingletonPolicy::Replace, NetworkBehaviour> {
public:
    static constexpr int kRoomClosed = -9999;  // roomClosingTime once the room has closed

    Ref<SpawnManager> Spawner;    // spawn-point choice once the round runs
    // The podium object, hidden until the end (content); its WinnerManager dresses it.
    Ref<GameObject> victoryScene;
    // Actor number of the first player of the sorted results; 0 until the results are made.
    // The player record itself is found through the room by this number.
    std::int32_t winner = 0;
    std::vector<const Prefab*> mapPrefabs;  // one map per map id (content)
    bool MatchInProgress = false;   // from the countdown's start to the end
    bool startMatchSent = false;    // set when the countdown starts; cleared while waiting
    bool gameStarted = false;       // from the round's start (players fight)
    bool gameEnded = false;         // once the match has ended
    bool waitingForPlayers = true;  // until the countdown starts
    bool noKillsYet = true;         // no kill yet in this match (first blood)
    float roundTime = 480.f;        // seconds from the countdown's start to the end; the map's
    float waitTime = 60.f;          // seconds a wait lasts before the master tries to start
    float countdownTime = 6.f;      // seconds from "StartMatch" to the round
    // The room closes to newcomers with fewer seconds than this left; kRoomClosed after.
    float roomClosingTime = 120.f;
    int score_team_1 = 0, score_team_2 = 0;                // team kill scores
    int team_1_player_count = 0, team_2_player_count = 0;  // team member counts
    int localTeam_Id = 0;  // the local player's team, 1 or 2; 0 before a team is known
    bool we_won = false;   // the local player's team won (team deathmatch)
    Ref<LumoPlayerManager> playerManager;  // this client's own room coordinator
    Ref<MPPlayerController> playerAvatar;  // the local networked player
    Ref<Transform> deathCam;               // the spectating camera (content)
    Ref<Transform> deathCamTarget;         // the killer being watched, while spectating
    Ref<Transform> deathcamAvatarNeck;     // the killer's neck bone, set with the target
    Ref<Transform> portal1, portal2;       // the map's two portals (a jump keeps the height)
    // The vehicle in reach, offered by the local player's door contacts, then the one driven.
    Ref<MobileInputGet> carToDrive;
    Ref<HeliController> heliToDrive;
    Ref<Transform> planeToDrive;  // the plane's root; it carries EasyAirplaneControls
    bool InTheCar = false;        // the local player sits in any vehicle
    Ref<CameraControl> carCam;             // the car chase camera (content)
    Ref<BasicCameraInput> carCamInput;     // its look input (content)
    Ref<CameraSmoothFollow> heliCam;       // the helicopter's follow camera (content)
    Ref<CameraControllerPlanes> planeCam;  // the plane's camera (content)
    std::vector<Ref<HoverWheel>> hoverWheels;  // the last hover car's wheels
    Ref<CrazyTaxi> crazyTaxi;                  // the taxi job (content)
    Vector3 carLastVelocity;  // the momentum a jump-out's ragdoll takes
    float carExitDist = 0.f;  // sideways distance of a jump-out's ragdoll from the vehicle
    // ---- player services ----
    LayerMask scareMask;          // layers searched for pedestrians (content)
    bool CanPlayRunMusic = true;  // the running cue may play (false for 5 s after it did)
    Ref<Transform> worldMarker, worldArrow;  // the world marker and its arrow (content)
    int wantedLevel = 0;          // never raised in the match
    float ragForce = 300.f;   // push of a killed player's ragdoll
    std::vector<Ref<Transform>> otherPlayers;  // the other players' networked roots, kept by their copies
    // Copied where the local player's camera was when his player object goes without a
    // scene load (a lost connection); an inactive template in the scene (content).
    Ref<GameObject> disconnectionCamera;
    Ref<GameObject> airShipInterior;  // the waiting area's inside, removed when the round starts
    double incTimer = 0;    // seconds gone in the current phase
    double decTimer = 999;  // seconds left in the current phase
    std::vector<Ref<Transform>> noobTownPoints, jackStreetPoints, site13Points;  // not used
    // Where players wait before the round (content); the first one's root is the waiting area.
    std::vector<Ref<Transform>> waitSpawnPoints;
    float KillCamYPos = 2.f;  // spectating height above the killer when the view is blocked, m
    // Spectating offsets by camera mode: x right, y up, z forward of the killer (content).
    std::vector<Vector3> DeathCamOffsets;
    int deathCamId = 0;       // spectating mode: 0 facing him, 1 behind him, 2 his eyes
    Vector3 neckOffset;       // mode 2's offset from the killer's neck: x right, y up, z forward
    bool gyroEnabled = false;
    Ref<MPShooter> shooter;   // the local player's shooter, taken at start
    // The bullet-hole ring (MPGameManagerPools.cpp): at most totalBulletMarks decals, the
    // oldest reused.
    const Prefab* bulletMark = nullptr;  // the decal template (content)
    std::vector<Ref<GameObject>> bulletDecals;
    int totalBulletMarks = 10;
    int nextBulletMark = 0;
    bool IsSwitching = false, PlayingCutScene = false;  // never set in the match scene
    bool CanPauseGame = true;  // Escape may open the pause screen; never changed in the match scene

    // The pause screen's blur: on foot the player's view, in a vehicle the main camera's
    // "ShowFx" flag (MPGameManagerServices.cpp).
    void BlurCams(bool blur);

    // ---- phases ----
    // The match clock, once a second on the server time (MPGameManagerClock.cpp).
    void CalculateRoundTime();
    // The countdown begins; the round follows `countdownTime` seconds later. Nothing once a
    // countdown or round runs or the match has ended.
    void StartMatch();
    // The round begins: players fight. Once per match.
    void StartGame();
    // A late joiner: the match runs already, so the round begins at once.
    void SpawnDuringMatch();
    void MakeTimeRed();
    // Ends the match once: verdict, results, podium.
    void EndMatch();
    void ForceEndMatch();
    // A team with 40 kills ends the match on this client.
    void CheckTDMWinner();
    void ShowResult();
    void ShowWinner();
    void SetAnims();
    void ResetStartMatchFlag();
    bool IsMatchInProgress() const { return MatchInProgress; }

    // ---- vehicles (MPGameManagerVehicles.cpp); all local, nothing is sent ----
    void EnterOrExitCar();
    void EnterExitHeli();
    void EnterExitPlane();
    void EnterCar();
    void ExitCar();
    void EnterHeli();
    void ExitHeli();
    void EnterPlane();
    void ExitPlane();
    // Out of the vehicle as a ragdoll, launched with `carLastVelocity` × 5; nothing on foot.
    void JumpFromVehicle();
    void EnableCarScripts(bool active);
    void SetHoverHeight(float h);
    // Tilt-steering stunt mode for the driven car; returns the new state.
    bool ActivateStunts();
    void SpawnTaxiRiders();
    void Lookback(bool back);

    // ---- player services (MPGameManagerServices.cpp) ----
    float DistanceFromPlayer(Vector3 pos) const;
    void GrabIt(bool grab);
    // Stands the ragdoll up once it rests (below 0.1 m/s), else tries again a second later.
    void TryStandUp();
    void StandUp();
    // Pedestrians within 10 m of `pos` run; a throw among fresh ones may play the running cue.
    void ScarePeople(Vector3 pos, bool runMusic);
    void AllowRunMusic();
    void ActivateMarker(bool active);
    // The local player died or the match ended: out of any seat, and a jump-out's tumble ends
    // where the ragdoll lies, so what follows (the death and respawn, the podium) starts from a
    // body on foot.
    void LeaveRide();

    // ---- places and cameras (MPGameManagerCameras.cpp) ----
    // Before the round a random waiting point; afterwards the spawn manager's choice.
    Transform* GetSpawnPoint();
    // The local player object is going: unless a scene load runs, the disconnection camera
    // takes over where its camera `t` was.
    void HandleDisconnection(Transform* t);
    // 0 → 1 → 2 → 0.
    void ChangeSpectateCamera();

    // ---- pools (MPGameManagerPools.cpp) ----
    // The next bullet decal, detached from any parent; the caller places, turns and scales it.
    GameObject* GetBulletDecal();

    // ---- explosions and throwables (MPGameManagerExplosions.cpp) ----
    // A blast is computed only on the client that threw the grenade or owns the rocket; the
    // others are only told to show it.
    int grenadeRadius = 10;        // metres; a boogie bomb 0.75 of it, a rocket's impact half
    LayerMask explosionMask;       // layers the blast looks at (content)
    std::vector<Ref<Transform>> activeGrenades;  // this client's live grenades, oldest first
    const Prefab* snowBall = nullptr;            // the snowball template (content)
    std::vector<Ref<GameObject>> snowBalls;      // the snowball ring
    int totalSnowBalls = 10;
    int nextsnowBall = 0;
    std::vector<Ref<GameObject>> fences;  // broken fences and trees waiting to come back, oldest first

    // The networked gun's throw: a grenade or boogie bomb (throw power 10 or less) through the
    // room, or a local snowball that costs one coin.
    void SpawnGrenade(Transform* fakeNade, Vector3 force, float explodeDelay, int tPow);
    // By name, one per throw: the oldest live grenade goes off.
    void ExplodeOldestGrenade();
    // The impact of a rocket this client owns.
    void NetworkExplosion(Vector3 pos, GameObject* rocket);
    // The blast itself; radius 0 with force 0 is a firework (sound and effect only).
    void MakeExplosion(Vector3 pos, float radius, float forceMultiplier, bool boogieNade, int gunId);
    void BreakFence(Transform* fence);
    void BreakTree(Transform* tree);
    // By name, 60 s after each break: the oldest broken object comes back.
    void EnableLastFence();
    // The next snowball, switched on.
    GameObject* GetSnowBall();
    // The networked throwables; the first letter of the object's name tells the kind.
    static constexpr const char* kGrenadeTemplate = "0_MP Grenade";
    static constexpr const char* kBoogieBombTemplate = "1_MP Boogie Bomb";
    static constexpr int kGrenadeGunId = 2;        // gun id of a grenade's or boogie bomb's damage
    static constexpr int kBlastRimDamage = 10;     // damage at the blast's rim
    static constexpr int kLocalBlastDamage = 130;  // at its centre, to the local player
    static constexpr int kOtherBlastDamage = 110;  // at its centre, to another player
    // A player's blast damage `distance` metres from the centre: kBlastRimDamage at `radius`
    // up to `atCentre` at 0, truncated, halved when `blocked`, never below 0; 0 for a blast
    // of radius 0 or less.
    static int BlastDamage(float distance, float radius, int atCentre, bool blocked);

    // ---- private room ----
    void MakeRoomPublic();
    void StartPrivateMatch();
    // Destroys `g` through the service, on every client.
    void DestroyMyNetworkObject(GameObject* g);

    // Team kills that end a team match.
    static constexpr int kTeamKillsToWin = 40;
    // The waiting area's shift and the podium's place for map `mapId`; map 1 keeps the
    // scene's own.
    static Vector3 WaitingAreaShift(int mapId);
    struct PodiumPlace {
        bool moved = false;
        Vector3 position, euler;
    };
    static PodiumPlace PodiumPlaceFor(int mapId);

    static void Declare(Declarations<MPGameManager>& d);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // While in a vehicle the body follows it at every physics step.
    void FixedUpdate() override;

private:
    // The clock's phases, with the server time now.
    void WaitingTick(std::int32_t ts);
    void CountdownTick(std::int32_t ts);
    void RoundTick(std::int32_t ts);
    void FollowKiller(float dt);
    int RoomMode() const;
    int RoomMap() const;
    // ---- explosions and throwables ----
    void BoogieBlast(Vector3 pos, const std::vector<Ref<Collider>>& caught);
    void RegisterBlastReceivers();
    void HurtLocalPlayer(Vector3 pos, float radius, int gunId);
    void HurtOtherPlayer(Collider& c, Vector3 pos, float radius, int gunId);
    void HideBroken(GameObject* broken);
};
