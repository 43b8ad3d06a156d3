/*
 * Draws the match HUD's pictures in code, so they need no image files. The plain icons are tests
 * that say whether a point is inside the shape, handed to SpriteFactory's FromCoverage in
 * coordinates centred on 0 with y up. The kill badges and the result row are painted in pixels
 * with a Painter and turned into sprites by Finish. Painting order matters there, as later shapes
 * cover earlier ones: a medal goes down first, then its emblem, then the ribbon.
 */
#include "content/online/MatchHudArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/art/Painter.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/SpriteFactory.h"

namespace MatchHudArt {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Compares squared distances, which spares a square root for each sampled point.
bool InDisc(Vector2 p, Vector2 c, float r) { return (p - c).sqrMagnitude() <= r * r; }
// `h` holds half the width and half the height, so the box spans c - h to c + h.
bool InBox(Vector2 p, Vector2 c, Vector2 h) { return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y; }
// A thick segment from a to b of half width w.
bool InLimb(Vector2 p, Vector2 a, Vector2 b, float w) {
    // Projects p onto the segment and clamps to its ends, which gives the limb round caps of
    // radius w. The two ends must differ, as a zero-length segment would divide by zero.
    const Vector2 ab = b - a;
    const float t = std::clamp(Vector2::Dot(p - a, ab) / ab.sqrMagnitude(), 0.f, 1.f);
    return (p - (a + ab * t)).sqrMagnitude() <= w * w;
}
// `r` is the middle of the band and `w` half its thickness, so r 0.62 with w 0.11 covers 0.51 to
// 0.73.
bool InRing(Vector2 p, Vector2 c, float r, float w) {
    const float d = (p - c).magnitude();
    return d <= r + w && d >= r - w;
}
// Radians from -pi to pi, 0 along +x and growing counterclockwise.
float AngleOf(Vector2 p) { return std::atan2(p.y, p.x); }

}  // namespace

std::shared_ptr<Sprite> Crouch() {
    return SpriteFactory::Get().FromCoverage("match crouch", 128, 128, [](Vector2 p) {
        // Limbs that join share an end point, as at (-0.2, -0.15) and (0.3, -0.3); their round
        // caps fill the joint, so move both ends together.
        return InDisc(p, {0.05f, 0.55f}, 0.2f) || InLimb(p, {0.f, 0.3f}, {-0.2f, -0.15f}, 0.14f) ||
               InLimb(p, {-0.2f, -0.15f}, {0.3f, -0.3f}, 0.12f) || InLimb(p, {0.3f, -0.3f}, {0.2f, -0.8f}, 0.11f) ||
               InLimb(p, {0.f, 0.25f}, {0.45f, 0.05f}, 0.09f);
    });
}

std::shared_ptr<Sprite> Prone() {
    return SpriteFactory::Get().FromCoverage("match prone", 128, 128, [](Vector2 p) {
        // The body lies along x with the head at the right. The long thin box beneath it, y from
        // -0.77 to -0.67, is the ground line.
        return InDisc(p, {0.62f, -0.2f}, 0.18f) || InLimb(p, {0.4f, -0.35f}, {-0.5f, -0.4f}, 0.13f) ||
               InLimb(p, {-0.5f, -0.4f}, {-0.85f, -0.5f}, 0.1f) || InLimb(p, {0.35f, -0.3f}, {0.6f, 0.1f}, 0.08f) ||
               InBox(p, {0.f, -0.72f}, {0.9f, 0.05f});
    });
}

