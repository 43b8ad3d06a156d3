#pragma once

// Padding inside a layout group's rectangle, canvas units.
struct RectOffset {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;

    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
};
