#pragma once

// One per vehicle, on a child of its root with its own sound source: plays the tyre screech,
// the rim scrape or the mixed sound of the ground under the wheel that skids most, louder the
// harder it skids and quieter the fewer wheels touch the ground.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "vehicles/GroundSurfaceMaster.h"

class AudioSource;
class VehicleParent;
class Wheel;

class TireScreech final : public Behaviour {
public:
    // After the wheels' marks (which share their thresholds with it).
    static constexpr int executionOrder = 175;

    Ref<AudioSource> snd;
    Ref<VehicleParent> vp;
    std::vector<Ref<Wheel>> wheels;
    float slipThreshold = 0.f;
    GroundSurface surfaceType;  // the last ground found under a wheel
    bool surfaceFound = false;

    // The level this frame (0..1) before the grounded share; kept for the tests and tools.
    float level = 0.f;

protected:
    void Start() override;
    void Update() override;
};
