/*
 * A software canvas that keeps one colour with straight alpha per pixel, row by row from the
 * bottom. The shape methods work out a box and a coverage function and pass both to FillShape,
 * which clips the box and sends each pixel to Blend; the gradient and the text call Blend
 * themselves. Drawing is therefore immediate and order matters: a later shape goes over what is
 * already there. ToTexture turns the current state into a texture.
 */
#include "content/art/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

// The size is raised to at least 1 by 1, so the clamps and divisions elsewhere always have a pixel
// to work with. The pixels are sized from w_ and h_, which must stay declared before them.
Painter::Painter(int width, int height, Color fill)
    : w_(std::max(1, width)), h_(std::max(1, height)), px_(static_cast<std::size_t>(w_ * h_), fill) {}

// A point outside reads the nearest edge pixel, unlike Blend, which ignores such points.
Color Painter::Get(int x, int y) const {
    x = std::clamp(x, 0, w_ - 1);
    y = std::clamp(y, 0, h_ - 1);
    return px_[static_cast<std::size_t>(y * w_ + x)];
}

void Painter::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = std::clamp(c.a * coverage, 0.f, 1.f);
    if (a <= 0.f) return;
    Color& d = px_[static_cast<std::size_t>(y * w_ + x)];
    // Source-over for straight alpha. On a clear pixel, half-transparent white gives white at
    // alpha 0.5, not grey; on opaque black it gives mid-grey at alpha 1.
    const float outA = a + d.a * (1.f - a);
    if (outA <= 0.f) return;
    d.r = (c.r * a + d.r * d.a * (1.f - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1.f - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1.f - a)) / outA;
    // Written last, because the three colour lines above still need the old alpha.
    d.a = outA;
}

// Stops must be in rising order. Rows below the first stop take its colour and rows above the last
// take that one's. Colours are blended, so translucent stops let the earlier canvas show through.
void Painter::VerticalGradient(const std::vector<std::pair<float, Color>>& stops) {
    if (stops.empty()) return;
    for (int y = 0; y < h_; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(h_);
        Color c = stops.front().second;
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
            if (t >= stops[i].first && t <= stops[i + 1].first) {
                // The floor avoids a division by zero when two stops share a height.
                const float span = std::max(1e-5f, stops[i + 1].first - stops[i].first);
                c = Color::Lerp(stops[i].second, stops[i + 1].second, (t - stops[i].first) / span);
                break;
            }
            // Carries the colour of the last stop passed, which is what remains when the row lies
            // above them all.
            if (t > stops[i + 1].first) c = stops[i + 1].second;
        }
        for (int x = 0; x < w_; ++x) Blend(x, y, c);
    }
}

