#pragma once

// On every gun model of the third-person body: the muzzle flash and shot sound when a remote
// copy replays a shot, and a loose copy of the gun thrown clear whenever the model is switched
// off (a weapon switch, the body giving way to the death ragdoll), lying where it lands until
// the model comes back on.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"

class AudioSource;
class GameObject;
class ParticleSystem;

class AvatarWeaponFx final : public Behaviour {
public:
    // The loose gun's template (with a rigid body); at creation it is replaced by a copy of
    // it standing in the scene, which this component owns and destroys with itself.
    Ref<GameObject> gunToDrop;
    Ref<ParticleSystem> muzzle;  // optional
    Ref<AudioSource> aud;        // the model's own; its clip is the shot sound

    void ShowEffects(bool playSound);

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
};
