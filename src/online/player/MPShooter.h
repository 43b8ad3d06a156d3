#pragma once

// The local player's gun handler in a match, on the look camera of the owner's copy (remote
// copies remove it). It holds one rig per gun id in Guns with exactly one switched on, steps
// and jumps between them, fills the weapon bar when it starts and passes the HUD's reload
// request on. The fire loop, rays, melee swing, rockets and name tags are the shooting's.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

class GameObject;
class Look;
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

    static void Declare(Declarations<MPShooter>& d);

protected:
    void Awake() override;
    void Start() override;

private:
    void LeaveCurrentGun();
    void TakeGun(bool stepped);
    void SetSniperFlag(bool on) const;
};
