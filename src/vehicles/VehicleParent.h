#pragma once

// The root of every drivable vehicle, on the object that carries its body. Holds the driver's
// inputs (written by the input bridge, the AI driver and the keyboard input through the
// setters), derives once per physics step the motion state every other part reads (local
// velocity, axes, grounded wheels, the averaged ground normal, burnout, reversing), takes the
// wheels' ground checks in turns by group, and sets the centre of mass. Parts find it with
// F::GetTopmostParentComponent and read its fields directly.
//
// On top sits the game layer: car health with smoke and fire, the delayed explosion and the
// replacement of the lost car by its role, the car's rocket, random honking, the culling
// proxy, the crash rule, what a car does to the player it hits, and the trigger zones.
//
// Sources: VehicleParent.cpp (start, setters, the physics step, the wheel-check cycle),
// VehicleParentDamage.cpp (health, the explosion and the replacement, rockets, honking, the
// culling proxy, the randomised look), VehicleParentContacts.cpp (crashes, hitting the
// player, trigger zones).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "vehicles/WheelCheckGroup.h"

class GameObject;
class Rigidbody;
class Transform;
class Wheel;
class HoverWheel;
class Motor;
class Prefab;
class AudioSource;
class AudioClip;
class ParticleSystem;
class MeshRenderer;
class Mesh;
class Material;
class FollowAI;
class Collider;
class Collision;
struct ContactPoint;
class VehicleWaypoint;

class VehicleParent final : public Behaviour {
public:
    // Vehicle parts run root → steering → engine → transmission → suspension → wheel.
    static constexpr int executionOrder = 100;

    Ref<Rigidbody> rb;
    Ref<Transform> tr;
    Ref<Transform> norm;  // faces along the averaged ground normal, up along the vehicle's forward

    float accelInput = 0.f;   // -1..1
    float brakeInput = 0.f;   // -1..1 (0..1 when taken from the throttle axis)
    float steerInput = 0.f;   // -1..1
    float ebrakeInput = 0.f;  // 0..1
    bool boostButton = false;
    bool upshiftPressed = false;
    bool downshiftPressed = false;
    float upshiftHold = 0.f;
    float downshiftHold = 0.f;
    float pitchInput = 0.f;
    float yawInput = 0.f;
    float rollInput = 0.f;

    bool accelAxisIsBrake = false;  // a negative throttle is the brake
    bool brakeIsReverse = false;    // holding the brake at low speed reverses
    bool holdEbrakePark = false;    // the handbrake latches on while parked

    float burnoutThreshold = 0.9f;  // both pedals above this start a burnout; negative disables
    float burnout = 0.f;            // 0..1
    float burnoutSpin = 5.f;
    float burnoutSmoothness = 0.5f;  // 0..1, higher changes slower
    Ref<Motor> engine;  // its health scales the burnout

    bool stopUpshift = false;
    bool stopDownShift = false;

    Vector3 localVelocity;    // body velocity relative to the ground under the wheels, vehicle axes
    Vector3 localAngularVel;  // vehicle axes
    Vector3 forwardDir, rightDir, upDir;
    float forwardDot = 0.f, rightDot = 0.f, upDot = 0.f;  // against the world up direction
    float velMag = 0.f, sqrVelMag = 0.f;
    bool reversing = false;

    std::vector<Ref<Wheel>> wheels;
    std::vector<Ref<HoverWheel>> hoverWheels;  // hover vehicles, whose `wheels` stay empty
    std::vector<WheelCheckGroup> wheelGroups;
    bool wheelLoopDone = false;
    bool hover = false;
    int groundedWheels = 0;
    Vector3 wheelNormalAverage;
    Vector3 wheelContactsVelocity;

    bool suspensionCenterOfMass = false;
    Vector3 centerOfMassOffset;

    Ref<GameObject> towVehicle;  // towing waits for joints with connected anchors on the car set
    Ref<GameObject> newTow;
    Ref<VehicleParent> inputInherit;  // a towed vehicle copies this vehicle's inputs

