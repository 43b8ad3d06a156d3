#pragma once

// Scenes for looking at the story's sets (`korvath --scene NAME --screenshot F --frames N`):
// the world on a new game with the intro skipped, the camera held on one set, and that set
// armed as its step would leave it.
//   "Story Yard Preview"  Kiril in his yard, mid-conversation
//   "Story Gang Preview"  the gang's yard with the crew round their barrel
//   "Story Jail Preview"  the jail wing, Mike in cell 17 under its number plate, the alarm on
//   "Story Intro Preview" a new game's intro, taken on to its last shots down into the yard

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

namespace StorySetPreview {

inline constexpr int kYardIndex = 104, kGangIndex = 105, kJailIndex = 106, kIntroIndex = 107;
inline constexpr const char* kYardName = "Story Yard Preview";
inline constexpr const char* kGangName = "Story Gang Preview";
inline constexpr const char* kJailName = "Story Jail Preview";
inline constexpr const char* kIntroName = "Story Intro Preview";

void Register();

}  // namespace StorySetPreview

// Once the story is up: skips the intro and arms the set being looked at.
class StorySetStager final : public Behaviour {
public:
    int set = 0;  // 0 the yard, 1 the gang, 2 the jail, 3 the intro's end
    bool staged = false;

    static void Declare(Declarations<StorySetStager>& d);

protected:
    void Update() override;
};
