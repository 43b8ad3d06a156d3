#pragma once

// The base saloon and the builder its family shares: a body (each car its own), four sprung
// wheels (wheel → rim → tyre) with "Wheel Target" spheres for shots, visible hubs, wishbones
// and dampers that follow the wheels, a steering wheel, an engine with a gearbox or a
// continuous transmission, and two presets (normal steering and skid steering) on a
// PropertyToggleSetter. The sports car, truck and kart are variants built the same way.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

class GameObject;
class Transform;

namespace Saloon {

// Which set of engine, boost and tyre clips a car wears.
enum class SoundKind { Saloon, Sports, Truck, Kart };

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
    float grip = 1.f;         // scales the tyres' friction curves
    bool frontDrive = true, rearDrive = true;
    bool linkage = true;      // visible hubs, wishbones and dampers
    // A crash harder than this knocks a wheel off (the damage model's measure); infinite never.
    float detachForce = 40.f;
    Vector3 centerOfMassOffset{0, 0.05f, 0.05f};
    Vector3 steeringWheel{-0.38f, 0.58f, 0.34f};
    float steeringWheelSize = 0.38f;
    // The rim's face and spoke count.
    Color rimFace{0.42f, 0.43f, 0.45f};
    int rimSpokes = 5;

    // Engine. Torques are the wheels' per-step blend rates; rpm in thousands.
    float power = 0.2f;
    float topRPM = 7.f;
    float peakRPM = 4.f;      // where the torque curve peaks
    float idleTorque = 0.6f;  // the curve's value at 0 rpm, of the peak
    float inertia = 0.3f;
    float driveDividePower = 1.f;  // the driven wheels share the transmission's torque evenly

    // Gearbox ratios from reverse through neutral to the top gear; empty: a continuous
    // transmission sliding from `lowRatio` at rest to `highRatio` as the wheels speed up.
    std::vector<float> gears = {-4.f, 0.f, 4.2f, 2.6f, 1.9f, 1.45f, 1.15f};
    bool skipNeutral = false;
    float shiftDelay = 20.f;  // hundredths of a second
    float shiftThreshold = 0.6f;
    float lowRatio = 3.f, highRatio = 1.f;
};

// Where one wheel hangs: `x` metres right of the centre line (0 for a trike's single nose
// wheel), `z` forward of the centre; steered wheels follow the steering, driven ones take the
// transmission's drive.
struct WheelSpot {
    const char* name;
    float x, z;
    bool steered, driven;
};

// One car of the family: its name, sounds, tuning and body. `body` lays the shell's pieces and
// colliders under the root (at the height of the suspension mounts). `wheels` empty gives the
// four corners at ±track on the front and rear axles.
struct Variant {
    const char* name = "Saloon";
    SoundKind sound = SoundKind::Saloon;
    Tuning tuning;
    void (*body)(Transform* root, const Tuning& t) = nullptr;
    std::vector<WheelSpot> wheels = {};
};

// The saloon's own tuning and body.
const Variant& SaloonVariant();

// Builds the saloon with its root at `pos`, facing `yaw` degrees from north. Returns the root.
GameObject* Build(Vector3 pos, float yaw, const Options& options = {});
// Builds any car of the family the same way.
GameObject* BuildVariant(const Variant& v, Vector3 pos, float yaw, const Options& options = {});

// Height of the root above flat ground for a car of this tuning to drop onto its springs.
float SpawnHeight(const Tuning& t);

}  // namespace Saloon
