#pragma once

// A scene for looking at a taxi ride in the world (`korvath --scene "Taxi Ride Preview"
// --screenshot F --frames N`). It loads the world and, once it stands, parks a taxi ahead of
// the player with a passenger seat, a ride camera and a few riders (unless the world has its
// own taxi job), puts the player in it and stages: riders turning to the taxi (0-3.5 s), the
// first one stepping up and boarding in the ride camera (3.5-5.5 s), then the ride with its
// countdown on the HUD (from 5.5 s).

#include "engine/core/Behaviour.h"

namespace TaxiPreview {

inline constexpr int kRideIndex = 168;
inline constexpr const char* kRideName = "Taxi Ride Preview";
inline constexpr float kSettle = 2.f;  // seconds of real time before staging

void Register();

}  // namespace TaxiPreview

// Stages the preview above; kept across the world's load.
class TaxiStager final : public Behaviour {
protected:
    void Update() override;

private:
    void Stage();
    float waited_ = 0.f;
    bool ready_ = false;
    bool boarded_ = false;
};
