#pragma once

// The golfer on the tee (two levels below the tee's GolfManager): the stroke control and the
// space key set the swing going; the swing's contact frame calls HitBall, which drives the
// ball along the aim particles' forward axis and sets the tee camera following it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Animator;
class GolfManager;
class ParticleSystem;
class Rigidbody;

class Golfer final : public Behaviour {
public:
    Ref<ParticleSystem> aimPs;  // its forward axis is the aim
    Ref<Rigidbody> ballrb;
    float force = 10.f;         // the stroke's impulse, newton seconds
    Ref<Animator> anim;         // trigger "Chip" swings
    Ref<GolfManager> golfMan;   // on the parent's parent, found at creation

    void PlayStroke();
    void HitBall();  // the swing's contact event

    static void Declare(Declarations<Golfer>& d);  // "PlayStroke", "HitBall"

protected:
    void Awake() override;
    void Update() override;
};
