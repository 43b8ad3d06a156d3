#pragma once

// The single-player world's director and registry. Nearly every component of the world finds
// the player, the camera, the vehicle being driven, the wanted level and the police target
// through GameManager::Instance(). This part holds the fields, the start-up and spawn, the
// switch between the two heroes with its camera flight, the dialogue cut-scene camera, the
// guidance arrow, standing up from the ragdoll and the per-frame duties.
//
// Switch flight: idle → IsSwitching (rig shown, body hidden, world muted) → body moved after
// 3 s → descent after 3.5 s more → idle when the rig reaches its last way point.
//
// Sources: GameManager.cpp (start-up, spawn, switch, cut scene, arrow, stand-up, frame),
// GameManagerExplosions.cpp (explosions, pools, thrown grenades, breakables, dropped props'
// bodies, the freeze power, fright and cash), GameManagerVehicles.cpp (getting in and out of
// cars, riding along, the jump out, stunt mode and the phone's vehicle orders),
// GameManagerHeli.cpp (getting into and out of the helicopter),
// GameManagerWanted.cpp (strikes and stars, the waves of police, the arrest sequence and the
// game over), GameManagerCheats.cpp (the phone's cheats), GameManagerZombies.cpp (the zombie
// survival mode and the sleep scene).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector3.h"

class BasicCameraInput;
class CameraControl;
class Collider;
class CameraControllerPlanes;
class CameraSmoothFollow;
class Look;
class CrazyTaxi;
class HeliController;
class HoverWheel;
class MobileInputGet;
class MySceneManager;
class PlayerController;
class Prefab;
class Rigidbody;
class Shooter;
class TimeMaster;
struct Hit;
struct HitRow;

class GameManager final : public Singleton<GameManager> {
public:
    // A pending phone vehicle order.
    using CarOrder = std::function<void()>;

    Ref<MySceneManager> sceneManager;
    const Prefab* grenade = nullptr;
    const Prefab* planeRocket = nullptr;
    const Prefab* heliRocket = nullptr;
    const Prefab* planeBullet = nullptr;
    const Prefab* boogieBomb = nullptr;
    const Prefab* snowBall = nullptr;
    const Prefab* cash = nullptr;
    const Prefab* cullerCube = nullptr;
    const Prefab* bulletMark = nullptr;
    int grenadeForce = 500;
    int grenadeRadius = 10;
    int totalBulletMarks = 10;
    int totalSnowBalls = 10;
    Ref<PlayerController> player;
    Ref<Shooter> shooter;
    std::vector<Ref<Transform>> vrelPositions;
    Ref<Transform> switchCamAnchor;
    Ref<Transform> switchCam;
    Ref<Transform> cutSceneTarget;
    int selectedVrel = 0;
    std::vector<int> vrelGunIds;
    std::vector<int> vrelHealths;
    bool PlayingCutScene = false;
    std::vector<Ref<Transform>> activeGrenades;
    std::vector<Ref<GameObject>> bulletDecals, snowBalls, planeBullets, planeRockets, HeliRockets;
    std::vector<Ref<GameObject>> fences;
    std::vector<Ref<Rigidbody>> grabRbs;
    Ref<MobileInputGet> carToDrive;
    Ref<HeliController> heliToDrive;
    Ref<Transform> planeToDrive;
    Ref<CameraControl> carCam;
    bool InTheCar = false;
    bool ShowMarker = false;
    bool UnlimitedNos = false;
    bool IsSwitching = false;
    bool CanPauseGame = true;
    const Prefab *O_driftCar = nullptr, *O_Lambo = nullptr, *O_Rampy = nullptr, *O_Buggati = nullptr,
                 *O_Kart = nullptr, *O_Quad = nullptr, *O_Skate = nullptr, *O_MuscleCar = nullptr,
                 *O_Delorean = nullptr, *O_Sanchez = nullptr, *O_Cycle = nullptr, *O_Formula = nullptr,
                 *O_Chair = nullptr, *O_Thanos = nullptr, *O_Santa = nullptr, *O_Daig = nullptr,
                 *O_Segway = nullptr, *O_TuKTuK = nullptr;
    std::vector<const Prefab*> garageCars;
    std::vector<const Prefab*> aiCars;
    Ref<GameObject> ferrisWheelCam;
    Ref<Transform> worldArrow;
    Ref<Transform> worldMarker;
    Ref<Transform> policeTarget;
    Vector3 playerArrowOffset;
    Vector3 carArrowOffset;
    int wantedLevel = 0;
    bool gyroEnabled = false;
    Ref<CameraSmoothFollow> heliCam;
    CarOrder currentOrder;
    std::vector<std::string> cheatCodes;
    std::vector<Ref<HoverWheel>> hoverWheels;
    int firstLoad = 0;  // streamed sub-scenes started since this world scene loaded
    Ref<TimeMaster> RVTimeMaster;
    Ref<CrazyTaxi> crazyTaxi;
    Ref<CameraControllerPlanes> planeCam;
    int nextBulletMark = 0, nextsnowBall = 0, nextPlaneBullet = 0, nextPlaneRocket = 0, nextHeliRocket = 0;
    float camSpeed = 3.f;
    std::array<Vector3, 3> sCamPositions{};
    Vector3 sCamTarRot;
    int currCamPoint = 0;
    Vector3 carLastVelocity;
    float carExitDist = 0.f;
    int strikes = 0;
    const Prefab* CarToSpawn = nullptr;
    Ref<BasicCameraInput> carCamInput;
    LayerMask scareMask;
    bool CanPlayRunMusic = true;
    std::vector<Ref<Rigidbody>> frozenRBs;
    std::vector<Vector3> RBForces;
    std::vector<Ref<GameObject>> frozenPeeps, frozenAiCars;
    bool zombieMode = false;
    std::vector<Ref<Transform>> zombiePoints;
    int aliveZombies = 0;
    int zTimer = 120;
    Ref<Transform> zomBtn;
    bool busted = false;
    Ref<GameObject> bustedScene1, bustedScene2, InCarBCanvas;
    Ref<Transform> playerBustedPos;
    Ref<GameObject> sleepScene;

