#include "content/online/MatchHudArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/Vector2.h"
#include "engine/ui/SpriteFactory.h"

namespace MatchHudArt {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool InDisc(Vector2 p, Vector2 c, float r) { return (p - c).sqrMagnitude() <= r * r; }
bool InBox(Vector2 p, Vector2 c, Vector2 h) { return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y; }
// A thick segment from a to b of half width w.
bool InLimb(Vector2 p, Vector2 a, Vector2 b, float w) {
    const Vector2 ab = b - a;
    const float t = std::clamp(Vector2::Dot(p - a, ab) / ab.sqrMagnitude(), 0.f, 1.f);
    return (p - (a + ab * t)).sqrMagnitude() <= w * w;
}
bool InRing(Vector2 p, Vector2 c, float r, float w) {
    const float d = (p - c).magnitude();
    return d <= r + w && d >= r - w;
}
float AngleOf(Vector2 p) { return std::atan2(p.y, p.x); }

}  // namespace

std::shared_ptr<Sprite> Crouch() {
    return SpriteFactory::Get().FromCoverage("match crouch", 128, 128, [](Vector2 p) {
        return InDisc(p, {0.05f, 0.55f}, 0.2f) || InLimb(p, {0.f, 0.3f}, {-0.2f, -0.15f}, 0.14f) ||
               InLimb(p, {-0.2f, -0.15f}, {0.3f, -0.3f}, 0.12f) || InLimb(p, {0.3f, -0.3f}, {0.2f, -0.8f}, 0.11f) ||
               InLimb(p, {0.f, 0.25f}, {0.45f, 0.05f}, 0.09f);
    });
}

std::shared_ptr<Sprite> Prone() {
    return SpriteFactory::Get().FromCoverage("match prone", 128, 128, [](Vector2 p) {
        return InDisc(p, {0.62f, -0.2f}, 0.18f) || InLimb(p, {0.4f, -0.35f}, {-0.5f, -0.4f}, 0.13f) ||
               InLimb(p, {-0.5f, -0.4f}, {-0.85f, -0.5f}, 0.1f) || InLimb(p, {0.35f, -0.3f}, {0.6f, 0.1f}, 0.08f) ||
               InBox(p, {0.f, -0.72f}, {0.9f, 0.05f});
    });
}

std::shared_ptr<Sprite> Reload() {
    return SpriteFactory::Get().FromCoverage("match reload", 128, 128, [](Vector2 p) {
        const float a = AngleOf(p);
        // Two arcs, each a little short of a half turn, with a head at its leading end.
        const bool arc = InRing(p, {}, 0.62f, 0.11f) && std::fabs(std::sin(a)) > 0.18f;
        auto head = [&](float at, float dir) {
            const Vector2 c{std::cos(at) * 0.62f, std::sin(at) * 0.62f};
            const Vector2 t{-std::sin(at) * dir, std::cos(at) * dir};  // along the arc
            const Vector2 n{std::cos(at), std::sin(at)};
            const Vector2 q = p - c;
            const float along = Vector2::Dot(q, t), across = Vector2::Dot(q, n);
            return along >= -0.05f && along <= 0.3f && std::fabs(across) <= 0.28f * (1.f - along / 0.3f);
        };
        return arc || head(0.18f, 1.f) || head(kPi + 0.18f, 1.f);
    });
}

std::shared_ptr<Sprite> Speak() {
    return SpriteFactory::Get().FromCoverage("match speak", 128, 128, [](Vector2 p) {
        // A megaphone: handle box, flaring cone, and two sound arcs.
        const bool body = InBox(p, {-0.55f, 0.f}, {0.15f, 0.18f});
        const float x = (p.x + 0.4f) / 0.75f;
        const bool cone = x >= 0.f && x <= 1.f && std::fabs(p.y) <= 0.18f + 0.35f * x;
        const float a = AngleOf(p - Vector2{0.3f, 0.f});
        const bool waves = std::fabs(a) < 0.7f &&
                           (InRing(p, {0.3f, 0.f}, 0.5f, 0.06f) || InRing(p, {0.3f, 0.f}, 0.68f, 0.06f));
        return body || cone || (p.x > 0.45f && waves);
    });
}

