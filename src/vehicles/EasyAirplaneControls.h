#pragma once

// The arcade flight model on the root of every aeroplane: it moves the plane's transform once
// a frame with a speed that follows the throttle, the climb or dive and a stall; the body only
// adds gravity while the plane is parked and reports contacts (a drag of 300 holds it still
// while flown). On top sit take-off, landing and crash landing, health with contact damage,
// the crash with the pilot thrown out, two alternating muzzles and the switch between the
// parked and the flown plane. Every plane runs the whole frame, flown or parked; only reading
// the controls needs the player to be flying it.
//
// The body travels along its own -forward, so a positive Euler x lifts the nose. Pitch is the
// Euler x and roll the Euler z, both read on the 0..360 scale.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class CameraControllerPlanes;
class Slider;
class Collision;
class GameObject;
class PlaneEffects;
class PlaneSounds;
class Rigidbody;
class Transform;

class EasyAirplaneControls final : public Behaviour {
public:
    int health = 100;                // the HUD's plane health slider shows it
    bool crashed = false;
    bool canCrash = false;           // set 2 s after the plane starts
    Ref<GameObject> pilot;           // shown only while flown; may be absent
    float aileronRotationSpeed = 60.f;   // how fast the roll rate builds per unit of input
    float elevatorRotationSpeed = 60.f;  // how fast the pitch rate builds
    float currentAileronRotation = 0.f;  // degrees per second
    float currentElevatorRotation = 0.f;
    float currentRudderRotation = 0.f;
    float maxAileronRotation = 90.f;     // degrees per second
    float maxElevatorRotation = 45.f;
    float maxRudderRotation = 30.f;
    float topSpeed = 40.f;           // m/s at full throttle in level flight
    float stallingSpeed = 18.f;      // below this, airborne, the plane stalls
    float groundAccelerationSpeed = 0.5f;
    float lastHeight = 0.f;          // m, at the previous frame
    float heightChange = 0.f;        // m since the previous frame
    float speedBoost = 0.f;          // -5 × gravityMultiplier: won in a dive, lost in a climb
    float gravityMultiplier = 0.f;   // the climb and dive term
    float desiredSpeed = 0.f;        // m/s the plane tends toward (next frame's)
    float currentSpeed = 0.f;        // m/s along the flight direction
    float throttle = 0.f;            // 0..1
    Ref<Transform> landingGearPosition;  // |its local y| is the ground clearance
    float maxSpeed = 60.f;           // end of the overspeed range, m/s
    float maxSpeedPercent = 0.f;     // overspeed share 0..0.8: stiffens the elevator
    float currentTerrainY = 0.f;     // ground height under the plane, 0 when none is found
    float stallingPercent = 0.f;     // 0..1
    float takeOffSpeed = 22.f;       // m/s to lift off
    bool grounded = false;
    Vector3 terrainNormal;
    float canCrashTimer = 0.f;       // s; while above 0 a new crash only repositions
    Ref<Transform> planeModel;       // the visual model, tilted when parked
    Ref<PlaneSounds> planeSounds;    // found among the children at creation
    Ref<PlaneEffects> planeEffects;  // likewise
    bool tiltPlaneWhenLanded = false;
    float tiltAngle = 0.f;           // degrees about the model's x when tilted
    bool debug = true;               // flight events to the log
    float input_aileron = 0.f, input_elevator = 0.f, input_rudder = 0.f;
    Ref<Transform> lockedCameraPosition;  // the plane camera's locked mount
    bool enableMobileInput = true;   // throttle and rudder from the HUD sliders
    std::vector<Ref<Transform>> missilePos;  // [0] right, [1] left; empty: unarmed
    bool ShootBullets = false;       // bullets (true) or rockets (false)
    float rateOfFire = 0.4f;         // s between shots; a fired rocket model stays hidden as long
    int missileCounter = 0;          // muzzle of the latest shot
    Ref<GameObject> doorTrigger;     // the "PDoor" zone, a direct child of the root
    bool CanCheckCollsion = true;    // closed for 0.2 s after each handled contact

    // Flown (true) or parked (false).
    void ActivatePlane(bool active);
    // One shot, then again after rateOfFire by the name "ShootRocket" until cancelled.
    void ShootRocket();
    void EnableRightMissile();
    void EnableLeftMissile();
    void TakeDamage(int dmg);
    // The explosion at the landing gear, or at `colPoint`.
    void CrashPlane();
    void CrashPlane(Vector3 colPoint);
    // The contact rules, for the plane's own contacts and its PlaneColliders'.
    void CalculateCollsion(const Collision& c);
    void EnableCrash() { canCrash = true; }
    void ResetCheck() { CanCheckCollsion = true; }
    void DebugPlane(const std::string& s) const;
    void Landed();
    void Crash();

    // The ground clearance: how far the wheels hang below the root.
    float GroundClearance() const;
    // Pitch and roll on the 0..360 scale.
    float Pitch() const;
    float Roll() const;

    static void Declare(Declarations<EasyAirplaneControls>& d);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    // What the plane serves of the director and HUD running in this scene: the city's, or
    // the match's when the city's are absent (EasyAirplaneControlsCockpit.cpp, the one place
    // that knows both).
    struct Cockpit {
        CameraControllerPlanes* cam = nullptr;  // the director's plane camera
        GameObject* panel = nullptr;            // the HUD's plane panel
        Slider* speed = nullptr;                // throttle
        Slider* turn = nullptr;                 // rudder
        Slider* health = nullptr;               // the city's HUD only
        bool flown = false;                     // the local player flies this plane
    };
    Cockpit FindCockpit() const;
    // A crash with the player aboard: out of the plane and thrown clear as a ragdoll.
    void EjectPilot();
    bool Flown() const;
    void ReadWingInputs(float dt);
    void ReadThrottle(float dt);
    void ClampRates();
    void StepClimbTerm(float dt);
    void StepOverspeed(float dt);
    void TiltModel(float dt);
    void StepSpeed(float dt);
    void Move(float dt);
    void Rotate(float dt);
    void Stall(float dt);
    void GroundTest(float dt);
    void SetBehavioursEnabled(bool on);
    void DoCrash(Vector3 at);
};
