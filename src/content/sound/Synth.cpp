/*
 * Builds sounds as mono buffers of float samples and shapes them in place. Generators fill a new
 * Wave from a length, often with a Curve over time or the caller's Rng; filters, envelopes and
 * effects then rework it, and Mix layers one wave into another. Filter and delay state lives only
 * within a call, so nothing carries over between sounds. Random draws come in call order, so
 * reordering generators that share an Rng changes the result. Reverb, Echo and Mix can lengthen a
 * wave, so a closing Fade belongs after them. ToClip and ToDeferredClip clean the samples and hand
 * them to the audio engine.
 */
#include "content/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace Synth {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr float kDt = 1.f / kRate;

// Rounds off the jump where a phase wraps, which would otherwise alias. It is zero except within
// one step dt of the wrap, rising to 1 just before it and climbing from -1 just after. Subtracted
// from a saw, it makes both sides meet at 0.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

// One RBJ biquad section.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void Set(Filter type, float hz, float q) {
        // The clamp keeps the cutoff below half the sample rate, where the formulas break down,
        // and the floor on q avoids dividing by zero. The sample history is left alone, so a sweep
        // can call this in mid-sound without a restart.
        hz = std::clamp(hz, 10.f, 0.45f * kRate);
        const float w = kTwoPi * hz / kRate;
        const float cw = std::cos(w), alpha = std::sin(w) / (2.f * std::max(q, 0.05f));
        float nb0, nb1, nb2;
        switch (type) {
            case Filter::LowPass:
                nb0 = (1 - cw) / 2, nb1 = 1 - cw, nb2 = (1 - cw) / 2;
                break;
            case Filter::HighPass:
                nb0 = (1 + cw) / 2, nb1 = -(1 + cw), nb2 = (1 + cw) / 2;
                break;
            default:  // band-pass with 0 dB peak
                nb0 = alpha, nb1 = 0, nb2 = -alpha;
                break;
        }
        const float a0 = 1 + alpha;
        b0 = nb0 / a0, b1 = nb1 / a0, b2 = nb2 / a0;
        a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    }
    float Run(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// A delay line fed back into itself. The part fed back passes through a smoothing step first, so
// high sounds die away sooner than low ones. The buffer must have a size before Run is called.
struct Comb {
    std::vector<float> buf;
    std::size_t i = 0;
    float store = 0;
    float Run(float x, float feedback, float damp) {
        const float out = buf[i];
        store = out * (1 - damp) + store * damp;
        buf[i] = x + store * feedback;
        if (++i >= buf.size()) i = 0;
        return out;
    }
};

// Smears the combs' separate echoes into a denser wash.
struct AllPass {
    std::vector<float> buf;
    std::size_t i = 0;
    float Run(float x) {
        const float b = buf[i];
        buf[i] = x + b * 0.5f;
        if (++i >= buf.size()) i = 0;
        return b - x;
    }
};

}  // namespace

Wave Silence(float seconds) { return Wave(static_cast<std::size_t>(std::max(0, Samples(seconds))), 0.f); }

Wave WhiteNoise(float seconds, Rng& rng) {
    Wave w = Silence(seconds);
    for (float& s : w) s = rng.Bipolar();
    return w;
}

Wave PinkNoise(float seconds, Rng& rng) {
    // Paul Kellet's economy filter over white noise.
    Wave w = Silence(seconds);
    // Three smoothers of different speeds, whose sum falls by about 3 dB an octave.
    float b0 = 0, b1 = 0, b2 = 0;
    for (float& s : w) {
        const float white = rng.Bipolar();
        b0 = 0.99765f * b0 + white * 0.0990460f;
        b1 = 0.96300f * b1 + white * 0.2965164f;
        b2 = 0.57000f * b2 + white * 1.0526913f;
        s = (b0 + b1 + b2 + white * 0.1848f) * 0.25f;
    }
    return w;
}

Wave BrownNoise(float seconds, Rng& rng) {
    Wave w = Silence(seconds);
    float last = 0;
    for (float& s : w) {
        // A running sum of noise. The division makes it leak, which keeps it from wandering ever
        // further from zero.
        last = (last + 0.02f * rng.Bipolar()) / 1.02f;
        s = last * 3.5f;
    }
    return w;
}

