#pragma once

// A projectile that blows up on its first collision (the aircraft's pooled bullets and
// missiles): it wobbles on the way, cannot hit anything for 0.15 s after it is switched on,
// and goes back to its pool (switched off) after the blast.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Rigidbody;

class ExplodeOnCollision final : public Behaviour {
public:
    static constexpr float kArmingSeconds = 0.15f;

    bool missile = true;  // radius 12 and force 3, else radius 6 and force 0.5
    Ref<Collider> collider;
    Ref<Rigidbody> rb;
    float x = 0.f, y = 0.f;  // the last wobble impulse
    float t = 0.f;           // wobble phase

    void EnableColl();

    static void Declare(Declarations<ExplodeOnCollision>& d);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;
};