std::shared_ptr<Sprite> Reload() {
    return SpriteFactory::Get().FromCoverage("match reload", 128, 128, [](Vector2 p) {
        // The sine test below opens a gap of about 10 degrees either side of the x axis, at the
        // right and at the left, which splits the ring in two.
        const float a = AngleOf(p);
        // Two arcs, each a little short of a half turn, with a head at its leading end.
        const bool arc = InRing(p, {}, 0.62f, 0.11f) && std::fabs(std::sin(a)) > 0.18f;
        // A triangle standing on the ring at angle `at`; dir 1 points it counterclockwise. Across
        // the ring its half width shrinks from 0.28 at the base to 0 at 0.3 along the arc, and the
        // small negative start lets it overlap the ring.
        auto head = [&](float at, float dir) {
            const Vector2 c{std::cos(at) * 0.62f, std::sin(at) * 0.62f};
            const Vector2 t{-std::sin(at) * dir, std::cos(at) * dir};  // along the arc
            const Vector2 n{std::cos(at), std::sin(at)};
            const Vector2 q = p - c;
            const float along = Vector2::Dot(q, t), across = Vector2::Dot(q, n);
            return along >= -0.05f && along <= 0.3f && std::fabs(across) <= 0.28f * (1.f - along / 0.3f);
        };
        // The second head is half a turn from the first, so the icon looks the same upside down.
        return arc || head(0.18f, 1.f) || head(kPi + 0.18f, 1.f);
    });
}

std::shared_ptr<Sprite> Speak() {
    return SpriteFactory::Get().FromCoverage("match speak", 128, 128, [](Vector2 p) {
        // A megaphone: handle box, flaring cone, and two sound arcs.
        const bool body = InBox(p, {-0.55f, 0.f}, {0.15f, 0.18f});
        // Runs from 0 at p.x = -0.4, the right edge of the handle box, to 1 at p.x = 0.35. The
        // cone's half height grows with it from 0.18, which matches the box, to 0.53.
        const float x = (p.x + 0.4f) / 0.75f;
        const bool cone = x >= 0.f && x <= 1.f && std::fabs(p.y) <= 0.18f + 0.35f * x;
        // Angles are taken from (0.3, 0), the centre of both sound arcs, so the 0.7 limit keeps
        // about 40 degrees above and below the axis.
        const float a = AngleOf(p - Vector2{0.3f, 0.f});
        const bool waves = std::fabs(a) < 0.7f &&
                           (InRing(p, {0.3f, 0.f}, 0.5f, 0.06f) || InRing(p, {0.3f, 0.f}, 0.68f, 0.06f));
        return body || cone || (p.x > 0.45f && waves);
    });
}

std::shared_ptr<Sprite> Dance() {
    return SpriteFactory::Get().FromCoverage("match dance", 128, 128, [](Vector2 p) {
        // Two note heads, two stems and a beam. The stems end at y 0.7 and 0.85, and the beam
        // slopes between points just below those ends to join them.
        return InDisc(p, {-0.45f, -0.5f}, 0.22f) || InDisc(p, {0.4f, -0.35f}, 0.22f) ||
               InBox(p, {-0.27f, 0.1f}, {0.06f, 0.6f}) || InBox(p, {0.58f, 0.25f}, {0.06f, 0.6f}) ||
               InLimb(p, {-0.27f, 0.68f}, {0.58f, 0.83f}, 0.1f);
    });
}

std::shared_ptr<Sprite> Chat() {
    return SpriteFactory::Get().FromCoverage("match chat", 128, 128, [](Vector2 p) {
        // Scales the point so that an ellipse with half axes 0.85 and 0.6, centred at (0, 0.12),
        // becomes the unit circle.
        const Vector2 q{p.x / 0.85f, (p.y - 0.12f) / 0.6f};
        const bool bubble = q.sqrMagnitude() <= 1.f;
        const bool tail = InLimb(p, {-0.35f, -0.3f}, {-0.6f, -0.75f}, 0.12f);
        const bool dot = InDisc(p, {-0.38f, 0.12f}, 0.11f) || InDisc(p, {0.f, 0.12f}, 0.11f) ||
                         InDisc(p, {0.38f, 0.12f}, 0.11f);
        // The dots are cut out after bubble and tail are joined, so they show as holes.
        return (bubble || tail) && !dot;
    });
}

