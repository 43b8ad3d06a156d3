#pragma once

// One rotor of the player's helicopter, on a child of the helicopter with a trigger box (the
// blade disc) and a kinematic body. Spins the blades with the engine force, sparks and
// pushes where the blades touch, kicks the helicopter's yaw and grinds its engine down, and
// blows the main rotor off once it has touched something for more than 3 s; a player flying
// it is thrown out hurt.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Collider;
class Collision;
class GameObject;
class HeliController;

class HeliPropeller final : public Behaviour {
public:
    enum class Type { MainRotor = 0, TailRotor = 1 };

    Type RotorType = Type::MainRotor;
    Ref<GameObject> HeliBlades;     // the blade model that spins
    Ref<GameObject> HitParticles;   // sparks where the blades touch (a particle system)
    Ref<GameObject> BladesBlur;     // blur disc whose alpha follows the engine; may be empty
    float _hitForce = 0.f;          // spin kick of a blade strike, decays by 6 a second
    float _heliEngineForceValue = 0.f;  // F / M, each physics step
    bool _hit = false;              // the blades touch something solid with the engine above 30 %
    bool crashed = false;           // blown off
    Ref<GameObject> _heli;          // the helicopter: the rotor's parent at creation
    float dmg = 0.f;                // s the main rotor has touched something

    static constexpr float kBlowOffTime = 3.f;     // s of contact before the main rotor goes
    static constexpr float kCrashDamage = 50.f;    // to a player thrown out
    static constexpr float kSparkShare = 0.3f;     // of M: below it the blades neither spark nor push

    void Explode();

    static void Declare(Declarations<HeliPropeller>& d);  // "Explode"

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionStay(const Collision& c) override;

private:
    HeliController* Heli() const;
    // A collider of the helicopter the rotor sits on never counts as touching it.
    bool OwnPart(const Collider& c) const;
    void SetSparks(bool on);
};