    float DistanceFromPlayer(Vector3 pos) const;
    void SpawnPlayer(int id);
    void SwitchCharacter();
    void SwitchVrel(int vrelId);
    Sequence StartSwitchCam();
    void SwitchToJack();
    void SwitchToMike();
    void SwitchToTrevey() {}
    void PositionMarker();
    void ActivateMarker(bool active);
    void StartCutSceneCam(bool start, Transform* target, const std::vector<std::string>& dlgs);
    void TryStandUp();
    void StandUp();
    void BlurCams(bool blur);
    void RideFerrisWheel(bool ride);
    void GrabIt(bool grab);

    // --- Wanted level, busting and game over (GameManagerWanted.cpp) ---
    // Strikes needed for the next star, indexed by the current level (0..4).
    static constexpr std::array<int, 5> kStrikesForStar = {1, 3, 6, 9, 15};
    static constexpr int kMaxWantedLevel = 5;
    // The military base's gate: entering within this radius climbs to five stars.
    static constexpr Vector3 kMilitaryBasePoint{77.9f, -6.f, -2512.5f};
    static constexpr float kMilitaryBaseRadius = 70.f;
    static constexpr float kEscapeHold = 10.f;         // seconds the escape check waits after a crime
    static constexpr float kMaxWantedStep = 0.5f;      // seconds between the climb's stars
    static constexpr float kBustedInCarTime = 3.f;     // the arrest in a vehicle, slow motion
    static constexpr float kBustedOnFootTime = 10.5f;  // the arrest scene on foot
    static constexpr float kStationTime = 14.f;        // the station scene
    static constexpr float kFineDelay = 1.f;           // after waking, before the fine
    static constexpr int kFinePercent = 3;           // of the balance, whole money
    static constexpr float kBustedSlowMo = 0.3f, kGameOverSlowMo = 0.33f;
    static constexpr float kBustedSceneDrop = 0.9f;    // the arrest scene stands this far below the body's centre

    // A crime worth `strikeCount` strikes: restarts the escape and may add one star with its wave.
    void WantedLevelUp(int strikeCount);
    // Refills the escape timer, puts the police back on the player and holds the escape check
    // for 10 s; the HUD shows the level, flashes and says the police are searching.
    void CancelEscape();
    void WantedLevelDown();
    void VanishedFromPolice() {}
    // Climbs to five stars, one star with its full wave every 0.5 s.
    Sequence SetWantedLevel_Max();
    // The island's repeating check: close to the base gate starts the climb, once per entry.
    void CheckMBaseEntry();
    // The arrest: scene (10.5 s on foot, 3 s in slow motion in a vehicle), the station (14 s),
    // waking at `playerBustedPos` with weapon 0, then the fine and pausing allowed again.
    Sequence GotBusted();
    // The fine of an arrest for a balance: 3 % of it, whole, never negative.
    static int BustedFine(int money);
    // The player died: slow motion and the game-over screen.
    void GameOver();

