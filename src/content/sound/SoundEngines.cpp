// Engines, boost and tyres: the car sounds the drivetrain and the wheels play.
//
// An engine loop is recorded at one base engine speed and the engine's source pitches it
// between its idle and its limiter, so each loop holds a whole number of firings and a whole
// number of turns of every part in it: played round and round it never steps at the seam,
// and pitched up or down it stays the same engine.

#include <array>
#include <cmath>
#include <numbers>

#include "content/sound/SoundRecipes.h"

namespace SoundRecipes {
namespace {

using namespace Synth;

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// What one engine is made of. Frequencies are at the loop's base speed; the source's pitch
// moves all of them together.
struct EngineVoice {
    unsigned seed;
    int firingsPerLoop;     // firings in one loop of kEngineLoopSeconds
    int cylinders;          // the firing pattern repeats every this many firings
    std::array<float, 8> cylinderGain;  // each cylinder's own strength: uneven ones burble
    float ring;             // the exhaust's ringing, in multiples of the firing rate
    float ringDecay;        // how fast each firing's ring dies, per firing period
    float kick;             // the sharp front of each firing: the engine's bark
    float body;             // the firing fundamental's share (the engine's weight)
    float crank;            // the crank turn's share (a lope below the firing note)
    float combustion;       // noise in each firing: rasp, clatter
    float combustionHz;     // centre of that noise
    float intake;           // steady breathing noise
    float lowPass;          // Hz: the muffler
    float highPass;         // Hz: how small the engine is
    float drive;            // tanh drive: a little warmth, never grit
    float jitter;           // firing-to-firing variation in strength
};

constexpr float kEngineLoopSeconds = 1.f;

// Base speeds: saloon four at 2400 rpm (80 firings a second), sports six at 3360 rpm
// (168), truck diesel six at 1080 rpm (54), kart single at 6600 rpm (110). Firings per
// loop are a multiple of the cylinders, and twice them a multiple too, so the firing pattern
// and the crank's turn both come round exactly at the seam.
constexpr std::array<EngineVoice, 4> kEngines = {{
    //  seed   fires cyl  cylinder strengths                               ring  decay kick body crank comb  combHz intake lowPass highPass drive jitter
    {5100u, 80, 4, {1.f, 0.93f, 0.97f, 0.9f}, 4.5f, 4.f, 0.9f, 0.15f, 0.1f, 0.2f, 1400.f, 0.05f, 2600.f, 40.f, 1.6f, 0.06f},
    {5200u, 168, 6, {1.f, 0.92f, 0.97f, 0.9f, 0.98f, 0.93f}, 3.5f, 3.5f, 0.9f, 0.15f, 0.05f, 0.22f, 2400.f, 0.07f, 3800.f, 60.f, 2.f, 0.05f},
    {5300u, 54, 6, {1.f, 0.95f, 0.9f, 1.f, 0.92f, 0.96f}, 6.f, 4.5f, 0.9f, 0.25f, 0.08f, 0.4f, 2600.f, 0.04f, 2200.f, 28.f, 1.6f, 0.08f},
    {5400u, 110, 1, {1.f}, 5.f, 3.f, 1.f, 0.1f, 0.f, 0.3f, 3200.f, 0.06f, 3600.f, 110.f, 2.4f, 0.12f},
}};

// The engine in one loop, exactly periodic: every part is a function of the firing phase or
// of the sample's place in the loop, and the filters run over three repeats so only their
// settled last loop is kept.
Wave Engine(const EngineVoice& v) {
    Rng r(v.seed);
    const int n = Samples(kEngineLoopSeconds);
    const float firingHz = static_cast<float>(v.firingsPerLoop) / kEngineLoopSeconds;
    std::vector<float> gain(static_cast<std::size_t>(v.firingsPerLoop));
    for (std::size_t i = 0; i < gain.size(); ++i) {
        gain[i] = v.cylinderGain[i % static_cast<std::size_t>(v.cylinders)] * (1.f + v.jitter * r.Bipolar());
    }
    Wave noise = WhiteNoise(kEngineLoopSeconds, r);
    Wave air = PinkNoise(kEngineLoopSeconds, r);
    Wave combustion = Silence(kEngineLoopSeconds);
    Wave tone = Silence(kEngineLoopSeconds);
    for (int i = 0; i < n; ++i) {
        const float firings = firingHz * static_cast<float>(i) / static_cast<float>(kRate);
        const int k = static_cast<int>(firings) % v.firingsPerLoop;
        const float u = firings - std::floor(firings);  // 0..1 through this firing
        const float g = gain[static_cast<std::size_t>(k)];
        // The exhaust pulse: a kick that rings in the pipe and dies before the next firing.
        const float pulse = (std::exp(-u * v.ringDecay) * std::sin(kTwoPi * v.ring * u) +
                             v.kick * (std::exp(-u * 50.f) - 0.02f)) * (1.f - u);
        const float fundamental = std::sin(kTwoPi * firings);
        const float crankTurn = v.cylinders > 1 ? std::sin(kTwoPi * firings * 2.f / static_cast<float>(v.cylinders)) : 0.f;
        tone[static_cast<std::size_t>(i)] = g * pulse + v.body * fundamental * (0.8f + 0.2f * g) + v.crank * crankTurn;
        combustion[static_cast<std::size_t>(i)] = noise[static_cast<std::size_t>(i)] * g * std::exp(-u * 7.f);
    }
    // Three repeats through the filters; keep the last.
    Wave src, comb, breath;
    for (int rep = 0; rep < 3; ++rep) {
        Mix(src, tone, kEngineLoopSeconds * static_cast<float>(rep));
        Mix(comb, combustion, kEngineLoopSeconds * static_cast<float>(rep));
        Mix(breath, air, kEngineLoopSeconds * static_cast<float>(rep));
    }
    Apply(comb, Filter::BandPass, v.combustionHz, 0.8f);
    Apply(breath, Filter::BandPass, 700.f, 0.6f);
    Wave w = src;
    Mix(w, comb, 0.f, v.combustion * 2.f);
    Mix(w, breath, 0.f, v.intake * 3.f);
    Apply(w, Filter::LowPass, v.lowPass, 0.6f);
    Apply(w, Filter::LowPass, v.lowPass * 1.6f, 0.6f);
    Apply(w, Filter::HighPass, v.highPass, 0.7f);
    Normalize(w, 1.f);
    Drive(w, v.drive);
    w.erase(w.begin(), w.begin() + 2 * n);
    Normalize(w, 0.8f);
    return w;
}

// Noise through a band whose centre follows a curve: rushing air.
Wave Rush(Rng& r, float seconds, const Curve& hz, float q) {
    Wave w = PinkNoise(seconds, r);
    Mix(w, WhiteNoise(seconds, r), 0.f, 0.25f);
    Apply(w, Filter::BandPass, hz, q);
    return w;
}

Wave Thump(float len, float hz, float tau) {
    Wave w = Osc(len, Keys({0.f, hz * 1.7f, 0.025f, hz}));
    Perc(w, 0.0015f, tau);
    return w;
}

}  // namespace

Wave EngineLoop(EngineKind kind) {
    return Engine(kEngines[static_cast<std::size_t>(kind)]);
}

Wave BoostLoop() {
    Rng r(5500u);
    const float len = 2.f, cross = 0.4f;
    // A jet of burning gas: a roar low down, a hiss on top and a fast flutter through both.
    Wave roar = BrownNoise(len + cross, r);
    Apply(roar, Filter::LowPass, 320.f);
    Wave jet = Rush(r, len + cross, [](float) { return 1500.f; }, 0.7f);
    Wave hiss = WhiteNoise(len + cross, r);
    Apply(hiss, Filter::HighPass, 4500.f);
    Apply(hiss, Filter::LowPass, 9000.f);
    Wave w;
    Mix(w, roar, 0.f, 1.6f);
    Mix(w, jet, 0.f, 1.2f);
    Mix(w, hiss, 0.f, 0.12f);
    Envelope(w, [](float t) { return 0.85f + 0.15f * std::sin(kTwoPi * 31.f * t); });
    CrossLoop(w, len, cross);
    Normalize(w, 0.75f);
    return w;
}

Wave BoostStart() {
    Rng r(5510u);
    const float len = 1.1f;
    // The nitrous opens with a thud, the jet lights and swells up to full.
    Wave w = Thump(0.25f, 60.f, 0.07f);
    Gain(w, 0.8f);
    Wave whoosh = Rush(r, len, Keys({0.f, 500.f, 0.35f, 1700.f, len, 1400.f}), 0.8f);
    Envelope(whoosh, [len](float t) {
        const float rise = std::min(1.f, t / 0.05f);
        return rise * std::exp(-t / 0.45f) * (t < len - 0.05f ? 1.f : (len - t) / 0.05f);
    });
    Mix(w, whoosh, 0.f, 1.4f);
    Wave pop = Burst(r, 0.12f, Filter::BandPass, 900.f, 0.9f, 0.03f);
    Mix(w, pop, 0.f, 0.7f);
    Reverb(w, 0.3f, 0.12f, 0.2f);
    Normalize(w, 0.85f);
    Fade(w, 0.f, 0.05f);
    return w;
}

Wave BoostEnd() {
    Rng r(5520u);
    // The jet cuts: a crackle of backfire and a falling breath of air.
    Wave w = Rush(r, 0.8f, Keys({0.f, 1500.f, 0.6f, 350.f}), 0.8f);
    Perc(w, 0.004f, 0.18f);
    for (int i = 0; i < 4; ++i) {
        const float at = 0.02f + 0.07f * static_cast<float>(i) + r.Range(0.f, 0.02f);
        Wave bang = Burst(r, 0.08f, Filter::LowPass, 1400.f - 200.f * static_cast<float>(i), 0.9f, 0.015f);
        Mix(bang, Thump(0.08f, 75.f, 0.02f), 0.f, 0.6f);
        Mix(w, bang, at, 0.9f - 0.18f * static_cast<float>(i));
    }
    Reverb(w, 0.35f, 0.15f, 0.25f);
    Normalize(w, 0.85f);
    Fade(w, 0.f, 0.05f);
    return w;
}

Wave TyreHiss() {
    Rng r(5600u);
    const float len = 2.4f;
    // Air streaming from a hole: a bright hiss that sags and thins as the tyre empties
    // (the pressure is gone in about two seconds).
    Wave w = Rush(r, len, Keys({0.f, 5200.f, 2.2f, 3400.f}), 1.4f);
    Wave air = WhiteNoise(len, r);
    Apply(air, Filter::HighPass, 2500.f);
    Apply(air, Filter::LowPass, 8000.f);
    Mix(w, air, 0.f, 0.25f);
    Envelope(w, [len](float t) {
        const float on = std::min(1.f, t / 0.015f);
        const float left = std::clamp(1.f - t / (len - 0.05f), 0.f, 1.f);
        return on * left * left * (0.9f + 0.1f * std::sin(kTwoPi * 7.f * t));
    });
    Normalize(w, 0.7f);
    return w;
}

Wave TyreBurst() {
    Rng r(5610u);
    // The bang of the carcass giving way, the boom of the air, then the flap of rubber.
    Wave w = Burst(r, 0.35f, Filter::LowPass, 4500.f, 0.7f, 0.045f, 0.0005f);
    Mix(w, Burst(r, 0.2f, Filter::BandPass, 700.f, 0.8f, 0.03f, 0.0005f), 0.f, 0.8f);
    Mix(w, Thump(0.35f, 85.f, 0.07f), 0.f, 0.45f);
    Wave rush = Rush(r, 0.5f, Keys({0.f, 2500.f, 0.5f, 700.f}), 0.9f);
    Perc(rush, 0.003f, 0.12f);
    Mix(w, rush, 0.005f, 0.8f);
    for (int i = 0; i < 5; ++i) {
        Wave flap = Burst(r, 0.05f, Filter::BandPass, 380.f, 1.5f, 0.012f);
        Mix(w, flap, 0.16f + 0.075f * static_cast<float>(i), 0.5f * std::exp(-0.4f * static_cast<float>(i)));
    }
    Reverb(w, 0.45f, 0.2f, 0.4f);
    Normalize(w, 0.9f);
    Fade(w, 0.f, 0.05f);
    return w;
}

Wave TyreLanding(int variant) {
    Rng r(5700u + static_cast<unsigned>(variant) * 13u);
    const float v = 1.f + 0.08f * static_cast<float>(variant - 1);
    // Rubber meeting the road: a round thump with the springs knocking in the body.
    Wave w = Thump(0.3f, 95.f * v, 0.035f);
    Gain(w, 0.35f);
    Mix(w, Burst(r, 0.14f, Filter::BandPass, 240.f * v, 1.f, 0.035f, 0.002f), 0.f, 2.f);
    Mix(w, Burst(r, 0.08f, Filter::BandPass, 520.f * v, 1.2f, 0.02f, 0.002f), 0.005f, 1.4f);
    Mix(w, Burst(r, 0.06f, Filter::BandPass, 1300.f * v, 1.4f, 0.012f), 0.03f + 0.01f * static_cast<float>(variant), 0.35f);
    Apply(w, Filter::LowPass, 3000.f);
    Reverb(w, 0.25f, 0.1f, 0.15f);
    Normalize(w, 0.85f);
    Fade(w, 0.f, 0.03f);
    return w;
}

Wave RimLanding() {
    Rng r(5750u);
    // Bare steel on tarmac: a clang that rings, a scrape and the knock of the hub.
    Wave w = Partials(0.9f, {420.f, 1130.f, 1790.f, 2630.f, 3410.f}, {0.25f, 0.16f, 0.1f, 0.07f, 0.05f},
                      {0.6f, 0.45f, 0.35f, 0.2f, 0.12f});
    Perc(w, 0.0008f, 0.5f);
    Mix(w, Thump(0.3f, 90.f, 0.05f), 0.f, 0.5f);
    Wave scrape = Crackle(0.35f, 1800.f, r);
    Mix(scrape, WhiteNoise(0.35f, r), 0.f, 0.2f);
    Apply(scrape, Filter::BandPass, 3200.f, 0.8f);
    Perc(scrape, 0.01f, 0.09f);
    Mix(w, scrape, 0.01f, 0.5f);
    Reverb(w, 0.35f, 0.15f, 0.25f);
    Normalize(w, 0.85f);
    Fade(w, 0.f, 0.04f);
    return w;
}

}  // namespace SoundRecipes
