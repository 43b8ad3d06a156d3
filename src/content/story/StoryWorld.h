#pragma once

// The story in the world scene: Kiril and his yard, the places his steps send the player,
// the intro and its trigger, and the story director (`MissionControl`) with its giver
// (`Mission`), every field wired. Built into the world's base scene after the director,
// the HUD and the crowd, so the garage's cars and the gang's templates exist.

#include "engine/math/Vector3.h"

class MissionControl;

namespace StoryWorld {

inline constexpr const char* kDirectorName = "Mission Control";

// Where Kiril stands (his feet, on the harbour apron behind the harbour office).
Vector3 GiverSpot();

// Builds everything and returns the story director.
MissionControl* Build();

}  // namespace StoryWorld
