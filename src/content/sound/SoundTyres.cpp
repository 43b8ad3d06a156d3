// Skidding: tyres squealing over hard ground, scrubbing over soft ground, and bare rims dragging.
// Each is a seamless loop; the screech source blends its volume with how hard the car slides.

#include <cmath>
#include <numbers>

#include "content/sound/SoundRecipes.h"

namespace SoundRecipes {
namespace {

using namespace Synth;

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr float kLen = 2.f, kCross = 0.3f;

// Rubber stick-slipping on tarmac: a squeal near 1 kHz that wavers, its overtone, and the hiss
// of the slide.
Wave Squeal(Rng& r, float base) {
    const float len = kLen + kCross;
    Wave w = Osc(len, [base](float t) { return base * (1.f + 0.04f * std::sin(kTwoPi * 5.3f * t) + 0.02f * std::sin(kTwoPi * 1.7f * t)); });
    Mix(w, Osc(len, [base](float t) { return 2.02f * base * (1.f + 0.04f * std::sin(kTwoPi * 5.3f * t)); }), 0.f, 0.35f);
    Wave hiss = WhiteNoise(len, r);
    Apply(hiss, Filter::BandPass, 2.1f * base, 1.2f);
    Mix(w, hiss, 0.f, 0.8f);
    Envelope(w, [](float t) { return 0.8f + 0.2f * std::sin(kTwoPi * 11.f * t) * std::sin(kTwoPi * 0.5f * t); });
    return w;
}

// Tyres tearing over grass, dirt or sand: a low rumble with grit in it, no squeal.
Wave Scrub(Rng& r) {
    const float len = kLen + kCross;
    Wave w = BrownNoise(len, r);
    Apply(w, Filter::LowPass, 700.f);
    Wave grit = Crackle(len, 260.f, r);
    Apply(grit, Filter::BandPass, 1500.f, 0.9f);
    Mix(w, grit, 0.f, 0.45f);
    return w;
}

// Steel grinding on the ground: dense crackle high up, a ringing of the rim, sharper on metal.
Wave Grind(Rng& r, SkidGround ground) {
    const float len = kLen + kCross;
    const float hz = ground == SkidGround::Soft ? 900.f : ground == SkidGround::Metal ? 4200.f : 3000.f;
    Wave w = Crackle(len, ground == SkidGround::Soft ? 500.f : 1800.f, r);
    Mix(w, WhiteNoise(len, r), 0.f, 0.3f);
    Apply(w, Filter::BandPass, hz, 0.8f);
    if (ground != SkidGround::Soft) {
        Wave ring = Osc(len, [](float t) { return 1730.f * (1.f + 0.01f * std::sin(kTwoPi * 3.f * t)); });
        Mix(ring, Osc(len, 2890.f), 0.f, 0.5f);
        Mix(w, ring, 0.f, ground == SkidGround::Metal ? 0.25f : 0.12f);
    }
    return w;
}

Wave Finish(Wave w) {
    CrossLoop(w, kLen, kCross);
    Normalize(w, 0.7f);
    return w;
}

}  // namespace

Wave TyreScreech(SkidGround ground) {
    Rng r(5800u + static_cast<unsigned>(ground));
    if (ground == SkidGround::Soft) return Finish(Scrub(r));
    return Finish(Squeal(r, ground == SkidGround::Metal ? 1250.f : 1020.f));
}

Wave RimScrape(SkidGround ground) {
    Rng r(5810u + static_cast<unsigned>(ground));
    return Finish(Grind(r, ground));
}

Wave TyreRimScrape(SkidGround ground) {
    Rng r(5820u + static_cast<unsigned>(ground));
    Wave w = ground == SkidGround::Soft ? Scrub(r) : Squeal(r, 1020.f);
    Mix(w, Grind(r, ground), 0.f, 0.8f);
    return Finish(w);
}

}  // namespace SoundRecipes
