#pragma once

// Scenes for looking at the story's last stretch (`korvath --scene NAME --screenshot F
// --frames N`): the world with the intro skipped, the story moved on to the moment shown and
// the cut scene wound on (at eight times speed) to it, then held there.
//   "Story Jail Break Preview"  the jail scene at 27 s: the alarm on, the police running
//   "Story Surprise Preview"    the finale at 11.5 s: the door open, the friends out
//   "Story Party Preview"       the finale at 27 s: everybody dancing on the sidewalk
//   "Story House Preview"       Richie's house from across the street at goal 11

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

namespace StoryFinalePreview {

inline constexpr int kJailIndex = 164, kSurpriseIndex = 165, kPartyIndex = 166, kHouseIndex = 167;

void Register();

}  // namespace StoryFinalePreview

// Once the story is up: skips the intro, starts the cut scene and winds it on to `at`.
class FinaleStager final : public Behaviour {
public:
    int set = 0;     // 0 the jail, 1 the finale, 2 the house at goal 11
    float at = 0.f;  // seconds into the cut scene to hold
    int phase = 0;

    static void Declare(Declarations<FinaleStager>& d);

protected:
    void Update() override;
};
