#pragma once

// One gear of a gearbox: its ratio (negative reverse, 0 neutral) and the wheel-side rpm window
// automatic shifting keeps it in.
struct Gear {
    float ratio = 0.f;
    float minRPM = 0.f;
    float maxRPM = 0.f;
};
