#include "content/fx/RimGlowLight.h"

#include <algorithm>

#include "engine/render/Light.h"
#include "vehicles/Wheel.h"

void RimGlowLight::LateUpdate() {
    const Wheel* w = wheel.get();
    Light* l = light.get();
    if (!w || !l) return;
    // As bright as the rim's own emission: its glow colour (glow, glow / 2, 0) blended in by
    // glow × rimGlow, each part capped at full.
    const float g = std::min(1.f, w->glowAmount);
    const float strength = w->popped ? g * std::min(1.f, w->glowAmount * w->rimGlow) : 0.f;
    l->intensity = intensityAtFullGlow * strength;
    l->SetEnabled(strength > 0.01f);
}