    // --- Explosions, pools, breakables and the freeze power (GameManagerExplosions.cpp) ---
    // A blast: pedestrians are hurt and pushed, cars thrown and wrecked, the player hurt and
    // knocked over, fences and trees broken, loose bodies flung; a boogie blast makes people
    // dance instead. Radius in metres; the grenade's is `grenadeRadius`.
    void MakeExplosion(Vector3 pos, float radius, float forceMultiplier, bool boogieNade);
    // The pools: each grows to its size, then hands its entries out in turn.
    GameObject* GetBulletDecal();
    GameObject* GetSnowBall();
    GameObject* GetPlaneBullet();
    GameObject* GetPlaneRocket();
    GameObject* GetHeliRocket();
    // Throws a grenade or boogie bomb (tPow up to 10) or a pooled snowball (above 10) from the
    // hand model's pose.
    void SpawnGrenade(Transform* fakeNade, Vector3 force, float explodeDelay, int tPow);
    void ExplodeOldestGrenade();
    void BreakFence(Transform* fence);
    void BreakTree(Transform* tree);
    void EnableLastFence();
    // A prop the player dropped keeps its given body until the player is more than 40 m away
    // at one of its tests (8 s after the drop, then every 3 s); picking it up again ends its
    // tests. Each dropped prop has its own clock; bodies put on `grabRbs` directly get theirs
    // at the next frame.
    void AddGrabRb(Rigidbody* body);
    void RemoveGrabRb(Rigidbody* body);
    void DestroyLastRigidBody();
    void FreezeStuffAround();
    void UnFreezeRBs();
    void ScarePeople(Vector3 pos, bool runMusic);
    void AllowRunMusic() { CanPlayRunMusic = true; }
    void SpawnCash(Vector3 pos);
    // The push an explosion gives a pedestrian `d` metres from its centre, before the blast's
    // force factor: 500 at the centre, falling to 100 at 8 m and beyond.
    float PedestrianPush(float d) const;
    // The damage an explosion deals the player `d` metres from its centre.
    static int PlayerBlastDamage(float d);

    // --- Cars: in and out, riding along, orders (GameManagerVehicles.cpp) ---
    // In a vehicle: leave it; on foot: get into `carToDrive` and end aiming.
    void EnterOrExitCar();
    void EnterCar();
    // Also the car dealer's and the arrest's way out of a car.
    void ExitCar();
    // Out of the vehicle as a ragdoll, launched with `carLastVelocity` × 5; nothing on foot.
    void JumpFromVehicle();
    void EnableCarScripts(bool active);
    void SetHoverHeight(float h);
    // Toggles the driven car's stunt mode (its tilt steering); returns the new state.
    bool ActivateStunts();
    void Lookback(bool back);
    void SpawnTaxiRiders();
    // The phone's orders: each picks `CarToSpawn` (see kCarOrders in the source).
    void OrderDrifty();
    void OrderLambo();
    void OrderRampy();
    void OrderBuggati();
    void OrderKart();
    void OrderQuad();
    void OrderSkate();
    void OrderMuscleCar();
    void OrderDelorean();
    void OrderSanchez();
    void OrderCycle();
    void OrderThanos();
    void OrderSanta();
    void OrderDaig();
    void OrderSegway();
    void OrderTukTuk();
    void OrderCyberTruck();
    void OrderPlane();
    void OrderTank();
    // Each drops its template 7 m ahead of the player and 8 m up, with the spawn sparkle and
    // the order sound; a missing template is logged and nothing is spawned.
    void SpawnOrderedCar();
    void SpawnFormula();
    void SpawnChair();
    void SpawnCar(int carID);

    // --- The helicopter: in and out (GameManagerHeli.cpp) ---
    // In a vehicle: leave it; on foot: get into `heliToDrive` and end aiming. Also how a
    // blown-off rotor throws the player out.
    void EnterExitHeli();
    void EnterHeli();
    // Out on the helicopter's left, 2 m away, facing its way; its pending shots are cancelled.
    void ExitHeli();
    // The helicopter being flown: `heliToDrive` also names one only in reach at its door.
    HeliController* FlownHeli() const;

