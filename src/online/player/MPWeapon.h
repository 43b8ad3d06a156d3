#pragma once

// One weapon rig of the local player's first-person arms in a match: the gun's numbers, its
// magazine and reserve, the reload, the damage over distance, the shot effects and sounds, the
// throw of a throwable, and the hooks its animation clips call by name. Only the equipped rig
// is switched on (MPShooter); remote copies switch the arms off, so their rigs never run.
//
// Sections of MPWeapon.cpp: creation, switch-on/off and first activation; ammunition
// (ResetAmmo, LoadMagazine, Reload, counter); shots and damage. MPWeaponThrow.cpp: the throw
// and the in-hand models.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "shared/LoadoutClass.h"
#include "shared/WeaponType.h"

class Animator;
class AudioClip;
class Renderer;
class ParticleSystem;
class Transform;

class MPWeapon final : public Behaviour {
public:
    using Clip = std::shared_ptr<AudioClip>;

    // Throwable rig object names the shooter tells apart.
    static constexpr const char* kGrenadeRig = "Grenade_Rig";
    static constexpr const char* kBoogieRig = "Boogie Bomb_Rig";
    static constexpr const char* kMoneyRig = "Money_Rig";

    WeaponType type = WeaponType::Rifle;
    LoadoutClass loadoutClass = LoadoutClass::melee;  // the player marks 1, 2, 3 on its loadout rigs
    bool IsLocked = false;                            // skipped when stepping through rigs
    Ref<ParticleSystem> muzzle, shell, smoke, bulletTrail;  // each optional
    Ref<Transform> scopePoint;    // origin of aimed shots when present
    Ref<Transform> fakeGrenade;   // in-hand model of a throwable; a melee rig's hand point
    Ref<Transform> fakeRocket;    // the launcher's rocket model
    Ref<Transform> rotator;       // rotating barrel, optional
    float timeGap = 0.1f;         // seconds between shots; exactly 1 is a bolt action
    float walkSpeedX = 1.f;       // walking-speed factor while equipped
    float extraLoadTime = 0.f;    // extra wait before the first shot from idle; above 15 a spin-up rig
    float explosionDelay = 2.f;   // fuse of a thrown object, seconds
    float recoil = 0.f;           // camera kick per shot, halved while aiming
    float spread = 0.f;           // scale of the random ray offsets
    float unlockTime = 1.f;       // rental length in minutes (loadout menu)
    int gunDamage = 20;           // per ray within the full-damage distance
    int minDamage = 10;           // at the full range
    int damageForce = 100;        // push on world objects
    int range = 100;              // ray length, metres; times the map's factor at first activation
    int throwPow = 10;            // above 10: paid snowballs
    int raysPerBullet = 1;        // pellets per shot
    float fullDamageRangePercentage = 0.3f;  // share of range with full damage
    int loadedBullets = 0;        // rounds in the magazine
    int magSize = 6;
    int ammo = 100;               // reserve rounds
    int shopAmmo = 0;             // 0: shots use no rounds; 1 or more: each shot uses one
    int aimSensitivtyX = 2;       // look-sensitivity divisor while aiming
    bool CanShoot = true;
    bool IsReloading = false;
    float iniExtraLoadTime = 0.f;  // extraLoadTime as created
    Clip drawSound, bang, reload, bulletPump, shellSound, eventSound;
    Ref<Animator> anim;            // the rig's own animator, taken at creation
    AnimationCurve spreadCurve;    // spread factor over the shooter's ramp 0..1
    int ammo_at_start = 0;         // reserve after a respawn
    std::vector<Ref<Transform>> objectsToReset;  // local poses restored at every switch-on
    std::vector<Vector3> otrLPositions, otrLRotations;  // recorded at creation
    std::vector<Ref<Renderer>> GunArms;         // first-person arm meshes, skinned at first activation

    bool IsThrowable() const { return type == WeaponType::Grenade; }
    bool IsMoneyThrower() const { return throwPow > 10; }

    void ResetAmmo();
    void LoadMagazine();
    void Reload();
    void ResetExtraTimer();
    void UpdateBulletCounter();
    void ShootGunFx(Vector3 hitPos);
    int GetDamageOverDistance(Vector3 pos) const;
    void ResetTransforms();
    void ShowHandGrenade();
    void HideHandGrenade(bool hide);
    void SpawnGrenade();
    // The weapon-bar text for the rig's slot: "7/21", "3" or empty for the slap.
    std::string CounterText() const;

    // Animation-event hooks, reached by name from the rig's clips.
    void DropShell();
    void PlayShellSound();
    void PlayBulletPump();
    void PlayReload();
    void EnableAnimator();
    void PlayShot();

    static void Declare(Declarations<MPWeapon>& d);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static int BankBalance();  // 0 without a bank
    void ShowHandModel(bool show) const;
    // The paid throw's second in-hand model: the child at index 1 of fakeGrenade's parent.
    void ShowSecondHandModel(bool show) const;
};
