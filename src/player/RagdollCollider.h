#pragma once

// A ragdoll part that pays for hard knocks: with a canvas, an impact pays Vrel Bucks (at most
// one reward per 0.2 s, none in the part's first half second) and floats the amount on
// screen; every hard impact raises dust and a thud.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AudioSource;
class Prefab;

class RagdollCollider final : public Behaviour {
public:
    Ref<AudioSource> aud;                 // the thud
    const Prefab* ragdollText = nullptr;  // the floating label; child 0's child 0 holds the text
    Ref<Transform> ragdollCanvas;         // where labels go; may be empty
    bool calculateHit = false;

    void EnableHit() { calculateHit = true; }
    // The reward for an impact of whole impulse w: w / 7 above 10, else 1 to 3; at most 100.
    static int Reward(int w);

    static void Declare(Declarations<RagdollCollider>& d);  // "EnableHit"

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    void PayReward(int w, Vector3 point);
};
