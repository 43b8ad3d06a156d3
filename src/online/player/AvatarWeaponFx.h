#pragma once

// On every gun model of the third-person body: the muzzle flash, spent case and shot sound
// when a remote copy replays a shot, its tracer toward where the shot went, and a loose copy of the gun thrown clear whenever the model is switched
// off (a weapon switch, the body giving way to the death ragdoll), lying where it lands until
// the model comes back on.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class AudioSource;
class GameObject;
class ParticleSystem;

class AvatarWeaponFx final : public Behaviour {
public:
    // The loose gun's template (with a rigid body); at creation it is replaced by a copy of
    // it standing in the scene, which this component owns and destroys with itself.
    Ref<GameObject> gunToDrop;
    Ref<ParticleSystem> muzzle;  // optional
    Ref<ParticleSystem> shell;   // optional: one case a shot
    Ref<ParticleSystem> tracer;  // optional: one streak a shot, along its own forward axis
    Ref<AudioSource> aud;        // the model's own; its clip is the shot sound

    // The flash and a case; the sound too when `playSound`.
    void ShowEffects(bool playSound);
    // One tracer streak toward `target` (living only until it gets there), or along the
    // barrel (the model's forward axis) for its full life.
    void ShowTracer(Vector3 target);
    void ShowTracer();

    // The throw: forward by a whole 1 to 2 m/s, up by a whole 5 to 7, spinning about the
    // gun's right axis at 100 rad/s.
    static constexpr int kForwardMin = 1, kForwardMax = 2;
    static constexpr int kUpMin = 5, kUpMax = 7;
    static constexpr float kSpin = 100.f;

    static void Declare(Declarations<AvatarWeaponFx>& d);  // "ShowEffects"

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool made_ = false;  // the loose copy was made from the template
    float tracerLife_ = 0.f;  // the tracer's own lifetime, taken at creation
};
