#pragma once

// The local player's gun handler in a match, on the look camera of the owner's copy (remote
// copies remove it). It holds one rig per gun id in Guns with exactly one switched on, steps
// and jumps between them, fills the weapon bar when it starts and passes the HUD's reload
// request on. Every frame it runs the fire loop, casts each shot's rays, decides here what
// they hit and tells the others, swings the melee weapon, launches networked rockets, keeps
// the rocket lock-on, shows the name tag under the crosshair and feeds the spread crosshair.
//
// Sources: MPShooter.cpp (start, switching, reload request, event sounds), MPShooterFire.cpp
// (the frame, the fire loop, one ray, aim drop, rockets, lock-on, name tags),
// MPShooterHits.cpp (the hit table, the hit effect, player hits, melee, bullet marks).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

class GameObject;
class Look;
struct RaycastHit;
class MPWeapon;
class TouchControls;
class Transform;

class MPShooter final : public Behaviour {
public:
    static constexpr float kIdleTimer = 20.f;  // the fire timer's resting value

    bool shoot = false;                  // fire button held this frame
    float timer = kIdleTimer;            // seconds × rate since the last shot; 20 is idle
    Ref<Look> look;                      // the camera look; takes the recoil
    Ref<TouchControls> Firetouch;        // the HUD fire button, taken at start
    std::vector<Ref<MPWeapon>> Guns;     // every rig of the player, by gun id (0-14)
    Ref<MPWeapon> CurrentGun;            // the equipped rig
    int currGunId = 0;                   // the equipped rig's gun id (0 the slap)
    bool use_lag_comp = false;           // remote configuration, read at start
    int max_ping = 0;                    // milliseconds, read at start
    Ref<Transform> rocketTarget;         // the locked rocket target
    Ref<Transform> targetToLock;         // the object being locked on
    int tarLockCounter = 0;
    LayerMask rocketLayers;
    float rateOfFireMultiplier = 1.f;
    float rotTimer = 0.f;                // barrel spin 0..1
    float spreadTimer = 0.f;             // spread ramp, 0 to just above 1
    LayerMask layers;                    // what the shot ray hits
    LayerMask enemyLM;                   // what the name-tag ray sees
    Ref<GameObject> enemyNameInView;     // the name tag shown last
    bool findEnemyNT = true;

    // Sniper rifles: the arms' "hasSniper" is on while one of these is in hand.
    static bool IsSniperId(int id) { return id == 4 || id == 11 || id == 13; }

    // Steps to the next (true) or previous unlocked rig; nothing while reloading. Every rig
    // is tried at most once, so with all others locked it stays on the equipped one.
    void SwitchWeapon(bool next);
    // Equips the rig with that gun id, reloading or locked.
    void SwitchWeaponDirectly(int id);
    // The HUD's reload button.
    void ReloadCurrentGun();
    MPWeapon* GunAt(int id) const;

    // The April-fools sounds on every gun model of a remote copy's body.
    void SetEventSounds();

    // ---- the fire loop (MPShooterFire.cpp) ----
    // One frame of the fire loop; true when a shot went off.
    bool Gun();
    // One ray of the current rig with its hit handling.
    void Shoot();
    void ResetTimer();
    void ResetPistolTimer();
    void TakeInput();
    void UnAim();
    void ReAim();
    void ShowEnemyNameTag();
    void HideEnemyName();
    void FindRocketTarget();

    // ---- hits (MPShooterHits.cpp) ----
    // The hit table for a ray's first hit: its effect, the crosshair blink and the relay.
    void HandleHit(const RaycastHit& hit);
    void DoSphereCastDamage();
    void MakeBulletMark(const RaycastHit& hit);

    static void Declare(Declarations<MPShooter>& d);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void LeaveCurrentGun();
    void TakeGun(bool stepped);
    void SetSniperFlag(bool on) const;

    // ---- the fire loop (MPShooterFire.cpp) ----
    // The networked rocket of a launcher shot, from the rig's rocket model.
    void LaunchRocket(MPWeapon& gun);
    int pellet_ = 0;  // the ray of the current shot (0: the one that uses its round)
};
