/*
 * Draws the menu's icons as sprites computed from geometry instead of loaded from image files.
 * Each public function hands Shape a key and a yes-or-no test of a point, and the sprite factory
 * turns that test into a 128 x 128 picture. The tests work around the origin with y pointing up
 * and keep their outlines within about one unit of it. Parts are joined with "or", and holes such
 * as eyes or a play mark are cut with "and not". The tests capture nothing, so the icons can be
 * asked for in any order.
 */
#include <cmath>
#include <functional>
#include <numbers>

#include "content/menu/MenuCanvasKit.h"
#include "engine/ui/SpriteFactory.h"

namespace MenuCanvasKit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The key gets "menu " in front, so "gear" is passed on as "menu gear". Give a new icon a key of
// its own.
std::shared_ptr<Sprite> Shape(const char* key, const std::function<bool(Vector2)>& inside) {
    return SpriteFactory::Get().FromCoverage(std::string("menu ") + key, 128, 128, inside);
}

// Divides the offset by the radii, which turns the ellipse into a unit circle. Both radii must be
// non-zero, and the edge itself counts as inside.
bool InEllipse(Vector2 p, Vector2 c, Vector2 r) {
    const float x = (p.x - c.x) / r.x, y = (p.y - c.y) / r.y;
    return x * x + y * y <= 1.f;
}

}  // namespace

std::shared_ptr<Sprite> GlobeIcon() {
    return Shape("globe", [](Vector2 p) {
        if (!InDisc(p, {}, 0.86f)) return false;
        if (InRing(p, {}, 0.86f, 0.14f)) return true;
        // An ellipse less a smaller one leaves a band 0.13 thick at the sides and 0.12 at the
        // poles. The disc test above has already clipped the straight lines to the globe.
        const bool meridian = InEllipse(p, {}, {0.42f, 0.86f}) && !InEllipse(p, {}, {0.29f, 0.74f});
        const bool axis = std::fabs(p.x) < 0.065f;
        const bool lines = std::fabs(p.y) < 0.065f || std::fabs(std::fabs(p.y) - 0.44f) < 0.06f;
        return meridian || axis || lines;
    });
}

std::shared_ptr<Sprite> GearIcon() {
    return Shape("gear", [](Vector2 p) {
        const float r = p.magnitude();
        // The cosine repeats every 45 degrees and stays above 0.25 for about 9.4 degrees either
        // side of each peak, so a tooth is roughly 19 degrees wide.
        const float a = std::atan2(p.y, p.x);
        // Eight teeth: the outline swells to 0.92 on each tooth and falls to 0.7 between.
        const float tooth = std::cos(a * 8.f) > 0.25f ? 0.92f : 0.7f;
        return r <= tooth && r >= 0.32f;
    });
}

std::shared_ptr<Sprite> PowerIcon() {
    return Shape("power", [](Vector2 p) {
        const float a = std::atan2(p.x, p.y);  // 0 straight up
        // Dropping angles up to 0.55 radians either side of straight up opens a gap of about 63
        // degrees, where the bar stands.
        const bool ring = InRing(p, {0.f, -0.06f}, 0.78f, 0.17f) && std::fabs(a) > 0.55f;
        const bool bar = InBox(p, {0.f, 0.36f}, {0.09f, 0.5f}, 0.09f);
        return ring || bar;
    });
}

std::shared_ptr<Sprite> BirdIcon() {
    return Shape("bird", [](Vector2 p) {
        const bool body = InEllipse(p, {0.04f, -0.1f}, {0.62f, 0.42f});
        const bool head = InDisc(p, {0.42f, 0.3f}, 0.3f);
        const bool beak = InTri(p, {0.62f, 0.42f}, {0.92f, 0.52f}, {0.66f, 0.22f});
        const bool tail = InTri(p, {-0.4f, -0.05f}, {-0.95f, 0.38f}, {-0.5f, -0.42f});
        const bool wing = InTri(p, {-0.3f, 0.1f}, {0.25f, 0.05f}, {-0.6f, 0.7f});
        const bool eye = InDisc(p, {0.48f, 0.36f}, 0.07f);
        return (body || head || beak || tail || wing) && !eye && p.y > -0.6f;
    });
}

std::shared_ptr<Sprite> VideoIcon() {
    return Shape("video", [](Vector2 p) {
        return InBox(p, {}, {0.9f, 0.62f}, 0.26f) && !InTri(p, {-0.24f, -0.32f}, {-0.24f, 0.32f}, {0.34f, 0.f});
    });
}

