// The online match's own sounds: players coming and going, hits on players, pick-ups, the
// weapon switch, the kill badge and the joke "oof".

#include <cmath>
#include <vector>

#include "content/sound/SoundRecipes.h"

namespace SoundRecipes {
namespace {

using namespace Synth;

float Note(int semitonesFromA4) { return 440.f * std::pow(2.f, static_cast<float>(semitonesFromA4) / 12.f); }

// A soft marimba-like tone: a sine with a quiet fourth partial and a quick decay.
Wave Mallet(float len, float hz, float tau) {
    Wave w = Partials(len, {hz, hz * 3.99f, hz * 9.2f}, {tau, tau * 0.3f, tau * 0.1f}, {0.8f, 0.2f, 0.05f});
    Fade(w, 0.002f, 0.05f);
    return w;
}

// Notes one after another, `gap` seconds apart.
Wave Chime(const std::vector<int>& notes, float gap, float tau) {
    Wave w;
    float at = 0.f;
    for (int n : notes) {
        Mix(w, Mallet(tau * 4.f, Note(n), tau), at, 0.7f);
        at += gap;
    }
    Reverb(w, 0.5f, 0.25f, 0.4f);
    Normalize(w, 0.75f);
    return w;
}

}  // namespace

// Up a major triad: somebody arrived.
Wave JoinChime() { return Chime({3, 7, 10, 15}, 0.09f, 0.22f); }

// Down a minor third and a fourth: somebody went.
Wave LeaveChime() { return Chime({10, 7, 2}, 0.12f, 0.22f); }

Wave FleshHit() {
    Rng r(9100u);
    // A wet, dull smack: a low thump under a short, damped noise splat.
    Wave w = Osc(0.25f, Keys({0.f, 140.f, 0.06f, 70.f}));
    Perc(w, 0.001f, 0.05f);
    Wave splat = Burst(r, 0.18f, Filter::BandPass, 900.f, 0.9f, 0.03f, 0.0005f);
    Mix(w, splat, 0.f, 1.1f);
    Wave squelch = Burst(r, 0.12f, Filter::LowPass, 2200.f, 1.4f, 0.02f);
    Mix(w, squelch, 0.012f, 0.5f);
    Drive(w, 1.8f);
    Reverb(w, 0.2f, 0.12f, 0.15f);
    Normalize(w, 0.9f);
    return w;
}

Wave Pickup() {
    Rng r(9200u);
    // A magazine snapping into a pouch and a bright up-blip.
    Wave w = Burst(r, 0.08f, Filter::HighPass, 2500.f, 0.8f, 0.01f);
    Mix(w, Burst(r, 0.1f, Filter::BandPass, 1200.f, 2.f, 0.02f), 0.03f, 0.6f);
    Wave blip = Osc(0.18f, Keys({0.f, 990.f, 0.08f, 1980.f}), Shape::Triangle);
    AHR(blip, 0.003f, 0.06f, 0.1f);
    Mix(w, blip, 0.06f, 0.6f);
    Reverb(w, 0.3f, 0.15f, 0.15f);
    Normalize(w, 0.8f);
    return w;
}

Wave SwitchGun() {
    Rng r(9300u);
    // Cloth rustle, then the metal clack of the new gun being racked.
    Wave rustle = WhiteNoise(0.15f, r);
    Apply(rustle, Filter::BandPass, Keys({0.f, 800.f, 0.15f, 2500.f}), 0.8f);
    Envelope(rustle, Keys({0.f, 0.f, 0.05f, 0.5f, 0.15f, 0.f}));
    Wave w;
    Mix(w, rustle, 0.f, 0.5f);
    Mix(w, Burst(r, 0.1f, Filter::BandPass, 3200.f, 3.f, 0.012f), 0.16f, 1.f);
    Mix(w, Partials(0.2f, {1850.f, 3120.f, 4700.f}, {0.05f, 0.03f, 0.02f}, {0.4f, 0.3f, 0.2f}), 0.16f, 0.5f);
    Mix(w, Burst(r, 0.08f, Filter::BandPass, 2400.f, 3.f, 0.01f), 0.26f, 0.8f);
    Reverb(w, 0.25f, 0.12f, 0.15f);
    Normalize(w, 0.85f);
    return w;
}

Wave BadgeSting() {
    // A quick fanfare arpeggio over a shimmer: the kill badge.
    Wave w;
    const std::vector<int> notes = {3, 10, 15, 22};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Wave n = Osc(0.35f, Note(notes[i]), Shape::Square);
        Mix(n, Osc(0.35f, Note(notes[i]) * 1.005f, Shape::Saw), 0.f, 0.5f);
        Apply(n, Filter::LowPass, Note(notes[i]) * 5.f);
        Perc(n, 0.003f, 0.12f);
        Mix(w, n, 0.06f * static_cast<float>(i), 0.5f);
    }
    Mix(w, Partials(0.8f, {Note(27), Note(34)}, {0.3f, 0.25f}, {0.2f, 0.15f}), 0.18f, 0.6f);
    Reverb(w, 0.5f, 0.25f, 0.35f);
    Normalize(w, 0.8f);
    return w;
}

