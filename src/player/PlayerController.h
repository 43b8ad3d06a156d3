#pragma once

// The player's body on foot, one per world (GameManager::player). Its object carries the
// mover, the character controller and an animator; below it sit the look pivot and the
// camera with the look, the context probe and the gun handler. The body keeps the health,
// heals slowly, takes damage and fall damage, dies, swaps itself for the ragdoll, reacts to
// the trigger zones it walks into, aims, grabs and drops props, switches to the selfie body
// and puts on the two heroes' skins. Both heroes share this body.
//
// On foot → ragdoll (no damage while it lies) → on foot after the stand-up. Alive → dead at
// health ≤ 0 (ragdoll, game over, healing cancelled); the extra-life reward stands the
// player up again with 100 health, and healing is not restarted after that.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Animator;
class Camera;
class CharacterController;
class FirstPersonController;
class Grabber;
class FixedJoint;
class Look;
class Material;
class Rigidbody;
class SpringJoint;
class Texture2D;

class PlayerController final : public Behaviour {
public:
    bool IsAlive = true;
    bool IsAiming = false;
    int health = 100;                 // the HUD bar shows health / 100
    Ref<Animator> anim;               // "Aim", "walkSpeed", "ShowFx"
    Ref<Look> look;
    Ref<Transform> PlayerRagdoll;     // inactive while on foot
    Ref<Transform> ragdollCam;
    Ref<Rigidbody> PlayerRoot;        // the ragdoll's root body; takes the launch velocity
    Ref<Rigidbody> grabBody;          // the hand anchor grabbed props are jointed to
    Ref<GameObject> selfieVrel;       // the third-person body the selfie camera shows
    Ref<Transform> armRig;            // first-person arms and weapons
    Ref<Camera> fpsCam;
    Ref<Camera> selfieCam;
    Ref<FirstPersonController> controller;
    Ref<CharacterController> charCtrl;
    float airTime = 0.f;              // seconds without ground contact
    std::shared_ptr<Material> playerMat;
    std::shared_ptr<Texture2D> jackTex, mikeTex;
    bool scared = false;              // a jump scare started less than 3 s ago
    Ref<Rigidbody> grabbedRB;
    Ref<SpringJoint> grabbedSpring;
    Ref<FixedJoint> grabbedfixedJoint;
    Ref<Grabber> gb;                  // the context probe on the look camera

    void TakeDamage(int damage);
    void TakeFallDamage(int dmg) { TakeDamage(dmg); }
    void SpawnRagdoll(Vector3 force, bool jumpFromCar);
    void Die();
    void Heal();
    void StopZapping();
    void BeBrave() { scared = false; }
    void Aim();
    void ResetFov();
    void BlurCam(bool blur);
    void EnableSelfieMode(bool on);
    void Grab();
    void Drop();
    // The grab of a given object: Grab takes the one the context probe has in view.
    void GrabObject(GameObject* target);
    void BecomeJack();
    void BecomeMike();

    static void Declare(Declarations<PlayerController>& d);  // "Heal", "StopZapping", "BeBrave"

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void FallDamage(float dt);
    void Electrocute();
    void ShowCrosshairGroup(bool show) const;
    // Locks or unlocks the heroes' own guns (weapons 1 and 2).
    void LockHeroGuns(bool lockFirst, bool lockSecond) const;
};
