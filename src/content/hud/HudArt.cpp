/*
 * Draws the HUD's icons from arithmetic instead of picture files. Small tests such as InRoundBox
 * and InTurnedBox answer whether a point lies in a part, the shape functions join and cut those
 * parts, and the public functions pass the result to SpriteFactory::FromCoverage with a name and a
 * pixel size. Points run from -1 to 1 with y up. Weapon picks its shape from a table and widens x
 * for it, so those shapes work in wider units than the rest. Vignette alone needs soft alpha, so
 * it fills a texture pixel by pixel.
 */
#include "content/hud/HudArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"

namespace HudArt {
namespace {

// Inside a box centred at c with half sizes h, corners rounded by r (all in -1..1 units).
bool InRoundBox(Vector2 p, Vector2 c, Vector2 h, float r) {
    // dx and dy tell how far the point lies past the inner box of half size h - r, and are 0
    // within it. With h.x = 0.48 and r = 0.03 the edge is straight up to 0.45 from the centre,
    // then the corner's circle takes over. Keep r no larger than the smaller half size; equal to
    // it, the ends become half circles.
    const float dx = std::max(std::fabs(p.x - c.x) - (h.x - r), 0.f);
    const float dy = std::max(std::fabs(p.y - c.y) - (h.y - r), 0.f);
    return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y && dx * dx + dy * dy <= r * r;
}

bool InDisc(Vector2 p, Vector2 c, float r) { return (p - c).sqrMagnitude() <= r * r; }

// A five-pointed star, point up: tips at radius `outer`, notches at `inner`.
bool InStar(Vector2 p, float outer, float inner) {
    const float sector = 2.f * std::numbers::pi_v<float> / 5.f;
    // atan2 gets x first, so the angle counts from straight up, where a tip lies. fmod keeps the
    // sign of its input, so 4π, exactly ten sectors, is added to make the angle positive without
    // moving it within its sector.
    float phi = std::fmod(std::atan2(p.x, p.y) + 4.f * std::numbers::pi_v<float>, sector);
    // The far half of a sector folds onto the near one: 50° becomes 72° - 50° = 22°. phi then runs
    // from 0 at a tip to 36° at a notch, and one edge is enough to test.
    if (phi > sector * 0.5f) phi = sector - phi;
    // Mirror into one half-tip, with the tip on +x, and test against the edge tip→notch.
    const Vector2 q = Vector2(std::cos(phi), std::sin(phi)) * p.magnitude();
    const Vector2 tip{outer, 0.f};
    const Vector2 notch = Vector2(std::cos(sector * 0.5f), std::sin(sector * 0.5f)) * inner;
    const Vector2 edge = notch - tip;
    auto side = [&](Vector2 v) { return edge.x * (v.y - tip.y) - edge.y * (v.x - tip.x); };
    // The sign of side tells which side of the edge a point is on. Multiplying by the centre's
    // sign accepts points on the centre's side, and 0 accepts the edge itself.
    return side(q) * side(Vector2::zero) >= 0.f;
}


// The box test in a frame turned by `degrees` about the box's centre.
bool InTurnedBox(Vector2 p, Vector2 c, Vector2 h, float r, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.f;
    const Vector2 d = p - c;
    // The point turns by -degrees so that the box can be tested upright, which makes a positive
    // angle turn the box anticlockwise. At 35° an upright bar's top leans left, at -28° its bottom
    // does.
    const Vector2 local{d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a)};
    return InRoundBox(local, Vector2::zero, h, r);
}

bool InEllipse(Vector2 p, Vector2 c, Vector2 radii) {
    // Dividing by the radii turns the ellipse into the unit circle, so neither radius may be 0.
    const float x = (p.x - c.x) / radii.x, y = (p.y - c.y) / radii.y;
    return x * x + y * y <= 1.f;
}

bool InRing(Vector2 p, Vector2 c, float inner, float outer) {
    const float d = (p - c).sqrMagnitude();
    return d >= inner * inner && d <= outer * outer;
}

// The weapon pictures are drawn in square units: x runs -1.43..1.43 across the 160 x 112
// picture, y -1..1, so round parts stay round. Guns point right, grips hang down.
constexpr float kIconAspect = 160.f / 112.f;

bool RevolverShape(Vector2 q) {
    if (InRoundBox(q, {0.58f, 0.30f}, {0.48f, 0.07f}, 0.03f)) return true;   // barrel
    if (InRoundBox(q, {0.50f, 0.19f}, {0.36f, 0.05f}, 0.03f)) return true;   // ejector rod under it
    if (InRoundBox(q, {1.02f, 0.40f}, {0.03f, 0.05f}, 0.01f)) return true;   // front sight
    const bool cylinder = InRoundBox(q, {-0.05f, 0.22f}, {0.24f, 0.18f}, 0.08f);
    const bool flute = InRoundBox(q, {-0.05f, 0.22f}, {0.18f, 0.025f}, 0.02f);
    // A point in the flute is not refused here but passes on to the later parts. The flute starts
    // at x = -0.23 and the frame ends at -0.22, so almost all of it stays open.
    if (cylinder && !flute) return true;
    if (InRoundBox(q, {-0.42f, 0.25f}, {0.2f, 0.13f}, 0.04f)) return true;   // frame
    if (InTurnedBox(q, {-0.6f, 0.43f}, {0.05f, 0.1f}, 0.03f, 35.f)) return true;  // hammer
    if (InRing(q, {-0.24f, -0.02f}, 0.09f, 0.15f) && q.y < 0.08f) return true;    // trigger guard
    return InTurnedBox(q, {-0.66f, -0.28f}, {0.17f, 0.42f}, 0.12f, -28.f);        // grip
}

// The stock's half height grows from 0.1 at x = -0.7 to 0.1 + 0.68 * 0.22 = 0.25 at its far end.
// The receiver begins at -0.72, so the two overlap and leave no seam.
bool RifleShape(Vector2 q) {
    // The stock widens towards the shoulder.
    if (q.x > -1.38f && q.x < -0.7f && std::fabs(q.y - 0.03f) < 0.1f + (-0.7f - q.x) * 0.22f) return true;
    if (InRoundBox(q, {-0.22f, 0.12f}, {0.5f, 0.14f}, 0.04f)) return true;   // receiver
    if (InRoundBox(q, {0.56f, 0.13f}, {0.3f, 0.1f}, 0.05f)) return true;     // handguard
    if (InRoundBox(q, {1.08f, 0.14f}, {0.26f, 0.035f}, 0.02f)) return true;  // barrel
    if (InRoundBox(q, {0.86f, 0.28f}, {0.03f, 0.09f}, 0.01f)) return true;   // front sight
    if (InRoundBox(q, {-0.28f, 0.33f}, {0.24f, 0.05f}, 0.02f)) return true;  // carry handle
    if (InTurnedBox(q, {0.08f, -0.26f}, {0.1f, 0.26f}, 0.04f, 16.f)) return true;  // curved magazine
    return InTurnedBox(q, {-0.46f, -0.2f}, {0.08f, 0.2f}, 0.04f, -18.f);         // grip
}

bool SmgShape(Vector2 q) {
    if (InRoundBox(q, {-0.05f, 0.15f}, {0.5f, 0.16f}, 0.05f)) return true;   // body
    if (InRoundBox(q, {0.7f, 0.17f}, {0.28f, 0.045f}, 0.02f)) return true;   // barrel
    if (InRoundBox(q, {0.05f, -0.32f}, {0.085f, 0.34f}, 0.03f)) return true; // long straight magazine
    if (InTurnedBox(q, {-0.38f, -0.2f}, {0.085f, 0.22f}, 0.04f, -14.f)) return true;  // grip
    // A folding wire stock: an open frame.
    const bool frame = InRoundBox(q, {-0.86f, 0.08f}, {0.34f, 0.16f}, 0.06f);
    // The hole is the frame shrunk by 0.07 on each side, so the wire is equally thick all round.
    // The frame's right end at -0.52 reaches past the body's left end at -0.55, which joins the
    // two.
    const bool hole = InRoundBox(q, {-0.86f, 0.08f}, {0.27f, 0.09f}, 0.03f);
    return frame && !hole;
}

bool ShotgunShape(Vector2 q) {
    if (InRoundBox(q, {0.38f, 0.2f}, {0.98f, 0.055f}, 0.03f)) return true;   // barrel
    if (InRoundBox(q, {0.3f, 0.07f}, {0.6f, 0.05f}, 0.03f)) return true;     // magazine tube
    if (InRoundBox(q, {0.5f, 0.06f}, {0.26f, 0.1f}, 0.06f)) return true;     // pump
    if (InRoundBox(q, {-0.5f, 0.12f}, {0.26f, 0.15f}, 0.04f)) return true;   // receiver
    if (InTurnedBox(q, {-0.78f, -0.02f}, {0.1f, 0.14f}, 0.05f, -30.f)) return true;  // wrist
    return q.x > -1.4f && q.x < -0.76f && q.y < 0.16f - (-0.76f - q.x) * 0.1f &&
           q.y > -0.1f - (-0.76f - q.x) * 0.42f;                                   // stock
}

bool SniperShape(Vector2 q) {
    if (InRoundBox(q, {0.66f, 0.1f}, {0.76f, 0.035f}, 0.02f)) return true;   // long barrel
    if (InRoundBox(q, {1.36f, 0.1f}, {0.06f, 0.06f}, 0.02f)) return true;    // muzzle brake
    if (InRoundBox(q, {-0.3f, 0.08f}, {0.45f, 0.11f}, 0.04f)) return true;   // body
    const bool stock = InRoundBox(q, {-1.08f, 0.02f}, {0.32f, 0.18f}, 0.06f);
    const bool cut = InRoundBox(q, {-1.04f, 0.04f}, {0.15f, 0.07f}, 0.04f);
    if (stock && !cut) return true;
    if (InRoundBox(q, {-0.22f, 0.38f}, {0.42f, 0.07f}, 0.05f)) return true;  // scope tube
    if (InRoundBox(q, {0.28f, 0.38f}, {0.1f, 0.11f}, 0.03f)) return true;    // objective bell
    if (InRoundBox(q, {-0.68f, 0.38f}, {0.08f, 0.095f}, 0.03f)) return true; // eyepiece
    if (InRoundBox(q, {-0.42f, 0.26f}, {0.04f, 0.07f}, 0.01f) || InRoundBox(q, {0.02f, 0.26f}, {0.04f, 0.07f}, 0.01f)) {
        return true;  // scope mounts
    }
    if (InTurnedBox(q, {-0.55f, -0.16f}, {0.08f, 0.2f}, 0.04f, -18.f)) return true;  // grip
    return InTurnedBox(q, {0.72f, -0.24f}, {0.025f, 0.3f}, 0.01f, 22.f) ||
           InTurnedBox(q, {0.92f, -0.24f}, {0.025f, 0.3f}, 0.01f, -22.f);         // bipod
}

bool MinigunShape(Vector2 q) {
    for (float y : {0.22f, 0.08f, -0.06f}) {
        if (InRoundBox(q, {0.52f, y}, {0.82f, 0.038f}, 0.02f)) return true;      // the barrels
    }
    if (InRoundBox(q, {0.3f, 0.08f}, {0.05f, 0.22f}, 0.02f)) return true;    // barrel clamps
    if (InRoundBox(q, {1.1f, 0.08f}, {0.045f, 0.2f}, 0.02f)) return true;
    if (InRoundBox(q, {-0.6f, 0.08f}, {0.44f, 0.25f}, 0.1f)) return true;    // motor housing
    // The hole starts at y = 0.33, just where the motor housing ends, so the handle is an open
    // arch, 0.09 thick on top and 0.08 at the sides.
    const bool handle = InRoundBox(q, {-0.6f, 0.46f}, {0.3f, 0.14f}, 0.06f) &&
                        !InRoundBox(q, {-0.6f, 0.42f}, {0.22f, 0.09f}, 0.03f);
    if (handle) return true;
    return InRoundBox(q, {-0.72f, -0.42f}, {0.26f, 0.16f}, 0.04f);           // ammunition box
}

bool HeavyMgShape(Vector2 q) {
    if (InRoundBox(q, {-0.4f, 0.12f}, {0.44f, 0.15f}, 0.04f)) return true;   // receiver
    // The barrel's cooling jacket, with its holes.
    if (InRoundBox(q, {0.46f, 0.13f}, {0.44f, 0.085f}, 0.04f)) {
        for (int i = 0; i < 5; ++i) {
            // The holes refuse the point outright, so no later part can fill them. Their centres
            // run from x = 0.16 to 0.76, inside the jacket's 0.02 to 0.9.
            if (InDisc(q, {0.16f + 0.15f * i, 0.13f}, 0.035f)) return false;
        }
        return true;
    }
    if (InRoundBox(q, {1.08f, 0.13f}, {0.22f, 0.035f}, 0.02f)) return true;  // barrel tip
    if (InRoundBox(q, {-1.1f, 0.06f}, {0.3f, 0.13f}, 0.05f)) return true;    // stock
    if (InRoundBox(q, {-0.28f, -0.22f}, {0.18f, 0.18f}, 0.03f)) return true; // box magazine
    if (InTurnedBox(q, {-0.7f, -0.18f}, {0.07f, 0.18f}, 0.03f, -16.f)) return true;  // grip
    return InTurnedBox(q, {0.7f, -0.22f}, {0.025f, 0.3f}, 0.01f, 25.f) ||
           InTurnedBox(q, {0.9f, -0.22f}, {0.025f, 0.3f}, 0.01f, -25.f);          // bipod
}

bool LauncherShape(Vector2 q) {
    if (InRoundBox(q, {-0.3f, 0.12f}, {1.05f, 0.13f}, 0.05f)) return true;   // tube
    if (InRoundBox(q, {-1.32f, 0.12f}, {0.08f, 0.19f}, 0.03f)) return true;  // rear flare
    if (InEllipse(q, {0.95f, 0.12f}, {0.3f, 0.2f})) return true;              // warhead
    if (q.x > 1.2f && q.x < 1.42f && std::fabs(q.y - 0.12f) < 0.12f * (1.42f - q.x) / 0.22f) return true;  // its nose
    if (InRoundBox(q, {-0.2f, 0.34f}, {0.12f, 0.1f}, 0.03f)) return true;    // sight
    if (InTurnedBox(q, {-0.35f, -0.2f}, {0.08f, 0.2f}, 0.04f, -14.f)) return true;  // grip
    return InTurnedBox(q, {0.25f, -0.16f}, {0.07f, 0.16f}, 0.04f, -8.f);         // front grip
}

bool GrenadeShape(Vector2 q) {
    // The body comes first and its grooves return false, so the lever, which overlaps the body,
    // cannot paint over them.
    const bool body = InEllipse(q, {0.f, -0.2f}, {0.52f, 0.72f});
    if (body) {
        // The segments' grooves.
        for (float y : {-0.52f, -0.2f, 0.12f}) {
            if (std::fabs(q.y - y) < 0.03f) return false;
        }
        return std::fabs(q.x) >= 0.03f;
    }
    if (InRoundBox(q, {0.f, 0.6f}, {0.2f, 0.1f}, 0.03f)) return true;        // fuse cap
    if (InTurnedBox(q, {0.34f, 0.34f}, {0.06f, 0.32f}, 0.03f, 22.f)) return true;  // lever
    return InRing(q, {-0.38f, 0.66f}, 0.12f, 0.19f);                          // pin ring
}

bool BoogieShape(Vector2 q) {
    // A mirror ball on a short chain, with a sparkle.
    const Vector2 c{-0.1f, -0.12f};
    if (InDisc(q, c, 0.76f)) {
        const Vector2 d = q - c;
        // Tile seams: rings of latitude and meridians that bunch up towards the rim.
        const float lat = d.y / 0.76f;
        for (float k : {-0.6f, -0.3f, 0.f, 0.3f, 0.6f}) {
            if (std::fabs(lat - k) < 0.035f) return false;
        }
        // half is half the ball's width at this height, and lon the point's share of it, which
        // bends the upright seams. The seam at 0.35 lies 0.27 from the axis at the equator, but at
        // d.y = 0.6, where half is 0.47, only 0.16. The max guards the root against a tiny
        // negative from rounding, and a zero half counts as the middle seam.
        const float half = std::sqrt(std::max(0.f, 0.76f * 0.76f - d.y * d.y));
        const float lon = half > 0.f ? d.x / half : 0.f;
        for (float k : {-0.7f, -0.35f, 0.f, 0.35f, 0.7f}) {
            if (std::fabs(lon - k) < 0.05f) return false;
        }
        return true;
    }
    if (InRoundBox(q, {-0.1f, 0.7f}, {0.08f, 0.07f}, 0.02f)) return true;    // cap
    if (InRing(q, {-0.1f, 0.86f}, 0.05f, 0.1f)) return true;                  // loop
    const Vector2 s = q - Vector2(0.98f, 0.58f);
    const float ax = std::fabs(s.x), ay = std::fabs(s.y);
    return (ax < 0.035f && ay < 0.26f) || (ay < 0.035f && ax < 0.26f) || (ax + ay < 0.1f);
}

bool MoneyShape(Vector2 q) {
    // Three notes fanned out; each lower note shows only where the one above leaves a gap.
    const Vector2 centres[3] = {{-0.22f, -0.32f}, {-0.04f, -0.1f}, {0.16f, 0.14f}};
    const Vector2 half{0.92f, 0.46f};
    constexpr float gap = 0.07f;
    // Growing the half size and the corner radius together keeps the gap around a note equally
    // wide, corners included.
    auto inNote = [&](int i, float grow) {
        return InRoundBox(q, centres[i], {half.x + grow, half.y + grow}, 0.08f + grow);
    };
    if (inNote(2, 0.f)) {
        const Vector2 c = centres[2];
        if (InRing(q, c, 0.2f, 0.27f)) return false;        // the portrait's frame
        const bool border = !InRoundBox(q, c, {half.x - 0.08f, half.y - 0.08f}, 0.05f);
        const bool inset = !InRoundBox(q, c, {half.x - 0.12f, half.y - 0.12f}, 0.03f);
        // The line is where inset holds and border does not, between 0.08 and 0.12 inside the
        // edge.
        return !(inset && !border);                          // a thin line inside the edge
    }
    // The notes must be tried from the top one down: the strip of 0.07 around a note is refused
    // before the note beneath is looked at, which parts them.
    if (inNote(2, gap)) return false;
    if (inNote(1, 0.f)) return true;
    if (inNote(1, gap)) return false;
    return inNote(0, 0.f);
}

bool SlapShape(Vector2 q) {
    // An open hand, palm on, with the swing's speed lines behind it.
    if (InRoundBox(q, {0.05f, -0.36f}, {0.4f, 0.38f}, 0.16f)) return true;   // palm
    constexpr float kFingerX[4] = {-0.24f, -0.04f, 0.16f, 0.36f};
    constexpr float kFingerTop[4] = {0.48f, 0.68f, 0.62f, 0.42f};
    for (int i = 0; i < 4; ++i) {
        const float bottom = -0.2f, top = kFingerTop[i];
        if (InRoundBox(q, {kFingerX[i], (bottom + top) * 0.5f}, {0.085f, (top - bottom) * 0.5f}, 0.085f)) return true;
    }
    if (InTurnedBox(q, {-0.48f, -0.28f}, {0.1f, 0.28f}, 0.1f, -40.f)) return true;  // thumb
    for (int i = 0; i < 3; ++i) {
        const float y = 0.3f - 0.36f * i;
        if (InRoundBox(q, {-1.0f + 0.08f * (i == 1), y}, {0.22f - 0.06f * (i != 1), 0.035f}, 0.035f)) return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<Sprite> Hero() {
    return SpriteFactory::Get().FromCoverage("hud hero", 128, 128, [](Vector2 p) {
        if (InDisc(p, {0.f, 0.30f}, 0.33f)) return true;                 // head
        if (InRoundBox(p, {0.f, 0.43f}, {0.36f, 0.16f}, 0.16f)) return true;  // hair
        const float sx = p.x / 0.78f, sy = (p.y + 0.92f) / 0.70f;
        return p.y < -0.10f && sx * sx + sy * sy < 1.f;                  // shoulders
    });
}

std::shared_ptr<Sprite> ThumbUp() {
    return SpriteFactory::Get().FromCoverage("hud thumb", 128, 128, [](Vector2 p) {
        // Four folded fingers, stacked, with thin gaps between them.
        for (int i = 0; i < 4; ++i) {
            const float y = -0.72f + 0.2f * i;
            // Each finger is 0.17 high at a step of 0.2, so 0.03 stays clear. The palm below fills
            // those gaps up to x = 0.22, and they show only to the right of it.
            if (InRoundBox(p, {0.16f, y}, {0.42f - 0.03f * i, 0.085f}, 0.085f)) return true;
        }
        if (InRoundBox(p, {-0.08f, -0.42f}, {0.30f, 0.38f}, 0.12f)) return true;   // palm
        // The thumb leans a little to the right as it rises.
        const Vector2 t{p.x - (p.y - 0.1f) * 0.18f, p.y};
        // The shear moves the thumb right by 0.18 for each unit of height, from no shift at y =
        // 0.1 to 0.09 at 0.6.
        if (InRoundBox(t, {-0.12f, 0.34f}, {0.17f, 0.48f}, 0.17f)) return true;
        return InRoundBox(p, {-0.70f, -0.42f}, {0.14f, 0.44f}, 0.05f);               // cuff
    });
}

std::shared_ptr<Sprite> Pistol() {
    // These shapes are in plain -1..1 units, stretched with the picture, so Weapon's x scaling
    // must not be applied to them as well.
    return SpriteFactory::Get().FromCoverage("hud pistol", 160, 112, [](Vector2 p) {
        if (InRoundBox(p, {0.05f, 0.45f}, {0.85f, 0.22f}, 0.08f)) return true;  // slide
        // The grip leans back.
        const Vector2 g{p.x + (p.y + 0.1f) * 0.35f, p.y};
        if (InRoundBox(g, {-0.52f, -0.38f}, {0.24f, 0.58f}, 0.1f)) return true;
        const bool guard = InRoundBox(p, {-0.12f, 0.02f}, {0.24f, 0.24f}, 0.12f) &&
                           !InRoundBox(p, {-0.10f, 0.06f}, {0.14f, 0.14f}, 0.08f);
        return guard;
    });
}

std::shared_ptr<Sprite> Weapon(WeaponIcon icon) {
    if (icon == WeaponIcon::Pistol) return Pistol();
    struct Row {
        WeaponIcon icon;
        const char* key;
        bool (*shape)(Vector2);
    };
    // Each icon but Pistol has a row with a name and a shape of its own. An icon added without one
    // falls through the loop and shows the pistol.
    static constexpr Row kRows[] = {
        {WeaponIcon::Slap, "hud slap", &SlapShape},
        {WeaponIcon::Revolver, "hud revolver", &RevolverShape},
        {WeaponIcon::Rifle, "hud rifle", &RifleShape},
        {WeaponIcon::Smg, "hud smg", &SmgShape},
        {WeaponIcon::Shotgun, "hud shotgun", &ShotgunShape},
        {WeaponIcon::Sniper, "hud sniper", &SniperShape},
        {WeaponIcon::Minigun, "hud minigun", &MinigunShape},
        {WeaponIcon::HeavyMg, "hud heavy mg", &HeavyMgShape},
        {WeaponIcon::Launcher, "hud launcher", &LauncherShape},
        {WeaponIcon::Grenade, "hud grenade", &GrenadeShape},
        {WeaponIcon::Boogie, "hud boogie bomb", &BoogieShape},
        {WeaponIcon::Money, "hud money", &MoneyShape},
    };
    for (const Row& r : kRows) {
        if (r.icon != icon) continue;
        // The lambda copies the function pointer, so it does not depend on the row. At the
        // picture's right edge p.x = 1 becomes 1.43, the units the shapes are drawn in.
        return SpriteFactory::Get().FromCoverage(r.key, 160, 112, [shape = r.shape](Vector2 p) {
            return shape(Vector2(p.x * kIconAspect, p.y));
        });
    }
    return Pistol();
}

std::shared_ptr<Sprite> Heart() {
    return SpriteFactory::Get().FromCoverage("hud heart", 96, 96, [](Vector2 p) {
        const float x = p.x * 1.15f, y = p.y * 1.15f + 0.15f;
        const float a = x * x + y * y - 0.6f;
        // The heart curve is (x² + y² - 0.6)³ = x²y³. Above the axis the right side is positive
        // and lets the lobes bulge, below it is negative and draws the sides in to a point.
        return a * a * a - x * x * y * y * y < 0.f;
    });
}

std::shared_ptr<Sprite> StarOutline() {
    return SpriteFactory::Get().FromCoverage("hud star outline", 96, 96, [](Vector2 p) {
        // Dividing by 0.62 tests the point against a star 0.62 times the size, tips at about 0.61,
        // and cutting that out leaves the outline.
        return InStar(p, 0.98f, 0.44f) && !InStar(p * (1.f / 0.62f) + Vector2(0.f, 0.02f), 0.98f, 0.44f);
    });
}

std::shared_ptr<Sprite> Scope() {
    return SpriteFactory::Get().FromCoverage("hud scope", 128, 128, [](Vector2 p) {
        const float r = p.magnitude();
        if (r > 0.62f && r < 0.76f) return true;
        if (r < 0.1f) return true;
        const bool bar = (std::fabs(p.x) < 0.05f && std::fabs(p.y) > 0.3f && std::fabs(p.y) < 0.98f) ||
                         (std::fabs(p.y) < 0.05f && std::fabs(p.x) > 0.3f && std::fabs(p.x) < 0.98f);
        return bar;
    });
}

std::shared_ptr<Sprite> Chevron() {
    return SpriteFactory::Get().FromCoverage("hud chevron", 96, 96, [](Vector2 p) {
        // Two stacked chevrons pointing up.
        for (float top : {0.62f, 0.02f}) {
            const float d = top - std::fabs(p.x) * 0.9f - p.y;  // below the upper edge
            if (d > 0.f && d < 0.30f && std::fabs(p.x) < 0.78f) return true;
        }
        return false;
    });
}

std::shared_ptr<Sprite> Hourglass() {
    return SpriteFactory::Get().FromCoverage("hud hourglass", 96, 96, [](Vector2 p) {
        if (InRoundBox(p, {0.f, 0.82f}, {0.62f, 0.1f}, 0.06f) || InRoundBox(p, {0.f, -0.82f}, {0.62f, 0.1f}, 0.06f)) {
            return true;  // the caps
        }
        // Two glass bulbs meeting at a narrow waist, the lower one holding the sand.
        const float half = 0.06f + 0.46f * std::fabs(p.y) / 0.72f;
        if (std::fabs(p.y) > 0.72f || std::fabs(p.x) > half) return false;
        // The wall is the outer 0.1 of the outline. Within about 0.06 of the waist half is below
        // 0.1, so the whole width counts and the neck is solid.
        const bool glass = std::fabs(p.x) > half - 0.1f;
        const bool sand = p.y < -0.25f || (p.y > 0.3f && std::fabs(p.x) < half - 0.1f && p.y < 0.5f);
        return glass || sand;
    });
}

std::shared_ptr<Sprite> Snowflake() {
    return SpriteFactory::Get().FromCoverage("hud snowflake", 96, 96, [](Vector2 p) {
        const float r = p.magnitude();
        if (r > 0.95f) return false;
        for (int i = 0; i < 3; ++i) {
            const float a = std::numbers::pi_v<float> / 3.f * i;
            const Vector2 d{std::sin(a), std::cos(a)};
            const float along = p.x * d.x + p.y * d.y;
            const float across = std::fabs(p.x * d.y - p.y * d.x);
            if (across < 0.07f) return true;  // the arm
            // A pair of twigs near each end of the arm.
            const float t = std::fabs(along);
            // A twig leaves the arm at 0.45 and moves 0.9 away for each unit along it, until
            // across reaches 0.32 at about 0.81. The absolute values mirror it to both sides and
            // both ends, so one test draws four.
            if (t > 0.45f && t < 0.9f && std::fabs(across - (t - 0.45f) * 0.9f) < 0.06f && across < 0.32f) return true;
        }
        return false;
    });
}

std::shared_ptr<Sprite> Vignette() {
    constexpr int kW = 160, kH = 90;
    auto tex = std::make_shared<Texture2D>(kW, kH);
    tex->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Distance to the nearest edge as a fraction of the short side.
            const float ex = std::min(x + 0.5f, kW - x - 0.5f) / kH;
            // Both distances are divided by the height, so the frame is equally wide on all four
            // sides; the 0.5 measures from the pixel's centre.
            const float ey = std::min(y + 0.5f, kH - y - 0.5f) / kH;
            const float e = std::min(ex, ey);
            // Alpha falls to 0 at 0.32 * 90 = 28.8 pixels from the edge. Squaring softens the
            // inner end: halfway in, 0.5 becomes 0.25.
            const float a = Mathf::Clamp01(1.f - e / 0.32f);
            tex->SetPixel(x, y, Color(1.f, 1.f, 1.f, a * a));
        }
    }
    tex->Apply();
    return Sprite::FromTexture(tex);
}

}  // namespace HudArt
