#pragma once

// The base saloon: a four-door car built from primitives that the other cars copy. Body and
// cabin with windows, four sprung wheels (wheel → rim → tyre), visible hubs, wishbones and
// dampers that follow the wheels, a steering wheel, and two presets (normal steering and skid
// steering) on a PropertyToggleSetter.

#include "engine/math/Vector3.h"

class GameObject;

namespace Saloon {

struct Options {
    bool basicInput = false;     // keyboard driving, for tests and tools only
    bool groupedChecks = false;  // wheels check for ground in two alternating groups
    bool drivetrain = true;      // engine and gearbox; off, whoever tests writes the drive records
};

// Metres and the per-wheel tuning every copy starts from.
struct Tuning {
    float mass = 1200.f;
    float tireRadius = 0.34f, rimRadius = 0.22f, tireWidth = 0.22f, rimWidth = 0.2f;
    float track = 0.8f;       // half the distance between left and right wheels
    float frontAxle = 1.35f;  // from the centre
    float rearAxle = -1.35f;
    float suspensionDistance = 0.3f;
    float springForce = 8.f;      // m/s² per wheel at full compression
    float springDampening = 0.55f;
    float brakeForce = 0.35f;
    float ebrakeForce = 0.6f;
    float steerRange = 34.f;  // degrees each way
    float ackermann = 0.15f;

    // Engine and gearbox. Torques are the wheels' per-step blend rates; rpm in thousands.
    float power = 0.2f;
    float topRPM = 7.f;
    float inertia = 0.3f;
    float driveDividePower = 1.f;  // the four wheels share the gearbox's torque evenly
    float shiftDelay = 20.f;       // hundredths of a second
    float shiftThreshold = 0.6f;
};

inline constexpr Tuning kTuning{};

// Builds the saloon with its root at `pos`, facing `yaw` degrees from north. Returns the root.
GameObject* Build(Vector3 pos, float yaw, const Options& options = {});

}  // namespace Saloon