std::shared_ptr<Sprite> MapIcon() {
    return SpriteFactory::Get().FromCoverage("match map", 128, 128, [](Vector2 p) {
        // Three panels, alternately sheared, with thin folds between them.
        if (std::fabs(p.x) > 0.8f) return false;
        // Each panel is 1.6 / 3, about 0.533, wide. At the far right edge the index can come out
        // as 3 with `local` near 0, and the fold test then drops the point.
        const int panel = static_cast<int>(std::floor((p.x + 0.8f) / (1.6f / 3.f)));
        const float local = p.x + 0.8f - panel * (1.6f / 3.f);
        // Leaves a 0.04 gap at the left of the second and third panels; the first has none, as its
        // left side is the map's outer edge.
        if (local < 0.04f && panel > 0) return false;
        // The offset runs from -0.06 to 0.06 across the first panel and from 0.06 back to -0.06
        // across the second, so neighbouring edges meet at the same height.
        const float shear = (panel % 2 == 0 ? 1.f : -1.f) * 0.12f * (local / (1.6f / 3.f) - 0.5f);
        return std::fabs(p.y - shear) <= 0.62f;
    });
}

std::shared_ptr<Sprite> Pause() {
    return SpriteFactory::Get().FromCoverage("match pause", 128, 128, [](Vector2 p) {
        // Each bar is 0.28 wide, and so is the gap between them, from -0.14 to 0.14.
        return InBox(p, {-0.28f, 0.f}, {0.14f, 0.6f}) || InBox(p, {0.28f, 0.f}, {0.14f, 0.6f});
    });
}

std::shared_ptr<Sprite> Skull() {
    return SpriteFactory::Get().FromCoverage("match skull", 128, 128, [](Vector2 p) {
        const bool head = InDisc(p, {0.f, 0.18f}, 0.62f) || InBox(p, {0.f, -0.45f}, {0.34f, 0.22f});
        const bool eyes = InDisc(p, {-0.24f, 0.12f}, 0.17f) || InDisc(p, {0.24f, 0.12f}, 0.17f);
        const bool nose = InBox(p, {0.f, -0.17f}, {0.06f, 0.09f});
        // Cuts a slit where |x| is between 0.15 and 0.2. The next would start at 0.35, outside the
        // jaw's half width of 0.34, so there is one on each side. Taking |x| mirrors the pattern
        // and keeps fmod's input positive.
        const bool teeth = p.y < -0.48f && std::fmod(std::fabs(p.x) + 0.05f, 0.2f) < 0.05f;
        return head && !eyes && !nose && !teeth;
    });
}

std::shared_ptr<Sprite> Arrow() {
    return SpriteFactory::Get().FromCoverage("match arrow", 128, 128, [](Vector2 p) {
        // A wide wedge pointing up, its base curved like the ring it sits on.
        const float w = 0.75f * (0.9f - p.y) / 1.4f;
        // The half width w falls from 0.75 at y = -0.5 to 0 at the tip, y = 0.9. The base rises
        // with the square of x: -0.5 in the middle, -0.41 at x = 0.6.
        return p.y <= 0.9f && p.y >= -0.5f + 0.25f * (p.x * p.x) && std::fabs(p.x) <= w;
    });
}

std::shared_ptr<Sprite> Thumb() {
    return SpriteFactory::Get().FromCoverage("match thumb", 128, 128, [](Vector2 p) {
        // A fist seen from the side with the thumb up; the cuff on its left.
        const bool fist = InBox(p, {0.1f, -0.32f}, {0.42f, 0.38f}) || InDisc(p, {0.5f, -0.32f}, 0.38f);
        // Thin grooves every 0.25 up from y = -0.7, the bottom of the fist, on its right part
        // only. They are taken out of the fist alone, so the thumb stays whole.
        const bool knuckles = p.x > 0.5f && std::fmod(p.y + 0.7f, 0.25f) < 0.03f;
        const bool thumb = InLimb(p, {-0.05f, 0.05f}, {0.12f, 0.72f}, 0.17f);
        const bool cuff = InBox(p, {-0.62f, -0.3f}, {0.16f, 0.42f});
        return ((fist && !knuckles) || thumb || cuff) && !(p.x > -0.46f && p.x < -0.4f && p.y < 0.12f);
    });
}

