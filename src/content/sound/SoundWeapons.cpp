// Guns, blasts, rockets and thunder: a noise crack, a pitched body, a filtered blast and the
// street's reverb tail, tuned per weapon.

#include <array>
#include <cmath>

#include "content/sound/SoundRecipes.h"

namespace SoundRecipes {
namespace {

using namespace Synth;

// One weapon's character. Times in seconds, frequencies in Hz.
struct GunTone {
    float crack;       // level of the supersonic crack
    float crackTau;
    float body;        // level of the pitched thump
    float bodyHz;
    float bodyTau;
    float blastHz;     // low-pass of the muzzle blast at its start
    float blastTau;
    float room;        // reverb size 0..1
    float wet;
    float tail;        // reverb tail, seconds
    float drive;
    float echo;        // a late slap-back off far buildings (0: none)
};

// Rows follow GunKind.
constexpr std::array<GunTone, 8> kGuns = {{
    {0.8f, 0.010f, 0.9f, 150.f, 0.05f, 5000.f, 0.06f, 0.5f, 0.30f, 0.6f, 2.5f, 0.f},   // pistol
    {1.0f, 0.012f, 1.2f, 110.f, 0.09f, 4200.f, 0.10f, 0.6f, 0.35f, 0.9f, 3.0f, 0.22f},  // revolver
    {0.6f, 0.008f, 0.7f, 170.f, 0.035f, 6000.f, 0.04f, 0.4f, 0.25f, 0.35f, 2.0f, 0.f},  // smg
    {1.0f, 0.010f, 1.0f, 120.f, 0.07f, 6500.f, 0.08f, 0.6f, 0.35f, 0.9f, 3.0f, 0.25f},  // rifle
    {0.5f, 0.015f, 1.6f, 80.f, 0.14f, 2800.f, 0.16f, 0.7f, 0.35f, 1.0f, 3.5f, 0.28f},   // shotgun
    {1.3f, 0.006f, 1.0f, 95.f, 0.10f, 8000.f, 0.09f, 0.9f, 0.40f, 1.6f, 3.5f, 0.38f},   // sniper
    {0.5f, 0.006f, 0.6f, 160.f, 0.03f, 5500.f, 0.035f, 0.3f, 0.20f, 0.25f, 2.0f, 0.f},  // minigun
    {0.7f, 0.010f, 1.4f, 70.f, 0.08f, 3500.f, 0.07f, 0.5f, 0.30f, 0.5f, 3.0f, 0.f},     // heli cannon
}};

Wave Shot(const GunTone& g, Rng& r, float pitch) {
    const float len = 0.6f;
    Wave crack = Burst(r, 0.06f, Filter::HighPass, 1800.f, 0.707f, g.crackTau, 0.0003f);

    Wave blast = WhiteNoise(len, r);
    Apply(blast, Filter::LowPass, Keys({0.f, g.blastHz * pitch, 0.15f, g.blastHz * 0.2f}));
    Perc(blast, 0.0008f, g.blastTau);

    const float hz = g.bodyHz * pitch;
    Wave body = Osc(len, Keys({0.f, hz * 2.6f, 0.025f, hz, 0.2f, hz * 0.8f}));
    Perc(body, 0.0008f, g.bodyTau);

    Wave w;
    Mix(w, crack, 0.f, g.crack);
    Mix(w, blast, 0.f, 1.f);
    Mix(w, body, 0.f, g.body);
    Drive(w, g.drive);
    if (g.echo > 0.f) Echo(w, g.echo, 0.25f, 0.35f, g.echo * 2.f);
    Reverb(w, g.room, g.wet, g.tail);
    Fade(w, 0.f, 0.08f);
    Normalize(w, 0.95f);
    return w;
}

}  // namespace

Wave Gunshot(GunKind kind, int variant) {
    Rng r(1000u + static_cast<unsigned>(kind) * 31u + static_cast<unsigned>(variant) * 7u);
    return Shot(kGuns[static_cast<std::size_t>(kind)], r, 1.f + 0.04f * static_cast<float>(variant % 3 - 1));
}

Wave Explosion(int variant) {
    Rng r(2000u + static_cast<unsigned>(variant));
    const float len = 2.2f;
    // The fireball: broadband noise closing down from bright to a low roar.
    Wave roar = WhiteNoise(len, r);
    Apply(roar, Filter::LowPass, Keys({0.f, 5000.f, 0.12f, 1600.f, 0.8f, 350.f, len, 160.f}), 0.9f);
    Envelope(roar, [](float t) { return t < 0.004f ? t / 0.004f : std::exp(-(t - 0.004f) / 0.45f); });

    Wave rumble = BrownNoise(len, r);
    Apply(rumble, Filter::LowPass, 220.f);
    Perc(rumble, 0.02f, 0.8f);

    Wave sub = Osc(len, Keys({0.f, 90.f, 0.25f, 42.f, len, 30.f}));
    Perc(sub, 0.002f, 0.35f);

    // Debris rattling down for a second after the blast.
    Wave debris = Crackle(1.6f, 90.f, r);
    Apply(debris, Filter::BandPass, 2600.f, 0.8f);
    Envelope(debris, [](float t) { return t < 0.15f ? 0.f : std::exp(-(t - 0.15f) / 0.4f); });
    Fade(debris, 0.f, 0.3f);

    Wave w;
    Mix(w, roar, 0.f, 1.f);
    Mix(w, rumble, 0.f, 1.4f);
    Mix(w, sub, 0.f, 1.2f);
    Mix(w, debris, 0.f, 0.5f);
    Drive(w, 3.f);
    Reverb(w, 0.95f, 0.35f, 1.8f);
    Fade(w, 0.f, 0.3f);
    Normalize(w, 0.97f);
    return w;
}

namespace {
Wave Launch(float len, float ignitionHz, float roarHz, float sweepTo, unsigned seed) {
    Rng r(seed);
    Wave bang = WhiteNoise(0.2f, r);
    Apply(bang, Filter::LowPass, ignitionHz);
    Perc(bang, 0.001f, 0.04f);
    // The motor's roar passing off into the distance: a band of noise sliding up then away.
    Wave roar = WhiteNoise(len, r);
    Apply(roar, Filter::BandPass, Keys({0.f, roarHz, len * 0.4f, sweepTo, len, sweepTo * 0.6f}), 1.2f);
    Envelope(roar, [len](float t) { return std::min(1.f, t / 0.05f) * std::exp(-t / (len * 0.35f)); });
    Wave hiss = WhiteNoise(len, r);
    Apply(hiss, Filter::HighPass, 3000.f);
    Envelope(hiss, [len](float t) { return std::min(1.f, t / 0.02f) * std::exp(-t / (len * 0.2f)); });
    Wave w;
    Mix(w, bang, 0.f, 1.f);
    Mix(w, roar, 0.f, 1.6f);
    Mix(w, hiss, 0.f, 0.3f);
    Drive(w, 2.f);
    Reverb(w, 0.7f, 0.3f, 0.8f);
    Fade(w, 0.f, 0.2f);
    Normalize(w, 0.9f);
    return w;
}
}  // namespace

Wave RocketLaunch() { return Launch(1.6f, 1800.f, 500.f, 1800.f, 2100u); }
Wave MissileLaunch() { return Launch(1.1f, 2600.f, 800.f, 2600.f, 2200u); }

namespace {
// The gun's motor: a saw and a whine following a speed curve from 0 to 1.
Wave Motor(float len, const Curve& speed, unsigned seed) {
    Rng r(seed);
    Wave saw = Osc(len, [&](float t) { return 35.f + 190.f * speed(t); }, Shape::Saw);
    Apply(saw, Filter::LowPass, 1400.f);
    Wave whine = Osc(len, [&](float t) { return 600.f + 1800.f * speed(t); }, Shape::Triangle);
    Wave rattle = WhiteNoise(len, r);
    Apply(rattle, Filter::BandPass, [&](float t) { return 900.f + 2500.f * speed(t); }, 2.f);
    Wave w;
    Mix(w, saw, 0.f, 0.6f);
    Mix(w, whine, 0.f, 0.15f);
    Mix(w, rattle, 0.f, 0.5f);
    Envelope(w, [&](float t) { return 0.25f + 0.75f * speed(t); });
    Fade(w, 0.01f, 0.08f);
    Normalize(w, 0.8f);
    return w;
}
}  // namespace

Wave MachineGunStart() {
    // Up to speed in 0.6 s; the barrels' own fire takes over as the spin-up fades.
    Wave w = Motor(0.8f, [](float t) { return std::min(1.f, std::sqrt(t / 0.6f)); }, 2300u);
    Envelope(w, [](float t) { return t < 0.6f ? 1.f : std::max(0.f, 1.f - (t - 0.6f) / 0.2f); });
    return w;
}

Wave MachineGunEnd() {
    return Motor(1.1f, [](float t) { const float a = std::max(0.f, 1.f - t / 1.1f); return a * a; }, 2400u);
}

Wave Thunder() {
    Rng r(2500u);
    const float len = 4.5f;
    Wave crack = Burst(r, 0.5f, Filter::HighPass, 900.f, 0.707f, 0.06f, 0.002f);
    // Rolling thunder: low noise swelling a few times as the sound comes off the hills.
    Wave roll = BrownNoise(len, r);
    Apply(roll, Filter::LowPass, Keys({0.f, 900.f, 1.f, 350.f, len, 120.f}));
    Envelope(roll, Keys({0.f, 0.f, 0.08f, 1.f, 0.6f, 0.55f, 1.1f, 0.9f, 2.f, 0.45f, 2.6f, 0.6f, len, 0.f}));
    Wave w;
    Mix(w, crack, 0.1f, 0.7f);
    Mix(w, roll, 0.f, 1.5f);
    Drive(w, 1.5f);
    Reverb(w, 1.f, 0.4f, 1.5f);
    Fade(w, 0.01f, 0.5f);
    Normalize(w, 0.95f);
    return w;
}

}  // namespace SoundRecipes
