#pragma once

// Scenes for looking at the taxi job in the world (`korvath --scene NAME --screenshot F
// --frames N`). Each loads the world and, once it stands, seats the player in the cab on the
// avenue by the park with three riders waiting along it, and stages:
//   "Taxi Riders Scene"   the cab rolling up the avenue, the riders turned toward it
//   "Taxi Boarding Scene" the cab stopped beside a rider: the boarding shot
//   "Taxi Ride Scene"     the ride under way: the waypoint, the countdown on the HUD

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

namespace TaxiScenes {

inline constexpr int kRidersIndex = 172;
inline constexpr int kBoardingIndex = 173;
inline constexpr int kRideIndex = 174;
inline constexpr const char* kRidersName = "Taxi Riders Scene";
inline constexpr const char* kBoardingName = "Taxi Boarding Scene";
inline constexpr const char* kRideName = "Taxi Ride Scene";
inline constexpr float kSettle = 2.f;  // seconds of real time before staging

void Register();

}  // namespace TaxiScenes

// Stages one of the previews above; kept across the world's load.
class TaxiSceneStager final : public Behaviour {
public:
    int moment = 0;  // 0 riders, 1 boarding, 2 ride

    static void Declare(Declarations<TaxiSceneStager>& d);

protected:
    void Update() override;

private:
    void Stage();
    void Drive();
    float waited_ = 0.f;
    bool staged_ = false;
};
