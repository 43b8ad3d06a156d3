/*
 * Draws simple interface shapes in code as white sprites whose alpha holds the shape, so a tint
 * can give them their colour. Most shape methods clamp their sizes, then hand Make a key and a
 * function giving the coverage of one pixel, usually a signed distance passed through Cover for a
 * smooth edge. Make runs that function over the picture once and keeps the sprite under its key,
 * so later requests share it.
 */
#include "engine/ui/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace {

// Coverage of a pixel whose centre lies `d` pixels outside a shape's edge (negative inside):
// a one-pixel ramp across the edge.
float Cover(float d) { return Mathf::Clamp01(0.5f - d); }

// Signed distance from p to a box of half size b with corners rounded by r.
float RoundBox(Vector2 p, Vector2 b, float r) {
    // q is measured from the centre of the corner's arc. With b = (10, 10) and r = 4, the point
    // (10, 0) gives q = (4, -6) and distance 4 - 4 = 0, on the edge; the middle gives -6 - 4 =
    // -10.
    const Vector2 q{std::fabs(p.x) - b.x + r, std::fabs(p.y) - b.y + r};
    const Vector2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return outside.magnitude() + std::min(std::max(q.x, q.y), 0.f) - r;
}

float Box(Vector2 p, Vector2 centre, Vector2 half) { return RoundBox(p - centre, half, 0.f); }

// Signed distance to a closed polygon (negative inside, even-odd rule).
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    float d = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vector2 e = v[j] - v[i];
        const Vector2 w = p - v[i];
        // The nearest point is held to the segment between the two corners; the tiny floor avoids
        // dividing by zero when they coincide.
        const float t = Mathf::Clamp01(Vector2::Dot(w, e) / std::max(e.sqrMagnitude(), 1e-12f));
        d = std::min(d, (w - e * t).magnitude());
        // Counts edges crossed by a ray going right from p. The one-sided comparison counts a
        // corner shared by two edges properly and skips level edges, so the division below never
        // has a zero divisor.
        const bool crosses = (v[i].y > p.y) != (v[j].y > p.y);
        if (crosses && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    return inside ? -d : d;
}

Vector2 Centre(int x, int y) { return {x + 0.5f, y + 0.5f}; }

}  // namespace

SpriteFactory& SpriteFactory::Get() { return Engine::Get().Service<SpriteFactory>(); }

std::shared_ptr<Sprite> SpriteFactory::Make(const std::string& key, int width, int height,
                                            const Coverage& alpha, int border) {
    // A hit ignores the other arguments, so the key must hold everything that changes the picture.
    if (auto it = made_.find(key); it != made_.end()) return it->second;
    width = std::clamp(width, 1, 2048);
    height = std::clamp(height, 1, 2048);
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->name = key;
    texture->wrapMode = TextureWrapMode::Clamp;
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float a = Mathf::Clamp01(alpha(x, y));
            // Colour stays white even where alpha is 0, so blending between neighbouring pixels
            // does not darken the edges.
            pixels[static_cast<std::size_t>(y) * width + x] = {
                255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.f))};
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    const float b = static_cast<float>(border);
    auto sprite = Sprite::Create(texture, Rect(0.f, 0.f, static_cast<float>(width),
                                               static_cast<float>(height)),
                                 {0.5f, 0.5f}, 100.f, {b, b, b, b});
    if (sprite) sprite->name = key;
    made_[key] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> SpriteFactory::RoundedRect(int radius, int outline) {
    radius = std::clamp(radius, 1, 256);
    const int border = radius + 1;
    // Two pixels are left between the borders to stretch: radius 8 gives borders of 9 and a size
    // of 20, and the corners keep their shape.
    const int size = 2 * border + 2;
    const Vector2 half{size * 0.5f, size * 0.5f};
    const float r = static_cast<float>(radius), t = static_cast<float>(outline);
    return Make("rounded " + std::to_string(radius) + " " + std::to_string(outline), size, size,
                [=](int x, int y) {
                    const float d = RoundBox(Centre(x, y) - half, half, r);
                    // Subtracting the same shape shrunk by the outline leaves a band inside the
                    // edge. With outline 2, d = -1 gives 1 - 0 = 1 and d = -3 gives 1 - 1 = 0.
                    return outline > 0 ? Cover(d) - Cover(d + t) : Cover(d);
                },
                border);
}

std::shared_ptr<Sprite> SpriteFactory::RoundedTop(int radius) {
    radius = std::clamp(radius, 1, 256);
    const int border = radius + 1;
    const int size = 2 * border + 2;
    const Vector2 half{size * 0.5f, size * 0.5f};
    const float r = static_cast<float>(radius);
    return Make("rounded top " + std::to_string(radius), size, size,
                [=](int x, int y) {
                    const Vector2 p = Centre(x, y) - half;
                    // Rows grow upwards, so positive y is the rounded half. The halves meet
                    // without a seam because near the middle both distances are measured to the
                    // same straight sides.
                    return Cover(RoundBox(p, half, p.y > 0.f ? r : 0.f));
                },
                border);
}