// The box includes both corners and is clipped to the canvas, so callers may pass one that hangs
// over or misses it. Coverage is asked at pixel centres and only inside the box: a box that is too
// tight cuts the shape off.
void Painter::FillShape(int x0, int y0, int x1, int y1, const std::function<float(float, float)>& coverage,
                        Color c) {
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(w_ - 1, x1);
    y1 = std::min(h_ - 1, y1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) Blend(x, y, c, coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

void Painter::FillRect(float x0, float y0, float x1, float y1, Color c) {
    FillShape(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
              static_cast<int>(std::ceil(y1)),
              [&](float x, float y) {
                  // Measures how much of the pixel's width lies inside the rectangle. With x0 =
                  // 2.25, pixel 2 spans 2 to 3 and gets 0.75. Swapped edges come out negative, are
                  // clamped to 0 and draw nothing.
                  const float cx = std::clamp(std::min(x + 0.5f, x1) - std::max(x - 0.5f, x0), 0.f, 1.f);
                  const float cy = std::clamp(std::min(y + 0.5f, y1) - std::max(y - 0.5f, y0), 0.f, 1.f);
                  return cx * cy;
              },
              c);
}

void Painter::FillCircle(Vector2 centre, float radius, Color c, float soft) {
    // Keeps the division below away from zero and the edge from becoming jagged.
    soft = std::max(0.5f, soft);
    const int r = static_cast<int>(std::ceil(radius + soft));
    FillShape(static_cast<int>(centre.x) - r, static_cast<int>(centre.y) - r, static_cast<int>(centre.x) + r,
              static_cast<int>(centre.y) + r,
              [&](float x, float y) {
                  const float d = std::hypot(x - centre.x, y - centre.y);
                  // Coverage is one half exactly at the radius. For radius 38 and soft 1 it is 1
                  // at 37.5 and 0 at 38.5.
                  return std::clamp((radius - d) / soft + 0.5f, 0.f, 1.f);
              },
              c);
}

void Painter::Glow(Vector2 centre, float radius, Color c) {
    const int r = static_cast<int>(std::ceil(radius));
    FillShape(static_cast<int>(centre.x) - r, static_cast<int>(centre.y) - r, static_cast<int>(centre.x) + r,
              static_cast<int>(centre.y) + r,
              [&](float x, float y) {
                  const float t = 1.f - std::hypot(x - centre.x, y - centre.y) / radius;
                  // Squaring makes the light drop quickly near the centre and end gently: halfway
                  // out a quarter is left.
                  return t <= 0.f ? 0.f : t * t;
              },
              c);
}

void Painter::FillCapsule(Vector2 a, Vector2 b, float radius, Color c) {
    const int x0 = static_cast<int>(std::min(a.x, b.x) - radius - 1), x1 = static_cast<int>(std::max(a.x, b.x) + radius + 1);
    const int y0 = static_cast<int>(std::min(a.y, b.y) - radius - 1), y1 = static_cast<int>(std::max(a.y, b.y) + radius + 1);
    const Vector2 ab = b - a;
    const float len2 = std::max(1e-5f, Vector2::Dot(ab, ab));
    FillShape(x0, y0, x1, y1,
              [&](float x, float y) {
                  const Vector2 p(x, y);
                  // Finds the nearest point on the segment; the clamp gives the round ends. When a
                  // and b coincide, the floor on len2 prevents a division by zero and the result
                  // is a disc.
                  const float t = std::clamp(Vector2::Dot(p - a, ab) / len2, 0.f, 1.f);
                  const float d = Vector2::Distance(p, a + ab * t);
                  return std::clamp(radius - d + 0.5f, 0.f, 1.f);
              },
              c);
}

void Painter::FillPolygon(const std::vector<Vector2>& pts, Color c) {
    if (pts.size() < 3) return;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vector2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    auto inside = [&](float x, float y) {
        bool in = false;
        // j trails i and starts at the last point, so the outline closes by itself and the first
        // point need not be repeated.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            // An edge counts only if its ends lie on different sides of the row, so a level edge
            // is skipped and never divides by zero. Each crossing to the right flips the answer,
            // so areas covered twice by one outline become holes.
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        }
        return in;
    };
    FillShape(static_cast<int>(minX) - 1, static_cast<int>(minY) - 1, static_cast<int>(maxX) + 1,
              static_cast<int>(maxY) + 1,
              [&](float x, float y) {
                  int hits = 0;
                  for (int sy = 0; sy < 4; ++sy)
                      for (int sx = 0; sx < 4; ++sx)
                          hits += inside(x - 0.5f + (sx + 0.5f) / 4.f, y - 0.5f + (sy + 0.5f) / 4.f) ? 1 : 0;
                  return static_cast<float>(hits) / 16.f;
              },
              c);
}

std::shared_ptr<Texture2D> Painter::ToTexture() const {
    auto tex = std::make_shared<Texture2D>(w_, h_);
    tex->SetPixels(px_);
    // Keeps filtering at one edge from picking up colour from the opposite one.
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->Apply();
    return tex;
}

void Painter::CentredLine(const std::string& line, float px, float y, Color c) {
    const auto font = Font::Default(true);
    if (!font) return;
    float width = 0.f;
    for (char ch : line) width += font->Advance(static_cast<unsigned char>(ch), px);
    // On a 640 wide canvas, text 200 wide starts at 220. Text wider than the canvas starts at a
    // negative position and is cut on both sides.
    float pen = (static_cast<float>(w_) - width) * 0.5f;
    for (char ch : line) {
        // Each byte counts as one character code. Going through unsigned char keeps bytes above
        // 127 from turning negative.
        const char32_t code = static_cast<unsigned char>(ch);
        const Font::Bitmap b = font->Render(code, px);
        for (int row = 0; row < b.height; ++row) {
            for (int col = 0; col < b.width; ++col) {
                const float cover = b.coverage[static_cast<std::size_t>(row * b.width + col)] / 255.f;
                if (cover <= 0.f) continue;
                // The picture's rows run bottom up; the glyph's top down from its top.
                const int x = static_cast<int>(pen) + b.left + col;
                // With h_ = 360, y = 100 and a glyph top of 20, its first row lands on 359 - 80 =
                // 279, and later rows go down from there.
                const int yy = h_ - 1 - (static_cast<int>(y) - b.top + row);
                if (x >= 0 && x < w_ && yy >= 0 && yy < h_) Blend(x, yy, c, cover);
            }
        }
        // Must be the same advance as in the measuring loop, or the line would no longer be
        // centred.
        pen += font->Advance(code, px);
    }
}