std::shared_ptr<Sprite> DashedRing() {
    return SpriteFactory::Get().FromCoverage("match dashed ring", 256, 256, [](Vector2 p) {
        // Sixteen dashes round a thin ring, each a little longer than its gap.
        constexpr float kDash = 2.f * kPi / 16.f;
        // Shifted to run from 0 to 2 pi. fmod keeps the sign of its input, so negative angles
        // would all pass the dash test and leave half the ring solid.
        const float a = AngleOf(p) + kPi;
        // One dash and its gap take 22.5 degrees, of which 58 percent, about 13 degrees, is drawn.
        return InRing(p, {}, 0.93f, 0.045f) && std::fmod(a, kDash) < 0.58f * kDash;
    });
}

// ---- kill badges -------------------------------------------------------------------------------

namespace {

constexpr int kBadgePx = 160;
constexpr float kMid = kBadgePx * 0.5f;
const Color kGold{1.f, 0.8f, 0.25f, 1.f};
const Color kInk{0.08f, 0.06f, 0.05f, 1.f};
const Color kWhite = Color::white;

// Scales the colour and keeps alpha; k below 1 darkens. Nothing is clamped, so k above 1 could
// push a channel past 1.
Color Shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// Badge space: the medal's centre at (0, 0.12), 1 unit = 60 px, y up.
Vector2 At(float x, float y) { return {kMid + x * 60.f, kMid + 8.f + y * 60.f}; }

// The medal every badge shares: a dark rim, a gold bevel, the face in the badge's colour
// with a light from above, and a ribbon across the foot with the badge's word.
void Medal(Painter& p, Color face) {
    // At(0, 0) is pixel (80, 88). The discs go from largest to smallest, each leaving a band of
    // the one below: 4 px of ink, 6 px of gold, then 3 px of darkened face.
    const Vector2 c = At(0.f, 0.f);
    p.FillCircle(c + Vector2{0.f, -3.f}, 64.f, Color(0.f, 0.f, 0.f, 0.35f), 6.f);  // drop shadow
    p.FillCircle(c, 62.f, kInk, 1.5f);
    p.FillCircle(c, 58.f, kGold, 1.2f);
    p.FillCircle(c, 52.f, Shade(face, 0.55f), 1.2f);
    p.FillCircle(c, 49.f, face, 1.2f);
    p.Glow(c + Vector2{0.f, 24.f}, 44.f, Color(1.f, 1.f, 1.f, 0.35f));
}
void Ribbon(Painter& p, Color band, const char* word) {
    // The band's bottom and top, counted up from the foot of the canvas.
    const float y0 = 14.f, y1 = 44.f;
    // Notched tails behind the band's ends.
    for (float side : {-1.f, 1.f}) {
        // The tails start 66 px from the middle, under the band that reaches 70, so they must be
        // painted before it. They end exactly at the canvas edges, 0 and 160, and `side` mirrors
        // the notch inwards.
        const float x0 = kMid + side * 66.f, x1 = kMid + side * 80.f;
        p.FillPolygon({{x0, y0 - 6.f}, {x1, y0 - 6.f}, {x1 - side * 6.f, (y0 + y1) * 0.5f - 3.f}, {x1, y1 - 6.f},
                       {x0, y1 - 6.f}},
                      Shade(band, 0.6f));
    }
    p.FillRect(kMid - 70.f, y0, kMid + 70.f, y1, kInk);
    p.FillRect(kMid - 68.f, y0 + 2.f, kMid + 68.f, y1 - 2.f, band);
    p.FillRect(kMid - 68.f, y1 - 9.f, kMid + 68.f, y1 - 2.f, Color(1.f, 1.f, 1.f, 0.18f));
    // The text's y is passed as a distance from the top, unlike the fills: 160 - 14 - 9 = 137,
    // which is 23 px above the foot.
    p.CentredLine(word, 17.f, static_cast<float>(kBadgePx) - y0 - 9.f, kWhite);
}

std::shared_ptr<Sprite> Finish(const Painter& p) {
    // Clamping stops filtering at one edge from picking up pixels of the opposite edge, which
    // matters where the art touches both sides.
    std::shared_ptr<Texture2D> tex = p.ToTexture();
    tex->wrapMode = TextureWrapMode::Clamp;
    return Sprite::FromTexture(tex);
}

// A star of `points` tips round `c`, radii in pixels.
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int points) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and alternates outer and inner radius. Five points give ten vertices
        // 36 degrees apart, the first a tip at the top; zero points would give an empty list.
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + Vector2{std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}
// A flame: a teardrop with two side licks, tip up.
void Flame(Painter& p, Vector2 c, float s, Color col) {
    // All sizes scale with `s`, so a smaller copy nests inside a larger one. The disc is the round
    // foot, and the polygon rises from it to a tallest tip 40 * s above c.
    p.FillCircle(c + Vector2{0.f, -8.f * s}, 20.f * s, col, 1.2f);
    p.FillPolygon({c + Vector2{-19.f * s, -4.f * s}, c + Vector2{-6.f * s, 34.f * s}, c + Vector2{2.f * s, 14.f * s},
                   c + Vector2{9.f * s, 40.f * s}, c + Vector2{19.f * s, -4.f * s}},
                  col);
}

