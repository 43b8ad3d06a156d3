#pragma once

// A breakable piece of a vehicle (a window, a lamp lens): when crash damage breaks it, it
// swaps to its broken material, or vanishes when it has none, with glass particles and a
// sound. Repair makes it whole again. Lamps read `shattered` and stay dark while it is set.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class AudioSource;
class Material;
class ParticleSystem;
class Renderer;
class Transform;

class ShatterPart final : public Behaviour {
public:
    Ref<Renderer> rend;          // found at creation
    bool shattered = false;
    float breakForce = 5.f;      // crash impact above which it breaks
    Ref<Transform> seamKeeper;   // dents of this mesh are shaped toward it; null: none
    std::shared_ptr<Material> initialMat;      // the renderer's material at creation
    std::shared_ptr<Material> brokenMaterial;  // null: the part disappears when broken
    Ref<ParticleSystem> shatterParticles;
    Ref<AudioSource> shatterSnd;

    // Raised once each time the part breaks (after the material swap), and when Repair makes
    // it whole again: a lamp listening here goes dark or may light again.
    Event<> onShatter;
    Event<> onRestore;

    // Breaks the part once until it is made whole again.
    void Shatter();
    // Made whole: the initial material again (when it had a broken one) or shown again.
    void Restore();

    static void Declare(Declarations<ShatterPart>& d);  // "Shatter"

protected:
    void Awake() override;
};
