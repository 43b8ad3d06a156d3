// The aeroplane's engine layers and tyre rumble. Each layer is a propeller buzz (the firing
// note chopped by the blade passes) at its own pitch, with more air noise the faster it runs;
// the far layer is the low, smeared drone heard from the ground.

#include <array>
#include <cmath>

#include "content/sound/SoundRecipes.h"

namespace SoundRecipes {
namespace {

using namespace Synth;

struct EngineLayer {
    float len, fundamental, bladeHz, air, cutoff;
};

constexpr std::array<EngineLayer, 4> kLayers = {{
    {2.f, 58.f, 29.f, 0.15f, 700.f},    // idle: a slow, lumpy tick-over
    {2.f, 96.f, 48.f, 0.3f, 1400.f},    // mid: the cruising buzz
    {2.f, 150.f, 75.f, 0.45f, 2600.f},  // high: full power, rasping
    {4.f, 72.f, 36.f, 0.6f, 500.f},     // far: a drone across the airfield
}};

}  // namespace

Wave PlaneEngine(int layer) {
    const EngineLayer& l = kLayers[static_cast<std::size_t>(layer) % kLayers.size()];
    Rng r(4400u + static_cast<unsigned>(layer));
    const float cross = 0.4f;
    Wave engine = Osc(l.len + cross, l.fundamental, Shape::Saw);
    Mix(engine, Osc(l.len + cross, l.fundamental * 0.5f, Shape::Square), 0.f, 0.45f);
    Mix(engine, Osc(l.len + cross, l.fundamental * 2.f, Shape::Triangle), 0.f, 0.25f);
    Apply(engine, Filter::LowPass, l.cutoff);
    const float blade = l.bladeHz;
    Envelope(engine, [blade](float t) { return 0.65f + 0.35f * std::sin(6.2832f * blade * t); });
    Wave air = PinkNoise(l.len + cross, r);
    Apply(air, Filter::LowPass, l.cutoff * 1.5f);
    Wave w;
    Mix(w, engine, 0.f, 1.f);
    Mix(w, air, 0.f, l.air);
    CrossLoop(w, l.len, cross);
    Normalize(w, 0.75f);
    return w;
}

Wave PlaneRoll() {
    Rng r(4450u);
    const float len = 2.f, cross = 0.3f;
    // Tyres on concrete: low rumble with the joints of the slabs thumping past.
    Wave w = BrownNoise(len + cross, r);
    Apply(w, Filter::LowPass, 260.f);
    Wave hiss = PinkNoise(len + cross, r);
    Apply(hiss, Filter::BandPass, 900.f, 0.8f);
    Mix(w, hiss, 0.f, 0.25f);
    Envelope(w, [](float t) { return 0.8f + 0.2f * std::sin(6.2832f * 3.f * t); });
    CrossLoop(w, len, cross);
    Normalize(w, 0.7f);
    return w;
}

}  // namespace SoundRecipes
