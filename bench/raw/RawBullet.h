#pragma once

// The physics bench's workloads written straight on Bullet, the floor the engine is measured
// against: the same boxes, rays and ragdolls, built from the same descriptions, stepped and
// cast the way a program using Bullet alone would (Bullet's gravity, damping, default sleep
// thresholds and its closest-hit ray callback), with the friction the engine's contacts get
// (0.6) so both sides simulate the same pile. Plain types only, so the bench can share the
// workloads without Bullet's headers.

#include <vector>

namespace RawBullet {

struct Box {
    float position[3];
    float size[3];
    float mass;  // 0: static
};

struct Capsule {
    float position[3];
    float radius, height;
    int axis;    // 0 x, 1 y, 2 z
    int parent;  // index of the capsule it hangs from (cone-twist joint at its own centre), -1 none
};

struct Ray {
    float from[3];
    float to[3];
};

struct Result {
    double seconds = 0;  // spent stepping or casting only
    int count = 0;       // bodies awake at the end, or rays that hit
};

// Steps boxes (and capsules, jointed) `steps` times at `dt`, one substep each.
Result Step(const std::vector<Box>& boxes, const std::vector<Capsule>& capsules, int steps, float dt);
// Steps boxes `steps` times at `dt` and counts the bodies awake after every `every` steps;
// `seconds` gets the time spent stepping and counting.
std::vector<int> AwakeOverTime(const std::vector<Box>& boxes, int steps, float dt, int every, double* seconds);
// Casts every ray once against the boxes (all static), nearest hit only.
Result Cast(const std::vector<Box>& boxes, const std::vector<Ray>& rays);

}  // namespace RawBullet