std::shared_ptr<Sprite> CameraIcon() {
    return Shape("camera", [](Vector2 p) {
        const bool frame = InBox(p, {}, {0.84f, 0.84f}, 0.3f) && !InBox(p, {}, {0.68f, 0.68f}, 0.18f);
        const bool lens = InRing(p, {}, 0.4f, 0.15f);
        const bool dot = InDisc(p, {0.44f, 0.44f}, 0.09f);
        return frame || lens || dot;
    });
}

std::shared_ptr<Sprite> CommunityIcon() {
    return Shape("community", [](Vector2 p) {
        // A rounded face with two eyes and little horns of a controller.
        const bool face = InBox(p, {0.f, 0.f}, {0.86f, 0.56f}, 0.4f) || InTri(p, {-0.7f, 0.3f}, {-0.3f, 0.5f}, {-0.6f, 0.72f}) ||
                          InTri(p, {0.7f, 0.3f}, {0.3f, 0.5f}, {0.6f, 0.72f}) ||
                          InTri(p, {-0.75f, -0.3f}, {-0.3f, -0.5f}, {-0.55f, -0.78f}) ||
                          InTri(p, {0.75f, -0.3f}, {0.3f, -0.5f}, {0.55f, -0.78f});
        const bool eyes = InEllipse(p, {-0.3f, 0.02f}, {0.14f, 0.17f}) || InEllipse(p, {0.3f, 0.02f}, {0.14f, 0.17f});
        return face && !eyes;
    });
}

std::shared_ptr<Sprite> ShieldIcon() {
    return Shape("shield", [](Vector2 p) {
        // Flat on top, curving to a point at the bottom, with a tick cut out of it.
        const bool top = InBox(p, {0.f, 0.38f}, {0.72f, 0.5f}, 0.12f);
        const bool point = p.y <= 0.f && InEllipse(p, {0.f, 0.f}, {0.72f, 0.92f});
        auto onSegment = [&](Vector2 a, Vector2 b, float w) {
            const Vector2 ab = b - a;
            // Projects the point on the segment and clamps to its ends, which rounds them so the
            // tick's two strokes join without a notch. The ends must differ, or this divides by
            // zero. The width is the full one: 0.2 accepts points up to 0.1 away.
            float t = Vector2::Dot(p - a, ab) / ab.sqrMagnitude();
            t = t < 0.f ? 0.f : t > 1.f ? 1.f : t;
            return (p - (a + ab * t)).sqrMagnitude() <= w * w * 0.25f;
        };
        const bool tick = onSegment({-0.34f, 0.02f}, {-0.08f, -0.26f}, 0.2f) || onSegment({-0.08f, -0.26f}, {0.4f, 0.34f}, 0.2f);
        return (top || point) && !tick;
    });
}

std::shared_ptr<Sprite> StoreIcon() {
    return Shape("store", [](Vector2 p) {
        const bool bag = InBox(p, {0.f, -0.2f}, {0.72f, 0.62f}, 0.14f);
        const bool handle = InRing(p, {0.f, 0.42f}, 0.38f, 0.13f) && p.y > 0.42f;
        // The legs cover |x| from 0.25 to 0.38, matching the handle's radius of 0.38 and width of
        // 0.13, so they carry the half ring down to the bag.
        const bool legs = std::fabs(std::fabs(p.x) - 0.315f) < 0.065f && p.y > 0.3f && p.y <= 0.42f;
        const bool play = InTri(p, {-0.2f, -0.46f}, {-0.2f, 0.06f}, {0.28f, -0.2f});
        return (bag && !play) || handle || legs;
    });
}

std::shared_ptr<Sprite> WifiIcon() {
    return Shape("wifi", [](Vector2 p) {
        // Arcs and dot share this centre near the bottom edge. The radii step by 0.42, and the
        // largest reaches y = 1.4 - 0.62 = 0.78. The dot is left out of the fan test so that it
        // stays a full disc.
        const Vector2 c{0.f, -0.62f};
        const float a = std::atan2(p.x - c.x, p.y - c.y);  // 0 straight up
        const bool fan = std::fabs(a) < kPi * 0.25f;
        const bool arcs = fan && (InRing(p, c, 1.4f, 0.2f) || InRing(p, c, 0.98f, 0.2f) || InRing(p, c, 0.56f, 0.2f));
        return arcs || InDisc(p, c, 0.17f);
    });
}

}  // namespace MenuCanvasKit