// Adds up phase step by step instead of computing it from time, so a changing pitch bends smoothly
// without clicks. Phase counts in cycles from 0 to 1, not in radians.
Wave Osc(float seconds, const Curve& hz, Shape shape, float phase) {
    Wave w = Silence(seconds);
    float p = phase;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const float f = std::max(0.f, hz(static_cast<float>(i) * kDt));
        // At most half a cycle per sample, so one subtraction is enough to wrap the phase below.
        const float dt = std::min(f * kDt, 0.5f);
        float v = 0;
        switch (shape) {
            case Shape::Sine: v = std::sin(kTwoPi * p); break;
            case Shape::Saw: v = 2.f * p - 1.f - PolyBlep(p, dt); break;
            case Shape::Square: {
                v = p < 0.5f ? 1.f : -1.f;
                // The square jumps up at phase 0 and down at 0.5. The second correction is
                // therefore shifted by half a cycle and has the opposite sign.
                v += PolyBlep(p, dt);
                v -= PolyBlep(std::fmod(p + 0.5f, 1.f), dt);
                break;
            }
            case Shape::Triangle: v = 1.f - 4.f * std::fabs(p - 0.5f); break;
        }
        w[i] = v;
        p += dt;
        if (p >= 1.f) p -= 1.f;
    }
    return w;
}

Wave Osc(float seconds, float hz, Shape shape) {
    return Osc(seconds, [hz](float) { return hz; }, shape);
}

Wave Burst(Rng& rng, float seconds, Filter type, float hz, float q, float tau, float attack) {
    Wave w = WhiteNoise(seconds, rng);
    Apply(w, type, hz, q);
    Perc(w, attack, tau);
    return w;
}

Wave Crackle(float seconds, float perSecond, Rng& rng) {
    Wave w = Silence(seconds);
    // Chance of a click at each sample, so perSecond is an average and the spacing is random.
    const float chance = perSecond * kDt;
    for (float& s : w) {
        if (rng.Uniform() < chance) s = rng.Bipolar();
    }
    return w;
}

// A plucked string: a ring of noise one period long is read round and round, and gets smoother and
// quieter on each pass. The period is a whole number of samples, so high notes are slightly off
// the asked pitch.
Wave Pluck(float seconds, float hz, float decay, Rng& rng, float brightness) {
    Wave w = Silence(seconds);
    const std::size_t period = static_cast<std::size_t>(std::max(2.f, kRate / hz));
    std::vector<float> ring(period);
    for (float& r : ring) r = rng.Bipolar();
    // Loss per period so the string falls by 60 dB in `decay` seconds.
    const float loss = std::pow(0.001f, 1.f / (decay * hz));
    const float mixNext = 0.5f * (1.f - brightness) + 0.5f * brightness * 0.2f + 0.25f;
    std::size_t i = 0;
    for (float& s : w) {
        const std::size_t next = (i + 1) % period;
        s = ring[i];
        ring[i] = loss * (ring[i] * (1.f - mixNext) + ring[next] * mixNext);
        i = next;
    }
    return w;
}

// A sum of sine waves, each dying at its own rate, for struck things. Missing gains count as 1 and
// missing decays as 0.3 s. The sum is not scaled, so many partials can go beyond 1.
Wave Partials(float seconds, const std::vector<float>& hz, const std::vector<float>& decays,
              const std::vector<float>& gains) {
    Wave w = Silence(seconds);
    for (std::size_t k = 0; k < hz.size(); ++k) {
        const float g = k < gains.size() ? gains[k] : 1.f;
        const float tau = k < decays.size() ? decays[k] : 0.3f;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const float t = static_cast<float>(i) * kDt;
            w[i] += g * std::sin(kTwoPi * hz[k] * t) * std::exp(-t / tau);
        }
    }
    return w;
}

void Apply(Wave& w, Filter type, float hz, float q) {
    Biquad f;
    f.Set(type, hz, q);
    for (float& s : w) s = f.Run(s);
}

void Apply(Wave& w, Filter type, const Curve& hz, float q) {
    Biquad f;
    for (std::size_t i = 0; i < w.size(); ++i) {
        // Working out coefficients is costly, so the curve is read only once in 32 samples.
        if (i % 32 == 0) f.Set(type, hz(static_cast<float>(i) * kDt), q);
        w[i] = f.Run(w[i]);
    }
}

void Envelope(Wave& w, const Curve& gain) {
    for (std::size_t i = 0; i < w.size(); ++i) w[i] *= gain(static_cast<float>(i) * kDt);
}

