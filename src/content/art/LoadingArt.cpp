/*
 * Paints the loading screen's pictures in software and computes its music sample by sample. Each
 * picture function makes its own Painter, lays shapes on it in an order that matters, since later
 * ones cover earlier ones, and turns the canvas into a named texture. The random touches in the
 * backgrounds come from a generator seeded with the picture's number, so they don't change from
 * call to call. Nothing is cached: a second call does all the work again, so a caller should keep
 * what it gets. Coordinates are pixels, with y growing upwards from the bottom edge.
 */
#include "content/art/LoadingArt.h"

#include <cmath>
#include <vector>

#include "content/art/Painter.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"

namespace LoadingArt {
namespace {

// A small generator of our own so the pictures never depend on the game's random state.
struct Dice {
    // The whole state. The same starting value gives the same sequence, and one extra draw
    // anywhere shifts all the later ones, which changes the rest of the picture.
    unsigned s;
    float next() {
        s = s * 1664525u + 1013904223u;
        // The lowest 8 bits are dropped because they repeat soonest in this kind of generator. The
        // 24 that remain fit a float exactly, so the result runs from 0 up to, but not including,
        // 1.
        return static_cast<float>((s >> 8) & 0xFFFFFF) / 16777216.f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Rows of buildings with lit windows from `baseY` upwards.
void Skyline(Painter& p, Dice& d, float baseY, float minH, float maxH, Color body, Color window, float lit) {
    // The row starts 10 pixels left of the canvas and goes on until it is 10 past the right side,
    // so buildings are cut off by the edges instead of stopping at them.
    float x = -10.f;
    while (x < static_cast<float>(p.width()) + 10.f) {
        const float w = d.range(28.f, 70.f);
        const float h = d.range(minH, maxH);
        p.FillRect(x, baseY, x + w, baseY + h, body);
        if (d.next() < 0.3f) p.FillRect(x + w * 0.4f, baseY + h, x + w * 0.46f, baseY + h + d.range(8, 22), body);
        // Windows sit on a grid of 8 by 9 pixels that keeps clear of the walls and roof. A
        // building 28 wide has columns at 5, 13 and 21. Each cell costs one draw whether it is lit
        // or not.
        for (float wy = baseY + 8.f; wy < baseY + h - 8.f; wy += 9.f)
            for (float wx = x + 5.f; wx < x + w - 6.f; wx += 8.f)
                if (d.next() < lit) p.FillRect(wx, wy, wx + 3.5f, wy + 4.5f, window);
        x += w + d.range(0.f, 6.f);
    }
}

void Stars(Painter& p, Dice& d, int count, float fromY) {
    for (int i = 0; i < count; ++i) {
        const float y = d.range(fromY, static_cast<float>(p.height()));
        p.FillCircle({d.range(0, static_cast<float>(p.width())), y}, d.range(0.4f, 1.1f),
                     Color(1, 1, 1, d.range(0.3f, 0.9f)), 0.8f);
    }
}

// Darkens the picture towards its corners. It works on top of what is already painted, so it has
// to come after all the other layers.
void Vignette(Painter& p) {
    const float cx = p.width() * 0.5f, cy = p.height() * 0.5f;
    p.FillShape(0, 0, p.width() - 1, p.height() - 1,
                [&](float x, float y) {
                    const float dx = (x - cx) / cx, dy = (y - cy) / cy;
                    // The distance is 0 in the centre, 1 at the middle of each side and about 1.41
                    // in the corners. Nothing darkens below 0.7; a corner gets (1.41 - 0.7) * 0.9
                    // = 0.64 of the 0.85 black, about 0.55.
                    const float r = std::sqrt(dx * dx + dy * dy);
                    return Mathf::Clamp01((r - 0.7f) * 0.9f);
                },
                Color(0, 0, 0, 0.85f));
}

}  // namespace

// 0 is dusk and 1 is night; any other number falls through to the harbour, though it still gets
// its own seed and name.
std::shared_ptr<Texture2D> Background(int which) {
    Painter p(640, 360, Color::black);
    Dice d{static_cast<unsigned>(91 + which * 7)};
    if (which == 0) {  // dusk over the city
        p.VerticalGradient({{0.f, Color(0.95f, 0.45f, 0.2f)}, {0.35f, Color(0.98f, 0.62f, 0.3f)},
                            {0.7f, Color(0.55f, 0.25f, 0.45f)}, {1.f, Color(0.18f, 0.1f, 0.3f)}});
        p.Glow({420, 120}, 200, Color(1.f, 0.85f, 0.5f, 0.7f));
        p.FillCircle({420, 120}, 38, Color(1.f, 0.93f, 0.7f));
        // The far row is taller and paler. The darker, lower one is painted second so that it
        // stands in front and leaves the tops of the first showing.
        Skyline(p, d, 0, 60, 170, Color(0.32f, 0.16f, 0.28f), Color(1.f, 0.8f, 0.45f, 0.8f), 0.15f);
        Skyline(p, d, 0, 30, 110, Color(0.16f, 0.08f, 0.16f), Color(1.f, 0.75f, 0.35f), 0.25f);
    } else if (which == 1) {  // night downtown
        p.VerticalGradient({{0.f, Color(0.1f, 0.12f, 0.25f)}, {0.4f, Color(0.05f, 0.06f, 0.16f)},
                            {1.f, Color(0.01f, 0.01f, 0.05f)}});
        Stars(p, d, 140, 150);
        p.Glow({110, 300}, 60, Color(0.8f, 0.85f, 1.f, 0.4f));
        p.FillCircle({110, 300}, 18, Color(0.95f, 0.95f, 0.88f));
        p.Glow({320, 0}, 320, Color(0.9f, 0.4f, 0.7f, 0.35f));
        Skyline(p, d, 0, 90, 240, Color(0.08f, 0.09f, 0.17f), Color(0.55f, 0.85f, 1.f, 0.85f), 0.3f);
        Skyline(p, d, 0, 40, 140, Color(0.03f, 0.03f, 0.07f), Color(1.f, 0.85f, 0.5f), 0.35f);
    } else {  // harbour at sunset
        // The stops at 0.34 and 0.35 lie under four rows apart, which makes a hard horizon. 0.35
        // of 360 rows is 126, the height on which the buildings and cranes below stand, so these
        // numbers have to change together.
        p.VerticalGradient({{0.f, Color(0.05f, 0.2f, 0.32f)}, {0.34f, Color(0.12f, 0.35f, 0.45f)},
                            {0.35f, Color(1.f, 0.7f, 0.4f)}, {0.6f, Color(0.95f, 0.5f, 0.35f)},
                            {1.f, Color(0.3f, 0.3f, 0.55f)}});
        p.Glow({200, 126}, 180, Color(1.f, 0.8f, 0.5f, 0.6f));
        p.FillCircle({200, 140}, 30, Color(1.f, 0.9f, 0.65f));
        for (int i = 0; i < 40; ++i) {  // the sun on the water
            // Streaks narrow towards the horizon: at y = 10 the factor is 0.93, at y = 120 only
            // 0.14, so the widest there reaches about 9 pixels to each side. They are half
            // transparent and add up where they overlap.
            const float y = d.range(10, 120), w = d.range(10, 60) * (1.f - y / 140.f);
            p.FillRect(200 - w, y, 200 + w, y + 1.5f, Color(1.f, 0.85f, 0.55f, 0.5f));
        }
        Skyline(p, d, 126, 20, 90, Color(0.2f, 0.12f, 0.22f), Color(1.f, 0.8f, 0.4f), 0.2f);
        // cranes
        for (float cx : {470.f, 560.f}) {
            const Color crane(0.12f, 0.07f, 0.12f);
            p.FillRect(cx, 126, cx + 6, 260, crane);
            // The jib at 250 clears the skyline behind it: the tallest roof is at 126 + 90 = 216,
            // and a mast adds at most 22.
            p.FillRect(cx - 70, 250, cx + 40, 256, crane);
            p.FillRect(cx - 60, 200, cx - 58, 250, crane);
        }
    }
    Vignette(p);
    auto tex = p.ToTexture();
    tex->name = "loading background " + std::to_string(which);
    return tex;
}

std::shared_ptr<Texture2D> Character(int which) {
    // No fill colour is given, so the canvas starts fully transparent and stays so around the
    // figure.
    Painter p(320, 440);
    const Color rim = which == 0 ? Color(1.f, 0.72f, 0.25f) : which == 1 ? Color(0.35f, 0.85f, 1.f) : Color(1.f, 0.35f, 0.4f);
    const Color body(0.07f, 0.07f, 0.1f);
    // Draws the whole silhouette in one colour, shifted by (dx, dy). It is called several times to
    // build the rim of light, so each coordinate must carry the shift or that part would lose its
    // rim.
    auto figure = [&](float dx, float dy, Color c) {
        if (which == 2) {  // the car, three-quarter view
            p.FillPolygon({{20 + dx, 120 + dy}, {300 + dx, 120 + dy}, {305 + dx, 175 + dy}, {250 + dx, 190 + dy},
                           {200 + dx, 245 + dy}, {105 + dx, 245 + dy}, {70 + dx, 195 + dy}, {15 + dx, 180 + dy}},
                          c);
            p.FillCircle({80 + dx, 120 + dy}, 32, c);
            p.FillCircle({250 + dx, 120 + dy}, 32, c);
            return;
        }
        // A hero in three-quarter pose: head, neck, shoulders, a jacket that narrows to the
        // waist, arms with hands, legs apart.
        const float lean = which == 0 ? 1.f : -1.f;
        p.FillCircle({160 + dx + lean * 4, 378 + dy}, 30, c);                                   // head
        p.FillRect(148 + dx, 330 + dy, 172 + dx, 352 + dy, c);                                 // neck
        if (which == 0) {
            p.FillPolygon({{126 + dx, 392 + dy}, {196 + dx, 398 + dy}, {222 + dx, 386 + dy}, {128 + dx, 380 + dy}}, c);  // cap
        } else {
            p.FillCircle({160 + dx - 2, 392 + dy}, 28, c);  // hair
        }
        p.FillPolygon({{104 + dx, 338 + dy}, {216 + dx, 338 + dy}, {206 + dx, 200 + dy}, {114 + dx, 200 + dy}}, c);  // jacket
        p.FillCircle({108 + dx, 322 + dy}, 18, c);  // shoulders
        p.FillCircle({212 + dx, 322 + dy}, 18, c);
        // Both halves of the arm share the point (86, 240), so their round ends meet in a smooth
        // elbow; the right arm is joined in the same way.
        p.FillCapsule({100 + dx, 320 + dy}, {86 + dx, 240 + dy}, 14, c);   // left arm, bent at the elbow
        p.FillCapsule({86 + dx, 240 + dy}, {98 + dx, 176 + dy}, 12, c);
        p.FillCircle({99 + dx, 168 + dy}, 12, c);
        p.FillCapsule({220 + dx, 320 + dy}, {236 + dx, 242 + dy}, 14, c);  // right arm
        p.FillCapsule({236 + dx, 242 + dy}, {226 + dx, 178 + dy}, 12, c);
        p.FillCircle({226 + dx, 170 + dy}, 12, c);
        p.FillPolygon({{114 + dx, 206 + dy}, {206 + dx, 206 + dy}, {210 + dx, 170 + dy}, {110 + dx, 170 + dy}}, c);  // belt
        p.FillCapsule({134 + dx, 180 + dy}, {124 + dx, 30 + dy}, 19, c);   // legs
        p.FillCapsule({186 + dx, 180 + dy}, {200 + dx, 30 + dy}, 19, c);
        p.FillPolygon({{102 + dx, 34 + dy}, {146 + dx, 34 + dy}, {146 + dx, 16 + dy}, {96 + dx, 16 + dy}}, c);  // shoes
        p.FillPolygon({{182 + dx, 34 + dy}, {222 + dx, 34 + dy}, {228 + dx, 16 + dy}, {182 + dx, 16 + dy}}, c);
        if (which == 1) p.FillRect(222 + dx, 150 + dy, 262 + dx, 164 + dy, c);  // a pistol in the hand
    };
    // A rim of light all round, brightest on the lit side, then the dark figure over it.
    const Color rimSoft(rim.r, rim.g, rim.b, 0.35f);
    // Parts of the figure overlap, so the translucent colour builds up unevenly inside it. That
    // doesn't show, because the opaque body covers the inside and leaves only the outer edge.
    for (const Vector2 o : {Vector2(-3, 0), Vector2(0, 3), Vector2(0, -3)}) figure(o.x, o.y, rimSoft);
    // The full-strength copy sits 5 to the right and 2 up, which puts the bright edge on the
    // right-hand side. It has to come after the soft copies and before the body.
    figure(5, 2, rim);
    figure(0, 0, body);
    // a soft floor shadow
    p.FillShape(0, 0, 319, 40, [](float x, float y) {
        // An ellipse around (160, 12), 150 wide and 14 high to each side of its centre, strongest
        // in the middle and gone at its border.
        const float dx = (x - 160) / 150, dy = (y - 12) / 14;
        return Mathf::Clamp01(1.f - (dx * dx + dy * dy));
    }, Color(0, 0, 0, 0.5f));
    auto tex = p.ToTexture();
    tex->name = "loading character " + std::to_string(which);
    return tex;
}

std::shared_ptr<Texture2D> Spinner() {
    Painter p(96, 96);
    p.FillShape(0, 0, 95, 95,
                [](float x, float y) {
                    const float dx = x - 48, dy = y - 48, r = std::sqrt(dx * dx + dy * dy);
                    // Full strength within 3.5 pixels of radius 38, then faded out over one more
                    // pixel.
                    const float ring = Mathf::Clamp01(4.5f - std::fabs(r - 38.f));
                    float a = std::atan2(dy, dx) * Mathf::Rad2Deg;
                    if (a < 0) a += 360.f;
                    // The arc grows from clear at 0 degrees to full at 270, holds until 300 and
                    // leaves the last 60 degrees empty. At 90 degrees it has a third of its
                    // strength.
                    return ring * Mathf::Clamp01(a / 270.f) * (a < 300.f ? 1.f : 0.f);
                },
                Color(1.f, 0.78f, 0.2f));
    auto tex = p.ToTexture();
    tex->name = "loading spinner";
    return tex;
}

std::shared_ptr<AudioClip> Music() {
    // A calm eight-bar loop: a pad on A minor - F - C - G with a plucked arpeggio over it.
    constexpr int kRate = 22050;
    constexpr float kBeat = 0.5f;
    constexpr int kBeats = 16;
    // 22050 * 0.5 * 16 = 176400 frames, or 8 seconds. Each frame takes two floats, left then
    // right.
    const int frames = static_cast<int>(kRate * kBeat * kBeats);
    std::vector<float> s(static_cast<std::size_t>(frames) * 2, 0.f);
    const float chords[4][3] = {{220.f, 261.63f, 329.63f}, {174.61f, 220.f, 261.63f},
                                {261.63f, 329.63f, 392.f}, {196.f, 246.94f, 293.66f}};
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const int beat = static_cast<int>(t / kBeat);
        // Each chord lasts four beats, or 2 seconds: beats 0 to 3 take the first one and beats 12
        // to 15 the last.
        const int chord = (beat / 4) % 4;
        float pad = 0.f;
        // Each note sounds an octave below the table's pitch, with the pitch itself mixed in at
        // 0.3.
        for (float f : chords[chord]) pad += std::sin(2.f * Mathf::PI * f * 0.5f * t) + 0.3f * std::sin(2.f * Mathf::PI * f * t);
        const float chordT = std::fmod(t, kBeat * 4) / (kBeat * 4);
        // Swells from 0.6 at a chord's edges to 1 in its middle. Three notes of at most 1.3 each
        // keep the pad within 0.195.
        pad *= 0.05f * (0.6f + 0.4f * std::sin(Mathf::PI * chordT));
        const float noteT = std::fmod(t, kBeat / 2);
        // The note changes every quarter second, and its index counts on through the whole loop,
        // so a chord doesn't have to begin on its first note: the second one starts at note 8,
        // index 2.
        const float note = chords[chord][(static_cast<int>(t / (kBeat / 2))) % 3] * 2.f;
        const float pluck = 0.12f * std::exp(-noteT * 9.f) * std::sin(2.f * Mathf::PI * note * t);
        // The sine starts from 0 on each beat, so the kick comes in without a click, and it has
        // died away before the next beat.
        const float kick = (beat % 2 == 0) ? 0.25f * std::exp(-std::fmod(t, kBeat) * 18.f) *
                                                 std::sin(2.f * Mathf::PI * 55.f * std::fmod(t, kBeat))
                                           : 0.f;
        const float pan = 0.5f + 0.3f * std::sin(t * 0.7f);
        // The pan stays between 0.2 and 0.8, so the pluck adds at most 0.096 to a side. With 0.195
        // of pad and 0.25 of kick the sum stays below 0.55, clear of clipping.
        s[static_cast<std::size_t>(i) * 2] = pad + pluck * (1.f - pan) + kick;
        s[static_cast<std::size_t>(i) * 2 + 1] = pad + pluck * pan + kick;
    }
    return AudioClip::Create("loading music", s, 2, kRate);
}

}  // namespace LoadingArt
