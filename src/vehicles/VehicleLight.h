#pragma once

// One lamp of a vehicle (a headlight, a tail light, a blinker): shows its lit or unlit material,
// switches its own light source, and shares one light with its partner lamp while both are
// lit, so a lit pair casts one pool instead of two. A lamp whose glass (ShatterPart) is broken
// stays dark, and so does the light it shares, until the glass is made whole.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Light;
class Material;
class Renderer;
class ShatterPart;

class VehicleLight final : public Behaviour {
public:
    // After the LightController has set the lamps this frame.
    static constexpr int executionOrder = 185;

    Ref<Renderer> rend;
    Ref<ShatterPart> shatter;  // its glass, found at creation; may be null
    bool on = false;
    bool halfOn = false;       // lit lens, light sources off (dipped headlights, tail lights)
    Ref<Light> targetLight;    // its own light source
    Ref<Light> sharedLight;    // the one light of the pair, between the two lamps
    Ref<VehicleLight> sharer;  // the partner lamp
    std::shared_ptr<Material> onMaterial;
    std::shared_ptr<Material> offMaterial;  // the renderer's material at creation
    bool shattered = false;    // follows the glass; set directly on a lamp without one

    bool lit() const { return (on || halfOn) && !shattered; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool ReadShatter();  // the glass's state, or the flag as it stands without glass
    std::shared_ptr<Material> BrokenMaterial() const;
};
