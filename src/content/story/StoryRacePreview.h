#pragma once

// Scenes for looking at the story race (`korvath --scene NAME --screenshot F --frames N`): the
// world on a saved game at the race step, the race started from the giver at once.
//   "Race Preview"       the countdown over the start (first 6 s), then the race from the
//                        car's camera with the first gate and the arrow ahead
//   "Race Gate Preview"  the launch, then the car put on the avenue rolling through the
//                        first gate: the gate moves on to the second

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

namespace StoryRacePreview {

inline constexpr int kRaceIndex = 160, kGateIndex = 161;
inline constexpr const char* kRaceName = "Race Preview";
inline constexpr const char* kGateName = "Race Gate Preview";

void Register();

}  // namespace StoryRacePreview

// Once the story is up: the giver's race step armed and the race started; for the gate
// preview, the car set rolling at the first gate after the launch.
class RacePreviewStager final : public Behaviour {
public:
    bool throughGate = false;
    bool started = false, rolled = false;

    static void Declare(Declarations<RacePreviewStager>& d);

protected:
    void Update() override;
};