std::shared_ptr<Sprite> FirstBloodBadge() {
    Painter p(kBadgePx, kBadgePx);
    const Color red{0.78f, 0.1f, 0.1f, 1.f};
    Medal(p, red);
    const Vector2 c = At(0.f, -0.1f);
    // A blood drop, with a shine.
    p.FillCircle(c, 22.f, kWhite, 1.2f);
    // The lower corners lie almost on the disc's edge, as the length of (19.5, 10) is about 21.9
    // against a radius of 22, so point and disc read as one drop.
    p.FillPolygon({c + Vector2{-19.5f, 10.f}, c + Vector2{0.f, 46.f}, c + Vector2{19.5f, 10.f}}, kWhite);
    p.FillCircle(c + Vector2{-8.f, 6.f}, 6.f, Color(1.f, 0.75f, 0.75f, 1.f), 1.f);
    p.FillCircle(c + Vector2{28.f, -14.f}, 6.f, kWhite, 1.f);
    p.FillCircle(c + Vector2{-27.f, -20.f}, 4.f, kWhite, 1.f);
    Ribbon(p, Color(0.55f, 0.05f, 0.05f, 1.f), "FIRST BLOOD");
    return Finish(p);
}

std::shared_ptr<Sprite> HeadShotBadge() {
    Painter p(kBadgePx, kBadgePx);
    Medal(p, Color(0.95f, 0.45f, 0.08f, 1.f));
    const Vector2 c = At(0.f, 0.f);
    p.FillShape(0, 0, kBadgePx - 1, kBadgePx - 1,
                [&](float x, float y) {
                    // A ring of radius 28: full within 3 px of that line and fading to nothing at
                    // 4, which gives a one-pixel soft edge on both sides.
                    const float d = std::hypot(x - c.x, y - c.y);
                    return std::clamp(4.f - std::fabs(d - 28.f), 0.f, 1.f);
                },
                kWhite);
    // The four ticks run from 16 to 40 px out, across the ring, and leave the middle free for the
    // dot.
    for (const Vector2 d : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
        p.FillCapsule(c + d * 16.f, c + d * 40.f, 3.5f, kWhite);
    }
    p.FillCircle(c, 7.f, Color(0.8f, 0.05f, 0.05f, 1.f), 1.f);
    p.FillCircle(c, 3.f, kWhite, 1.f);
    Ribbon(p, Color(0.62f, 0.24f, 0.02f, 1.f), "HEADSHOT");
    return Finish(p);
}

