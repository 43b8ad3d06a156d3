/*
 * Converts between RGB and HSV by splitting the hue circle into six sectors, each with its own
 * order of largest, middle and smallest channel. Alpha is set to 1 one way and ignored the other.
 */
#include "engine/math/Color.h"

#include <cmath>

Color Color::HSVToRGB(float h, float s, float v) {
    s = Mathf::Clamp01(s);
    if (s == 0.f) return {v, v, v, 1.f};
    h = Mathf::Repeat(h, 1.f) * 6.f;  // sector 0..6
    // The clamp keeps a hue that rounds up to 6 in the last sector.
    const int sector = Mathf::Clamp(static_cast<int>(std::floor(h)), 0, 5);
    const float f = h - static_cast<float>(sector);
    const float p = v * (1.f - s);
    const float q = v * (1.f - s * f);
    const float t = v * (1.f - s * (1.f - f));
    // Hue 0.5 at full saturation and value lands in sector 3 with f = 0, giving (0, 1, 1).
    switch (sector) {
        case 0:
            return {v, t, p, 1.f};
        case 1:
            return {q, v, p, 1.f};
        case 2:
            return {p, v, t, 1.f};
        case 3:
            return {p, q, v, 1.f};
        case 4:
            return {t, p, v, 1.f};
        default:
            return {v, p, q, 1.f};
    }
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    const float max = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    const float min = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    const float delta = max - min;
    v = max;
    // Greys and black have no hue, and both divisions below need non-zero divisors.
    if (delta <= 0.f || max <= 0.f) {
        h = 0.f;
        s = 0.f;
        return;
    }
    s = delta / max;
    float sector;
    if (c.r >= max) {
        sector = (c.g - c.b) / delta;  // between yellow and magenta
    } else if (c.g >= max) {
        sector = 2.f + (c.b - c.r) / delta;
    } else {
        sector = 4.f + (c.r - c.g) / delta;
    }
    h = sector / 6.f;
    // Magenta gives sector -1, so -1/6 wraps to 5/6.
    if (h < 0.f) h += 1.f;
}
