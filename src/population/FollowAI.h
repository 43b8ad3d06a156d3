#pragma once

// The driver of every car that drives itself: traffic on the city's waypoint routes, cars a
// spawner puts on a route, and the police cars chasing the player. Each physics step it turns
// the direction to its target into throttle, brake, steering and handbrake through the car's
// input setters; it reverses out of being stuck and, after too many tries, puts the car back
// on its route; it rights a car that has rolled over. On a police car (one with a siren) it
// also re-aims at the police target every second, shouts, shows the roof lights near the
// player, turns the driver's head toward the camera, lets the driver be shot out and replaced,
// and removes the car once a chase is over and the player is far away.
//
// Sources: FollowAI.cpp (start, the physics step, recovery), FollowAIPolice.cpp (the police
// duties).

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class Animation;
class AudioSource;
class GameObject;
class Prefab;
class Rigidbody;
class VehicleAssist;
class VehicleParent;
class VehicleWaypoint;

class FollowAI final : public Behaviour {
public:
    // Drives where the input bridge does: before the vehicle root, from the motion state the
    // root derived in the previous step.
    static constexpr int executionOrder = 95;

    // Tuning the Parts name; the defaults are the construction defaults (a driver added at run
    // time by a car spawner starts from these).
    static constexpr float kStuckSpeed = 1.f;          // m/s of forward speed below which a car is stuck
    static constexpr float kNearSteerSqrDist = 20.f;   // m²: nearer than this steering goes squared
    static constexpr float kSharpTurnSpeed = 10.f;     // m/s: above it a sharp turn brakes
    static constexpr float kTurnLookDot = 0.5f;        // the sharp-turn brake is 0.5 − lookDot below this
    static constexpr float kBackingThrottleSpeed = 5.f;  // m/s: throttle with the target behind only below it
    static constexpr float kHandbrakeSpeed = 20.f;     // m/s: target behind and faster pulls the handbrake
    static constexpr float kBrakeTimeGain = 0.2f;      // brake = remaining brake time × this
    static constexpr float kPutBackShort = 6.f;        // m: a followed target's put-back margin
    static constexpr float kPoliceLightsDist = 100.f;  // metres from the player
    static constexpr float kHeadTurnAngle = 100.f;     // degrees off the car's forward direction
    static constexpr float kHeadTurnRate = 5.f;        // slerp factor per second
    static constexpr float kPoliceRemoveDist = 120.f;  // metres from the player after a chase
    static constexpr int kNewDriverHealth = 150;
    static constexpr float kNewDriverDelay = 10.f;
    static constexpr float kScreamFirst = 5.f;           // seconds
    static constexpr int kScreamMin = 7, kScreamMax = 20;  // whole seconds, upper bound excluded
    static constexpr float kPoliceTargetFirst = 10.f, kPoliceTargetPeriod = 1.f;
    static constexpr float kLightsPeriod = 2.f;
    static constexpr float kCheckDistanceAgain = 3.f;

    Ref<Transform> tr;
    Ref<Rigidbody> rb;
    Ref<VehicleParent> vp;
    Ref<VehicleAssist> va;  // switched on at start; its roll-over flag is read (see RolledOver)

    Ref<Transform> target;       // a waypoint, the player or the police target
    Ref<Transform> targetPrev;   // the previous step's target (change detection)
    Ref<Rigidbody> targetBody;   // on the target's highest ancestor, when there is one
    Vector3 targetPoint;         // the point steered at
    bool targetVisible = false;  // nothing of viewBlockMask between car and target
    bool targetIsWaypoint = false;
    Ref<VehicleWaypoint> targetWaypoint;
    float followDistance = 0.f;  // a non-waypoint target nearer than this counts as reached, m
    bool close = false;

    float speed = 1.f;          // throttle factor 0..1
    float initialSpeed = 0.f;   // speed at start
    float prevSpeed = 0.f;      // speed before the last waypoint change
    float targetVelocity = -1.f;  // wanted forward speed, m/s; 0 or less is no limit
    float speedLimit = 1.f;
    float brakeTime = 0.f;      // seconds of braking left after a slower waypoint
    LayerMask viewBlockMask;    // empty: the target always counts as visible

    Vector3 dirToTarget;
    float lookDot = 0.f;   // forward · dirToTarget
    float steerDot = 0.f;  // right · dirToTarget

    float stoppedTime = 0.f;
    float reverseTime = 0.f;        // what is left of the running reverse attempt, s
    float stopTimeReverse = 1.f;    // seconds stuck before a reverse attempt
    float reverseAttemptTime = 1.f;
    int resetReverseCount = 1;      // attempts before the put-back; negative never
    int reverseAttempts = 0;
    float rollResetTime = 3.f;      // seconds rolled over before righting; negative never
    float rolledOverTime = 0.f;

    // The police parts (set by the police car templates).
    Ref<Transform> popoNeck;
    Ref<AudioSource> PopoAud;
    Ref<AudioSource> sirenAud;      // a car with a siren is a police car
    Ref<Animation> popoAnim;        // its object is the visible driver
    Ref<GameObject> flashyLights;
    bool IsPoliceCar = false;       // a big police car, without a visible driver
    const Prefab* pilotRagdoll = nullptr;
    int health = 100;

    // The last inputs handed to the car (for tests and tools).
    float accelOut = 0.f, brakeOut = 0.f, steerOut = 0.f, ebrakeOut = 0.f;

    // A shot hit the driver's "PDriver" collider.
    void TakeDamagePolice(int dmg);
    void NewDriver();
    void PopoScream();
    void UpdatePoliceTarget();
    void UpdateLights();
    void CheckPoliceCarDistnce();

    void InitializeTarget();
    void LookAtPlayer(float dt);
    Sequence ReverseReset();
    Sequence ResetRotation();

    bool IsPolice() const { return static_cast<bool>(sirenAud); }
    // The driving assists' roll-over flag; a car without assists is read from its own tilt.
    bool RolledOver() const;

    static void Declare(Declarations<FollowAI>& d);

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void StartPolice();
    void Drive(float dt);
    float DistanceToPlayer() const;
};
