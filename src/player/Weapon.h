#pragma once

// One weapon rig under the player's first-person camera: the weapon's data, its magazine and
// reserve, the muzzle effects and sounds, the HUD's ammunition text, and the hooks the rig's
// animation clips call (the slap's blow, the reload, the spent case, the throw). Only the
// equipped rig is switched on; Shooter runs the fire loop and the hitscan ray.
//
// A gun: loaded → shots → empty → reloading (CanShoot false, "Reload" trigger) → loaded again
// by LoadMagazine at the clip's end. A thrown-weapon rig: item in hand → "Shoot" → release
// (SpawnGrenade) → next item (ShowHandGrenade) while the reserve lasts.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "shared/WeaponType.h"

class Animator;
class AudioClip;
class ManAI;
class ParticleSystem;
class Rigidbody;
struct HitWeapon;

class Weapon final : public Behaviour {
public:
    // Rig object names the game recognises.
    static constexpr const char* kSlapRig = "Slap_Rig";
    static constexpr const char* kGrenadeRig = "Grenade_Rig";
    static constexpr const char* kBoogieRig = "Boogie Bomb_Rig";
    static constexpr const char* kMoneyRig = "Money_Rig";

    WeaponType type = WeaponType::Rifle;
    bool IsLocked = false;             // skipped by weapon cycling
    Ref<ParticleSystem> shell;         // spent cases
    Ref<ParticleSystem> smoke;         // muzzle smoke
    Ref<Transform> muzzle;             // muzzle flash; a rig without one shows no shot effects
    Ref<Transform> fakeGrenade;        // the thrown item in the hand; the throw starts from its pose
    Ref<Transform> fakeRocket;         // the rocket model on the launcher
    Ref<Transform> rotator;            // a rotating barrel
    float timeGap = 0.1f;              // seconds between shots
    float extraLoadTime = 0.f;         // above 15: a spin-up gun (20 + the spin-up time)
    float explosionDelay = 2.f;        // fuse; 1.5 the boogie bomb, 2.5 the hand grenade
    float recoil = 0.f;                // degrees of view kick per shot
    float spread = 0.f;                // largest deviation per axis, as a tangent
    float shootFOV = 70.f;
    int gunDamage = 20;
    int damageForce = 100;
    int range = 100;                   // metres
    int throwPow = 10;                 // above 10: the money thrower
    int loadedBullets = 0;
    int magSize = 6;
    int ammo = 100;                    // reserve outside the magazine
    int shopAmmo = 0;                  // one shop refill; above 0 shots use up bullets
    bool CanShoot = true;
    float iniExtraLoadTime = 0.f;      // taken at creation
    std::shared_ptr<AudioClip> bang, reload;
    Ref<GameObject> icon;              // the HUD icon shown with the rig
    Ref<Animator> anim;                // triggers "Shoot" and "Reload"
    bool hitThisTime = false;          // a slap blow is pending
    Ref<GameObject> man;               // the person of the pending blow (its ManAI takes it)
    Ref<Rigidbody> rb;                 // the ragdoll body of the pending blow

    bool IsThrown() const { return type == WeaponType::Grenade; }
    bool IsMoneyThrower() const { return throwPow > 10; }
    // The thrown items carried, the one in the hand included.
    int Carried() const { return ammo + loadedBullets; }
    // The numbers a hit record carries for the rules that use them.
    HitWeapon HitNumbers() const;

    void LoadMagazine();
    void Reload();
    void ResetExtraTimer();
    void UpdateBulletCounter();
    void ShootGunFx();
    void Muzzle();
    void ResetMuzzle();
    void BulletHitTheMan(bool hit, GameObject* person);
    void BulletHitTheMan(bool hit, Rigidbody* body);

    // Animation hooks.
    void PlayShot();
    void PlayReload();
    void DropShell();
    void SpawnGrenade();
    void ShowHandGrenade();
    void HideHandGrenade(bool hide);

    static void Declare(Declarations<Weapon>& d);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    bool HasMoney() const;
    // The money thrower's second hand item (the second child of the hand item's parent).
    void ShowMoneyStack(bool show) const;
    void ShowHandItem(bool show) const;
};