Wave Oof() {
    Rng r(9400u);
    // A short winded grunt: "oof", falling pitch, rounded vowel closing to the f.
    VoiceRecipe v;
    v.seconds = 0.32f;
    v.pitch = Keys({0.f, 170.f, 0.1f, 150.f, 0.32f, 105.f});
    v.f1 = Keys({0.f, 400.f, 0.32f, 320.f});
    v.f2 = Keys({0.f, 900.f, 0.32f, 750.f});
    v.f3 = Keys({0.f, 2400.f, 0.32f, 2300.f});
    v.breath = 0.15f;
    v.rough = 0.25f;
    Wave w = Voice(v, r);
    AHR(w, 0.01f, 0.16f, 0.15f);
    Wave f = WhiteNoise(0.12f, r);
    Apply(f, Filter::HighPass, 3000.f);
    AHR(f, 0.02f, 0.04f, 0.06f);
    Mix(w, f, 0.26f, 0.15f);
    Reverb(w, 0.25f, 0.12f, 0.15f);
    Normalize(w, 0.9f);
    return w;
}

// The prize chest's reveal: an excited "oh my gosh!" rising on its last syllable over a
// sparkle of high mallets.
Wave PrizeOmg() {
    Rng r(9500u);
    VoiceRecipe v;
    v.seconds = 0.78f;
    // "oh" (rounded, sliding up), "my" (open a to i), "gosh" (o, high and held, into the sh).
    v.pitch = Keys({0.f, 230.f, 0.2f, 290.f, 0.26f, 250.f, 0.42f, 300.f, 0.5f, 340.f, 0.7f, 420.f, 0.78f, 380.f});
    v.f1 = Keys({0.f, 450.f, 0.2f, 420.f, 0.27f, 300.f, 0.32f, 750.f, 0.42f, 380.f, 0.5f, 320.f, 0.56f, 600.f, 0.78f, 560.f});
    v.f2 = Keys({0.f, 850.f, 0.2f, 800.f, 0.27f, 1100.f, 0.32f, 1250.f, 0.42f, 2100.f, 0.5f, 1400.f, 0.56f, 950.f, 0.78f, 900.f});
    v.f3 = Keys({0.f, 2500.f, 0.78f, 2700.f});
    v.breath = 0.12f;
    v.vibratoDepth = 0.02f;
    Wave w = Voice(v, r);
    AHR(w, 0.02f, 0.6f, 0.16f);
    Wave sh = WhiteNoise(0.22f, r);
    Apply(sh, Filter::BandPass, 3200.f, 1.2f);
    AHR(sh, 0.02f, 0.1f, 0.1f);
    Mix(w, sh, 0.74f, 0.35f);
    const int sparkle[] = {24, 28, 31, 36};
    for (int i = 0; i < 4; ++i) Mix(w, Mallet(0.5f, Note(sparkle[i]), 0.12f), 0.05f + 0.07f * static_cast<float>(i), 0.25f);
    Reverb(w, 0.45f, 0.2f, 0.3f);
    Normalize(w, 0.85f);
    return w;
}

}  // namespace SoundRecipes
