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
    const float dx = std::max(std::fabs(p.x - c.x) - (h.x - r), 0.f);
    const float dy = std::max(std::fabs(p.y - c.y) - (h.y - r), 0.f);
    return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y && dx * dx + dy * dy <= r * r;
}

bool InDisc(Vector2 p, Vector2 c, float r) { return (p - c).sqrMagnitude() <= r * r; }

// A five-pointed star, point up: tips at radius `outer`, notches at `inner`.
bool InStar(Vector2 p, float outer, float inner) {
    const float sector = 2.f * std::numbers::pi_v<float> / 5.f;
    float phi = std::fmod(std::atan2(p.x, p.y) + 4.f * std::numbers::pi_v<float>, sector);
    if (phi > sector * 0.5f) phi = sector - phi;
    // Mirror into one half-tip, with the tip on +x, and test against the edge tip→notch.
    const Vector2 q = Vector2(std::cos(phi), std::sin(phi)) * p.magnitude();
    const Vector2 tip{outer, 0.f};
    const Vector2 notch = Vector2(std::cos(sector * 0.5f), std::sin(sector * 0.5f)) * inner;
    const Vector2 edge = notch - tip;
    auto side = [&](Vector2 v) { return edge.x * (v.y - tip.y) - edge.y * (v.x - tip.x); };
    return side(q) * side(Vector2::zero) >= 0.f;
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
            if (InRoundBox(p, {0.16f, y}, {0.42f - 0.03f * i, 0.085f}, 0.085f)) return true;
        }
        if (InRoundBox(p, {-0.08f, -0.42f}, {0.30f, 0.38f}, 0.12f)) return true;   // palm
        // The thumb leans a little to the right as it rises.
        const Vector2 t{p.x - (p.y - 0.1f) * 0.18f, p.y};
        if (InRoundBox(t, {-0.12f, 0.34f}, {0.17f, 0.48f}, 0.17f)) return true;
        return InRoundBox(p, {-0.70f, -0.42f}, {0.14f, 0.44f}, 0.05f);               // cuff
    });
}

std::shared_ptr<Sprite> Pistol() {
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

std::shared_ptr<Sprite> Heart() {
    return SpriteFactory::Get().FromCoverage("hud heart", 96, 96, [](Vector2 p) {
        const float x = p.x * 1.15f, y = p.y * 1.15f + 0.15f;
        const float a = x * x + y * y - 0.6f;
        return a * a * a - x * x * y * y * y < 0.f;
    });
}

std::shared_ptr<Sprite> StarOutline() {
    return SpriteFactory::Get().FromCoverage("hud star outline", 96, 96, [](Vector2 p) {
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
            const float ey = std::min(y + 0.5f, kH - y - 0.5f) / kH;
            const float e = std::min(ex, ey);
            const float a = Mathf::Clamp01(1.f - e / 0.32f);
            tex->SetPixel(x, y, Color(1.f, 1.f, 1.f, a * a));
        }
    }
    tex->Apply();
    return Sprite::FromTexture(tex);
}

}  // namespace HudArt
