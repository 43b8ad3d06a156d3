#pragma once

// The police helicopter. It is flown by writing its transform once a frame, after the rest
// of the frame's work, with no flight physics; a kinematic body on its root still lets
// contacts reach it. A chasing one follows the police target at its height and side offset
// with a smoothed lead and a gentle sway, shows its laser and fires within 70 m; an idle
// patrol one crosses the city far from the player and never fires. Guns hurt the body, or
// the pilot 25 times harder; losing its health or a blast sends it into a spinning fall,
// contacts blow it apart, and 60 s after it is gone the crowd manager sends another.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Collision;
class GameObject;
class Light;
class LineRenderer;
class Prefab;

class PoliceHelicopter final : public Behaviour {
public:
    // Tuning the flight and the damage rules use.
    static constexpr float kOnFootSlowDist = 40.f;   // m to the point below: a player on foot slows it
    static constexpr float kOnFootSpeed = 3.f;       // m/s
    static constexpr float kSpeedEase = 3.f;         // m/s per second
    static constexpr float kLeadAhead = 41.f;        // m along the target's forward
    static constexpr float kDodgeLead = 500.f;       // m to its right at full dodge
    static constexpr float kLaserDist = 70.f;        // m to the point below; strictly nearer shows it
    static constexpr float kShotReach = 1.f;         // m from the aim point to the player
    static constexpr int kShotDamage = 7;
    static constexpr int kPilotFactor = 25;
    static constexpr int kSlowRotorHealth = 9;       // above it the rotors turn at full speed
    static constexpr float kFastRotor = 1999.f, kSlowRotor = 400.f;  // degrees per second
    static constexpr float kIconScale = 1.285f;      // minimap units per metre
    static constexpr float kIconSpin = 333.f;        // degrees per second
    static constexpr float kCrashHeight = -30.f;
    static constexpr float kReplaceAfter = 60.f;     // s after removal
    static constexpr float kIdleClearDist = 200.f;   // m: an idle one is re-placed only beyond
    static constexpr float kIdleRetry = 5.f, kIdleReset = 60.f;
    static constexpr float kObstacleRay = 50.f;

    bool IsIdle = false;
    Ref<Transform> myTarget;
    float heliHeight = 30.f;
    float farSpeed = 30.f;
    float speed = 9.f;
    float currSpeed = 0.f;
    Vector2 close;  // x: distance limit of the near band, y: its speed
    Vector2 mid;    // the same for the middle band
    // The minimap icon: a template in the scene, an instance under the minimap once started.
    Ref<GameObject> uiWings;
    Ref<Transform> wings;      // main rotor
    Ref<Transform> tailWing;   // tail rotor
    Ref<Transform> heliRoot;   // the swaying root; its first child is the body model
    Vector3 finalFwd;
    Ref<Light> spotLight;
    int health = 300;
    Ref<Transform> SniperArm;
    Ref<LineRenderer> laser;   // shown (enabled) while the helicopter's shots count
    bool IsChasingPlayer = true;
    const Prefab* pilotRagdoll = nullptr;
    float dodgeTurnSpeed = 0.f;
    bool dodge = false;
    float s = 0.f;
    float i = 0.f;
    float sinSpeed = 0.f;
    float xDist = 0.f;
    float zDist = 0.f;
    float xOffset = 0.f;
    Ref<GameObject> pilot;
    Vector3 crashPoint;
    Vector3 driftSpeed;
    float crashTorque = 0.f;
    float crashspeed = 33.f;
    int numExpls = 3;
    int expl = 0;
    bool justCollided = false;
    bool canCrash = true;
    Vector3 shootPos;

    void TakeDamage(int dmg);
    void TakeDamageToPilot(int dmg);
    void Destruct(bool explosion);
    void UpdateTarget();
    void StopChasingPlayer();
    void Shoot();
    void ResetIdleHeli();
    void CheckObstacle();
    void DisableDodge() { dodge = false; }
    void ResetCrashSwitch() { canCrash = true; }
    void SetTarget();

    bool LaserShown() const;

    // The gun rows of "HeliBody" and "Pilot" (once per context; idempotent). The blast row of
    // "Tv" is the director's.
    static void RegisterHitRoutes();
    static void Declare(Declarations<PoliceHelicopter>& d);

    // The contact rule; public so tests can hand it a contact.
    void OnCollisionEnter(const Collision& c) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Fly(float t);
    void Fall(float t);
    void Aim(float t);
    void ShowLaser(bool show);
    Vector3 PlayerPosition() const;
    // Debris of a part: a copy at its pose with a box, a body spun about its up axis, tagged
    // "Car" and without a parent.
    void MakeDebris(Transform* part, float torque);
    void WreckTouchesScenery();

    bool ownTarget_ = false;  // myTarget is the idle kind's own target object
};
