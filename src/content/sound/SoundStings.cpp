// Interface sounds, stings and jingles: money, blips, bells and the big moments.

#include <cmath>
#include <vector>

#include "content/sound/SoundRecipes.h"

namespace SoundRecipes {
namespace {

using namespace Synth;

float Note(int semitonesFromA4) { return 440.f * std::pow(2.f, static_cast<float>(semitonesFromA4) / 12.f); }

// A bell: a struck bar's inharmonic partials.
Wave Bell(float hz, float len, float tau) {
    return Partials(len, {hz, hz * 2.76f, hz * 5.4f, hz * 8.93f}, {tau, tau * 0.6f, tau * 0.35f, tau * 0.2f},
                    {0.6f, 0.3f, 0.15f, 0.08f});
}

Wave Beep(float len, float hz, Shape shape, float release) {
    Wave w = Osc(len, hz, shape);
    AHR(w, 0.003f, len - release - 0.003f, release);
    return w;
}

// A bright lead note: two detuned squares, filtered, with a pluck-like envelope.
Wave Lead(float len, float hz) {
    Wave w = Osc(len, hz, Shape::Square);
    Mix(w, Osc(len, hz * 1.006f, Shape::Saw), 0.f, 0.6f);
    Apply(w, Filter::LowPass, hz * 6.f);
    Perc(w, 0.004f, len * 0.5f);
    return w;
}

}  // namespace

Wave Cash() {
    Rng r(5000u);
    // The drawer rolling out, the register's bell, then coins settling.
    Wave drawer = WhiteNoise(0.18f, r);
    Apply(drawer, Filter::BandPass, 1800.f, 1.2f);
    Envelope(drawer, Keys({0.f, 0.f, 0.03f, 0.6f, 0.15f, 0.4f, 0.18f, 0.f}));
    Wave w;
    Mix(w, drawer, 0.f, 0.6f);
    Mix(w, Bell(1975.f, 1.2f, 0.45f), 0.12f, 0.8f);
    Mix(w, Bell(2637.f, 1.f, 0.35f), 0.2f, 0.6f);
    for (int c = 0; c < 9; ++c) {
        const float hz = r.Range(3800.f, 6500.f);
        Mix(w, Partials(0.2f, {hz, hz * 1.41f}, {0.05f, 0.03f}, {0.3f, 0.2f}), 0.25f + r.Range(0.f, 0.35f), 0.5f);
    }
    Reverb(w, 0.4f, 0.2f, 0.3f);
    Normalize(w, 0.85f);
    return w;
}

Wave Blip() {
    Wave w = Osc(0.14f, Keys({0.f, 880.f, 0.05f, 1320.f}), Shape::Sine);
    Mix(w, Osc(0.14f, Keys({0.f, 1760.f, 0.05f, 2640.f}), Shape::Sine), 0.f, 0.2f);
    AHR(w, 0.003f, 0.06f, 0.07f);
    Reverb(w, 0.3f, 0.2f, 0.15f);
    Normalize(w, 0.75f);
    return w;
}

Wave LockBlip() {
    Wave w = Beep(0.09f, 1760.f, Shape::Square, 0.02f);
    Apply(w, Filter::LowPass, 5000.f);
    Normalize(w, 0.6f);
    return w;
}

Wave Dun() {
    Rng r(5100u);
    // A low hit for the dunk: a sub drop with a dirty octave and a snap on top.
    Wave w = Osc(1.f, Keys({0.f, 110.f, 0.08f, 55.f}));
    Perc(w, 0.002f, 0.35f);
    Wave grit = Osc(1.f, 110.f, Shape::Saw);
    Apply(grit, Filter::LowPass, Keys({0.f, 1500.f, 0.4f, 200.f}));
    Perc(grit, 0.002f, 0.25f);
    Mix(w, grit, 0.f, 0.5f);
    Wave snap = Burst(r, 0.1f, Filter::HighPass, 2000.f, 0.707f, 0.015f, 0.001f);
    Mix(w, snap, 0.f, 0.4f);
    Drive(w, 2.f);
    Reverb(w, 0.6f, 0.25f, 0.5f);
    Normalize(w, 0.9f);
    return w;
}

Wave Tick() {
    Rng r(5200u);
    Wave w = Burst(r, 0.03f, Filter::BandPass, 4000.f, 2.f, 0.003f, 0.0005f);
    Wave tone = Osc(0.03f, 3100.f);
    Perc(tone, 0.0005f, 0.005f);
    Mix(w, tone, 0.f, 0.5f);
    Normalize(w, 0.7f);
    return w;
}

Wave DigiButton() {
    Wave w = Osc(0.08f, 1250.f);
    Mix(w, Osc(0.08f, 2500.f), 0.f, 0.3f);
    Perc(w, 0.001f, 0.025f);
    Normalize(w, 0.6f);
    return w;
}

// A barrier's reader beep: a short square tone, a little hollow, like a car park's ticket post.
Wave GateBeep() {
    Wave w = Beep(0.18f, 1046.5f, Shape::Square, 0.03f);
    Mix(w, Osc(0.18f, 523.25f, Shape::Sine), 0.f, 0.35f);
    AHR(w, 0.003f, 0.14f, 0.03f);
    Apply(w, Filter::LowPass, 4200.f);
    Reverb(w, 0.25f, 0.15f, 0.12f);
    Normalize(w, 0.6f);
    return w;
}

Wave Shutter() {
    Rng r(5300u);
    Wave w;
    for (float at : {0.f, 0.075f}) {
        Wave click = Burst(r, 0.04f, Filter::BandPass, 3200.f, 1.5f, 0.006f, 0.0005f);
        Mix(w, click, at, 1.f);
    }
    Wave swish = WhiteNoise(0.1f, r);
    Apply(swish, Filter::HighPass, 4000.f);
    AHR(swish, 0.01f, 0.03f, 0.05f);
    Mix(w, swish, 0.01f, 0.25f);
    Normalize(w, 0.75f);
    return w;
}

Wave OrderBell() {
    // Ding-dong: a major third down on two bars.
    Wave w;
    Mix(w, Bell(Note(7), 1.1f, 0.5f), 0.f, 1.f);
    Mix(w, Bell(Note(3), 1.3f, 0.6f), 0.45f, 1.f);
    Reverb(w, 0.5f, 0.25f, 0.4f);
    Normalize(w, 0.8f);
    return w;
}

Wave MissionComplete() {
    Rng r(5400u);
    // A rising major arpeggio landing on a held chord, with a bell on top.
    Wave w;
    const int steps[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) Mix(w, Lead(0.3f, Note(steps[i])), 0.12f * static_cast<float>(i), 0.6f);
    for (int s : {3, 7, 10, 15}) Mix(w, Pluck(1.2f, Note(s - 12), 1.f, r, 0.6f), 0.5f, 0.5f);
    Mix(w, Bell(Note(27), 1.2f, 0.5f), 0.5f, 0.35f);
    Reverb(w, 0.6f, 0.3f, 0.6f);
    Fade(w, 0.f, 0.2f);
    Normalize(w, 0.85f);
    return w;
}

Wave RaceGo() {
    Rng r(5450u);
    // The launch: three short brass stabs climbing a fourth, then a held air-horn blast
    // with a cymbal splash under it.
    Wave w;
    for (int i = 0; i < 3; ++i) {
        const float at = 0.14f * static_cast<float>(i);
        for (int s : {0, 4, 7}) Mix(w, Beep(0.11f, Note(s - 5 + 5 * (i == 2)), Shape::Saw, 0.04f), at, 0.35f);
    }
    Wave horn = Osc(0.9f, Keys({0.f, Note(-2) * 0.97f, 0.06f, Note(-2)}), Shape::Saw);
    Wave fifth = Osc(0.9f, Note(5), Shape::Saw);
    Mix(horn, fifth, 0.f, 0.6f);
    Apply(horn, Filter::LowPass, 2600.f);
    AHR(horn, 0.02f, 0.6f, 0.25f);
    Drive(horn, 2.f);
    Mix(w, horn, 0.42f, 0.7f);
    Wave splash = Burst(r, 1.2f, Filter::HighPass, 5000.f, 0.707f, 0.35f, 0.002f);
    Mix(w, splash, 0.42f, 0.35f);
    Reverb(w, 0.5f, 0.25f, 0.4f);
    Fade(w, 0.f, 0.15f);
    Normalize(w, 0.9f);
    return w;
}

Wave Jingle() {
    Wave w;
    const int notes[] = {10, 14, 17, 22, 17, 22};
    const float at[] = {0.f, 0.1f, 0.2f, 0.3f, 0.45f, 0.55f};
    for (int i = 0; i < 6; ++i) Mix(w, Lead(i == 5 ? 0.5f : 0.15f, Note(notes[i])), at[i], 0.7f);
    Mix(w, Bell(Note(34), 0.8f, 0.35f), 0.55f, 0.3f);
    Reverb(w, 0.5f, 0.25f, 0.4f);
    Normalize(w, 0.85f);
    return w;
}

Wave Wasted() {
    Rng r(5500u);
    const float len = 2.4f;
    // A heavy hit, then a minor chord sagging down as the screen goes grey.
    Wave w;
    for (int s : {-24, -21, -17, -12}) {
        Wave voice = Osc(len, [s](float t) { return Note(s) * (1.f - 0.12f * std::min(1.f, t / 1.8f)); }, Shape::Saw);
        Apply(voice, Filter::LowPass, Keys({0.f, 2500.f, len, 300.f}));
        Mix(w, voice, 0.f, 0.3f);
    }
    Envelope(w, Keys({0.f, 0.f, 0.02f, 1.f, 1.5f, 0.6f, len, 0.f}));
    Wave boom = Osc(1.2f, Keys({0.f, 80.f, 0.3f, 35.f}));
    Perc(boom, 0.002f, 0.4f);
    Mix(w, boom, 0.f, 1.2f);
    Wave hit = Burst(r, 0.5f, Filter::LowPass, 3000.f, 0.707f, 0.08f, 0.001f);
    Mix(w, hit, 0.f, 0.6f);
    Drive(w, 1.8f);
    Reverb(w, 0.9f, 0.35f, 1.2f);
    Normalize(w, 0.9f);
    return w;
}

Wave ZombieModeStart() {
    Rng r(5600u);
    const float len = 3.f;
    // An organ-like diminished chord swelling under a growl.
    Wave w;
    for (int s : {-33, -30, -27, -24}) {
        Wave v = Osc(len, Note(s), Shape::Saw);
        Mix(v, Osc(len, Note(s) * 1.004f, Shape::Saw), 0.f, 0.7f);
        Apply(v, Filter::LowPass, 900.f);
        Mix(w, v, 0.f, 0.25f);
    }
    Envelope(w, Keys({0.f, 0.f, 0.6f, 1.f, 2.2f, 0.8f, len, 0.f}));
    Mix(w, ZombieScream(0), 0.5f, 0.8f);
    Wave boom = Osc(1.5f, Keys({0.f, 60.f, 0.5f, 30.f}));
    Perc(boom, 0.002f, 0.6f);
    Mix(w, boom, 0.f, 1.f);
    Reverb(w, 1.f, 0.4f, 1.f);
    Normalize(w, 0.9f);
    return w;
}

Wave JumpScare() {
    Rng r(5700u);
    // A shrieking string cluster stabbing with a scream.
    Wave w;
    for (int s : {15, 16, 21, 22}) {
        Wave v = Osc(1.4f, [s](float t) { return Note(s) * (1.f + 0.01f * std::sin(40.f * t)); }, Shape::Saw);
        Apply(v, Filter::HighPass, 600.f);
        Mix(w, v, 0.f, 0.25f);
    }
    Envelope(w, Keys({0.f, 0.f, 0.01f, 1.f, 0.4f, 0.6f, 1.4f, 0.f}));
    Mix(w, Scream(3), 0.f, 1.f);
    Wave hit = Burst(r, 0.3f, Filter::LowPass, 5000.f, 0.707f, 0.05f, 0.001f);
    Mix(w, hit, 0.f, 0.8f);
    Drive(w, 2.f);
    Reverb(w, 0.8f, 0.3f, 0.8f);
    Normalize(w, 0.97f);
    return w;
}

Wave Spooky(int variant) {
    Rng r(5800u + static_cast<unsigned>(variant));
    Wave w;
    switch (variant % 3) {
        case 0: {
            // A ghostly wail: a slow sine with a wide vibrato sliding down an octave.
            w = Osc(3.f, [](float t) { return 700.f * std::pow(0.5f, t / 3.f) * (1.f + 0.03f * std::sin(6.2832f * 5.f * t)); });
            Envelope(w, Keys({0.f, 0.f, 0.8f, 1.f, 2.2f, 0.7f, 3.f, 0.f}));
            break;
        }
        case 1: {
            // A distant howl.
            VoiceRecipe s;
            s.seconds = 2.6f;
            s.pitch = Keys({0.f, 330.f, 0.6f, 520.f, 2.f, 480.f, 2.6f, 300.f});
            s.f1 = Keys({0.f, 350.f, 0.6f, 700.f, 2.6f, 400.f});
            s.f2 = Keys({0.f, 800.f, 0.6f, 1100.f, 2.6f, 750.f});
            s.f3 = Keys({0.f, 2500.f});
            s.breath = 0.1f;
            s.vibratoDepth = 0.02f;
            w = Voice(s, r);
            AHR(w, 0.4f, 1.6f, 0.6f);
            Apply(w, Filter::LowPass, 2500.f);
            break;
        }
        default: {
            // A long creak somewhere in the dark.
            w = Osc(1.6f, [&r](float t) { return 55.f + 30.f * t + 20.f * r.Bipolar(); }, Shape::Saw);
            Apply(w, Filter::BandPass, 650.f, 5.f);
            Envelope(w, Keys({0.f, 0.f, 0.2f, 1.f, 1.3f, 0.8f, 1.6f, 0.f}));
            break;
        }
    }
    Reverb(w, 1.f, 0.5f, 1.5f);
    Normalize(w, 0.7f);
    return w;
}

}  // namespace SoundRecipes
