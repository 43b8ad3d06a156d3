#pragma once

// The small synthesiser the game's sounds are made with: noise and oscillators, filters with
// sweeping cut-offs, envelopes, a room reverb, drive, loop folding and a formant voice. All
// mono at 44.1 kHz; every sound draws its noise from its own seeded generator, so the clips
// come out the same on every run.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class AudioClip;

namespace Synth {

constexpr int kRate = 44100;
using Wave = std::vector<float>;
using Curve = std::function<float(float)>;  // a value by time in seconds

inline int Samples(float seconds) { return static_cast<int>(seconds * kRate); }

// A small xorshift generator: each sound seeds its own.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    float Uniform() {  // 0..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ >> 8) * (1.f / 16777216.f);
    }
    float Bipolar() { return Uniform() * 2.f - 1.f; }
    float Range(float a, float b) { return a + (b - a) * Uniform(); }

private:
    std::uint32_t s_;
};

enum class Shape { Sine, Saw, Square, Triangle };
enum class Filter { LowPass, HighPass, BandPass };

// Sources.
Wave Silence(float seconds);
Wave WhiteNoise(float seconds, Rng& rng);
Wave PinkNoise(float seconds, Rng& rng);
Wave BrownNoise(float seconds, Rng& rng);
// An oscillator whose frequency follows `hz` (band-limited saw and square).
Wave Osc(float seconds, const Curve& hz, Shape shape = Shape::Sine, float phase = 0.f);
Wave Osc(float seconds, float hz, Shape shape = Shape::Sine);
// A filtered noise burst with a percussive envelope: the clicks, snaps, knocks, steps and
// hats most hits are built from.
Wave Burst(Rng& rng, float seconds, Filter type, float hz, float q, float tau, float attack = 0.0008f);
// Sparse clicks: `perSecond` random impulses of random height (gravel, crackle, rain).
Wave Crackle(float seconds, float perSecond, Rng& rng);
// A plucked string (Karplus-Strong) at `hz`, decaying over about `decay` seconds.
Wave Pluck(float seconds, float hz, float decay, Rng& rng, float brightness = 0.5f);
// Inharmonic partials (bells, metal, coins): frequencies and their decay times.
Wave Partials(float seconds, const std::vector<float>& hz, const std::vector<float>& decays,
              const std::vector<float>& gains);

// Filters in place; the cut-off may follow a curve (updated every 32 samples).
void Apply(Wave& w, Filter type, float hz, float q = 0.707f);
void Apply(Wave& w, Filter type, const Curve& hz, float q = 0.707f);
// Gain in place by a curve of time.
void Envelope(Wave& w, const Curve& gain);
// A percussive envelope: linear attack, then exponential decay with time constant `tau`.
void Perc(Wave& w, float attack, float tau);
// Attack, hold at 1, release: for tones and voiced syllables.
void AHR(Wave& w, float attack, float hold, float release);
void Gain(Wave& w, float g);
// tanh drive: `drive` 1 is gentle, 5 is gritty.
void Drive(Wave& w, float drive);
// A room: the tail adds `tail` seconds to the wave (the dry end is faded over 10 ms first).
void Reverb(Wave& w, float room, float wet, float tail, float damp = 0.4f);
// A single echo tap repeated with feedback.
void Echo(Wave& w, float delay, float feedback, float wet, float tail);
// Scales so the loudest sample is `peak`.
void Normalize(Wave& w, float peak);
// Short fades at both ends, so nothing clicks.
void Fade(Wave& w, float in, float out);

// Mixes `src` into `dst` from `at` seconds on, growing `dst` when needed.
void Mix(Wave& dst, const Wave& src, float at = 0.f, float gain = 1.f);
// Folds everything past `seconds` back onto the start, so a loop's tails ring into its
// beginning and the loop point is seamless.
void FoldLoop(Wave& w, float seconds);
// Makes a `seconds`-long seamless loop of a wave longer than that by crossfading its
// overhang into the start over `cross` seconds.
void CrossLoop(Wave& w, float seconds, float cross);

// A voiced sound through formant filters: pitch by time, vowel formants by time (F1, F2,
// F3 in Hz), with breath noise and a rough edge for screams and growls.
struct VoiceRecipe {
    float seconds = 0.5f;
    Curve pitch;                        // Hz
    Curve f1, f2, f3;                   // formants, Hz
    float breath = 0.08f;               // noise share
    float rough = 0.f;                  // 0..1: jitter and growl
    float vibratoHz = 5.f, vibratoDepth = 0.01f;
};
Wave Voice(const VoiceRecipe& recipe, Rng& rng);

// Interpolates key values over time: {t0, v0, t1, v1, ...}, held at the ends.
Curve Keys(std::vector<float> timeValuePairs);

std::shared_ptr<AudioClip> ToClip(std::string_view name, Wave w);
// The same clip made from `make` the first time it is played or preloaded, not now.
std::shared_ptr<AudioClip> ToDeferredClip(std::string_view name, std::function<Wave()> make);

}  // namespace Synth