// A straight rise, then an exponential fall that reaches about 37% after tau seconds. An attack of
// zero skips the first branch and starts at full level.
void Perc(Wave& w, float attack, float tau) {
    Envelope(w, [=](float t) {
        if (t < attack) return t / attack;
        return std::exp(-(t - attack) / tau);
    });
}

void AHR(Wave& w, float attack, float hold, float release) {
    Envelope(w, [=](float t) {
        if (t < attack) return t / attack;
        if (t < attack + hold) return 1.f;
        return std::max(0.f, 1.f - (t - attack - hold) / release);
    });
}

void Gain(Wave& w, float g) {
    for (float& s : w) s *= g;
}

void Drive(Wave& w, float drive) {
    // Scales so that an input of 1 still comes out as 1, while quiet parts rise: at a drive of 3,
    // 0.1 becomes about 0.29. The drive must not be zero, or this divides by zero.
    const float norm = 1.f / std::tanh(drive);
    for (float& s : w) s = std::tanh(s * drive) * norm;
}

void Reverb(Wave& w, float room, float wet, float tail, float damp) {
    // Four combs and two all-passes; delays spread so no single ring stands out.
    static constexpr std::array<int, 4> kComb = {1116, 1188, 1277, 1356};
    static constexpr std::array<int, 2> kAll = {556, 441};
    // The dry sound may stop short; a few milliseconds of fade keep that from clicking.
    Fade(w, 0.f, 0.01f);
    // The added silence gives the echoes room to ring on. Whatever still sounds after tail seconds
    // is cut off.
    w.resize(w.size() + static_cast<std::size_t>(Samples(tail)), 0.f);
    std::array<Comb, 4> combs;
    for (std::size_t k = 0; k < combs.size(); ++k) combs[k].buf.assign(static_cast<std::size_t>(kComb[k] * (0.6f + room)), 0.f);
    std::array<AllPass, 2> alls;
    for (std::size_t k = 0; k < alls.size(); ++k) alls[k].buf.assign(static_cast<std::size_t>(kAll[k]), 0.f);
    // A larger room means both longer delays and more feedback. The clamp holds feedback between
    // 0.7 and 0.98; at 1 or more the echoes would never die.
    const float feedback = 0.7f + 0.28f * std::clamp(room, 0.f, 1.f);
    for (float& s : w) {
        float acc = 0;
        for (Comb& c : combs) acc += c.Run(s * 0.25f, feedback, damp);
        for (AllPass& a : alls) acc = a.Run(acc);
        s = s * (1.f - 0.5f * wet) + acc * wet;
    }
}

void Echo(Wave& w, float delay, float feedback, float wet, float tail) {
    w.resize(w.size() + static_cast<std::size_t>(Samples(tail)), 0.f);
    const std::size_t d = static_cast<std::size_t>(std::max(1, Samples(delay)));
    Wave out = w;
    // Reads samples that already hold earlier echoes, so repeats repeat: a feedback of 0.25 gives
    // 0.25, then 0.0625. The delay is at least one sample, so no sample reads itself.
    for (std::size_t i = d; i < out.size(); ++i) out[i] += out[i - d] * feedback;
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = w[i] + (out[i] - w[i]) * wet;
}

void Normalize(Wave& w, float peak) {
    float m = 0;
    for (float s : w) m = std::max(m, std::fabs(s));
    // A silent wave is left as it is, since scaling it would divide by zero.
    if (m > 1e-9f) Gain(w, peak / m);
}

