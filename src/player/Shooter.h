#pragma once

// The single-player gun handler on the player's first-person camera (the director's
// `shooter`; its transform is the camera). It owns the weapon rigs, polls the HUD's fire
// button every frame, runs the fire timer, casts one hitscan ray per shot and hands the hit
// to the hit-route table by the collider's tag or object name (showing what the row says on
// the shooter's side: blink, blood, particles, a bullet hole), switches weapons, keeps the
// counts of both kinds of grenade, leaves bullet holes and locks the launcher onto vehicles.
//
// Fire timer: idle (exactly 20) → counting while the button is held and the rig can shoot →
// 0 at each shot or reload start → back to 20 by "ResetTimer", the rest of the gap after a
// release. Lock-on: none → acquiring (1 to 3 probe hits on one object) → locked (the fourth).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "shared/HitRoutes.h"

class Camera;
class Look;
class Rocket;
class TouchControls;
class Weapon;
struct RaycastHit;

class Shooter final : public Behaviour {
public:
    static constexpr float kIdle = 20.f;      // the fire timer's idle value
    static constexpr int kSlowGunId = 17;     // the gun that slows the run to 6
    static constexpr float kHeadHeight = Hit::kHeadHeight;  // hit points above this world height are head hits

    // A shot's damage to a person (see DamageToPerson).
    using PersonHit = PersonDamage;

    Ref<Camera> cam;
    float tarFOV = 60.f;
    float timer = kIdle;
    Ref<Look> look;
    Ref<TouchControls> Firetouch;
    std::vector<Ref<Weapon>> Guns;     // a weapon's id is its index
    Ref<Weapon> CurrentGun;
    int currGunId = 0;
    int totalGrenades = 6;             // carried, the one in the hand included ("NADE")
    int totalBoogieNades = 6;          // the same for boogie bombs ("BNADE")
    Ref<Rocket> rocket;                // the launcher's pooled rocket
    Ref<GameObject> slapFire;          // the super slap's flame on the hand
    Ref<Transform> rocketTarget;
    Ref<Transform> targetToLock;
    int tarLockCounter = 0;
    LayerMask rocketLayers = Physics::kDefaultRaycastLayers;
    float rateOfFireMultiplier = 1.f;
    float rotTimer = 0.f;              // spin of a rotating barrel, 0..1
    LayerMask layers = Physics::kDefaultRaycastLayers;

    void SwitchWeapon(bool next);
    void SwitchWeaponDirectly(int id);
    void ResetTimer();
    void FindRocketTarget();
    void MakeBulletMark(const RaycastHit& hit);
    void SetEndRecoil() {}  // scheduled 0.1 s after each shot; the recoil ends by itself
    // One shot of the equipped rig (the fire loop calls it when a shot is due).
    void Shoot();

    // Damage to a person `distance` metres from the shooter, hit at world height `hitHeight`.
    // A short-range shotgun loses 4 per metre beyond 5 m, never below 0; a head hit doubles.
    static PersonHit DamageToPerson(const Weapon& gun, float distance, float hitHeight);

    static void Declare(Declarations<Shooter>& d);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Sequence FovKick();
    void FireLoop(float dt);
    void HandleHit(const RaycastHit& hit);
    void ShowHitParticles(const RaycastHit& hit) const;
    void FireRocket();
    void Scare();
    void ShowCrosshairs(bool cycling) const;
    void Blink(Color c) const;
    // Hides the current rig; remembers the counts of the rig being left.
    void LeaveCurrent(bool cycling);
    void Equip(int id);
    void SetRunSpeed(float speed) const;
};
