#pragma once

// Decides each frame which of a vehicle's lamps are lit: headlights and high beams from the
// flags the scene sets on each vehicle, brake lights from the driver's pedals and the direction
// of travel (tail lights whenever the headlights are on), blinkers flashing every
// blinkerInterval while a blinker flag is set, and reverse lights from the transmission.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class ContinuousTransmission;
class GearboxTransmission;
class Transmission;
class VehicleLight;
class VehicleParent;

class LightController final : public Behaviour {
public:
    // After the driver's inputs, before the lamps.
    static constexpr int executionOrder = 180;

    Ref<VehicleParent> vp;
    bool headlightsOn = false;
    bool highBeams = false;
    bool brakelightsOn = false;
    bool rightBlinkersOn = false;
    bool leftBlinkersOn = false;
    float blinkerInterval = 0.3f;  // seconds per flash phase
    bool blinkerIntervalOn = false;
    float blinkerSwitchTime = 0.f;
    bool reverseLightsOn = false;
    Ref<Transmission> transmission;
    Ref<GearboxTransmission> gearTrans;
    Ref<ContinuousTransmission> conTrans;
    std::vector<Ref<VehicleLight>> headlights;
    std::vector<Ref<VehicleLight>> brakeLights;
    std::vector<Ref<VehicleLight>> RightBlinkers;
    std::vector<Ref<VehicleLight>> LeftBlinkers;
    std::vector<Ref<VehicleLight>> ReverseLights;

    static void SetLights(const std::vector<Ref<VehicleLight>>& lights, bool on);
    static void SetLights(const std::vector<Ref<VehicleLight>>& lights, bool on, bool halfOn);

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateBlinkers(float dt);
    void UpdateReverse();
    void UpdateBrakes();
};