    // The game layer's values each template sets.
    float exitDist = 2.f;            // how far to the left the driver steps out, metres
    int id = 0;                      // vehicle kind: its garage index; 36 is the cart
    const Prefab* rocket = nullptr;  // an armed vehicle's rocket template
    Ref<Transform> rocketSpawnPos;   // its muzzle

    bool crashing = false;  // crashed, and no wheel has touched ground since
    bool canCrash = true;
    Ref<AudioSource> crashSnd;  // crash, horn, fence and tree sounds
    std::vector<std::shared_ptr<AudioClip>> crashClips;
    bool playCrashSounds = true;
    Ref<ParticleSystem> sparks;  // set: crash sparks are wanted (the shared sparks play)
    bool playCrashSparks = true;
    float speed = 0.f;  // twice the body's speed in m/s: the speedometer's value

    // The chase camera's offsets for this car, added to the rig's base distance and height, m.
    float cameraDistanceChange = 0.f;
    float cameraHeightChange = 0.f;
    bool crazyTaxi = false;  // the taxi of the taxi job
    bool carToDeliver = false;  // the story's delivery car
    int minValue = 100, maxValue = 200;  // the car dealer's offer range

    Ref<GameObject> myCullerCube;  // the distance-culling proxy
    bool Cull = true;              // make the proxy at start
    Vector3 CullerScale{1.7f, 1.5f, 4.f};
    float rateOfFire = 1.5f;  // seconds the rocket button stays hidden after a shot

    // The look picked at start: a random body mesh, else a random material.
    Ref<MeshRenderer> myRenderer;
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;

    int fireLevel = 0;         // 0 intact, 1 smoking, 2 burning
    Ref<ParticleSystem> fire;  // the smoke (its first child the flames) once made

    // Input setters, called every physics step by whoever drives.
    void SetAccel(float f);
    void SetBrake(float f);
    void SetSteer(float f);
    void SetEbrake(float f);
    void SetBoost(bool b) { boostButton = b; }
    void SetPitch(float f);
    void SetYaw(float f);
    void SetRoll(float f);
    void PressUpshift() { upshiftPressed = true; }
    void PressDownshift() { downshiftPressed = true; }
    void SetUpshift(float f) { upshiftHold = f; }
    void SetDownshift(float f) { downshiftHold = f; }

    void SetCenterOfMass();
    void GetGroundedWheels();
    void InheritInput();
    void InheritInputOneShot();
    // Advances the wheel-check cycle by one physics step (see the .cpp).
    void WheelCheckLoop();

    // Health. Shots and slaps at the car's door zone and blasts reaching its "Car"
    // colliders land here through the hit routes.
    int carHealth = 1000;
    void TakeDamage(int dmg);
    // Blows the car up, once: the scheduled explosion and the traffic cheat may both ask.
    void ExplodeCar();
    void ShootRocket();
    void EnableShoot();
    void Honk();
    void MakeCuller();

    bool exploded() const { return exploded_; }
    int honks() const { return honks_; }  // horns played so far (for tests and tools)

    // Where a lost traffic car's replacement goes: at most three steps along the route from
    // `from` (fewer where the route ends); with no waypoint, a random route point of the city.
    // Null when the city has no route.
    static VehicleWaypoint* ReplacementPoint(VehicleWaypoint* from);

    static void Declare(Declarations<VehicleParent>& d);

    // Contacts and zones (public, so a test can hand them a contact of its own making).
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // How many groups have had their turn in the running cycle (for tests and tools).
    int wheelLoopIndex() const { return loopIndex_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void StartWheelLoop();
    void UpdateBurnout(float dt);
    void UpdateReversing();
    void StartGameLayer();
    void RegisterHitReceivers();
    void ScheduleHonk(int minSeconds, int maxSeconds);
    void ReplaceByRole();
    void SpawnTrafficReplacement(FollowAI& ai);
    void StripWreck();
    bool OnTow(const Collider* other) const;
    bool CrashPointCounts(const ContactPoint& p) const;
    void HitPlayer(const Collision& c);

    bool exploded_ = false;
    int honks_ = 0;

    int loopIndex_ = -1;  // next group of the running cycle; -1 when none runs
};