void Fade(Wave& w, float in, float out) {
    const std::size_t ni = std::min(w.size(), static_cast<std::size_t>(Samples(in)));
    const std::size_t no = std::min(w.size(), static_cast<std::size_t>(Samples(out)));
    for (std::size_t i = 0; i < ni; ++i) w[i] *= static_cast<float>(i) / static_cast<float>(ni);
    for (std::size_t i = 0; i < no; ++i) w[w.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(no);
}

void Mix(Wave& dst, const Wave& src, float at, float gain) {
    const std::size_t start = static_cast<std::size_t>(std::max(0, Samples(at)));
    // The target grows to fit, so an empty wave is a fine place to start a mix.
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void FoldLoop(Wave& w, float seconds) {
    const std::size_t n = static_cast<std::size_t>(Samples(seconds));
    if (n == 0 || w.size() <= n) {
        w.resize(n, 0.f);
        return;
    }
    // Adds what rings past the loop's end back onto its start. The remainder lets a tail longer
    // than the loop wrap round more than once.
    for (std::size_t i = n; i < w.size(); ++i) w[i % n] += w[i];
    w.resize(n);
}

// Expects seconds plus cross of sound. The surplus fades out over the opening while the opening
// fades in, so the first sample becomes the one that followed the loop's last and the seam runs on
// unbroken. A shorter surplus shortens the cross.
void CrossLoop(Wave& w, float seconds, float cross) {
    const std::size_t n = static_cast<std::size_t>(Samples(seconds));
    const std::size_t c = std::min(static_cast<std::size_t>(Samples(cross)), w.size() > n ? w.size() - n : 0);
    for (std::size_t i = 0; i < c; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(c);
        // Equal power, so the level does not dip at the seam.
        w[i] = w[i] * std::sin(a * 0.5f * std::numbers::pi_v<float>) +
               w[n + i] * std::cos(a * 0.5f * std::numbers::pi_v<float>);
    }
    w.resize(n);
}

// Sends a buzzing pulse with breath noise through three band-passes side by side, one for each
// formant. Their mix gives the vowel, while the pulse rate gives the pitch.
Wave Voice(const VoiceRecipe& v, Rng& rng) {
    Wave w = Silence(v.seconds);
    std::array<Biquad, 3> formants;
    float phase = 0, jitter = 0, growl = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        if (i % 32 == 0) {
            formants[0].Set(Filter::BandPass, v.f1(t), 6.f);
            formants[1].Set(Filter::BandPass, v.f2(t), 8.f);
            formants[2].Set(Filter::BandPass, v.f3(t), 10.f);
            // A slow random drift, renewed every 32 samples. At a roughness of 1 it bends the
            // pitch by 4% of its value.
            jitter = jitter * 0.8f + 0.2f * rng.Bipolar();
        }
        const float vib = 1.f + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
        const float f = v.pitch(t) * vib * (1.f + v.rough * 0.04f * jitter);
        phase += f * kDt;
        if (phase >= 1.f) phase -= 1.f;
        // A glottal pulse: a saw softened at its edge, plus breath.
        float src = 2.f * phase - 1.f - PolyBlep(phase, f * kDt);
        growl = growl * 0.995f + 0.005f * rng.Bipolar();
        // The growl: loudness trembles at 31 Hz, with a wandering phase so that it does not sound
        // like a steady motor.
        src *= 1.f + v.rough * 0.8f * std::sin(kTwoPi * 31.f * t + growl * 20.f);
        src += v.breath * rng.Bipolar() * 2.f;
        w[i] = formants[0].Run(src) * 1.0f + formants[1].Run(src) * 0.6f + formants[2].Run(src) * 0.3f;
    }
    return w;
}

// Takes times and values in turn, with times rising, and joins them with straight lines. {0, 90,
// 0.25, 42} gives 66 at 0.125. Before the first key and after the last, the nearest value holds.
Curve Keys(std::vector<float> tv) {
    return [tv = std::move(tv)](float t) {
        if (tv.size() < 2) return 0.f;
        if (t <= tv[0]) return tv[1];
        for (std::size_t k = 2; k + 1 < tv.size(); k += 2) {
            if (t <= tv[k]) {
                const float a = (t - tv[k - 2]) / std::max(1e-6f, tv[k] - tv[k - 2]);
                return tv[k - 1] + (tv[k + 1] - tv[k - 1]) * a;
            }
        }
        return tv[tv.size() - 1];
    };
}

namespace {

Wave Cleaned(Wave w) {
    // Non-finite samples are replaced before the clamp, because clamping does not remove a NaN.
    for (float& s : w) s = std::clamp(std::isfinite(s) ? s : 0.f, -1.f, 1.f);
    if (w.empty()) w.assign(1, 0.f);
    return w;
}

}  // namespace

std::shared_ptr<AudioClip> ToClip(std::string_view name, Wave w) {
    return AudioClip::Create(name, Cleaned(std::move(w)), 1, kRate);
}

std::shared_ptr<AudioClip> ToDeferredClip(std::string_view name, std::function<Wave()> make) {
    // Nothing is synthesized here: make runs, and its result is cleaned, only when the stored
    // function is called. Whatever make refers to must still exist then.
    return AudioClip::CreateDeferred(name, [make = std::move(make)] { return Cleaned(make()); }, 1, kRate);
}

}  // namespace Synth
