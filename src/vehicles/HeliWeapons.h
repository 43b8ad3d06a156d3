#pragma once

// The helicopter's second weapons: a gun and two rocket pods that fire rays while the HUD's
// gun and rocket buttons are held (UIManager's shootBulletsH and shootRockets), with their
// own ammunition and reload times. A hit lands after the time the shot takes to get there.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vector3.h"

class GameObject;
class HeliController;

class HeliWeapons final : public Behaviour {
public:
    // Each with an audio source and a particle system: [0] the gun, [1] the right pod, [2] the left.
    std::vector<Ref<GameObject>> WeaponsPivot;
    int Rockets = 20, Bullets = 300;
    float RocketReloadTime = 0.5f, _curRocketReload = 0.f;
    float BulletReloadTime = 0.1f, _curBulletReload = 0.f;
    bool _rightRocketSide = false;
    Ref<GameObject> _heli;  // the parent object, found at creation
    LayerMask mask;         // kept from the scene; nothing reads it

    static constexpr float kGunRange = 1000.f;        // m
    static constexpr float kGunFlight = 0.012f;       // s per metre
    static constexpr float kRocketFlight = 0.018f;    // s per metre
    static constexpr int kGunDamage = 40;
    static constexpr float kGunPush = 300.f, kRocketPush = 600.f;
    static constexpr float kBlastRadius = 10.f, kBlastPush = 300.f, kBlastLift = 3.f;

    static void Declare(Declarations<HeliWeapons>&) {}

protected:
    void Awake() override;
    void Update() override;

private:
    void FireGun();
    void FireRocket();
    Vector3 HeliForward() const;
    Sequence GunHit(Ref<GameObject> target, float wait);
    Sequence RocketHit(Ref<GameObject> target, Vector3 point, float wait);
};
