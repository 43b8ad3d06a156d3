#pragma once

// The behaviour of every walking person of the world: pedestrians of the pool, idle and
// posing people, shopkeepers, officers on foot and gang members. It walks its navigation
// agent to random pedestrian targets, holds its pose or dance, blinks, dresses, greets the
// player it sees, turns its head to the camera and lets its renderer switch the animator and
// rig off while nobody sees it.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class Animator;
class AudioSource;
class CapsuleCollider;
class GameObject;
class NavMeshAgent;
class Rigidbody;
class Sprite;
class SpriteRenderer;
struct Hit;

class ManAI final : public Behaviour {
public:
    // Gang ids with rules of their own.
    static constexpr int kNoGang = -1, kStoryGang = 420, kBatGangster = 777, kZombieMode = 999;
    // Timings, seconds, and reaches, metres.
    static constexpr float kWalkTargetPeriod = 0.1f;
    static constexpr float kPoliceTargetPeriod = 1.f;
    static constexpr float kFirstBlink = 5.f, kBlinkLength = 0.1f;
    static constexpr float kFirstGreetCheck = 5.f, kGreetCheckPeriod = 0.5f;
    static constexpr float kAngryGreetPause = 10.f;
    static constexpr float kEnableAgentDelay = 0.2f;
    static constexpr float kBecomePoliceDelay = 2.5f;
    static constexpr float kGreetReach = 15.f, kGreetEyeHeight = 1.5f;
    static constexpr float kLookAtReach = 10.f;
    static constexpr float kReachedDistance = 1.f;
    static constexpr float kBriskWalkSpeed = 2.5f;  // walk styles 2 and 3
    static constexpr int kDanceCount = 10;
    static constexpr int kBeatBoxDance = 9;
    static constexpr int kNoRootMotionDance = 16;

    int health = 100;
    int damage = 10;
    int gangID = kNoGang;
    float walkSpeed = 2.f;   // m/s; a standing pose sets it to 0
    float runSpeed = 7.f;
    Ref<GameObject> rig;     // the ragdoll, hidden while unseen
    bool IsAlive = true;
    bool CanHit = false;
    bool CanGreet = true;
    bool IsPolice = false;
    bool IsShooter = false;
    bool IsIdle = false;
    bool IsShopkeeper = false;
    bool DestroyItself = false;
    bool IsGangsta = false;
    bool IsPedestrian = false;
    Ref<NavMeshAgent> agent;
    Ref<CapsuleCollider> coll;
    Ref<Animator> anim;
    Ref<AudioSource> aud;
    std::vector<Ref<Rigidbody>> bodies;
    Ref<Behaviour> popoTrigger;  // the melee trigger, once officers fight
    Vector3 tarAngle;
    bool Randomise = true;
    bool UseMobile = false, SitNAim = false, Angry = false;
    bool IsFrozen = false;
    int danceId = 0;  // 0 walk; above 0 hold that dance; below 0 a random dance each activation
    std::vector<Ref<GameObject>> Headwear, Eyewear, Moustaches, Beards, Costumes;
    bool IsChasingPlayer = false;
    bool RunningForLife = false;
    Ref<GameObject> hitTrigger, bat, pistol, muzzle;
    Ref<Transform> policeLocator;
    std::vector<Ref<SpriteRenderer>> Eyes;
    Ref<SpriteRenderer> mouth;
    std::vector<std::shared_ptr<Sprite>> mouths;
    Ref<GameObject> airhorn;
    float currentSpeed = 0.f;
    float lookAtWeight = 0.f;
    bool lookAtPlayer = true;
    float lastSpeed = 0.f;

    // Hits the people's rows of the hit table hand over, counted until wounds and deaths
    // are dealt with.
    int hitsTaken = 0;
    int lastHitDamage = 0;

    void Optimize(bool activateStuff);
    void BecomePolice();
    void BecomePoliceNow();
    void SetTarget(Vector3 pos);
    bool HasReached() const;
    void SetRandomTarget();
    void SetPoliceTarget();
    void CloseEyes();
    void OpenEyes();
    void MakeAngryEyes();
    void EnableAgent();
    void Greetable();
    void GetObjectInView();
    void Greet();
    void RandomiseAppearance();
    void OnAnimatorIK(int layer);

    // What the director's blasts, freeze power and fright ask of a person.
    void TakeDamage(const Hit& hit);
    void StartDancing();
    void Freeze();
    void UnFreeze();
    bool GetScared();  // true when it was running already

    // Registers the people's rows of the hit table (once per context; idempotent).
    static void RegisterHitRoutes();

    static void Declare(Declarations<ManAI>& d);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Pose(bool atActivation);
    void RandomWalk();
    void SetBodies(bool on);
};
