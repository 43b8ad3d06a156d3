#pragma once

// Every car's lamps: its bodywork's headlights and tail lights become VehicleLights with lit
// and unlit lenses, blinkers and reverse lamps are added beside them, the headlight pair shares
// one spot light (each lamp has its own for when its partner is out), and a LightController
// switches them. Traffic and police drive with their headlights on, and after dark on full
// beam, so their lights fall on the road; a parked car someone drives after dark switches its
// headlights on.

class GameObject;

namespace CarLamps {

struct Options {
    bool headlightsOn = false;
};

void Fit(GameObject* car, const Options& options = {});

}  // namespace CarLamps

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class LightController;
class MobileInputGet;

// After dark a car with its headlights on drives on full beam, which is what throws the
// light on the road; by day the lenses alone show.
class NightBeams final : public Behaviour {
public:
    // Before the LightController reads the flags.
    static constexpr int executionOrder = 178;
    static constexpr float kNightLevel = 0.3f;  // of the town's night-light level, 0..1

    Ref<LightController> lights;
    Ref<MobileInputGet> driverInput;  // on while someone drives the car

protected:
    void Start() override;
    void Update() override;

private:
    bool switchedOn_ = false;  // the headlights are on because of the driver
};
