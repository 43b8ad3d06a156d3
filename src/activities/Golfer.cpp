/*
 * Splits the stroke in two: PlayStroke only sets the swing's trigger, and the ball stays put until
 * the animation calls HitBall by its declared name. HitBall then pushes the ball, starts the
 * camera following and plays the sound.
 */
#include "activities/Golfer.h"

#include "activities/GolfManager.h"
#include "director/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

void Golfer::Declare(Declarations<Golfer>& d) {
    d.Method("PlayStroke", &Golfer::PlayStroke);
    d.Method("HitBall", &Golfer::HitBall);
}

void Golfer::Awake() {
    const Transform* parent = transform()->parent();
    const Transform* tee = parent ? parent->parent() : nullptr;
    if (tee) golfMan = tee->GetComponent<GolfManager>();
    anim = GetComponent<Animator>();
}

void Golfer::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) PlayStroke();
}

void Golfer::PlayStroke() {
    if (Animator* a = anim.get()) a->SetTrigger("Chip");
}

void Golfer::HitBall() {
    Rigidbody* ball = ballrb.get();
    const ParticleSystem* aim = aimPs.get();
    // An impulse changes the speed at once by force over mass: 10 N s on a 0.5 kg ball adds 20
    // m/s.
    if (ball && aim) ball->AddForce(aim->transform()->forward() * force, ForceMode::Impulse);
    if (GolfManager* tee = golfMan.get()) tee->followBall = true;
    if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->golfHit);
}