std::shared_ptr<Sprite> SpriteFactory::Circle(int diameter) {
    diameter = std::clamp(diameter, 2, 1024);
    const float R = diameter * 0.5f;
    return Make("circle " + std::to_string(diameter), diameter, diameter,
                [=](int x, int y) { return Cover((Centre(x, y) - Vector2{R, R}).magnitude() - R); },
                0);
}

std::shared_ptr<Sprite> SpriteFactory::Ring(int diameter, int thickness) {
    diameter = std::clamp(diameter, 2, 1024);
    const float R = diameter * 0.5f, t = static_cast<float>(std::max(thickness, 1));
    return Make("ring " + std::to_string(diameter) + " " + std::to_string(thickness), diameter,
                diameter,
                [=](int x, int y) {
                    // The band lies inside the diameter, so a thicker ring grows inwards.
                    const float d = (Centre(x, y) - Vector2{R, R}).magnitude() - R;
                    return Cover(d) - Cover(d + t);
                },
                0);
}

std::shared_ptr<Sprite> SpriteFactory::Star(int size, int points, float innerRatio) {
    size = std::clamp(size, 4, 1024);
    points = std::clamp(points, 3, 24);
    // The one-pixel margin leaves room for the soft edge at the tips.
    const float R = size * 0.5f - 1.f;
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        // The first tip points straight up.
        const float a = (90.f + 180.f * i / points) * Mathf::Deg2Rad;
        // Tips and notches take turns: five points give ten corners, 36 degrees apart, with the
        // odd ones pulled in by innerRatio.
        const float r = i % 2 == 0 ? R : R * innerRatio;
        v.push_back(Vector2{size * 0.5f, size * 0.5f} + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return Make("star " + std::to_string(size) + " " + std::to_string(points) + " " +
                    std::to_string(innerRatio),
                size, size, [=](int x, int y) { return Cover(Polygon(Centre(x, y), v)); }, 0);
}

std::shared_ptr<Sprite> SpriteFactory::Crosshair(int size, int thickness, int gap, bool dot) {
    size = std::clamp(size, 8, 1024);
    const float c = size * 0.5f, t = std::max(thickness, 1) * 0.5f, g = static_cast<float>(gap);
    // With size 32 and gap 4, arm is 5.5 and mid is 9.5, so each bar runs from 4 to 15 out from
    // the middle, one pixel short of the border.
    const float arm = (c - 1.f - g) * 0.5f;  // half length of each bar
    const float mid = g + arm;               // bar centre from the middle
    return Make("crosshair " + std::to_string(size) + " " + std::to_string(thickness) + " " +
                    std::to_string(gap) + (dot ? " dot" : ""),
                size, size,
                [=](int x, int y) {
                    const Vector2 p = Centre(x, y);
                    // The smallest distance joins the four bars into one shape.
                    float d = std::min({Box(p, {c, c + mid}, {t, arm}), Box(p, {c, c - mid}, {t, arm}),
                                        Box(p, {c + mid, c}, {arm, t}), Box(p, {c - mid, c}, {arm, t})});
                    if (dot) d = std::min(d, (p - Vector2{c, c}).magnitude() - t * 1.2f);
                    return Cover(d);
                },
                0);
}

std::shared_ptr<Sprite> SpriteFactory::Triangle(int size) {
    size = std::clamp(size, 4, 1024);
    const float s = static_cast<float>(size);
    const std::vector<Vector2> v = {{1.f, 1.f}, {s * 0.5f, s - 1.f}, {s - 1.f, 1.f}};
    return Make("triangle " + std::to_string(size), size, size,
                [=](int x, int y) { return Cover(Polygon(Centre(x, y), v)); }, 0);
}

std::shared_ptr<Sprite> SpriteFactory::SoftGlow(int size) {
    size = std::clamp(size, 4, 1024);
    // Alpha varies only across the width, so four rows are enough.
    return Make("glow " + std::to_string(size), size, 4,
                [=](int x, int) {
                    const float u = (x + 0.5f) / size;
                    // Half a sine wave: close to 0 at both sides and 1 in the middle.
                    return std::sin(u * Mathf::PI);
                },
                0);
}

std::shared_ptr<Sprite> SpriteFactory::FromCoverage(const std::string& key, int width,
                                                    int height,
                                                    const std::function<bool(Vector2)>& inside) {
    constexpr int kSamples = 4;
    // The size is not added to the key, so callers need a different key for each size as well as
    // each shape. Capturing by reference works because Make finishes calling the function before
    // it returns.
    return Make("shape " + key, width, height,
                [&](int x, int y) {
                    int hits = 0;
                    for (int sy = 0; sy < kSamples; ++sy) {
                        for (int sx = 0; sx < kSamples; ++sx) {
                            const float px = x + (sx + 0.5f) / kSamples;
                            const float py = y + (sy + 0.5f) / kSamples;
                            // `inside` answers only yes or no, so soft edges come from 16 samples
                            // a pixel: 4 hits give alpha 0.25. Positions are passed as -1..1 on
                            // both axes; at width 8 the first sample, 0.125, becomes about -0.97.
                            hits += inside({px / width * 2.f - 1.f, py / height * 2.f - 1.f});
                        }
                    }
                    return static_cast<float>(hits) / (kSamples * kSamples);
                },
                0);
}
