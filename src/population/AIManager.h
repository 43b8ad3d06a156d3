#pragma once

// The world's crowd and police manager: the recycled pool of walking pedestrians, the
// registers of idle people, shopkeepers, traffic cars and aeroplanes, shown and hidden by
// their distance from the player on repeating timers; pooled pedestrians come back on a ring
// around the player. The police side sends officers for each star, keeps a few of them out
// near the police target, runs the escape timer and the arrest meter every frame and tears
// the chase down. One per world scene, published through Instance.
//
// Sources: AIManager.cpp (crowd), AIManagerGangs.cpp (zombie gangs), AIManagerPolice.cpp
// (police dispatch, escape and arrest).

#include <memory>
#include <vector>

#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class AnimatorController;
class ManAI;
class FollowAI;
class PoliceHelicopter;
class Prefab;
class Sprite;

// A zombie gang standing round its gang point; its index in AIManager::Gangs is its members'
// gangID.
struct Gang {
    std::vector<Ref<ManAI>> members;  // the living ones
    Ref<Transform> point;
};

class AIManager final : public Singleton<AIManager> {
public:
    // Timers of the crowd jobs, seconds: first run, then the period.
    static constexpr float kOptimizePeopleDelay = 0.1f, kOptimizePeoplePeriod = 0.1f;
    static constexpr float kPeopleZeroDelay = 0.5f;
    static constexpr float kOptimizeCarsDelay = 1.f, kOptimizeCarsPeriod = 0.25f;
    static constexpr float kManagePeopleDelay = 2.f, kManagePeoplePeriod = 2.f;
    static constexpr float kOptimizePoliceDelay = 5.f, kOptimizePolicePeriod = 0.3f;
    // The ring's inner edge as a share of the people's show distance.
    static constexpr float kRingInner = 0.75f;
    // Indoors everything but the room itself goes.
    static constexpr int kInterDrivablesDist = 30, kInterAiCarDist = 5, kInterAiPeopleDist = 10;
    // The lowest quality level's distances (kept as tuned, though the traffic one grows).
    static constexpr int kLowAiCarDist = 120, kLowAiPeopleDist = 50;
    static constexpr float kNoCameraRenderDist = 200.f;

    // Templates.
    const Prefab* man = nullptr;
    const Prefab* popo = nullptr;
    const Prefab* popoHeavy = nullptr;
    const Prefab* popoCar = nullptr;
    const Prefab* policeCarBig = nullptr;
    const Prefab* policeHeli = nullptr;
    const Prefab* zombie = nullptr;
    std::shared_ptr<AnimatorController> popoAnimController;

    int manCountAtStart = 25;     // the pool's size
    int maxManCount = 15;         // wanted number of switched-on people
    int AlivePolice = 0;
    int ActivePeopleCount = 0;    // switched-on people (ManAI raises and lowers it)
    int extraPolice = 10;
    int escapeDistance = 150;     // metres

    std::vector<Ref<Transform>> manTargets;  // pedestrian spawn and walk points
    std::vector<Ref<Transform>> policeAreas, areaOneTargets, areaTwoTargets, areaThreeTargets;
    std::vector<Ref<Transform>> carTargets;
    std::vector<Ref<Transform>> gangPoints;

    std::vector<Ref<Transform>> alivePeople;  // the pool, in creation order
    std::vector<Ref<Transform>> idlePeople;
    std::vector<Ref<Transform>> shopPeople;
    std::vector<Ref<Transform>> alivePolice;
    std::vector<Ref<Transform>> planes;
    std::vector<Ref<Transform>> aiCars;

    // Show distances, metres; hiding needs strictly more than the limit.
    int drivablesDist = 100;
    int aiCarDist = 100;
    int aiPeopleDist = 150;   // also the ring's outer edge
    int idleDist = 100;
    int shopDist = 40;
    int ini_drivablesDist = 0, ini_aiCarDist = 0, ini_aiPeopleDist = 0;

    Ref<Transform> popoCarIdleTarget;
    Ref<Transform> taxiSpawnPoint;
    std::vector<Ref<FollowAI>> popoCars;
    std::vector<Ref<Transform>> activeHelis;
    std::shared_ptr<Sprite> angryEyes;
    Ref<Transform> popoTarTr;  // made at creation

