#pragma once

// The taxi job in the world scene: the yellow cab (garage car 62, fitted for rides) parked at
// the crowd's taxi spawn point, the rider spawn points across the city and the small town,
// the waiting rider template and the job's controller (`CrazyTaxi`, off until the cab is
// entered) reached as GameManager.crazyTaxi. Built after the director, the HUD, the crowd and
// the story, so the garage, the countdown's text and the spawn point exist.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"

class AIManager;
class CrazyTaxi;
class GameObject;
class Prefab;
class Text;
class UIManager;

namespace TaxiJob {

inline constexpr const char* kJobName = "Crazy Taxi";
inline constexpr const char* kCabName = "Taxi Cab";

// The cab as the garage builds it for the world: the taxi with its ride parts and TaxiFx.
const Prefab* CabTemplate();
// Builds the job into the scene being built and returns its controller (null without a
// director). `hud` holds the countdown's text, `crowd` the taxi spawn point (either may be null).
CrazyTaxi* Build(UIManager* hud, const AIManager* crowd);
// The job's controller alone, switched off, with the rider template and no rider places yet
// (the match scene's map hands it the places of its streets).
CrazyTaxi* BuildJob();

}  // namespace TaxiJob

// Shows the HUD's countdown chip while its text says something: the ride writes the seconds
// and clears them when it ends.
class TaxiTimerChip final : public Behaviour {
public:
    Ref<Text> seconds;
    Ref<GameObject> chip;

    static void Declare(Declarations<TaxiTimerChip>& d);

protected:
    void LateUpdate() override;
};