    // --- The aeroplane: in and out (GameManagerPlane.cpp) ---
    // In a vehicle: leave the plane; on foot: get into `planeToDrive` and end aiming. The
    // plane's crash takes the player out through here too.
    void EnterExitPlane();
    void EnterPlane();
    void ExitPlane();

    // --- Cheats (GameManagerCheats.cpp) ---
    // Ids 0..14 are the words of `cheatCodes` in order; with n words the phone's numeric
    // words send n (crowd size, value / 2), n + 1 (the typed cash) and n + 2 (that garage car).
    static constexpr int kWordCheats = 15;
    static constexpr float kNormalGravity = -9.81f, kLowGravity = -2.f;
    static constexpr float kRunSpeed = 9.f, kSuperRunSpeed = 19.f;
    static constexpr int kSlapDamage = 20, kSlapForce = 100, kSuperSlapDamage = 200, kSuperSlapForce = 1000;
    // Applies one cheat and says on the HUD whether it switched something on.
    void ActivateCheat(int id, int cheatValue);
    // The toggles: each returns true when it switched its effect on.
    bool LowGravity();
    bool ScalePlayer(float scale);
    bool SuperSpeed();
    bool SuperSlap();
    bool ScaleAIPeople(float scale);
    bool NosForever();

    // --- Zombie survival and the sleep scene (GameManagerZombies.cpp) ---
    static constexpr int kZombieModeSeconds = 100;
    static constexpr int kMaxZombies = 20;       // no spawn while this many are alive
    static constexpr int kZombieShooterRoll = 10;  // a whole 0..99 at most this: a shooter
    static constexpr Vector3 kLeverRest{0.286f, -0.09f, -0.184f}, kLeverPulled{0.286f, -0.2f, -0.184f};
    static constexpr Vector3 kFirstBed{228.f, 2.f, 167.f};  // within 10 m the first placement
    static constexpr float kFirstBedReach = 10.f;
    static constexpr Vector3 kSleepSpotNear{224.5f, 1.343f, 165.86f}, kSleepSpotFar{-242.67f, 0.85f, -521.22f};
    static constexpr float kSleepFarYaw = 86.5f;
    static constexpr float kFallAsleep = 6.f, kSleepRest = 9.5f, kSleepHours = 6.f;
    // 100 s of zombies from `zombiePoints`, started by the lever `btn`; ignored while running.
    void StartZombieMode(Transform* btn);
    void UpdateZModeTimer();
    void SpawnZombie();
    // Ends the mode: the lever back at rest and the jingle; the zombies left stay.
    void StopZombieMode();
    // Six hours skipped in bed: 6 s falling asleep, the jump, 9.5 s more, the body back.
    Sequence StartSleepScene();

    static void Declare(Declarations<GameManager>& d);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // The player's view: the camera on the player's body, else the main camera.
    Transform* PlayerCamera() const;
    void StepSwitchFlight(float dt);
    void ShowPowerButtons();
    void SetMasterVolume(float db);
    void PutAtStation();  // the (hidden or shown) body at playerBustedPos

    // Vehicles (GameManagerVehicles.cpp).
    void PickOrder(int row);
    void SpawnVehicle(const Prefab* tpl, const char* what);
    void RideAlong();
    // The look that vehicle exits turn: the effect bank's, else the body's own.
    Look* PlayerLook() const;

    // Explosions (GameManagerExplosions.cpp).
    enum class PoolPrep { Detach, SwitchOn, SwitchOff };
    GameObject* TakeFromPool(std::vector<Ref<GameObject>>& list, int& cursor, int size, const Prefab* tpl,
                             PoolPrep prep);
    // A blast's record for one collider it reaches.
    Hit BlastHit(const HitRow& row, Collider& c, Vector3 pos, float radius, float forceMultiplier) const;
    // Broken fences and trees: the director's rows of the hit-route table.
    void RegisterBlastReceivers();
    struct GrabRbClock {
        Ref<Rigidbody> body;
        float due;  // game time of its next test
    };
    std::vector<GrabRbClock> grabRbClocks;
    void SyncGrabRbs();
    void ScheduleGrabRbTest();
    void Hide(GameObject* broken);
};
