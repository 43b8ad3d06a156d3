// The match rigs' handling sounds, synthesised: the draw (cloth and a clack of metal), the
// reload (magazine out and in, shells pushed home, the cylinder, the tube), the pump and the
// bolt, spent cases landing, and the April-fools "pew". Each is made the first time it plays
// and kept for the run.

#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "content/online/guns/MatchGunParts.h"
#include "content/sound/Synth.h"

namespace MatchGunParts {
namespace {

using namespace Synth;

std::shared_ptr<AudioClip> Cached(const std::string& name, std::function<Wave()> make) {
    static std::map<std::string, std::shared_ptr<AudioClip>> made;
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    auto& clip = made[name];
    if (!clip) clip = ToDeferredClip(name, std::move(make));
    return clip;
}

// A metal click ringing at `hz`: the snap of a catch, a magazine seating, a bolt locking.
Wave Click(Rng& r, float hz, float ring, float level = 1.f) {
    Wave w = Burst(r, 0.05f, Filter::BandPass, hz, 1.5f, 0.006f);
    Wave tone = Partials(ring + 0.02f, {hz * 0.9f, hz * 1.47f, hz * 2.31f}, {ring, ring * 0.6f, ring * 0.4f}, {0.5f, 0.3f, 0.2f});
    Mix(w, tone, 0.f, 0.35f);
    Gain(w, level);
    return w;
}

// Something sliding: a band of noise sweeping from `from` to `to` Hz over `seconds`.
Wave Slide(Rng& r, float seconds, float from, float to, float level = 0.5f) {
    Wave w = WhiteNoise(seconds, r);
    Apply(w, Filter::BandPass, Keys({0.f, from, seconds, to}), 2.f);
    AHR(w, seconds * 0.2f, seconds * 0.4f, seconds * 0.4f);
    Gain(w, level);
    return w;
}

// A soft knock: a hand on a fore-end, a shell in a tube, a box on a housing.
Wave Knock(Rng& r, float hz, float level = 1.f) {
    Wave w = Burst(r, 0.08f, Filter::LowPass, hz, 0.9f, 0.018f);
    Gain(w, level);
    return w;
}

Wave Finish(Wave w, float peak = 0.85f) {
    Reverb(w, 0.25f, 0.12f, 0.15f);
    Fade(w, 0.002f, 0.03f);
    Normalize(w, peak);
    return w;
}

Wave Cloth(Rng& r, float seconds) {
    Wave w = PinkNoise(seconds, r);
    Apply(w, Filter::BandPass, Keys({0.f, 900.f, seconds, 2200.f}), 0.8f);
    AHR(w, seconds * 0.3f, seconds * 0.2f, seconds * 0.5f);
    return w;
}

Wave Draw(Noise n) {
    Rng r(7000u + static_cast<unsigned>(n));
    Wave w;
    const bool heavy = n == Noise::Heavy || n == Noise::Minigun || n == Noise::Launcher || n == Noise::Sniper;
    Mix(w, Cloth(r, heavy ? 0.28f : 0.18f), 0.f, 0.6f);
    if (n == Noise::Thrown) {
        // The pin coming out: a scrape and a bright ring.
        Mix(w, Slide(r, 0.06f, 3000.f, 5000.f, 0.4f), 0.12f);
        Mix(w, Partials(0.4f, {4300.f, 6150.f, 8900.f}, {0.25f, 0.15f, 0.08f}, {0.5f, 0.3f, 0.2f}), 0.17f, 0.45f);
        return Finish(w);
    }
    const float hz = n == Noise::Light || n == Noise::Revolver ? 3200.f : heavy ? 1400.f : 2200.f;
    Mix(w, Knock(r, heavy ? 500.f : 900.f, 0.7f), heavy ? 0.22f : 0.14f);
    Mix(w, Click(r, hz, 0.05f), heavy ? 0.26f : 0.17f);
    if (n == Noise::Minigun) Mix(w, Slide(r, 0.3f, 300.f, 900.f, 0.3f), 0.3f);  // the motor ticks over
    if (n != Noise::Light) Mix(w, Click(r, hz * 1.2f, 0.04f, 0.7f), heavy ? 0.38f : 0.27f);
    return Finish(w);
}

Wave Reload(Noise n, float seconds) {
    Rng r(7100u + static_cast<unsigned>(n));
    Wave w = Silence(seconds);
    auto at = [seconds](float share) { return share * seconds; };
    switch (n) {
        case Noise::Shotgun:
            for (float s : {0.28f, 0.44f, 0.6f, 0.74f}) {
                Mix(w, Knock(r, 700.f, 0.8f), at(s));
                Mix(w, Click(r, 2600.f, 0.03f, 0.5f), at(s) + 0.03f);
            }
            break;
        case Noise::Revolver:
            Mix(w, Click(r, 3400.f, 0.05f), at(0.1f));
            for (int i = 0; i < 6; ++i) {  // empties falling, then rounds going in
                Mix(w, Partials(0.15f, {3100.f + 200.f * i, 5200.f, 7700.f}, {0.06f, 0.04f, 0.03f}, {0.4f, 0.3f, 0.2f}),
                    at(0.3f) + 0.025f * static_cast<float>(i), 0.4f);
                Mix(w, Click(r, 2200.f, 0.02f, 0.5f), at(0.48f) + 0.05f * static_cast<float>(i));
            }
            Mix(w, Slide(r, 0.25f, 1500.f, 4000.f, 0.35f), at(0.82f));  // the spin
            Mix(w, Click(r, 3000.f, 0.06f), at(0.9f));
            break;
        case Noise::Launcher:
            Mix(w, Slide(r, 0.4f, 300.f, 900.f, 0.6f), at(0.3f));
            Mix(w, Knock(r, 300.f, 1.f), at(0.6f));
            Mix(w, Click(r, 1200.f, 0.08f), at(0.75f));
            break;
        case Noise::Minigun:
            Mix(w, Click(r, 1600.f, 0.06f), at(0.15f));
            Mix(w, Knock(r, 350.f, 1.f), at(0.3f));
            Mix(w, Crackle(0.5f, 40.f, r), at(0.45f), 0.25f);  // the belt
            Mix(w, Knock(r, 400.f, 0.9f), at(0.65f));
            Mix(w, Click(r, 1800.f, 0.06f), at(0.8f));
            break;
        case Noise::Thrown:
            Mix(w, Cloth(r, 0.2f), at(0.2f), 0.5f);
            break;
        default: {
            // Magazine guns: release, out, in, seat, and the charging handle.
            const float hz = n == Noise::Light ? 3000.f : n == Noise::Heavy || n == Noise::Sniper ? 1500.f : 2200.f;
            Mix(w, Click(r, hz * 1.3f, 0.03f, 0.7f), at(0.16f));
            Mix(w, Slide(r, 0.1f, 1500.f, 700.f, 0.4f), at(0.2f));
            Mix(w, Slide(r, 0.12f, 700.f, 1500.f, 0.4f), at(0.52f));
            Mix(w, Knock(r, 800.f, 0.8f), at(0.64f));
            Mix(w, Click(r, hz, 0.05f), at(0.65f));
            if (n != Noise::Sniper) {
                Mix(w, Click(r, hz * 0.8f, 0.04f, 0.8f), at(0.8f));
                Mix(w, Slide(r, 0.05f, 2500.f, 1200.f, 0.3f), at(0.81f));
                Mix(w, Click(r, hz * 1.1f, 0.06f), at(0.86f));
            }
            break;
        }
    }
    return Finish(w);
}

Wave Pump(bool bolt) {
    Rng r(bolt ? 7201u : 7200u);
    Wave w;
    if (bolt) {
        Mix(w, Click(r, 1900.f, 0.03f), 0.f);                  // handle up
        Mix(w, Slide(r, 0.1f, 1200.f, 2600.f, 0.6f), 0.05f);   // back
        Mix(w, Click(r, 1500.f, 0.04f, 0.8f), 0.16f);
        Mix(w, Slide(r, 0.09f, 2600.f, 1400.f, 0.6f), 0.22f);  // forward
        Mix(w, Click(r, 2100.f, 0.06f), 0.33f);                // locked down
    } else {
        // The two halves of the rack: back with a rattle, forward with a slam.
        Mix(w, Slide(r, 0.08f, 900.f, 1800.f, 0.9f), 0.f);
        Mix(w, Click(r, 1300.f, 0.05f), 0.07f);
        Mix(w, Slide(r, 0.07f, 1800.f, 900.f, 0.9f), 0.13f);
        Mix(w, Knock(r, 500.f, 1.f), 0.19f);
        Mix(w, Click(r, 1100.f, 0.07f), 0.2f);
    }
    return Finish(w);
}

Wave Shell(bool hull) {
    Rng r(hull ? 7301u : 7300u);
    Wave w = Silence(0.32f);  // the case is in the air first
    if (hull) {
        for (auto [t, g] : {std::pair{0.32f, 1.f}, {0.41f, 0.5f}, {0.47f, 0.25f}}) Mix(w, Knock(r, 1100.f, g), t);
    } else {
        for (auto [t, g] : {std::pair{0.32f, 1.f}, {0.4f, 0.55f}, {0.455f, 0.3f}, {0.49f, 0.15f}}) {
            Mix(w, Partials(0.12f, {3400.f + r.Range(-200.f, 200.f), 5600.f, 8100.f}, {0.05f, 0.035f, 0.02f},
                            {0.5f, 0.3f, 0.2f}),
                t, g);
        }
    }
    Fade(w, 0.f, 0.02f);
    Normalize(w, 0.5f);
    return w;
}

Wave Pew() {
    // A toy laser: a square wave diving in pitch, with a little wobble.
    Wave w = Osc(0.24f, Keys({0.f, 1900.f, 0.24f, 240.f}), Shape::Square);
    Apply(w, Filter::LowPass, 3500.f);
    Perc(w, 0.003f, 0.09f);
    Wave sub = Osc(0.24f, [](float t) { return 950.f - 3000.f * t + 60.f * std::sin(t * 180.f); });
    Perc(sub, 0.003f, 0.07f);
    Mix(w, sub, 0.f, 0.5f);
    Fade(w, 0.f, 0.02f);
    Normalize(w, 0.8f);
    return w;
}

const char* Name(Noise n) {
    static constexpr const char* kNames[] = {"light", "rifle", "heavy", "shotgun", "revolver",
                                             "sniper", "minigun", "launcher", "thrown"};
    return kNames[static_cast<int>(n)];
}

}  // namespace

std::shared_ptr<AudioClip> DrawSound(Noise n) {
    return Cached(std::string("mp_draw_") + Name(n), [n] { return Draw(n); });
}

std::shared_ptr<AudioClip> ReloadSound(Noise n, float seconds) {
    const int ms = static_cast<int>(seconds * 1000.f);
    return Cached(std::string("mp_reload_") + Name(n) + "_" + std::to_string(ms), [n, seconds] { return Reload(n, seconds); });
}

std::shared_ptr<AudioClip> PumpSound(bool bolt) {
    return Cached(bolt ? "mp_bolt" : "mp_pump", [bolt] { return Pump(bolt); });
}

std::shared_ptr<AudioClip> ShellSound(bool hull) {
    return Cached(hull ? "mp_shell_hull" : "mp_shell_brass", [hull] { return Shell(hull); });
}

std::shared_ptr<AudioClip> PewSound() { return Cached("mp_pew", [] { return Pew(); }); }

}  // namespace MatchGunParts
