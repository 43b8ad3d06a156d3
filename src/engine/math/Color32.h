#pragma once

// An 8-bit-per-channel colour (0..255), as stored in textures and read back from pixels.
// Converts to and from Color both ways.

#include <cstdint>

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}

    constexpr bool operator==(const Color32& o) const = default;
};
