// Music loops (a small drum machine, bass, chords and leads on a sixteen-step grid) and
// the day and night ambience beds. Every loop folds its tails into its start, so it plays
// round without a seam.

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "content/sound/SoundRecipes.h"

namespace SoundRecipes {
namespace {

using namespace Synth;

// Equal temperament, where twelve semitones double the frequency: 0 gives 440 Hz, -12 gives 220
// and 3 gives about 523, the C above. The note numbers in the tunes below are such offsets.
float Hz(int semitonesFromA4) { return 440.f * std::pow(2.f, static_cast<float>(semitonesFromA4) / 12.f); }

// --- Drum machine -----------------------------------------------------------------------

Wave Kick(float punch = 1.f) {
    // The pitch falls from 48 + 110 * punch towards 48 Hz with a 30 ms time constant, so a punch
    // of 1 starts at 158 Hz and 1.3 at 191. A larger punch makes the drop deeper and the knock
    // harder. The short click added below marks the attack.
    Wave w = Osc(0.45f, [punch](float t) { return 48.f + 110.f * punch * std::exp(-t / 0.03f); });
    Perc(w, 0.001f, 0.16f);
    Wave click = Osc(0.01f, 3000.f);
    Perc(click, 0.0002f, 0.002f);
    Mix(w, click, 0.f, 0.3f);
    Drive(w, 1.6f);
    return w;
}

Wave Snare(Rng& r, float tone = 190.f) {
    Wave w = Burst(r, 0.25f, Filter::BandPass, 2500.f, 0.6f, 0.06f, 0.001f);
    Wave body = Osc(0.2f, Keys({0.f, tone * 1.5f, 0.02f, tone}));
    Perc(body, 0.001f, 0.04f);
    Mix(w, body, 0.f, 0.7f);
    return w;
}

// Several hands, not quite together: bursts start at 0, 11 and 22 ms. The first two decay in 8 ms
// and only the last has the 50 ms tail, so the ear takes them as one clap.
Wave Clap(Rng& r) {
    Wave w;
    for (int k = 0; k < 3; ++k) {
        Wave burst = Burst(r, 0.2f, Filter::BandPass, 1500.f, 1.2f, k == 2 ? 0.05f : 0.008f, 0.001f);
        Mix(w, burst, 0.011f * static_cast<float>(k), 1.f);
    }
    return w;
}

Wave Hat(Rng& r, bool open) {
    Wave w = Burst(r, open ? 0.3f : 0.06f, Filter::HighPass, 7000.f, 0.707f, open ? 0.09f : 0.015f, 0.0005f);
    return w;
}

// Places `hit` on every step of a sixteen-step pattern: 'x' full, 'o' soft, '.' rest.
void Steps(Wave& dst, const Wave& hit, std::string_view pattern, float step, int bars, float gain,
           float swing = 0.f) {
    // The caller renders the hit once and it is mixed in at each step, so repeats are identical.
    // The pattern's own length counts as the bar, so it must have sixteen characters to agree with
    // Loop::bar. Hits near the end may ring past the loop, and Finish folds that part back.
    for (int b = 0; b < bars; ++b) {
        for (std::size_t s = 0; s < pattern.size(); ++s) {
            if (pattern[s] == '.') continue;
            // Swing delays the odd steps by a fraction of a step: at 92 bpm a step is 0.163 s, so
            // a swing of 0.2 makes them 33 ms late.
            const float at = (static_cast<float>(b) * static_cast<float>(pattern.size()) + static_cast<float>(s)) * step +
                             (s % 2 == 1 ? swing * step : 0.f);
            Mix(dst, hit, at, pattern[s] == 'x' ? gain : gain * 0.45f);
        }
    }
}

// --- Instruments ---------------------------------------------------------------------------

Wave Bass(float len, float hz, float cutoff, float drive = 1.5f) {
    Wave w = Osc(len, hz, Shape::Saw);
    Mix(w, Osc(len, hz * 0.5f, Shape::Square), 0.f, 0.5f);
    Apply(w, Filter::LowPass, Keys({0.f, cutoff * 2.5f, 0.08f, cutoff}), 2.f);
    // The three times add up to len, so a note closes within its own length. It has to be longer
    // than about 13 ms for the release to stay positive. Sub808, Lead and PowerChord split their
    // length in the same way.
    AHR(w, 0.004f, len * 0.7f, len * 0.3f - 0.004f);
    Drive(w, drive);
    return w;
}

Wave Sub808(float len, float hz) {
    // Starts at 2.5 times hz and falls onto it with a 20 ms time constant, which gives the sub a
    // knock at its front.
    Wave w = Osc(len, [hz](float t) { return hz * (1.f + 1.5f * std::exp(-t / 0.02f)); });
    AHR(w, 0.003f, len * 0.6f, len * 0.4f - 0.003f);
    Drive(w, 2.f);
    return w;
}

// A chord of detuned saws through a soft filter.
Wave Pad(float len, const std::vector<int>& notes, float cutoff) {
    Wave w;
    for (int n : notes) {
        Mix(w, Osc(len, Hz(n), Shape::Saw), 0.f, 0.3f);
        // A second copy 0.7% sharp, about 12 cents, beats slowly against the first: 1.5 times a
        // second at 220 Hz. That movement gives the chord its width.
        Mix(w, Osc(len, Hz(n) * 1.007f, Shape::Saw), 0.f, 0.25f);
    }
    Apply(w, Filter::LowPass, cutoff, 1.f);
    AHR(w, 0.05f, len * 0.7f, len * 0.3f - 0.05f);
    return w;
}

Wave Lead(float len, float hz, Shape shape = Shape::Square, float cutoffMul = 5.f) {
    Wave w = Osc(len, [hz](float t) { return hz * (1.f + 0.006f * std::sin(6.2832f * 5.5f * t)); }, shape);
    // The cutoff follows the pitch, so high and low notes keep the same brightness: with the
    // default of 5, a 440 Hz note is filtered from 2200 Hz up.
    Apply(w, Filter::LowPass, hz * cutoffMul, 1.2f);
    AHR(w, 0.005f, len * 0.6f, len * 0.4f - 0.005f);
    return w;
}

Wave PowerChord(float len, int root, Rng& r) {
    Wave w;
    for (int n : {root, root + 7, root + 12}) {
        Mix(w, Osc(len, Hz(n), Shape::Saw), 0.f, 0.4f);
        Mix(w, Osc(len, Hz(n) * 1.01f, Shape::Saw), 0.f, 0.3f);
    }
    // Drive comes before the filter, so the filter can take the edge off the harmonics that the
    // distortion adds. The other way round they would stay.
    Drive(w, 6.f);
    Apply(w, Filter::LowPass, 3200.f);
    Mix(w, WhiteNoise(len, r), 0.f, 0.02f);
    AHR(w, 0.003f, len * 0.8f, len * 0.2f - 0.003f);
    return w;
}

// The timing that the tunes here share. A step is a sixteenth note, a quarter of a beat: at 150
// bpm it is 0.1 s, a bar is 1.6 s and four bars are 6.4 s. The bar count must match the one given
// to Steps and the note loops, or the fold falls in the wrong place.
struct Loop {
    float bpm;
    int bars;
    float step() const { return 60.f / bpm / 4.f; }
    float bar() const { return step() * 16.f; }
    float length() const { return bar() * static_cast<float>(bars); }
};

// The closing steps of a loop, and their order matters. The reverb comes first, so its tail runs
// past the end and is folded onto the start together with the last notes. Folding adds levels
// together, so the peak is set last.
Wave Finish(Wave w, const Loop& loop, float room, float wet, float peak) {
    Reverb(w, room, wet, 0.6f);
    FoldLoop(w, loop.length());
    Normalize(w, peak);
    return w;
}

}  // namespace

Wave RunMusic() {
    // Chase: fast, minor and pushing, A minor, Am F C G.
    Rng r(8000u);
    const Loop loop{150.f, 4};
    Wave w;
    Steps(w, Kick(), "x...x...x...x.x.", loop.step(), 4, 0.9f);
    Steps(w, Snare(r), "....x.......x..o", loop.step(), 4, 0.6f);
    Steps(w, Hat(r, false), "xoxoxoxoxoxoxoxo", loop.step(), 4, 0.25f);
    const std::array<int, 4> roots = {-12, -16, -21, -14};  // A3 F3 C3 G3 as offsets from A4
    const std::array<std::array<int, 3>, 4> chords = {{{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}}};
    for (int b = 0; b < 4; ++b) {
        const float bar = loop.bar() * static_cast<float>(b);
        for (int e = 0; e < 8; ++e) {
            // Eighth notes, the odd ones an octave up: over A the bass alternates between 110 and
            // 220 Hz. A note fills 1.8 of its 2 steps, which leaves a small gap.
            Mix(w, Bass(loop.step() * 1.8f, Hz(roots[b] - 12 + (e % 2 ? 12 : 0)), 500.f), bar + loop.step() * 2.f * static_cast<float>(e), 0.5f);
        }
        for (int s = 0; s < 16; ++s) {
            // Climbs the chord, then the same chord an octave up: over Am the offsets run 0, 3, 7,
            // 12, 15, 19 and start again. Six does not divide sixteen, so the figure breaks off
            // after four notes and each bar restarts from its root.
            const int n = chords[b][static_cast<std::size_t>(s % 3)] + (s / 3 % 2 ? 12 : 0);
            Mix(w, Lead(loop.step() * 0.9f, Hz(n), Shape::Square, 4.f), bar + loop.step() * static_cast<float>(s), 0.15f);
        }
    }
    return Finish(w, loop, 0.5f, 0.2f, 0.9f);
}

Wave GangMusic() {
    // A slow, heavy street beat in D minor with an 808 and dark stabs.
    Rng r(8100u);
    const Loop loop{92.f, 4};
    Wave w;
    Steps(w, Kick(1.3f), "x.....x...x.....", loop.step(), 4, 1.f);
    Steps(w, Clap(r), "....x.......x...", loop.step(), 4, 0.7f);
    Steps(w, Hat(r, false), "xxxoxxxoxxxoxxxx", loop.step(), 4, 0.18f, 0.2f);
    const std::array<int, 4> roots = {-7, -11, -14, -12};  // D, Bb, G, A
    for (int b = 0; b < 4; ++b) {
        const float bar = loop.bar() * static_cast<float>(b);
        // The two long notes start with the kicks on steps 0 and 10 and last 6 and 4 steps, so the
        // kick on step 6 has the low end to itself.
        Mix(w, Sub808(loop.step() * 6.f, Hz(roots[b] - 24)), bar, 0.9f);
        Mix(w, Sub808(loop.step() * 4.f, Hz(roots[b] - 24)), bar + loop.step() * 10.f, 0.8f);
        const std::vector<int> chord = {roots[b], roots[b] + 3, roots[b] + 7};
        for (float at : {0.f, 3.f, 8.f}) Mix(w, Pad(loop.step() * 1.5f, chord, 1400.f), bar + loop.step() * at, 0.35f);
    }
    return Finish(w, loop, 0.6f, 0.25f, 0.9f);
}

Wave DriftMusic() {
    // Night-drive synths: four on the floor, gated chords, E minor Em C G D.
    Rng r(8200u);
    const Loop loop{112.f, 4};
    Wave w;
    Steps(w, Kick(), "x...x...x...x...", loop.step(), 4, 0.85f);
    Steps(w, Snare(r, 210.f), "....x.......x...", loop.step(), 4, 0.5f);
    Steps(w, Hat(r, true), "..x...x...x...x.", loop.step(), 4, 0.2f);
    const std::array<std::vector<int>, 4> chords = {{{-5, -2, 2}, {-9, -5, -2}, {-14, -10, -7}, {-7, -3, 0}}};
    for (int b = 0; b < 4; ++b) {
        const float bar = loop.bar() * static_cast<float>(b);
        // A chord on every second step, 1.6 steps long, so the 0.4 step of silence after it makes
        // the gated pulse.
        for (int s = 0; s < 16; s += 2) Mix(w, Pad(loop.step() * 1.6f, chords[b], 2200.f), bar + loop.step() * static_cast<float>(s), 0.3f);
        for (int e = 0; e < 16; ++e) {
            const int root = chords[b][0] - 12 + (e % 2 ? 12 : 0);
            Mix(w, Bass(loop.step() * 0.9f, Hz(root), 700.f), bar + loop.step() * static_cast<float>(e), 0.35f);
        }
        Mix(w, Lead(loop.step() * 6.f, Hz(chords[b][2] + 12), Shape::Saw, 3.f), bar + loop.step() * 8.f, 0.2f);
    }
    return Finish(w, loop, 0.8f, 0.35f, 0.9f);
}

Wave RaceMusic() {
    // Race drum and bass: a fast broken beat, a wobbling sub and a stabbing synth riff in
    // A minor, Am F C G.
    Rng r(8250u);
    const Loop loop{168.f, 4};
    Wave w;
    Steps(w, Kick(1.2f), "x.........x.....", loop.step(), 4, 0.9f);
    Steps(w, Snare(r, 200.f), "....x.......x..o", loop.step(), 4, 0.65f);
    Steps(w, Hat(r, false), "xoxoxoxoxoxoxoxo", loop.step(), 4, 0.2f);
    const std::array<std::vector<int>, 4> chords = {{{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}}};
    for (int b = 0; b < 4; ++b) {
        const float bar = loop.bar() * static_cast<float>(b);
        for (int e = 0; e < 4; ++e) {
            // One note a beat, two octaves under the chord's root: over A, a saw at 110 Hz with
            // its square at 55. The drive is above the default, which roughens it.
            Mix(w, Bass(loop.step() * 3.6f, Hz(chords[b][0] - 24), 500.f, 2.5f), bar + loop.step() * 4.f * static_cast<float>(e), 0.45f);
        }
        for (int s : {0, 3, 6, 10, 12}) {
            Mix(w, Pad(loop.step() * 0.8f, chords[b], 3200.f), bar + loop.step() * static_cast<float>(s), 0.28f);
        }
        Mix(w, Lead(loop.step() * 2.f, Hz(chords[b][2] + 12), Shape::Saw, 4.f), bar + loop.step() * 14.f, 0.18f);
    }
    return Finish(w, loop, 0.35f, 0.15f, 0.9f);
}

Wave TaxiMusic() {
    // Fast punk rock: distorted power chords over a driving beat, E G A C-D.
    Rng r(8300u);
    const Loop loop{172.f, 4};
    Wave w;
    Steps(w, Kick(), "x.x...x.x.x...x.", loop.step(), 4, 0.9f);
    Steps(w, Snare(r, 220.f), "....x.......x...", loop.step(), 4, 0.75f);
    Steps(w, Hat(r, true), "x.x.x.x.x.x.x.x.", loop.step(), 4, 0.15f);
    const std::array<int, 4> roots = {-17, -14, -12, -9};  // E3 G3 A3 C4
    for (int b = 0; b < 4; ++b) {
        const float bar = loop.bar() * static_cast<float>(b);
        for (int e = 0; e < 8; ++e) {
            const int root = b == 3 && e >= 4 ? -7 : roots[b];  // C then D to turn round
            Mix(w, PowerChord(loop.step() * 1.9f, root, r), bar + loop.step() * 2.f * static_cast<float>(e), 0.35f);
            Mix(w, Bass(loop.step() * 1.8f, Hz(root - 12), 600.f, 2.5f), bar + loop.step() * 2.f * static_cast<float>(e), 0.35f);
        }
    }
    return Finish(w, loop, 0.4f, 0.15f, 0.9f);
}

Wave DanceMusic() {
    // Disco: four on the floor, open hats on the off-beat, octave bass and choppy chords.
    Rng r(8400u);
    const Loop loop{120.f, 4};
    Wave w;
    Steps(w, Kick(), "x...x...x...x...", loop.step(), 4, 0.85f);
    Steps(w, Clap(r), "....x.......x...", loop.step(), 4, 0.5f);
    Steps(w, Hat(r, true), "..x...x...x...x.", loop.step(), 4, 0.3f);
    Steps(w, Hat(r, false), "x.x.x.x.x.x.x.x.", loop.step(), 4, 0.12f);
    const std::array<std::vector<int>, 4> chords = {{{-4, 0, 3}, {-2, 2, 5}, {-7, -3, 0}, {-5, -2, 2}}};  // F G Dm Em
    for (int b = 0; b < 4; ++b) {
        const float bar = loop.bar() * static_cast<float>(b);
        for (int e = 0; e < 8; ++e) {
            const int root = chords[b][0] - 24 + (e % 2 ? 12 : 0);
            Mix(w, Bass(loop.step() * 1.6f, Hz(root), 900.f), bar + loop.step() * 2.f * static_cast<float>(e), 0.45f);
        }
        for (float at : {2.f, 6.f, 10.f, 14.f}) {
            Wave stab;
            for (int n : chords[b]) Mix(stab, Pluck(0.25f, Hz(n), 0.2f, r, 0.8f), 0.f, 0.5f);
            Mix(w, stab, bar + loop.step() * at, 0.5f);
        }
    }
    return Finish(w, loop, 0.6f, 0.25f, 0.9f);
}

// Two bars last 3.43 s, and the closing chord starts where a loop would turn round. The tune plays
// once, so it does not go through Finish: nothing is folded onto the start, and the tail fades out
// instead.
Wave DanceTune() {
    // The dance emote's tune: two bars of bouncy funk at 140 a minute, a whistle-simple hook
    // over octave bass, handclaps and a cowbell, then a short "ta-da" (about 4.4 s).
    Rng r(8450u);
    const Loop loop{140.f, 2};
    Wave w;
    Steps(w, Kick(1.1f), "x...x...x...x...", loop.step(), 2, 0.9f);
    Steps(w, Clap(r), "....x.......x..o", loop.step(), 2, 0.55f);
    Steps(w, Hat(r, false), "xxxxxxxxxxxxxxxx", loop.step(), 2, 0.09f, 0.15f);
    Wave bell = Partials(0.25f, {800.f, 540.f}, {0.06f, 0.08f}, {0.6f, 0.5f});
    Steps(w, bell, "..x..x....x..x..", loop.step(), 2, 0.18f);
    // Octave-bouncing bass, half a bar a chord: C, F, Am, G.
    constexpr std::array<int, 4> kRoots = {-21, -16, -24, -26};
    constexpr std::array<int, 4> kBounce = {0, 0, 12, 0};
    for (int e = 0; e < 16; ++e) {
        // Each chord gets four eighths, the third of them an octave up: for e = 6 that is the F,
        // -16 + 12 - 12 = -16, about 175 Hz.
        const int n = kRoots[static_cast<std::size_t>(e / 4)] + kBounce[static_cast<std::size_t>(e % 4)] - 12;
        Mix(w, Bass(loop.step() * 1.7f, Hz(n), 800.f, 2.f), loop.step() * 2.f * static_cast<float>(e), 0.4f);
    }
    struct Note {
        // Start and length count in steps from the beginning of the tune, and n is in semitones
        // from A4. Each note of the hook ends before the next one starts, the last at step 31.5,
        // so the final chord on step 32 enters clear.
        float step, len;
        int n;
    };
    constexpr std::array<Note, 14> kHook = {{{0, 1.5f, 3},   {2, 1.5f, 3},   {4, 1.5f, 7},   {6, 2.5f, 10},
                                             {10, 1.5f, 12}, {12, 1.5f, 10}, {14, 1.5f, 7},  {16, 1.5f, 5},
                                             {18, 1.5f, 6},  {20, 1.5f, 7},  {22, 1.5f, 10}, {24, 2.5f, 12},
                                             {28, 1.5f, 14}, {30, 1.5f, 15}}};
    for (const Note& n : kHook) {
        Mix(w, Lead(loop.step() * n.len, Hz(n.n), Shape::Square, 3.5f), loop.step() * n.step, 0.22f);
        Mix(w, Pluck(loop.step() * n.len, Hz(n.n + 12), 0.3f, r, 0.7f), loop.step() * n.step, 0.12f);
    }
    // The "ta-da": a full chord on the next downbeat.
    const float end = loop.length();
    Wave chord;
    for (int n : {-9, -5, -2, 3, 7}) Mix(chord, Pluck(0.7f, Hz(n), 0.6f, r, 0.6f), 0.f, 0.3f);
    Mix(chord, Lead(0.6f, Hz(15), Shape::Square, 3.f), 0.f, 0.2f);
    Mix(w, chord, end, 0.8f);
    Mix(w, Kick(1.2f), end, 0.9f);
    Reverb(w, 0.5f, 0.2f, 0.3f);
    Fade(w, 0.002f, 0.25f);
    Normalize(w, 0.9f);
    return w;
}

Wave HappySong() {
    // A whistled tune over a strummed guitar, C major.
    Rng r(8500u);
    const Loop loop{104.f, 4};
    Wave w;
    const std::array<std::vector<int>, 4> chords = {{{-21, -17, -14, -9}, {-16, -12, -9, -4}, {-19, -14, -10, -7}, {-14, -10, -7, -2}}};
    for (int b = 0; b < 4; ++b) {
        const float bar = loop.bar() * static_cast<float>(b);
        for (float at : {0.f, 4.f, 8.f, 12.f}) {
            for (std::size_t k = 0; k < chords[b].size(); ++k) {
                // The strings of a strum sound 12 ms apart from the lowest up, so the fourth comes
                // 36 ms after the first.
                Mix(w, Pluck(0.8f, Hz(chords[b][k]), 0.9f, r, 0.5f), bar + loop.step() * at + 0.012f * static_cast<float>(k), 0.25f);
            }
        }
    }
    const int tune[] = {3, 7, 10, 7, 8, 7, 5, 3, 5, 8, 12, 10, 7, 5, 3, -2};
    for (int i = 0; i < 16; ++i) {
        VoiceRecipe whistle;
        whistle.seconds = loop.step() * 3.6f;
        const float hz = Hz(tune[i] + 12);
        Wave note = Osc(whistle.seconds, [hz](float t) { return hz * (1.f + 0.012f * std::sin(6.2832f * 6.f * t)); });
        Wave breath = WhiteNoise(whistle.seconds, r);
        // The breath is noise in a band centred on the note itself, so it blends into the whistle
        // instead of lying over it as hiss.
        Apply(breath, Filter::BandPass, hz, 8.f);
        Mix(note, breath, 0.f, 0.3f);
        AHR(note, 0.03f, whistle.seconds * 0.6f, whistle.seconds * 0.4f - 0.03f);
        Mix(w, note, loop.step() * 4.f * static_cast<float>(i), 0.35f);
    }
    return Finish(w, loop, 0.5f, 0.25f, 0.85f);
}

Wave BeatBox() {
    // A mouth beat: "boots and cats", breathy and close.
    Rng r(8600u);
    const Loop loop{96.f, 2};
    Wave boot = Kick(0.6f);
    Wave lip = Burst(r, 0.05f, Filter::LowPass, 800.f, 0.707f, 0.01f, 0.001f);
    Mix(boot, lip, 0.f, 0.6f);
    Apply(boot, Filter::LowPass, 900.f);
    Wave cat = Burst(r, 0.18f, Filter::BandPass, 3200.f, 1.f, 0.05f, 0.002f);
    Wave puff = Burst(r, 0.14f, Filter::BandPass, 1200.f, 0.8f, 0.04f, 0.002f);
    Mix(cat, puff, 0.f, 0.8f);
    Wave ts = Burst(r, 0.05f, Filter::HighPass, 6000.f, 0.707f, 0.012f, 0.001f);
    Wave w;
    Steps(w, boot, "x......x..x.....", loop.step(), 2, 1.f);
    Steps(w, cat, "....x.......x...", loop.step(), 2, 0.8f);
    // Swing touches odd steps only, so of these hits just the soft one on step 15 comes late, by
    // 23 ms.
    Steps(w, ts, "..x...x...x...xo", loop.step(), 2, 0.35f, 0.15f);
    return Finish(w, loop, 0.2f, 0.1f, 0.85f);
}

// --- Ambience ---------------------------------------------------------------------------------

namespace {
// Both ambiences render their beds one kAmbCross longer for CrossLoop to blend. The length should
// stay a multiple of the 2 s cricket loop that NightAmbience repeats, or the chirping would break
// at the seam.
constexpr float kAmbLength = 16.f;  // seconds
constexpr float kAmbCross = 1.f;

Wave Bird(Rng& r) {
    // A quick trill of rising or falling chirps.
    Wave w;
    const float base = r.Range(2600.f, 4500.f);
    const int chirps = 2 + static_cast<int>(r.Uniform() * 5.f);
    const bool up = r.Uniform() < 0.5f;
    for (int c = 0; c < chirps; ++c) {
        const float len = r.Range(0.05f, 0.1f);
        Wave chirp = Osc(len, Keys({0.f, base * (up ? 0.8f : 1.2f), len, base * (up ? 1.25f : 0.8f)}));
        AHR(chirp, 0.01f, len * 0.4f, len * 0.6f - 0.01f);
        Mix(w, chirp, static_cast<float>(c) * r.Range(0.08f, 0.13f), 0.6f);
    }
    return w;
}
}  // namespace

Wave DayAmbience() {
    Rng r(8700u);
    const float len = kAmbLength + kAmbCross;
    // The city's hum: far traffic as a low bed, nearer cars swelling past now and then.
    Wave bed = BrownNoise(len, r);
    Apply(bed, Filter::LowPass, 380.f);
    Wave air = PinkNoise(len, r);
    Apply(air, Filter::LowPass, 1600.f);
    Mix(bed, air, 0.f, 0.25f);
    // The bed is closed into a loop before any event goes in, since an event near the end would
    // otherwise be caught in the crossfade. Events may run past 16 s, and FoldLoop wraps their
    // ends onto the start.
    CrossLoop(bed, kAmbLength, kAmbCross);
    Wave w = bed;
    Gain(w, 0.6f);
    for (int k = 0; k < 6; ++k) {
        const float passLen = r.Range(2.5f, 4.5f);
        Wave pass = PinkNoise(passLen, r);
        const float hz = r.Range(300.f, 650.f);
        // The band rises to 1.3 times hz at the middle and then falls lower than it began, like a
        // car coming near and going away.
        Apply(pass, Filter::BandPass, Keys({0.f, hz * 0.8f, passLen * 0.5f, hz * 1.3f, passLen, hz * 0.7f}), 1.f);
        Envelope(pass, [passLen](float t) { const float x = t / passLen; return std::sin(3.14159f * x) * std::sin(3.14159f * x); });
        Mix(w, pass, r.Range(0.f, kAmbLength), 0.8f);
    }
    for (int k = 0; k < 9; ++k) Mix(w, Bird(r), r.Range(0.f, kAmbLength), 0.25f);
    Wave horn = Horn(static_cast<int>(r.Uniform() * 4.f));
    Apply(horn, Filter::LowPass, 1500.f);
    Mix(w, horn, r.Range(2.f, 12.f), 0.15f);
    FoldLoop(w, kAmbLength);
    Normalize(w, 0.9f);
    return w;
}

Wave NightAmbience() {
    Rng r(8800u);
    const float len = kAmbLength + kAmbCross;
    // Crickets all round, a soft breeze, an owl, a far dog.
    Wave breeze = PinkNoise(len, r);
    Apply(breeze, Filter::LowPass, [](float t) { return 450.f + 200.f * std::sin(0.4f * t); });
    Envelope(breeze, [](float t) { return 0.5f + 0.3f * std::sin(0.55f * t + 1.f); });
    CrossLoop(breeze, kAmbLength, kAmbCross);
    Wave ev;
    Wave crickets = Crickets();
    // Eight copies of the 2 s loop fill the 16 s exactly, so the chirping carries on over the
    // seam.
    for (float at = 0.f; at < kAmbLength; at += 2.f) Mix(ev, crickets, at, 0.35f);
    for (float at : {3.f, 9.5f}) {
        for (int h = 0; h < 2; ++h) {
            Wave hoot = Osc(0.35f, Keys({0.f, 390.f, 0.1f, 420.f, 0.35f, 370.f}));
            AHR(hoot, 0.06f, 0.12f, 0.17f);
            Mix(ev, hoot, at + 0.45f * static_cast<float>(h), 0.18f);
        }
    }
    for (int b = 0; b < 3; ++b) {
        VoiceRecipe bark;
        bark.seconds = 0.16f;
        bark.pitch = Keys({0.f, 420.f, 0.16f, 300.f});
        bark.f1 = Keys({0.f, 700.f});
        bark.f2 = Keys({0.f, 1300.f});
        bark.f3 = Keys({0.f, 2500.f});
        bark.rough = 0.7f;
        Wave woof = Voice(bark, r);
        AHR(woof, 0.01f, 0.06f, 0.09f);
        Apply(woof, Filter::LowPass, 1200.f);  // far away
        Mix(ev, woof, 12.f + 0.3f * static_cast<float>(b), 0.2f);
    }
    // Only the events are echoed; the breeze stays dry and keeps the seam that CrossLoop gave it.
    // The echo runs past the end and is folded back below.
    Reverb(ev, 0.9f, 0.3f, 1.f);
    Wave w = breeze;
    Gain(w, 0.35f);
    Mix(w, ev, 0.f, 1.f);
    FoldLoop(w, kAmbLength);
    Normalize(w, 0.9f);
    return w;
}

}  // namespace SoundRecipes