std::shared_ptr<Sprite> RevengeBadge() {
    Painter p(kBadgePx, kBadgePx);
    Medal(p, Color(0.5f, 0.16f, 0.72f, 1.f));
    const Vector2 c = At(0.f, 0.f);
    // Two crossed blades, hilts down.
    for (float side : {-1.f, 1.f}) {
        // Tip and hilt lie on opposite sides of the centre, so the two mirrored blades cross.
        const Vector2 tip = c + Vector2{side * 30.f, 34.f}, hilt = c + Vector2{-side * 24.f, -26.f};
        p.FillCapsule(hilt, tip, 5.f, kWhite);
        // Unit length, so the offsets below are in pixels: the guard sits 12 px up the blade and
        // the pommel 4 px behind the hilt.
        const Vector2 along = (tip - hilt).normalized();
        const Vector2 across{-along.y, along.x};
        const Vector2 guard = hilt + along * 12.f;
        p.FillCapsule(guard - across * 12.f, guard + across * 12.f, 3.5f, kGold);
        p.FillCircle(hilt - along * 4.f, 5.f, kGold, 1.f);
    }
    Ribbon(p, Color(0.32f, 0.07f, 0.48f, 1.f), "REVENGE");
    return Finish(p);
}

// Kills in a row: the multiplier in big figures over a faint star.
std::shared_ptr<Sprite> MultiKillBadge(Color face, Color band, const char* mark, const char* word) {
    Painter p(kBadgePx, kBadgePx);
    Medal(p, face);
    p.FillPolygon(StarPoints(At(0.f, 0.05f), 44.f, 20.f, 5), Color(1.f, 1.f, 1.f, 0.22f));
    // The star is already down, so the figures stay clear on top. At(0, -0.25) has y 73, and the
    // text's y is again turned round to count from the top: 160 - 73 = 87.
    p.CentredLine(mark, 46.f, static_cast<float>(kBadgePx) - At(0.f, -0.25f).y, kWhite);
    Ribbon(p, band, word);
    return Finish(p);
}

std::shared_ptr<Sprite> RampageBadge() {
    Painter p(kBadgePx, kBadgePx);
    Medal(p, Color(0.96f, 0.62f, 0.06f, 1.f));
    const Vector2 c = At(0.f, -0.15f);
    // The large dark flame goes first; the small bright one, 4 px lower, leaves it showing as a
    // border.
    Flame(p, c, 1.25f, Color(0.85f, 0.15f, 0.02f, 1.f));
    Flame(p, c + Vector2{0.f, -4.f}, 0.8f, Color(1.f, 0.9f, 0.35f, 1.f));
    Ribbon(p, Color(0.7f, 0.3f, 0.02f, 1.f), "RAMPAGE");
    return Finish(p);
}

