// People: screams, yelps, zombie growls and the city's cheerful gibberish (greetings, the
// pizza guy, the car salesman, the police). Syllables are a consonant of noise or a stop,
// then a vowel through its formants, on a pitch line that carries the mood.

#include <array>
#include <cmath>
#include <vector>

#include "content/sound/SoundRecipes.h"

namespace SoundRecipes {
namespace {

using namespace Synth;

// The three resonances, in Hz, that make a vowel recognisable. Speak multiplies them by the
// speaker's formantShift, so one table serves every voice: with a shift of 1.17, the 780 Hz of kA
// lands near 913 Hz.
struct Vowel {
    float f1, f2, f3;
};
// Formants of an average adult voice.
constexpr Vowel kA{780, 1250, 2500}, kE{500, 1850, 2550}, kI{320, 2250, 2950}, kO{500, 850, 2450},
    kU{340, 800, 2350}, kAe{660, 1700, 2450}, kUh{600, 1150, 2400};

// H, P, T, K and S are noises made by Consonant. M, Y and W are silent there and instead bend the
// start of the vowel's formants in Speak. The set is small, so lines borrow the nearest sound: RUN
// opens with W, NO with M and GO with K.
enum class Onset { None, H, P, T, K, S, M, B, Y, W };

// One step of a spoken line. Equal from and to vowels hold steady, while different ones glide, as
// kA to kI does in "bye". A length of zero leaves the consonant alone, and the vowels and pitches
// are then ignored.
struct Syllable {
    Onset onset;
    Vowel from, to;
    float seconds;
    float pitchFrom, pitchTo;  // relative to the speaker's pitch
};

struct Speaker {
    float pitch = 130.f;      // Hz
    float formantShift = 1.f; // 1.15 and up: a smaller, younger voice
    // Voice uses this twice: for random drift in pitch and for the depth of a 31 Hz tremble in
    // loudness.
    float rough = 0.1f;
    float gap = 0.03f;        // between syllables, seconds
};

// Returns the noise that opens a syllable, or an empty wave for onsets that have none. Speak tests
// for that empty wave, and then starts the vowel at once without moving its time cursor.
Wave Consonant(Onset o, Rng& r) {
    Wave w;
    switch (o) {
        case Onset::None: case Onset::M: case Onset::B: case Onset::Y: case Onset::W: return w;
        case Onset::H:
            w = WhiteNoise(0.07f, r);
            Apply(w, Filter::BandPass, 1500.f, 0.6f);
            AHR(w, 0.02f, 0.03f, 0.02f);
            Gain(w, 0.25f);  // a breath, under the vowel
            return w;
        case Onset::S:
            w = WhiteNoise(0.09f, r);
            Apply(w, Filter::HighPass, 4500.f);
            AHR(w, 0.02f, 0.05f, 0.02f);
            // A hiss sits well under the vowel it closes or opens; louder, "nice" and "yes"
            // come out as a vowel drowned by a burst of static.
            Gain(w, 0.2f);
            return w;
        // P, T and K share one 35 ms burst and differ only in the band they keep: 900, 3500 or
        // 1800 Hz. Any onset added to the enum without its own case also lands here and sounds
        // like K.
        default: {
            const float hz = o == Onset::P ? 900.f : o == Onset::T ? 3500.f : 1800.f;
            w = WhiteNoise(0.035f, r);
            Apply(w, Filter::BandPass, hz, 1.f);
            Perc(w, 0.001f, 0.01f);
            return w;
        }
    }
}

// Lays the syllables end to end on a time cursor, each one a consonant followed by a vowel sung by
// Voice, then puts the whole line through one reverb. The noise is drawn from r in syllable order,
// so inserting a syllable changes the noise in those after it.
Wave Speak(const Speaker& who, const std::vector<Syllable>& line, Rng& r) {
    Wave w;
    float at = 0.f;
    for (const Syllable& s : line) {
        Wave c = Consonant(s.onset, r);
        if (!c.empty()) {
            Mix(w, c, at, 1.f);
            // The cursor moves on by only 70% of the consonant, so the vowel starts under its last
            // part. For H, 0.07 s of breath moves it by 0.049 s.
            at += static_cast<float>(c.size()) / kRate * 0.7f;
        }
        // Skipping here also skips the gap, so consonants in a row run together: the T and S that
        // close OUCH overlap into one "ch".
        if (s.seconds <= 0.f) continue;  // a closing consonant alone ("-s", "-t", "-p")
        const bool nasal = s.onset == Onset::M;
        const bool glide = s.onset == Onset::Y || s.onset == Onset::W || s.onset == Onset::B;
        // Where the mouth is before the vowel opens: M starts from a fixed closed shape, Y from kI
        // and W from kU. The other onsets start on the vowel itself.
        const Vowel start = nasal ? Vowel{280, 1300, 2500} : s.onset == Onset::Y ? kI : s.onset == Onset::W ? kU : s.from;
        const float k = who.formantShift;
        VoiceRecipe v;
        v.seconds = s.seconds;
        v.pitch = Keys({0.f, who.pitch * s.pitchFrom, s.seconds, who.pitch * s.pitchTo});
        // Time taken to move from the onset's shape to the vowel, capped at 30% of a short
        // syllable. A 0.12 s syllable gets 0.036 s, while one of 0.2 s or more gets the full 0.06
        // s. With no lead, the first two keys share time zero and hold the same value.
        const float lead = (nasal || glide) ? std::min(0.06f, s.seconds * 0.3f) : 0.f;
        v.f1 = Keys({0.f, start.f1 * k, lead, s.from.f1 * k, s.seconds, s.to.f1 * k});
        v.f2 = Keys({0.f, start.f2 * k, lead, s.from.f2 * k, s.seconds, s.to.f2 * k});
        // The third formant skips the lead and slides straight from the onset's shape to the final
        // vowel.
        v.f3 = Keys({0.f, start.f3 * k, s.seconds, s.to.f3 * k});
        v.breath = 0.06f;
        v.rough = who.rough;
        v.vibratoDepth = 0.008f;
        Wave voiced = Voice(v, r);
        // The three stages add up to the syllable's length, so the voice reaches silence just as
        // its wave ends. For 0.35 s they are 0.02, 0.21 and 0.12 s.
        AHR(voiced, 0.02f, s.seconds * 0.6f, s.seconds * 0.4f - 0.02f);
        Mix(w, voiced, at, 1.f);
        at += s.seconds + who.gap;
    }
    // Reverb lengthens the wave by 0.25 s, so the fade has to follow it to close the real end.
    // Normalizing last gives each line the same peak, however many syllables overlap.
    Reverb(w, 0.35f, 0.15f, 0.25f);
    Fade(w, 0.005f, 0.05f);
    Normalize(w, 0.85f);
    return w;
}

Speaker Man(float pitch, float rough = 0.1f) { return {pitch, 1.f, rough, 0.03f}; }
Speaker Woman(float pitch) { return {pitch, 1.17f, 0.05f, 0.03f}; }

// One long vowel sliding from a to b, driven into distortion. Unlike Speak, it takes the pitch in
// Hz and leaves the formants unshifted, so a high voice here differs only in pitch.
Wave Yell(float len, float pitch, const Vowel& a, const Vowel& b, float rough, float bend, Rng& r) {
    VoiceRecipe v;
    v.seconds = len;
    // The pitch jumps up early, settles, then sags. For Scream's first take, 420 Hz with a bend of
    // 1.25, it runs from 315 Hz to 525 at 0.165 s, back to 420 at 0.77 s and down to 294 at the
    // end.
    v.pitch = Keys({0.f, pitch * 0.75f, len * 0.15f, pitch * bend, len * 0.7f, pitch, len, pitch * 0.7f});
    v.f1 = Keys({0.f, a.f1, len, b.f1});
    v.f2 = Keys({0.f, a.f2, len, b.f2});
    v.f3 = Keys({0.f, a.f3, len, b.f3});
    v.breath = 0.12f;
    v.rough = rough;
    v.vibratoHz = 6.5f;
    v.vibratoDepth = 0.03f;
    Wave w = Voice(v, r);
    AHR(w, 0.04f, len * 0.6f, len * 0.4f - 0.04f);
    // Rougher voices are also pushed harder: a roughness of 0.45 gives a drive of 2.4.
    Drive(w, 1.5f + 2.f * rough);
    Reverb(w, 0.6f, 0.25f, 0.6f);
    Normalize(w, 0.9f);
    return w;
}

}  // namespace

Wave Scream(int variant) {
    Rng r(6000u + static_cast<unsigned>(variant) * 13u);
    // Each take is length in seconds, pitch in Hz and bend, in the order Yell is given them below.
    // Variants past the last take wrap round but keep their own seed, so variant 4 repeats the
    // shape of variant 0 with another seed for its noise.
    constexpr std::array<std::array<float, 3>, 4> kTakes = {{
        {1.1f, 420.f, 1.25f}, {0.9f, 480.f, 1.2f}, {1.3f, 360.f, 1.35f}, {1.2f, 620.f, 1.3f},
    }};
    const auto& t = kTakes[static_cast<std::size_t>(variant) % kTakes.size()];
    return Yell(t[0], t[1], kA, kAe, 0.45f, t[2], r);
}

Wave Fear(int variant) {
    Rng r(6100u + static_cast<unsigned>(variant) * 7u);
    // A negative variant leaves a negative or zero remainder, so it falls to the default or the
    // first line. The other variant switches below behave the same way.
    switch (variant % 3) {
        case 0: return Speak(Man(170.f, 0.2f), {{Onset::W, kO, kA, 0.5f, 1.1f, 1.6f}}, r);           // "whoa!"
        case 1: return Speak(Man(200.f, 0.25f), {{Onset::None, kA, kUh, 0.32f, 1.5f, 1.1f}}, r);    // "ah!"
        default: return Speak(Woman(260.f), {{Onset::None, kE, kI, 0.3f, 1.4f, 1.7f}, {Onset::H, kE, kE, 0.2f, 1.5f, 1.2f}}, r);  // "eek-eh"
    }
}

// Higher variants are both longer and higher: 1.1 s around 95 Hz, 1.3 s around 110 Hz, then 1.5 s
// around 125 Hz. Roughness is at 1 and breath is high, so the growl nearly swallows the note.
Wave ZombieScream(int variant) {
    Rng r(6200u + static_cast<unsigned>(variant) * 5u);
    const float len = 1.1f + 0.2f * static_cast<float>(variant % 3);
    VoiceRecipe v;
    v.seconds = len;
    const float p = 95.f + 15.f * static_cast<float>(variant % 3);
    v.pitch = Keys({0.f, p * 0.8f, len * 0.3f, p * 1.2f, len, p * 0.7f});
    v.f1 = Keys({0.f, kUh.f1, len * 0.5f, kA.f1, len, kO.f1});
    v.f2 = Keys({0.f, kUh.f2, len * 0.5f, kA.f2, len, kO.f2});
    // A single key holds its value for the whole sound.
    v.f3 = Keys({0.f, 2300.f});
    v.breath = 0.3f;
    v.rough = 1.f;
    Wave w = Voice(v, r);
    AHR(w, 0.08f, len * 0.6f, len * 0.4f - 0.08f);
    Drive(w, 4.f);
    // The heavy drive adds harsh overtones, so the low-pass must come after it to dull them.
    // Before it, the drive would only make new ones.
    Apply(w, Filter::LowPass, 3500.f);
    Reverb(w, 0.6f, 0.3f, 0.6f);
    Normalize(w, 0.9f);
    return w;
}

Wave Pizza() {
    Rng r(6300u);
    // "Pizza!": a proud, sing-song call.
    return Speak(Man(150.f), {{Onset::P, kI, kI, 0.2f, 1.2f, 1.35f}, {Onset::S, kA, kA, 0.35f, 1.3f, 0.9f}}, r);
}

Wave Salesman() {
    Rng r(6400u);
    // "This car can do anything!": quick, bright and selling hard.
    const Speaker who{140.f, 1.f, 0.08f, 0.015f};
    return Speak(who, {{Onset::T, kI, kI, 0.12f, 1.1f, 1.15f},   {Onset::S, kAe, kAe, 0.14f, 1.2f, 1.2f},
                       {Onset::K, kA, kA, 0.2f, 1.35f, 1.25f},   {Onset::K, kAe, kE, 0.14f, 1.1f, 1.1f},
                       {Onset::T, kU, kU, 0.12f, 1.05f, 1.05f},  {Onset::None, kE, kE, 0.16f, 1.4f, 1.3f},
                       {Onset::M, kI, kI, 0.12f, 1.2f, 1.1f},    {Onset::T, kI, kI, 0.3f, 1.3f, 0.85f}},
                 r);
}

Wave CarMeme(int variant) {
    Rng r(6500u + static_cast<unsigned>(variant) * 3u);
    switch (variant % 3) {
        case 0:  // "Vroom vroom!"
            return Speak(Man(120.f, 0.3f), {{Onset::B, kU, kU, 0.35f, 0.9f, 1.4f}, {Onset::B, kU, kU, 0.45f, 1.0f, 1.6f}}, r);
        case 1:  // "Oh yeah, baby!"
            return Speak(Man(135.f), {{Onset::None, kO, kU, 0.3f, 1.3f, 1.0f}, {Onset::Y, kE, kAe, 0.35f, 1.2f, 0.9f},
                                      {Onset::B, kE, kE, 0.15f, 1.1f, 1.2f}, {Onset::B, kI, kI, 0.25f, 1.3f, 1.0f}}, r);
        default:  // "Beep beep!"
            return Speak(Woman(240.f), {{Onset::B, kI, kI, 0.18f, 1.2f, 1.2f}, {Onset::B, kI, kI, 0.22f, 1.4f, 1.3f}}, r);
    }
}

Wave TaxiHello(int variant) {
    Rng r(6600u + static_cast<unsigned>(variant) * 3u);
    switch (variant % 3) {
        case 0: return Speak(Man(125.f), {{Onset::H, kE, kI, 0.35f, 1.2f, 1.4f}}, r);  // "hey!"
        case 1:
            return Speak(Woman(220.f), {{Onset::H, kE, kE, 0.15f, 1.1f, 1.2f}, {Onset::None, kO, kU, 0.35f, 1.3f, 1.05f}}, r);  // "hello"
        default:
            return Speak(Man(110.f), {{Onset::H, kA, kI, 0.25f, 1.2f, 1.3f}, {Onset::None, kE, kE, 0.3f, 1.1f, 0.9f}}, r);  // "hi there"
    }
}

Wave TaxiBye(int variant) {
    Rng r(6700u + static_cast<unsigned>(variant) * 3u);
    switch (variant % 3) {
        case 0: return Speak(Man(125.f), {{Onset::B, kA, kI, 0.4f, 1.3f, 0.9f}}, r);  // "bye!"
        case 1:
            return Speak(Woman(230.f), {{Onset::T, kAe, kAe, 0.25f, 1.3f, 1.2f}, {Onset::K, kUh, kUh, 0.12f, 1.0f, 0.9f},
                                        {Onset::S, kUh, kUh, 0.05f, 0.9f, 0.9f}}, r);  // "thanks"
        default:
            return Speak(Man(115.f), {{Onset::S, kI, kI, 0.2f, 1.1f, 1.2f}, {Onset::Y, kA, kA, 0.3f, 1.3f, 0.9f}}, r);  // "see ya"
    }
}

Wave Cheer(int variant) {
    Rng r(6800u + static_cast<unsigned>(variant) * 3u);
    switch (variant % 3) {
        case 0:  // "woo-hoo!"
            return Speak(Man(160.f, 0.15f), {{Onset::W, kU, kU, 0.3f, 1.2f, 1.6f}, {Onset::H, kU, kU, 0.45f, 1.7f, 1.3f}}, r);
        case 1:  // "yeah!"
            return Speak(Man(140.f, 0.2f), {{Onset::Y, kE, kAe, 0.55f, 1.2f, 1.5f}}, r);
        default: {
            // A small crowd cheering and clapping.
            Wave w;
            for (int k = 0; k < 6; ++k) {
                // Odd voices are drawn from the high range and even ones from the low, so the six
                // always split three and three.
                const float p = k % 2 ? r.Range(200.f, 280.f) : r.Range(110.f, 160.f);
                Mix(w, Yell(1.3f, p, kE, kAe, 0.2f, 1.3f, r), r.Range(0.f, 0.25f), 0.35f);
            }
            // About 60 random clicks a second, or some 108 in all. The band-pass rings on each one
            // and turns it into a clap.
            Wave claps = Crackle(1.8f, 60.f, r);
            Apply(claps, Filter::BandPass, 1800.f, 0.8f);
            Wave clapsWide = Silence(1.8f);
            for (std::size_t i = 0; i < claps.size(); ++i) clapsWide[i] = claps[i];
            Reverb(clapsWide, 0.4f, 0.2f, 0.1f);
            Mix(w, clapsWide, 0.f, 2.f);
            // Voices start up to 0.25 s apart and so end apart too. The long fade brings the
            // ragged end down as one crowd.
            Fade(w, 0.01f, 0.4f);
            Normalize(w, 0.85f);
            return w;
        }
    }
}

Wave Gesture(int variant) {
    Rng r(6900u + static_cast<unsigned>(variant) * 3u);
    switch (variant % 3) {
        case 0: return Speak(Man(120.f), {{Onset::H, kE, kI, 0.28f, 1.1f, 1.3f}}, r);           // "hey"
        case 1: return Speak(Man(105.f), {{Onset::Y, kO, kU, 0.3f, 1.2f, 0.9f}}, r);            // "yo"
        default: return Speak(Woman(210.f), {{Onset::H, kUh, kUh, 0.3f, 1.0f, 1.45f}}, r);      // "huh?"
    }
}

// Speaks the line as any other voice would, then roughens the finished result. The reverb from
// Speak is therefore inside the loudspeaker sound as well.
Wave CopShout(int variant) {
    Rng r(7000u + static_cast<unsigned>(variant) * 3u);
    const Speaker cop{115.f, 0.97f, 0.3f, 0.02f};
    Wave w;
    switch (variant % 3) {
        case 0: w = Speak(cop, {{Onset::S, kA, kA, 0.1f, 1.f, 1.f}, {Onset::T, kA, kO, 0.35f, 1.4f, 1.1f}}, r); break;  // "stop!"
        case 1: w = Speak(cop, {{Onset::S, kI, kI, 0.35f, 1.35f, 1.1f}}, r); break;  // "freeze!"
        default: w = Speak(cop, {{Onset::H, kE, kI, 0.2f, 1.3f, 1.3f}, {Onset::Y, kU, kU, 0.3f, 1.4f, 1.0f}}, r); break;  // "hey you!"
    }
    // Speak has already set the peak to 0.85, so each shout meets the same amount of distortion.
    // The band-pass then changes the level, which is why it is normalized again.
    Drive(w, 3.f);
    Apply(w, Filter::BandPass, 1400.f, 0.6f);  // through the car's loudspeaker
    Normalize(w, 0.9f);
    return w;
}

// ---- the voice-line words ------------------------------------------------------------------

namespace {

struct VoiceWordRecipe {
    const char* text;
    std::vector<Syllable> line;
};

// A closing consonant with no vowel after it.
Syllable Tail(Onset o) { return {o, kUh, kUh, 0.f, 1.f, 1.f}; }

// The match's voice-line words in id order: short, bright, said like a gamer shouting to a
// friend. The pitch line gives each its mood (rising for a question or a cheer, falling for
// a verdict). The voice's own pitch is the player's, set on the source that plays it.
const std::vector<VoiceWordRecipe>& VoiceWords() {
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. A row's position is its id: inserting or reordering rows changes what existing ids
    // say.
    static const std::vector<VoiceWordRecipe> words = {
        {"HEY", {{Onset::H, kE, kI, 0.32f, 1.1f, 1.35f}}},
        {"HELLO", {{Onset::H, kE, kE, 0.15f, 1.05f, 1.15f}, {Onset::None, kO, kU, 0.3f, 1.25f, 0.9f}}},
        {"YES", {{Onset::Y, kE, kE, 0.27f, 1.15f, 0.95f}, Tail(Onset::S)}},
        {"NO", {{Onset::M, kO, kU, 0.36f, 1.15f, 0.8f}}},
        {"WOW", {{Onset::W, kA, kU, 0.45f, 1.f, 1.4f}}},
        {"NICE", {{Onset::M, kA, kI, 0.32f, 1.2f, 0.95f}, Tail(Onset::S)}},
        {"OOPS", {{Onset::None, kU, kU, 0.2f, 1.35f, 1.05f}, Tail(Onset::P), Tail(Onset::S)}},
        {"BYE", {{Onset::B, kA, kI, 0.4f, 1.15f, 0.85f}}},
        {"RUN", {{Onset::W, kUh, kUh, 0.24f, 1.35f, 1.25f}, {Onset::M, kUh, kUh, 0.12f, 1.2f, 1.05f}}},
        {"HELP", {{Onset::H, kE, kE, 0.26f, 1.35f, 1.45f}, Tail(Onset::P)}},
        {"COME ON", {{Onset::K, kUh, kUh, 0.18f, 1.05f, 1.05f}, {Onset::M, kO, kO, 0.34f, 1.35f, 0.9f}}},
        {"LOL", {{Onset::None, kE, kE, 0.13f, 1.2f, 1.2f}, {Onset::None, kO, kU, 0.22f, 1.35f, 1.3f},
                 {Onset::None, kE, kE, 0.16f, 1.1f, 0.95f}}},
        {"GG", {{Onset::K, kI, kI, 0.18f, 1.1f, 1.1f}, {Onset::K, kI, kI, 0.3f, 1.25f, 0.9f}}},
        {"NOOB", {{Onset::M, kU, kU, 0.36f, 1.05f, 0.8f}, Tail(Onset::P)}},
        {"BOOM", {{Onset::B, kU, kU, 0.36f, 0.95f, 0.7f}, {Onset::M, kU, kU, 0.2f, 0.7f, 0.6f}}},
        {"YEAH", {{Onset::Y, kAe, kAe, 0.42f, 1.2f, 1.5f}}},
        {"WHAT", {{Onset::W, kUh, kA, 0.28f, 1.2f, 1.55f}, Tail(Onset::T)}},
        {"OKAY", {{Onset::None, kO, kO, 0.18f, 1.f, 1.f}, {Onset::K, kE, kI, 0.32f, 1.2f, 1.f}}},
        {"THANKS", {{Onset::T, kAe, kAe, 0.28f, 1.2f, 1.f}, Tail(Onset::K), Tail(Onset::S)}},
        {"SORRY", {{Onset::S, kO, kO, 0.22f, 1.1f, 1.f}, {Onset::W, kI, kI, 0.28f, 1.f, 0.8f}}},
        {"READY", {{Onset::W, kE, kE, 0.2f, 1.f, 1.1f}, {Onset::T, kI, kI, 0.28f, 1.2f, 1.35f}}},
        {"GO", {{Onset::K, kO, kU, 0.36f, 1.35f, 1.2f}}},
        {"HAHA", {{Onset::H, kA, kA, 0.15f, 1.3f, 1.2f}, {Onset::H, kA, kA, 0.15f, 1.25f, 1.1f},
                  {Onset::H, kA, kA, 0.2f, 1.2f, 1.f}}},
        {"OUCH", {{Onset::None, kA, kU, 0.3f, 1.45f, 1.1f}, Tail(Onset::T), Tail(Onset::S)}},
    };
    return words;
}

const VoiceWordRecipe& VoiceWordAt(int id) {
    const auto& words = VoiceWords();
    // Wraps any id into range, negative ones included: -1 gives the last id and kVoiceWords gives
    // 0. The wrap uses the constant and not the table's size, so the table needs at least that
    // many rows.
    return words[static_cast<std::size_t>(((id % kVoiceWords) + kVoiceWords) % kVoiceWords)];
}

}  // namespace

const char* VoiceWordText(int id) { return VoiceWordAt(id).text; }

Wave VoiceWord(int id) {
    // The seed takes the id before wrapping, so two ids that wrap to one word say it with
    // different seeds.
    Rng r(6600u + static_cast<unsigned>(id) * 17u);
    // One lively young man's voice for every word: each player's own pitch goes on top.
    const Speaker voice{150.f, 1.06f, 0.08f, 0.02f};
    return Speak(voice, VoiceWordAt(id).line, r);
}

}  // namespace SoundRecipes