std::shared_ptr<Sprite> Dance() {
    return SpriteFactory::Get().FromCoverage("match dance", 128, 128, [](Vector2 p) {
        return InDisc(p, {-0.45f, -0.5f}, 0.22f) || InDisc(p, {0.4f, -0.35f}, 0.22f) ||
               InBox(p, {-0.27f, 0.1f}, {0.06f, 0.6f}) || InBox(p, {0.58f, 0.25f}, {0.06f, 0.6f}) ||
               InLimb(p, {-0.27f, 0.68f}, {0.58f, 0.83f}, 0.1f);
    });
}

std::shared_ptr<Sprite> Chat() {
    return SpriteFactory::Get().FromCoverage("match chat", 128, 128, [](Vector2 p) {
        const Vector2 q{p.x / 0.85f, (p.y - 0.12f) / 0.6f};
        const bool bubble = q.sqrMagnitude() <= 1.f;
        const bool tail = InLimb(p, {-0.35f, -0.3f}, {-0.6f, -0.75f}, 0.12f);
        const bool dot = InDisc(p, {-0.38f, 0.12f}, 0.11f) || InDisc(p, {0.f, 0.12f}, 0.11f) ||
                         InDisc(p, {0.38f, 0.12f}, 0.11f);
        return (bubble || tail) && !dot;
    });
}

std::shared_ptr<Sprite> MapIcon() {
    return SpriteFactory::Get().FromCoverage("match map", 128, 128, [](Vector2 p) {
        // Three panels, alternately sheared, with thin folds between them.
        if (std::fabs(p.x) > 0.8f) return false;
        const int panel = static_cast<int>(std::floor((p.x + 0.8f) / (1.6f / 3.f)));
        const float local = p.x + 0.8f - panel * (1.6f / 3.f);
        if (local < 0.04f && panel > 0) return false;
        const float shear = (panel % 2 == 0 ? 1.f : -1.f) * 0.12f * (local / (1.6f / 3.f) - 0.5f);
        return std::fabs(p.y - shear) <= 0.62f;
    });
}

std::shared_ptr<Sprite> Pause() {
    return SpriteFactory::Get().FromCoverage("match pause", 128, 128, [](Vector2 p) {
        return InBox(p, {-0.28f, 0.f}, {0.14f, 0.6f}) || InBox(p, {0.28f, 0.f}, {0.14f, 0.6f});
    });
}

std::shared_ptr<Sprite> Skull() {
    return SpriteFactory::Get().FromCoverage("match skull", 128, 128, [](Vector2 p) {
        const bool head = InDisc(p, {0.f, 0.18f}, 0.62f) || InBox(p, {0.f, -0.45f}, {0.34f, 0.22f});
        const bool eyes = InDisc(p, {-0.24f, 0.12f}, 0.17f) || InDisc(p, {0.24f, 0.12f}, 0.17f);
        const bool nose = InBox(p, {0.f, -0.17f}, {0.06f, 0.09f});
        const bool teeth = p.y < -0.48f && std::fmod(std::fabs(p.x) + 0.05f, 0.2f) < 0.05f;
        return head && !eyes && !nose && !teeth;
    });
}

std::shared_ptr<Sprite> Arrow() {
    return SpriteFactory::Get().FromCoverage("match arrow", 128, 128, [](Vector2 p) {
        // A wide wedge pointing up, its base curved like the ring it sits on.
        const float w = 0.75f * (0.9f - p.y) / 1.4f;
        return p.y <= 0.9f && p.y >= -0.5f + 0.25f * (p.x * p.x) && std::fabs(p.x) <= w;
    });
}

std::shared_ptr<Sprite> DashedRing() {
    return SpriteFactory::Get().FromCoverage("match dashed ring", 256, 256, [](Vector2 p) {
        // Sixteen dashes round a thin ring, each a little longer than its gap.
        constexpr float kDash = 2.f * kPi / 16.f;
        const float a = AngleOf(p) + kPi;
        return InRing(p, {}, 0.93f, 0.045f) && std::fmod(a, kDash) < 0.58f * kDash;
    });
}

}  // namespace MatchHudArt
