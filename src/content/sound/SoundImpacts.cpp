// Footsteps, hits, crashes, doors, air and machines.

#include <array>
#include <cmath>

#include "content/sound/SoundRecipes.h"

namespace SoundRecipes {
namespace {

using namespace Synth;

// The pitch starts at 1.8 times hz and falls to hz within 20 ms, so a thump at 95 Hz begins at 171
// and gets its knock from that drop. The level is left as it comes, so callers set the balance
// through the gain they give to Mix.
Wave Thump(float len, float hz, float tau) {
    Wave w = Osc(len, Keys({0.f, hz * 1.8f, 0.02f, hz}));
    Perc(w, 0.001f, tau);
    return w;
}

}  // namespace

// Surface and variant together seed the generator, so the same pair gives the same noise on every
// call. For variants 0 to 3 the variant adds at most 15 to the seed, less than the 17 between
// surfaces, so no two takes share one. Each case fills w from empty, and the shared fade and
// normalise at the end bring the surfaces to one peak.
Wave Footstep(Surface surface, int variant) {
    Rng r(3000u + static_cast<unsigned>(surface) * 17u + static_cast<unsigned>(variant) * 5u);
    // Spreads the takes evenly around the base pitch: variants 0, 1, 2 and 3 give 0.91, 0.97, 1.03
    // and 1.09.
    const float v = 1.f + 0.06f * static_cast<float>(variant % 4 - 1.5f);
    Wave w;
    switch (surface) {
        case Surface::Concrete: {
            // Heel then toe: two dry scuffs on a hard floor.
            Mix(w, Burst(r, 0.08f, Filter::BandPass, 1400.f * v, 0.9f, 0.012f), 0.f, 1.f);
            Mix(w, Thump(0.1f, 95.f * v, 0.02f), 0.f, 0.6f);
            Mix(w, Burst(r, 0.06f, Filter::BandPass, 2600.f * v, 1.2f, 0.008f), 0.045f, 0.5f);
            Reverb(w, 0.3f, 0.15f, 0.12f);
            break;
        }
        case Surface::Grass: {
            Wave crunch = Crackle(0.16f, 2500.f, r);
            Mix(crunch, WhiteNoise(0.16f, r), 0.f, 0.3f);
            Apply(crunch, Filter::HighPass, 2000.f * v);
            // Rises over 20 ms, then decays with a 45 ms time constant. Both halves give 1 at the
            // join, so the level does not jump there.
            Envelope(crunch, [](float t) { return t < 0.02f ? t / 0.02f : std::exp(-(t - 0.02f) / 0.045f); });
            Mix(w, crunch, 0.f, 1.f);
            Mix(w, Thump(0.1f, 70.f, 0.02f), 0.f, 0.25f);
            break;
        }
        case Surface::Wood: {
            // A hollow board: a knock ringing at the plank's note.
            Wave knock = Burst(r, 0.2f, Filter::BandPass, 320.f * v, 5.f, 0.05f);
            Mix(w, knock, 0.f, 2.f);
            Mix(w, Burst(r, 0.05f, Filter::BandPass, 1800.f, 1.f, 0.006f), 0.f, 0.5f);
            Mix(w, Burst(r, 0.15f, Filter::BandPass, 420.f * v, 5.f, 0.03f), 0.05f, 1.f);
            Reverb(w, 0.3f, 0.15f, 0.1f);
            break;
        }
        case Surface::Metal: {
            // A grate: a clank with a short ring of inharmonic partials.
            Mix(w, Burst(r, 0.04f, Filter::HighPass, 2500.f, 0.7f, 0.004f), 0.f, 0.8f);
            // The upper partials stand at about 2.6, 4.4 and 6.8 times the lowest, not at whole
            // multiples, which is what makes it sound like struck metal. The higher ones are
            // quieter and die sooner.
            Mix(w, Partials(0.35f, {510.f * v, 1340.f * v, 2230.f * v, 3460.f * v}, {0.12f, 0.08f, 0.06f, 0.04f},
                            {0.5f, 0.35f, 0.25f, 0.15f}),
                0.f, 0.6f);
            Mix(w, Thump(0.1f, 110.f, 0.02f), 0.f, 0.4f);
            break;
        }
        case Surface::Gravel: {
            Wave grit = Crackle(0.2f, 6000.f, r);
            Apply(grit, Filter::BandPass, 2200.f * v, 0.7f);
            Envelope(grit, [](float t) { return t < 0.01f ? t / 0.01f : std::exp(-(t - 0.01f) / 0.06f); });
            Mix(w, grit, 0.f, 1.f);
            Mix(w, Thump(0.1f, 80.f, 0.02f), 0.f, 0.3f);
            break;
        }
    }
    Fade(w, 0.f, 0.02f);
    Normalize(w, 0.8f);
    return w;
}

Wave Slap() {
    Rng r(3100u);
    Wave w = Burst(r, 0.2f, Filter::HighPass, 1200.f, 0.7f, 0.018f);
    Mix(w, Burst(r, 0.1f, Filter::BandPass, 2800.f, 1.5f, 0.01f), 0.f, 0.8f);
    Mix(w, Thump(0.1f, 180.f, 0.015f), 0.f, 0.4f);
    Reverb(w, 0.3f, 0.2f, 0.2f);
    Normalize(w, 0.9f);
    return w;
}

Wave Punch() {
    Rng r(3200u);
    Wave w = Thump(0.3f, 75.f, 0.07f);
    Mix(w, Burst(r, 0.15f, Filter::LowPass, 1500.f, 0.7f, 0.03f), 0.f, 1.2f);
    Mix(w, Burst(r, 0.05f, Filter::HighPass, 2500.f, 0.7f, 0.006f), 0.f, 0.4f);
    // Drive works on the finished mix, so thump and noise distort together. The reverb comes after
    // it to keep its tail undistorted, and Normalize is last because both change the peak.
    Drive(w, 2.5f);
    Reverb(w, 0.3f, 0.15f, 0.2f);
    Normalize(w, 0.9f);
    return w;
}

// Each variant raises the base pitch by a tenth: 0 to 3 give thumps at 62, 68.2, 74.4 and 80.6 Hz.
// The variant is not wrapped as in Horn, so larger numbers keep getting higher.
Wave BodyThud(int variant) {
    Rng r(3300u + static_cast<unsigned>(variant) * 3u);
    const float v = 1.f + 0.1f * static_cast<float>(variant);
    Wave w = Thump(0.45f, 62.f * v, 0.1f);
    Mix(w, Burst(r, 0.3f, Filter::LowPass, 700.f * v, 0.8f, 0.07f), 0.f, 1.5f);
    Mix(w, Burst(r, 0.1f, Filter::BandPass, 1800.f, 1.f, 0.01f), 0.005f, 0.3f);
    Drive(w, 3.f);
    Reverb(w, 0.4f, 0.2f, 0.3f);
    Normalize(w, 0.9f);
    return w;
}

// One generator seeded by the variant makes every random choice, so a variant is a fixed crash.
// The draws depend on their order: adding or moving one changes the sound of all that follow.
Wave CarCrash(int variant) {
    Rng r(3400u + static_cast<unsigned>(variant) * 11u);
    const float len = 1.2f;
    // Panels buckling (low noise), the body ringing (metal partials), glass and bits after.
    Wave hit = WhiteNoise(len, r);
    Apply(hit, Filter::LowPass, Keys({0.f, 4500.f, 0.3f, 900.f}));
    Perc(hit, 0.001f, 0.12f);
    std::vector<float> hz, decays, gains;
    for (int k = 0; k < 6; ++k) {
        hz.push_back(r.Range(180.f, 2600.f));
        decays.push_back(r.Range(0.08f, 0.35f));
        gains.push_back(r.Range(0.2f, 0.5f));
    }
    Wave ring = Partials(len, hz, decays, gains);
    Wave glass = Crackle(0.9f, 220.f, r);
    Apply(glass, Filter::HighPass, 3500.f);
    // Holds the glass silent for the first 30 ms, so it follows the impact instead of blurring it,
    // then starts at full level.
    Envelope(glass, [](float t) { return t < 0.03f ? 0.f : std::exp(-(t - 0.03f) / 0.25f); });
    Wave w;
    Mix(w, hit, 0.f, 1.2f);
    Mix(w, Thump(0.5f, 55.f, 0.12f), 0.f, 1.f);
    Mix(w, ring, 0.f, 0.6f);
    Mix(w, glass, 0.f, variant % 2 == 0 ? 0.6f : 0.2f);
    Drive(w, 2.5f);
    Reverb(w, 0.6f, 0.25f, 0.5f);
    Fade(w, 0.f, 0.1f);
    Normalize(w, 0.92f);
    return w;
}

Wave GolfHit() {
    Rng r(3500u);
    Wave w = Burst(r, 0.05f, Filter::HighPass, 3000.f, 0.7f, 0.003f);
    Mix(w, Partials(0.4f, {2150.f, 3720.f, 5100.f}, {0.06f, 0.04f, 0.03f}, {0.5f, 0.3f, 0.2f}), 0.f, 0.7f);
    Wave swish = WhiteNoise(0.3f, r);
    Apply(swish, Filter::BandPass, Keys({0.f, 3000.f, 0.3f, 1200.f}), 1.5f);
    Perc(swish, 0.01f, 0.08f);
    Mix(w, swish, 0.01f, 0.3f);
    Reverb(w, 0.5f, 0.2f, 0.3f);
    Normalize(w, 0.85f);
    return w;
}

Wave Door() {
    Rng r(3600u);
    const float creakLen = 0.7f;
    // The hinge: a slow, sticky saw through a woody resonance.
    Wave creak = Osc(creakLen, [&r](float t) { return 70.f + 60.f * t + 25.f * r.Bipolar(); }, Shape::Saw);
    Apply(creak, Filter::BandPass, Keys({0.f, 700.f, creakLen, 1100.f}), 4.f);
    Apply(creak, Filter::BandPass, 1500.f, 1.5f);
    Envelope(creak, Keys({0.f, 0.f, 0.08f, 1.f, 0.5f, 0.7f, creakLen, 0.f}));
    Wave w;
    Mix(w, Burst(r, 0.05f, Filter::BandPass, 2500.f, 2.f, 0.006f), 0.f, 0.6f);  // the latch
    Mix(w, creak, 0.03f, 2.5f);
    // The slam lands at 0.7 s, while the creak was placed 30 ms in and ends at 0.73 s, so the two
    // overlap slightly and no gap opens.
    Mix(w, Thump(0.3f, 85.f, 0.06f), creakLen, 0.7f);
    Mix(w, Burst(r, 0.2f, Filter::LowPass, 600.f, 0.8f, 0.04f), creakLen, 0.8f);
    Reverb(w, 0.4f, 0.2f, 0.3f);
    Normalize(w, 0.85f);
    return w;
}

Wave GlassShatter() {
    Rng r(3650u);
    const float len = 1.1f;
    // The pane giving (a sharp crack), then shards raining down: a dense high crackle that
    // thins out, and bright short rings of the bigger pieces.
    Wave w;
    Mix(w, Burst(r, 0.06f, Filter::HighPass, 2500.f, 0.8f, 0.012f), 0.f, 1.2f);
    Wave shards = Crackle(len, 420.f, r);
    Apply(shards, Filter::HighPass, 4000.f);
    Envelope(shards, [](float t) { return t < 0.01f ? t / 0.01f : std::exp(-(t - 0.01f) / 0.22f); });
    Mix(w, shards, 0.01f, 0.9f);
    std::vector<float> hz, decays, gains;
    // These eight partials are drawn once and reused by all five rings below, which differ only in
    // start time and level.
    for (int k = 0; k < 8; ++k) {
        hz.push_back(r.Range(2800.f, 7500.f));
        decays.push_back(r.Range(0.03f, 0.12f));
        gains.push_back(r.Range(0.1f, 0.3f));
    }
    for (int k = 0; k < 5; ++k) Mix(w, Partials(0.3f, hz, decays, gains), r.Range(0.03f, 0.5f), r.Range(0.2f, 0.5f));
    Reverb(w, 0.3f, 0.15f, 0.25f);
    Fade(w, 0.f, 0.08f);
    Normalize(w, 0.85f);
    return w;
}

namespace {
// One pass of moving air: the noise band climbs from lowHz to highHz by 45% of the length and
// falls back to 80% of lowHz while the level swells and dies. The result is already at a peak of
// 0.85, so a caller that adds to it has to normalise again.
Wave Air(float len, float lowHz, float highHz, unsigned seed) {
    Rng r(seed);
    Wave w = WhiteNoise(len, r);
    Apply(w, Filter::BandPass, Keys({0.f, lowHz, len * 0.45f, highHz, len, lowHz * 0.8f}), 1.4f);
    Envelope(w, [len](float t) {
        // Half a sine over the length starts and ends the sound at zero. The second factor leans
        // it towards the front, giving 0.85 at the middle. Clamping x at 1 keeps the sine from
        // turning negative if t runs past len.
        const float x = t / len;
        return std::sin(3.14159f * std::min(1.f, x)) * (1.f - 0.3f * x);
    });
    Normalize(w, 0.85f);
    return w;
}
}  // namespace

Wave Woosh() { return Air(0.4f, 450.f, 2600.f, 3700u); }

Wave WooshLong() {
    Wave w = Air(2.6f, 250.f, 1900.f, 3800u);
    Reverb(w, 0.6f, 0.25f, 0.5f);
    Normalize(w, 0.85f);
    return w;
}

// Renders 7 s and lets CrossLoop blend the extra second, since neither the noise nor the slow
// sines below repeat after 6 s.
Wave Wind() {
    Rng r(3900u);
    const float len = 6.f, cross = 1.f;
    // Gusts: low noise breathing slowly, with a hollow whistle drifting above it.
    Wave body = PinkNoise(len + cross, r);
    Apply(body, Filter::LowPass, [](float t) { return 500.f + 300.f * std::sin(0.9f * t); });
    Envelope(body, [](float t) { return 0.6f + 0.4f * std::sin(1.3f * t) * std::sin(0.37f * t + 1.f); });
    Wave whistle = WhiteNoise(len + cross, r);
    Apply(whistle, Filter::BandPass, [](float t) { return 800.f + 250.f * std::sin(0.6f * t + 0.5f); }, 12.f);
    Envelope(whistle, [](float t) { return 0.5f + 0.5f * std::sin(0.8f * t); });
    Wave w;
    Mix(w, body, 0.f, 1.f);
    Mix(w, whistle, 0.f, 1.6f);
    CrossLoop(w, len, cross);
    Normalize(w, 0.8f);
    return w;
}

Wave ThrowSound() {
    Rng r(4000u);
    Wave w = Air(0.3f, 600.f, 3000.f, 4001u);
    Synth::VoiceRecipe grunt;
    grunt.seconds = 0.22f;
    grunt.pitch = Keys({0.f, 150.f, 0.22f, 115.f});
    grunt.f1 = Keys({0.f, 550.f});
    grunt.f2 = Keys({0.f, 1000.f});
    grunt.f3 = Keys({0.f, 2400.f});
    grunt.breath = 0.25f;
    grunt.rough = 0.5f;
    Wave g = Voice(grunt, r);
    AHR(g, 0.02f, 0.08f, 0.12f);
    // Levelled to 0.6 before mixing, so the grunt sits under the air, which Air leaves at 0.85.
    Normalize(g, 0.6f);
    Mix(w, g, 0.f, 1.f);
    Normalize(w, 0.85f);
    return w;
}

namespace {
Wave Buzz(float len, float flickerHz, unsigned seed) {
    Rng r(seed);
    // Mains hum pushed into clipping, arcing crackle on top, flickering as the contact jumps.
    Wave hum = Osc(len, 120.f, Shape::Square);
    Mix(hum, Osc(len, 180.f, Shape::Saw), 0.f, 0.6f);
    Apply(hum, Filter::HighPass, 200.f);
    Wave arc = Crackle(len, 1800.f, r);
    Mix(arc, WhiteNoise(len, r), 0.f, 0.25f);
    Apply(arc, Filter::HighPass, 2500.f);
    Wave w;
    Mix(w, hum, 0.f, 0.7f);
    Mix(w, arc, 0.f, 0.9f);
    Envelope(w, [len, flickerHz](float t) {
        // The flicker moves between 0.1 and 1. The 37 rad/s term keeps changing its depth, so it
        // does not sound like a regular tremolo.
        const float flicker = 0.55f + 0.45f * std::sin(6.2832f * flickerHz * t) * (0.7f + 0.3f * std::sin(37.f * t));
        // Full level for the first two thirds, then straight down to zero: with Zap's 0.45 s the
        // break starts at 0.3 s.
        return flicker * std::min(1.f, 3.f * (len - t) / len);  // the contact breaks off
    });
    Drive(w, 3.f);
    Fade(w, 0.005f, 0.05f);
    Normalize(w, 0.8f);
    return w;
}
}  // namespace

Wave Zap() { return Buzz(0.45f, 9.f, 4100u); }
Wave Shock() { return Buzz(1.3f, 5.f, 4200u); }

Wave CycleJump() {
    // The bike's spring: a boing that overshoots and settles.
    Wave w = Osc(0.55f, [](float t) { return 220.f + 300.f * std::exp(-t / 0.12f) * std::sin(6.2832f * 9.f * t); });
    Mix(w, Osc(0.55f, [](float t) { return 440.f + 500.f * std::exp(-t / 0.12f) * std::sin(6.2832f * 9.f * t); }), 0.f, 0.3f);
    Perc(w, 0.005f, 0.18f);
    Normalize(w, 0.8f);
    return w;
}

Wave Horn(int variant) {
    // Car horns are two square reeds a third or so apart, through the horn's bell.
    constexpr std::array<std::array<float, 3>, 4> kHorns = {{
        {405.f, 510.f, 0.45f},  // family car
        {350.f, 440.f, 0.7f},   // van, longer
        {520.f, 620.f, 0.3f},   // small car, short beep
        {300.f, 380.f, 0.6f},   // truck
    }};
    // Wraps the variant onto the four rows, so 5 gives the van. Negative values wrap too, because
    // the unsigned range is a multiple of four: -1 gives the truck.
    const auto& h = kHorns[static_cast<std::size_t>(variant) % kHorns.size()];
    Wave w = Osc(h[2], h[0], Shape::Square);
    Mix(w, Osc(h[2], h[1], Shape::Square), 0.f, 0.8f);
    Apply(w, Filter::BandPass, 1100.f, 0.9f);
    Apply(w, Filter::LowPass, 3500.f);
    // Attack, hold and release add up to h[2], so the release ends with the tone for each of the
    // four lengths.
    AHR(w, 0.01f, h[2] - 0.05f, 0.04f);
    Reverb(w, 0.5f, 0.2f, 0.3f);
    Normalize(w, 0.85f);
    return w;
}

Wave Siren() {
    // The patrol car's wail: a bright square tone sweeping 650-1350 Hz and back every 2 s,
    // through the horn's band, long enough to loop seamlessly on whole sweeps.
    const float len = 4.f;
    // The sweep averages 1000 Hz, so 4 s hold 4000 whole cycles as well as two whole sweeps, and
    // the tone meets itself at the seam without a crossfade. A new length or centre pitch must
    // keep both counts whole.
    Wave w = Osc(len, [](float t) { return 1000.f - 350.f * std::cos(6.2832f * t / 2.f); }, Shape::Square);
    Apply(w, Filter::BandPass, 1000.f, 0.7f);
    Apply(w, Filter::LowPass, 4000.f);
    Normalize(w, 0.7f);
    return w;
}

Wave Plane() {
    Rng r(4300u);
    const float len = 4.f, cross = 0.5f;
    // A propeller engine: a buzzing fundamental chopped by the blades.
    Wave engine = Osc(len + cross, 92.f, Shape::Saw);
    Mix(engine, Osc(len + cross, 46.f, Shape::Square), 0.f, 0.5f);
    Apply(engine, Filter::LowPass, 1200.f);
    Envelope(engine, [](float t) { return 0.7f + 0.3f * std::sin(6.2832f * 46.f * t); });
    Wave air = PinkNoise(len + cross, r);
    Apply(air, Filter::LowPass, 2000.f);
    Wave w;
    Mix(w, engine, 0.f, 1.f);
    Mix(w, air, 0.f, 0.4f);
    CrossLoop(w, len, cross);
    Normalize(w, 0.75f);
    return w;
}

Wave HeliRotor() {
    Rng r(4350u);
    const float len = 2.f;
    // Blade slap: a thump of low noise at every pass of the two blades, over the turbine.
    constexpr float kBladePasses = 11.f;  // per second
    Wave w;
    // Eleven passes a second make 22 periods in 2 s, so the beat keeps its spacing across the
    // seam. A 90 ms chop just fits the 91 ms between passes.
    for (float at = 0.f; at < len; at += 1.f / kBladePasses) {
        Wave chop = Burst(r, 0.09f, Filter::LowPass, 420.f, 1.2f, 0.025f, 0.004f);
        Mix(chop, Thump(0.09f, 55.f, 0.03f), 0.f, 0.6f);
        Mix(w, chop, at, 1.f);
    }
    constexpr float kCross = 0.25f;
    Wave turbine = Osc(len + kCross, 1850.f, Shape::Triangle);
    Mix(turbine, PinkNoise(len + kCross, r), 0.f, 0.5f);
    Apply(turbine, Filter::BandPass, 1900.f, 3.f);
    // The turbine is closed into a loop on its own, because the chops are already spaced for the
    // seam and a crossfade would blur them.
    CrossLoop(turbine, len, kCross);
    Mix(w, turbine, 0.f, 0.15f);
    FoldLoop(w, len);
    Normalize(w, 0.85f);
    return w;
}

Wave Crickets() {
    Rng r(4400u);
    const float len = 2.f;
    Wave w = Silence(len);
    // Three crickets, each chirping in bursts of pulses at its own pitch and pace.
    for (int c = 0; c < 3; ++c) {
        const float hz = 4200.f + 400.f * static_cast<float>(c);
        const float period = 0.45f + 0.13f * static_cast<float>(c);
        // A burst starts before 1.8 s and lasts 0.11 s, so it ends inside the loop. The random
        // first start keeps the three crickets from chirping in step.
        for (float t0 = r.Range(0.f, 0.2f); t0 < len - 0.2f; t0 += period) {
            for (int p = 0; p < 3; ++p) {
                Wave chirp = Osc(0.03f, hz);
                AHR(chirp, 0.004f, 0.012f, 0.014f);
                Mix(w, chirp, t0 + 0.04f * static_cast<float>(p), 0.5f - 0.12f * static_cast<float>(c));
            }
        }
    }
    FoldLoop(w, len);
    Normalize(w, 0.7f);
    return w;
}

}  // namespace SoundRecipes