    int gangCount = 2;
    int GangMin = 4, GangMax = 10;
    std::vector<Gang> Gangs;  // index = gang id
    float renderDist = 0.f;   // the main camera's far clip; aeroplanes and police hide beyond it
    float totalEscapeTime = 30.f;
    bool CanCheckEscape = false;
    float escapeTimer = 0.f;
    Ref<Transform> policeDirUi;
    Ref<Transform> policeLooking;
    float bustedTimer = 0.f;
    int maxPopos = 6, maxPopoCars = 4;
    int activePopos = 0, activePopoCars = 0;

    void SpawnAIMan(Vector3 pos);
    void SpawnAIManRandomPos();
    void SpawnAIManClosestPos();
    Transform* GetClosestAiPointTarget() const;  // the first ring point, else a random target
    Transform* GetDeActivatedMan() const;        // the first hidden pool member, or null
    Transform* GetRandomTarget() const;          // null only with no targets at all
    Transform* GetNextCarTarget(int currentTar) const;

    void ManagePeopleCount();
    void PeopleZero();
    void OptimizePeople();
    void OptimizeCars();
    void OptimizePlanes();

    void MinimizeDist();
    void ResetDist();
    void ScalePeople(float scale);
    static float PitchForScale(float scale);
    void ExplodeAIandPOPOCars();
    void MakePeople();
    // Zombie gangs: one at a random free point; the whole gang turns hostile; a member's death.
    void SpawnGang();
    void AlertGang(int gangId);
    void UpdateGang(ManAI* m);

    // Distance from the player's body, metres (0 with no player, so nothing hides).
    float DistanceFromPlayer(Vector3 pos) const;

    // --- Police dispatch, escape and arrest (AIManagerPolice.cpp) ---
    static constexpr float kArrestReach = 15.f;     // metres; strictly nearer fills the meter
    static constexpr float kArrestTime = 15.f;      // seconds of contact fill it
    static constexpr float kNearPolicePause = 5.f;  // escape check pause after police came near
    static constexpr float kSearchPeriod = 20.f;    // the search point moves this often
    static constexpr float kCreepStep = 5.f;        // metres a hidden officer creeps per pass
    static constexpr float kVrelNameDelay = 5.f;
    // Helicopters come in 300 m behind the player and 100 m up per helicopter already out;
    // the first chasing one flies 20 m to its target's right, the rest 20 m to its left.
    static constexpr float kHeliBehind = 300.f, kHeliAbove = 100.f;
    static constexpr float kHeliOffset = 20.f, kIdleHeliHeight = 30.f;

    // Officers from the nearest police area, switched off until the culling job shows them;
    // popoLevel above 1 arms them, and from four stars they are heavy officers.
    void SpawnPoPos(int count, int popoLevel);
    // A spawn point of the police area nearest the player (ties go to the later area).
    Transform* GetPolicePoint() const;
    void SpawnPoliceCars(int count);
    void SpawnPoliceCars_Big(int count);
    // Chasing helicopters, each appended to `activeHelis`: the c-th flies 10 c + 10 m up.
    void SpawnPoPoHeli(int count);
    // Replacements, 60 s after a helicopter is gone: a chasing one only from two stars.
    void SpawnOneHeli();
    void SpawnIdleHeli();
    // One officer lost: a spare armed officer while `extraPolice` lasts; the last one sends
    // the police cars home.
    void SubtractPolice();
    // Every 0.3 s: hidden officers creep toward the target, free slots bring them forward.
    void OptimizePolice();
    // True while no police unit, shown or hidden, is within `escapeDistance`; switches the
    // police target between the player and the search point.
    bool IsEscaping();
    void RandomisePopoTarget();
    // Every frame: the escape timer, the arrest meter and the arrow to the shooting officer.
    void CalculateEscape();
    void UpdateEscapeTimer(int wantedLvl);
    void EnableEscapeCheck() { CanCheckEscape = true; }
    // Ends the chase: officers destroyed, cars and helicopters sent off, no stars.
    void WantedLevelZero(bool vanished);

    static void Declare(Declarations<AIManager>& d);

protected:
    void Awake() override;
    void Start() override;
    void Update() override { CalculateEscape(); }

private:
    // Sends the police cars to their idle point, quiet (the last officer gone).
    void SendPoliceCarsHome();
    // Police cars of one template at police points, 10 m up; `shown` ones drive out at once.
    void SpawnPoliceCarsOf(const Prefab* tpl, int count, bool shown);
    // A helicopter where the n-th comes in, or null (logged) without a usable template.
    PoliceHelicopter* MakeHeli(int n);
    void ForEachChasingHeli(void (PoliceHelicopter::*fn)());
    void SetStatus(const char* text) const;
    void ShowArrestMeter(bool show) const;
};
