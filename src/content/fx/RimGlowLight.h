#pragma once

// The light a glowing rim throws: an orange point light at the hub of a burst wheel that
// follows the rim's glow, so a rim scraping along at night lights its arch and the road
// under it. Dark (and switched off) while the tyre is whole or the rim cold.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Light;
class Wheel;

class RimGlowLight final : public Behaviour {
public:
    Ref<Wheel> wheel;
    Ref<Light> light;
    float intensityAtFullGlow = 2.5f;  // the light's intensity when the rim glows its brightest

protected:
    void LateUpdate() override;
};
