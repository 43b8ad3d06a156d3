#pragma once

// What the taxi car carries for its rides: the passenger on the back seat behind the kerb-side
// door (seated, dancing to the radio, getting out through the door), the driver's wave and
// goodbye, the kerb-side rear door that swings open, and the cinematic camera with its
// boarding and exit shots. Fit adds them to a built taxi and wires its TaxiFx.
//
// In the car's own space: forward +z, the kerb (driving on the right) at +x.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

class AnimationClip;
class AnimatorController;
class GameObject;

namespace TaxiCabin {

inline constexpr const char* kPassengerName = "Passenger";
inline constexpr const char* kDoorName = "Rear Door";
inline constexpr const char* kCameraName = "Taxi Cam";
inline constexpr const char* kDoorClip = "DoorOpen";
inline constexpr float kExitShotSeconds = 6.6f;  // the car camera comes back then

// The passenger's graph: "Sit" by default, "Dance" while the bool is set, trigger "Exit"
// plays "GetOut" (through the door, a wave, off across the sidewalk).
std::shared_ptr<AnimatorController> PassengerGraph();
// The seated driver's graph with triggers "wave" and "bye" over the upper body.
std::shared_ptr<AnimatorController> DriverGraph();
// The cinematic camera's graph: "Board" by default, trigger "Exit" for the exit shot.
std::shared_ptr<AnimatorController> CameraGraph();

// Fits the ride's parts to a built taxi (the garage's saloon in taxi paint) and adds its TaxiFx.
void Fit(GameObject* car);

}  // namespace TaxiCabin

// Starts its animator's default state from the top each time its object is switched on: a
// passenger shown for a new ride sits again, and the cinematic camera begins on its first shot.
class TaxiRewind final : public Behaviour {
public:
    static void Declare(Declarations<TaxiRewind>& d);

protected:
    void OnEnable() override;
};