std::shared_ptr<Sprite> UnstoppableBadge() {
    Painter p(kBadgePx, kBadgePx);
    Medal(p, Color(0.16f, 0.12f, 0.14f, 1.f));
    const Vector2 c = At(0.f, -0.1f);
    // A crown with three jewels.
    p.FillPolygon({c + Vector2{-34.f, -16.f}, c + Vector2{-38.f, 26.f}, c + Vector2{-18.f, 8.f}, c + Vector2{0.f, 34.f},
                   c + Vector2{18.f, 8.f}, c + Vector2{38.f, 26.f}, c + Vector2{34.f, -16.f}},
                  kGold);
    // Overlaps the foot of the crown by 2 px so that no seam shows between them.
    p.FillRect(c.x - 34.f, c.y - 24.f, c.x + 34.f, c.y - 14.f, Shade(kGold, 0.8f));
    // Each ball is centred 2 px above its spike: 36 over the middle one at 34, 28 over the outer
    // ones at 26. The exact comparison with 0 holds because x comes straight from the list.
    for (float x : {-38.f, 0.f, 38.f}) p.FillCircle(c + Vector2{x, x == 0.f ? 36.f : 28.f}, 5.f, kGold, 1.f);
    p.FillCircle(c + Vector2{0.f, -2.f}, 6.f, Color(0.85f, 0.1f, 0.15f, 1.f), 1.f);
    Ribbon(p, Color(0.55f, 0.05f, 0.08f, 1.f), "UNSTOPPABLE");
    return Finish(p);
}

std::shared_ptr<Sprite> StreakBadge() {
    Painter p(kBadgePx, kBadgePx);
    const Vector2 c = At(0.f, 0.f);
    // A flame round a dark window the HUD writes the streak into.
    Flame(p, c + Vector2{0.f, 2.f}, 2.3f, Color(0.9f, 0.22f, 0.03f, 1.f));
    // This badge has no medal behind it. The smaller, lighter flame leaves the first as a border,
    // and the dark discs painted after both form the window.
    Flame(p, c + Vector2{0.f, -2.f}, 1.9f, Color(1.f, 0.62f, 0.1f, 1.f));
    p.FillCircle(c + Vector2{0.f, -10.f}, 32.f, kInk, 1.2f);
    p.FillCircle(c + Vector2{0.f, -10.f}, 28.f, Color(0.18f, 0.1f, 0.06f, 1.f), 1.2f);
    Ribbon(p, Color(0.7f, 0.16f, 0.02f, 1.f), "KILL STREAK");
    return Finish(p);
}

}  // namespace

// Paints all eight badges on each call. The order of the list is fixed here, so a caller that
// picks a badge by index depends on it.
std::vector<std::shared_ptr<Sprite>> KillBadges() {
    return {FirstBloodBadge(),
            HeadShotBadge(),
            RevengeBadge(),
            MultiKillBadge(Color(0.12f, 0.42f, 0.86f, 1.f), Color(0.05f, 0.22f, 0.55f, 1.f), "x2", "DOUBLE KILL"),
            MultiKillBadge(Color(0.08f, 0.62f, 0.5f, 1.f), Color(0.02f, 0.36f, 0.3f, 1.f), "x3", "TRIPLE KILL"),
            RampageBadge(),
            UnstoppableBadge(),
            StreakBadge()};
}

std::shared_ptr<Sprite> ResultRow() {
    constexpr int kW = 256, kH = 32;
    Painter p(kW, kH);
    // White fading from the left, with a brighter edge; the row's colour tints it.
    p.FillShape(0, 0, kW - 1, kH - 1,
                [](float x, float y) {
                    // Corner radius. dx and dy are how far a point lies into a corner's zone, and
                    // 0 along the middle. In the very corner both are 6, a distance of 8.5, so
                    // coverage is 0; on a straight side it is 0.5 at the boundary.
                    const float r = 6.f;
                    const float dx = std::max({r - x, 0.f, x - (kW - 1 - r)});
                    const float dy = std::max({r - y, 0.f, y - (kH - 1 - r)});
                    const float edge = std::clamp(r + 0.5f - std::hypot(dx, dy), 0.f, 1.f);
                    // The first 5 px are nearly solid. After that opacity falls steadily from
                    // about 0.61 to 0.22 at the right end, and `edge` rounds the corners of both
                    // parts.
                    return edge * (x < 5.f ? 0.95f : 0.62f - 0.4f * x / kW);
                },
                Color::white);
    return Finish(p);
}

}  // namespace MatchHudArt
